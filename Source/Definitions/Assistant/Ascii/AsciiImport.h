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

    /** A file's lines as the run reads them (AsciiLine::readLines). */
    struct Source
    {
        juce::StringArray lines;
        /** Indices of the lines that held a NUL byte, ascending. */
        juce::Array<int> linesWithNul;
    };

    /** Reads the file for a run. False, with the error logged, when it cannot
        be read, passes a bound of the reader or holds no keyword of the
        format: then nothing is to be imported and no run should start. */
    static bool read (const juce::File& file, Source& source);

    /** The whole run on what read gave. */
    void run (Source source);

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
