/*
 * Hands the list's two triggers to the base editor; m is dereferenced for them, so it cannot be
 * null.
 */
#include "CueTimecodeManagerEditor.h"

using namespace juce;

CueTimecodeManagerEditor::CueTimecodeManagerEditor (CueTimecodeManager* m, bool isRoot)
    : TriggerButtonsManagerEditor<CueTimecode> (m, isRoot, { m->addCurrentBtn, m->replaceWithCurrentBtn }),
      timecodeManager (m)
{
}

CueTimecodeManagerEditor::~CueTimecodeManagerEditor() = default;
