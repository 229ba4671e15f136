#pragma once

namespace juce
{

/** A colour parameter as a rounded swatch, over a checkerboard while it is not
    opaque. The edit window is a colour selector in a call-out: the colour
    follows it live without undo, and closing it records the edit as one step. */
class ColorParameterUI : public ParameterUI,
                         public ChangeListener,
                         public ComponentListener
{
public:
    explicit ColorParameterUI (Array<ColorParameter*> parameters);
    ~ColorParameterUI() override;

    Array<ColorParameter*> colorParameters;
    var editStartValue;
    ColorParameter* colorParam;
    /** The open call-out, watched until it goes. */
    Component* colorEditor = nullptr;

    void paint (Graphics& g) override;
    void resized() override {}
    void mouseDownInternal (const MouseEvent&) override {}
    void showEditWindowInternal() override;
    void showEditRangeWindow() override;
    void valueChanged (const var&) override         { requestRepaint(); }

    void changeListenerCallback (ChangeBroadcaster* source) override;
    void componentBeingDeleted (Component& c) override;

    /** The bounds the "Change color bounds" texts give: text that is no number
        reads as 0, and a maximum is never below its minimum. */
    static void boundsFromTexts (const StringArray& minTexts, const StringArray& maxTexts, var& minimum, var& maximum);

private:
    ColourSelector* selector = nullptr;
    bool editedSinceOpen = false;

    void stopWatchingEditor();

    JUCE_DECLARE_NON_COPYABLE (ColorParameterUI)
};

} // namespace juce
