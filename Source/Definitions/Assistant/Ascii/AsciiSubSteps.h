#pragma once

#include "AsciiImportState.h"

class AsciiCueSteps;

/** The import's subs and masters: every Eos sub a cuelist of one cue; in a
    D::Light file the groups a master page puts on a fader as master
    cuelists and every cue "$MASTERLINK" as cue tasks; at the end subs and
    masters on the virtual fader columns, ten to a page, with a flash button. */
class AsciiSubSteps
{
public:
    AsciiSubSteps (AsciiImportState& s, AsciiCueSteps& c) : state (s), cues (c) {}

    /** Before the main pass of a D::Light file: its "$MASTPAGEITEM" lines. */
    void collectMasterPageItems();

    /** "SUB" header and the "TEXT", "$$CATFILTER", "$$PARAMFILTER" lines of a sub. */
    void subLine (const AsciiLine& line);

    /** A D::Light "GROUP" whose number a master page names: its master cuelist. */
    void groupMasterHeader (int number);
    void renameGroupMaster (const juce::String& text);

    /** A D::Light cue "$MASTERLINK", kept for the end of the run. */
    void masterLink (const AsciiLine& line);

    /** End steps 2 to 4. */
    void resolveMasterLinks();
    void resolvePageItemsOrCountSubs();
    void assignFaders();

private:
    void subHeader (const AsciiLine& line);
    Cuelist* cuelistNamedLike (const juce::String& suffix, bool atStart);
    Cue* rebuildSingleCue (Cuelist* cuelist);
    static juce::Array<int> integersFrom (const AsciiLine& line, int first);

    AsciiImportState& state;
    AsciiCueSteps& cues;
};
