#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class Cuelist;
class Cue;

/** The conductor sheet of a cuelist as one printable HTML page: its nice
    name as the title, then per cue the go text, number and name, delay and
    fade lines, cue text and the list of what the cue does (release of
    tracking, the previous cue's tasks off, its command lines, its tasks).
    Every project text is escaped; the page declares UTF-8. Message thread. */
struct CuelistHTMLExport
{
    static constexpr const char* head = "<html><head><meta charset=\"utf-8\"><style>h2 {margin-bottom:0;}ul {margin:0;}"
                                        ".cueText {font-style: italic;}.goText {font-weight: bold;margin:10px;}"
                                        "</style></head><body>";

    static juce::String buildPage (Cuelist& cuelist);

    /** Builds the page and writes it over the file; on failure the old file
        stays and the error is logged. */
    static juce::Result writeToFile (Cuelist& cuelist, const juce::File& file);

    /** & < > " ' as character entities; everything else as it is. */
    static juce::String escape (const juce::String& text);

    /** The "delay" or "fade" line of three timings (-1: not set); empty when none is set. */
    using Time = juce::LazyParameter<juce::FloatParameter>;
    static juce::String timingLine (const juce::String& word, const Time& in, const Time& out, const Time& ltp);

    /** The commands text cut at line breaks outside double quotes; none for an empty text. */
    static juce::StringArray splitCommandLines (const juce::String& text);

private:
    /** One cue's block; takes the carried tasks-off names and leaves the cue's own. */
    static juce::String cueBlock (Cue& cue, juce::StringArray& carriedTasksOff);
    static juce::String commandList (Cue& cue, juce::StringArray& carriedTasksOff);
};
