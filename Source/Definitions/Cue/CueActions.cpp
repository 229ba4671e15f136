/*
 * Fills the container with its nine triggers and keeps a pointer to each, so that whoever listens
 * can tell which one fired; no reaction to a press is coded here.
 */
#include "CueActions.h"

using namespace juce;

CueActions::CueActions()
    : ControllableContainer ("Actions")
{
    goBtn = addTrigger ("GO", "trigger this cue");
    cleanUnusedCommandsBtn = addTrigger ("Clean", "Clean the duplicates commands in this cue.");
    regroupCommandsBtn = addTrigger ("Regroup", "Regroup similar commands on fixtures to corresponding group.");
    takeSelectionBtn = addTrigger ("Take Selection", "Get this cue's selections in the programmer.");
    loadBtn = addTrigger ("Load content", "load the content of this cue in programmer");
    replaceBtn = addTrigger ("Replace", "The content of this cue is deleted and replaced with actual content of programmer");
    mergeBtn = addTrigger ("Merge", "The content of the programmer is added to this cue");
    createBeforeBtn = addTrigger ("Create Before", "Create a cue before this one with the content of the programmer");
    createAfterBtn = addTrigger ("Create After", "Create a cue after this one with the content of the programmer");
}

// Deletes nothing itself: the pointers only refer to triggers that addTrigger made in the
// container.
CueActions::~CueActions() = default;
