#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <functional>

class Cuelist;

/** The cue chooser: a modal dialog "Load next cue for <Name>" with one
    button per cue, in rows of "Buttons per line" (a cue with "New line load
    window" starts a row). A click makes the cue the cuelist's next one and,
    for "Load and go", plays it. Openings are kept 500 ms apart; a request
    inside that time is dropped whole. One instance for the process, deleted
    by the engine. openFor may be called on any thread; the rest runs on the
    message thread. */
class CuelistLoadWindow : public juce::Component,
                          public juce::Button::Listener
{
public:
    CuelistLoadWindow();
    ~CuelistLoadWindow() override;

    LUMIVAR_DECLARE_SINGLETON (CuelistLoadWindow)

    static constexpr double reopenGuardMs = 500;

    /** Posts the opening for the cuelist to the message thread; any thread. */
    void openFor (Cuelist* cuelist, bool goAfterLoad);
    /** Opens the dialog; false (and nothing changed) within the guard time,
        without a cuelist, or headless (which only logs it). */
    bool showWindow (Cuelist* cuelist, bool goAfterLoad);
    void rebuildButtons (Cuelist* cuelist);
    void closeDialog();

    Cuelist* getCuelist() const;
    bool isGoAfterLoad() const noexcept             { return goAfterLoad; }
    const juce::OwnedArray<juce::TextButton>& getButtons() const   { return buttons; }
    juce::Component& getContent()                   { return content; }
    juce::DialogWindow* getDialog() const;

    /** Milliseconds of the clock the guard reads (the high-resolution counter); tests set their own. */
    std::function<double()> clock;

    void buttonClicked (juce::Button* b) override;
    void resized() override;
    /** The panels' grey, behind the buttons and below the last row. */
    static constexpr juce::uint32 backgroundArgb = 0xFF222222;
    void paint (juce::Graphics& g) override;

private:
    juce::Viewport viewport;
    juce::Component content;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Array<float> cueIds;
    juce::WeakReference<juce::ControllableContainer> cuelistRef;
    bool goAfterLoad = false;
    int lastDialogX = 0, lastDialogY = 0;
    /** Without a user-input manager the guard keeps its own time. */
    double ownLastOpenMs = 0;
    juce::CriticalSection lock;

    double& lastOpenMs();
    static int setting (juce::IntParameter* LVEngineParam, int fallback);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CuelistLoadWindow)
};
