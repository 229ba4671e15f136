#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The project's patch as a comma-separated file: one row per fixture patch
    (one for a fixture without patch) with the fixture's ID, name and type,
    the DMX interface's name, the address and "N.address", N the interface's
    1-based place among the DMX interfaces. UTF-8 without byte-order mark,
    LF line ends; a field holding a comma, a double quote, CR or LF is quoted
    (RFC 4180), any other stays bare. Used by the patch sheet's "Export to
    CSV" and the test driver. Message thread. */
struct PatchCSVWriter
{
    static constexpr const char* header = "ID,Name,Fixture type,Universe,Address,Long Address\n";

    /** The whole file's text, from the fixture and interface managers. */
    static juce::String buildText();

    /** Writes beside the file and replaces it once complete: on failure the
        old file stays and "Error saving document, please try again" is
        logged. */
    static juce::Result writeToFile (const juce::File& file);

    /** A field as written: quoted only when it must be. */
    static juce::String field (const juce::String& text);
};
