#pragma once

namespace juce
{

/** The value of a number parameter as text. A horizontal drag changes it
    (10 px per unit, Shift x 10, Alt / 100) and records one undo step at its
    end; a double-click types a value (an arithmetic expression); Ctrl+click
    resets it. The text is rebuilt at most once per UI-timer tick. */
class FloatParameterLabelUI : public ParameterUI,
                              public Label::Listener
{
public:
    explicit FloatParameterLabelUI (Array<Parameter*> parameters);
    ~FloatParameterLabelUI() override;

    FloatParameter* floatParam;
    Label valueLabel;
    String prefix, suffix;
    float maxFontHeight;
    float dragPixelsPerUnit = 10.0f;
    float valueAtMouseDown = 0.0f;
    float dragOffset = 0.0f;
    int lastMouseX = 0;
    bool autoSize = false;

    void mouseDrag (const MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;
    void resized() override;
    void mouseDownInternal (const MouseEvent& e) override;
    void mouseUpInternal (const MouseEvent& e) override;
    void refreshStateInternal() override;
    void updateTooltip() override;
    void valueChanged (const var&) override        { requestRepaint(); }
    void handlePaintTimerInternal() override;

    /** Commits the typed text (the label holds it), then shows the parameter's
        value, unless the value has deleted this widget. */
    void labelEditorHidden();
    virtual String getValueString (const var& value);

    void labelTextChanged (Label*) override {}
    void editorShown (Label*, TextEditor& editor) override;
    void editorHidden (Label*, TextEditor&) override;

    /** The text the label shows now: prefix, value and suffix, after the label when shown. */
    String getDisplayText();

protected:
    /** Builds the text at once when the widget is already showing. */
    void refreshTextNow();

    /** Sets the parameter from the label's text; it may delete this widget. */
    virtual void commitTypedText();

private:
    JUCE_DECLARE_NON_COPYABLE (FloatParameterLabelUI)
};

} // namespace juce
