#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "CuelistSheetLine.h"

class LVEngine;
class Cuelist;
class Cue;

/** The conductor cuelist (the one of "Conductor ID") as a table: a header
    with the conductor ID stepper, "Edit Label and time" and "Inspect", the
    column labels, and one CuelistSheetLine per cue. The current cue's row is
    highlighted and scrolled to the middle after every go. One instance for
    the process, made and deleted by the engine; the "Cuelist sheet" panel
    shows it without owning it. Message thread. */
class CuelistSheet : public juce::Component,
                     public juce::ChangeListener,
                     private juce::AsyncUpdater
{
public:
    CuelistSheet();
    ~CuelistSheet() override;

    LUMIVAR_DECLARE_SINGLETON (CuelistSheet)

    /** Set by the engine at the end of its construction; makes the conductor ID stepper. */
    void setEngine (LVEngine* e);
    LVEngine* engine = nullptr;

    /** The shown cuelist, null when none (or once it is destroyed). */
    Cuelist* getCuelist() const;

    /** Shows the cuelist of "Conductor ID"; the rows stay when it is the same one. */
    void followConductor();
    void rebuildLines();
    void updateSelection();
    /** Marks the current cue's row and scrolls it to the middle. */
    void updateCurrentCue();
    /** A cue is being destroyed: its rows drop it, and the rows are rebuilt shortly. */
    void forgetCue (Cue* cue);
    /** Selects for the inspector the cue at the current position plus offset. */
    void inspectCue (int offset);

    juce::PopupMenu buildInspectMenu();
    void showInspectMenu();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    /** The column unit of a width: width / 10.5, at most 45. */
    static int columnUnit (int width);
    /** "Cuelist sheet font size" (14 without an engine). */
    static float fontSize();

    const juce::OwnedArray<CuelistSheetLine>& getLines() const     { return lines; }
    juce::Viewport& getViewport()                                   { return viewport; }

    juce::TextButton editLabelButton { "Edit Label and time" }, inspectButton { "Inspect" };
    juce::ToggleButton selectAllButton;
    juce::OwnedArray<juce::Label> headerLabels;

private:
    juce::WeakReference<juce::ControllableContainer> cuelistRef;
    Cuelist* listenedCuelist = nullptr;
    std::unique_ptr<juce::Component> conductorIdWidget;
    juce::Viewport viewport;
    juce::Component content;
    juce::OwnedArray<CuelistSheetLine> lines;
    /** Rows are made once the sheet has a size (a panel shows it): a sheet
        nobody shows (headless) keeps none for a cuelist of thousands of cues. */
    bool rowsWaitForASize = false;

    void showCuelist (Cuelist* c);
    void clearLines();
    void handleAsyncUpdate() override   { rebuildLines(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CuelistSheet)
};
