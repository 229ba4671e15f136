#pragma once

#include "AsciiImportState.h"
#include "AsciiCueSteps.h"
#include "AsciiPatchSteps.h"
#include "AsciiGroupSteps.h"
#include "AsciiSubSteps.h"
#include "AsciiEffectSteps.h"

/** One run of the USITT ASCII import: reads the file's lines, keeps the
    keywords of the block being read (the first word of a line decides them),
    routes every line to its handler and finishes with the end steps. The
    run never stops early: a line that does not fit is skipped, and one whose
    number or size is beyond what the console takes is refused with an error. */
class AsciiImport
{
public:
    AsciiImport (Assistant& settings, AsciiImportUndo& undo);

    /** The whole run on the file (a file that cannot be read is empty text). */
    void run (const juce::File& file);

private:
    void readSettings();
    void startRun();
    void readLine (int index);
    /** False (with the error logged) when a number or size of the line is out of range. */
    bool isInRange (const AsciiLine& line) const;
    /** Sets the keywords and runs a header's action; false when the line is complete in itself. */
    bool applyFirstWord (const AsciiLine& line);
    void route (const AsciiLine& line);
    bool routeValueLine (const AsciiLine& line);
    void finishRun();

    AsciiImportState state;
    AsciiCueSteps cues { state };
    AsciiPatchSteps patch { state };
    AsciiGroupSteps groups { state, cues };
    AsciiSubSteps subs { state, cues };
    AsciiEffectSteps effects { state, cues };
};
