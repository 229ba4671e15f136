#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <array>
#include <map>

class LVEngine;
class Cuelist;
class Cue;

/** The prompt sheet of the conductor cuelist (the one of "Conductor ID"):
    the current cue's ID, name and text, the commands in effect, the next
    cue's go text, name, commands and six timings, and the crossfade as a bar
    at the bottom. The names and the two texts are edited by double-click.

    One instance for the process, made at the first opening of "Conductor
    Infos" (it fills itself at once) and deleted by the engine; it has no
    timer: the engine, the Brain's registry and the conductor cuelist refresh
    it. Message thread; the commands in effect are read as the cuelist's copy. */
class ConductorInfos : public juce::Component,
                       public juce::Label::Listener
{
public:
    ConductorInfos();
    ~ConductorInfos() override;

    LUMIVAR_DECLARE_SINGLETON (ConductorInfos)

    /** The console engine at construction; null without one (nothing shows). */
    LVEngine* engine = nullptr;

    enum Mode { textMode = 0, commandsMode = 1, bothMode = 2 };
    int getMode() const noexcept        { return mode; }
    /** The mode button: "Text" -> "Commands" -> "Both" -> "Text", laid out again. */
    void nextMode();

    /** The cuelist whose "ID" is "Conductor ID"; null when none. */
    Cuelist* getConductorCuelist() const;

    /** Every text and the timing sliders from the conductor cuelist, then the layout. */
    void updateContent();
    /** The crossfade bar on the conductor cuelist's "Current Xfade" (none without it). */
    void rebuildCuelistSlider();
    /** "Current cue color" / "Next cue color" and the two font sizes onto the labels. */
    void updateStyle();
    /** A cuelist was registered or left its ID: the bar and the content follow
        when the conductor cuelist is another one than the bar shows. */
    void followConductor();

    /** Lines of the current commands over the lines of both (each 1 + its "\n"s). */
    float getCommandsShare() const;
    static float commandsShare (const juce::String& current, const juce::String& next);

    /** The row heights of a panel H high: M = m + 20, T = t + 20, A = H - 40,
        R = A - M - T - M; all three A / 4 when M > R. */
    struct Rows
    {
        float M, T, A, R;
    };
    static Rows computeRows (float height, float mainFontSize, float textFontSize);

    /** The cue at the current position plus offset, selected for the inspector. */
    void inspectCue (int offset);
    void inspectCuelist();
    /** The main programmer into the current cue: 0 merge, 1 replace, 2 insert
        before, 3 insert after, 4 / 5 temp merge tracked / not tracked. Nothing
        without a current cue or an existing programmer 1. */
    void applyProgrammer (int action);

    juce::PopupMenu buildInspectMenu();
    juce::PopupMenu buildMergeMenu();
    void showInspectMenu();
    void showMergeMenu();

    void resized() override;
    void paint (juce::Graphics&) override {}
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;
    /** The cue text's editor key: Shift+Return breaks the line (true: used). */
    static bool breakLineOnShiftReturn (const juce::KeyPress& key, juce::Component* editor);

    juce::Label currentCueId, currentCueName, currentCueText, currentCommands, nextCommands, nextCueGoText, nextCueName;
    juce::Label upHeader, downHeader, ltpHeader, fadeHeader, delayHeader;
    juce::TextButton modeButton, inspectButton, mergeButton, loadContentButton, loadContentTrackButton;

    juce::Component* getConductorIdWidget() const noexcept     { return conductorIdWidget.get(); }
    juce::FloatSliderUI* getCuelistSlider() const noexcept     { return cuelistSlider.get(); }
    /** "HTP in delay", "HTP out delay", "LTP delay", "HTP in fade", "HTP out fade", "LTP fade". */
    juce::FloatSliderUI* getTimingSlider (int i) const noexcept
    {
        return juce::isPositiveAndBelow (i, (int) timingSliders.size()) ? timingSliders[(size_t) i].get() : nullptr;
    }

private:
    /** Shift+Return breaks the line in the cue text's editor; Return alone ends the edit. */
    struct ShiftReturnBreaksLine : public juce::KeyListener
    {
        bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override
        {
            return breakLineOnShiftReturn (key, origin);
        }
    };

    int mode = textMode;
    std::unique_ptr<juce::Component> conductorIdWidget;
    std::unique_ptr<juce::FloatSliderUI> cuelistSlider;
    std::array<std::unique_ptr<juce::FloatSliderUI>, 6> timingSliders;
    /** The cues the labels show since the last updateContent, and the cuelist of the bar. */
    juce::WeakReference<juce::ControllableContainer> shownCurrentCue, shownNextCue, barCuelist;
    /** The cue each open edit writes into: the one shown when it began. */
    std::map<juce::Label*, juce::WeakReference<juce::ControllableContainer>> editedCues;
    ShiftReturnBreaksLine shiftReturnBreaksLine;
    /** A refresh skipped a label under edit. */
    bool staleWhileEditing = false;

    /** The text, unless the label is being edited (its edit would be lost). */
    void show (juce::Label& label, const juce::String& text);

    juce::WeakReference<juce::ControllableContainer> shownCueFor (juce::Label* label) const;
    void clearTimingSliders();
    void makeTimingSliders (Cue& next);
    /** The five words over the timing grid, shown only beside its sliders. */
    void showTimingHeaders (bool shown);
    juce::String commandsInEffectText (Cuelist& cuelist) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConductorInfos)
};
