#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <optional>

class Cue;
class CuelistSheet;

/** One row of the cuelist sheet: an optional chapter band above the cue's
    selection switch, ID, name, six default timings, "Release Tracking" switch
    and "..." menu. Texts are edited by double click, each edit one undo step.
    Message thread. */
class CuelistSheetLine : public juce::Component,
                         public juce::Button::Listener,
                         public juce::ChangeListener,
                         public juce::Label::Listener
{
public:
    CuelistSheetLine (Cue* cue, CuelistSheet* sheet);
    ~CuelistSheetLine() override;

    Cue* getCue() const noexcept            { return cue; }
    /** The cue went away: the row keeps its texts until the sheet rebuilds. */
    void forgetCue();

    int getRowHeight() const noexcept       { return rowHeight; }
    bool isCurrent = false;
    bool isMouseOver = false;

    void updateContent();
    void setSelected (bool selected);
    bool isSelected() const                 { return selectButton.getToggleState(); }

    juce::PopupMenu buildContextMenu();
    void showContextMenu();

    /** The fill of the row (transparent: nothing drawn). */
    juce::Colour getFillColour() const;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button* b) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void labelTextChanged (juce::Label* l) override;

    /** A timing as shown: truncated to hundredths, "-" below 0. */
    static juce::String formatTiming (double v);
    /** A number in its shortest form ("3", "3.5"), at most six significant digits. */
    static juce::String formatNumber (double v);
    /** The whole text as a number (surrounding blanks allowed); none for anything else. */
    static std::optional<double> parseNumber (const juce::String& text);
    /** The cue selection mode of a click: Shift 2 (range), Ctrl 1 (toggle), else 0. */
    static int selectionModeFor (juce::ModifierKeys mods);

    /** The children, in their order (tests and the sheet's layout). */
    juce::Label idLabel, nameLabel, chapterLabel;
    juce::OwnedArray<juce::Label> timingLabels;
    juce::ToggleButton releaseTrackingButton, selectButton;
    juce::TextButton menuButton { "..." };

private:
    CuelistSheet* sheet = nullptr;
    Cue* cue = nullptr;
    int rowHeight = 0;

    juce::Array<juce::FloatParameter*> timingParameters() const;
    /** Writes a typed number as one undo step; false when the text is not a number. */
    static bool setNumberUndoable (juce::Parameter* p, const juce::String& text, bool blankIsUnset);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CuelistSheetLine)
};
