#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <functional>

class Cue;

/** "Label and time": renames and retimes the cues selected in the cuelist
    sheet all at once. A time field holds a new value ("3", "2+1") or an edit
    of each cue's own value ("+1", "*1.5", "/2"); an empty field leaves it.
    One instance for the process; each opening shows it in a new dialog,
    "Apply" and "Cancel" empty it again. Openings are kept 500 ms apart.
    Message thread. */
class LabelAndTimeWindow : public juce::Component,
                           public juce::Button::Listener
{
public:
    LabelAndTimeWindow();
    ~LabelAndTimeWindow() override;

    LUMIVAR_DECLARE_SINGLETON (LabelAndTimeWindow)

    static constexpr double reopenGuardMs = 500;

    /** Sets the user input's opener for the word "label": it opens the
        window when the program shows its main window, else only logs it. */
    static void installOpener();
    static void removeOpener();

    /** Opens the dialog; false (and nothing changed) within the guard time. */
    bool showWindow();
    void closeWindow();
    juce::DialogWindow* getDialog() const;

    void applyToSelectedCues();
    /** Applies text to value: an absolute expression, or with a leading
        operator (or when empty) an edit of value. A text that does not parse
        or whose result is not finite leaves value as it is. */
    static bool evaluateTimeField (const juce::String& text, float& value);

    /** Milliseconds of the clock the guard reads (the high-resolution counter); tests set their own. */
    std::function<double()> clock;

    /** Accepts only digits, ".", "+", "-", "/" and "*". */
    juce::TextEditor::LengthAndCharacterRestriction timeCharacterFilter { -1, "0123456789.+-/*" };

    juce::TextButton applyButton { "Apply" }, cancelButton { "Cancel" };
    juce::Label newNameLabel, htpUpLabel, htpDownLabel, ltpLabel, delayLabel, fadeLabel, followLabel, followTimeLabel;
    juce::TextEditor nameEditor;
    juce::TextEditor delayHtpUp, delayHtpDown, delayLtp, fadeHtpUp, fadeHtpDown, fadeLtp;
    juce::ComboBox followBox;
    juce::TextEditor followTimeEditor;
    juce::Point<int> lastDialogPosition;

    void buttonClicked (juce::Button* b) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    double ownLastOpenMs = 0;
    double& lastOpenMs();
    juce::Array<juce::TextEditor*> getEditors();
    void emptyFields();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelAndTimeWindow)
};
