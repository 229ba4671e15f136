#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** Writes an export's text as UTF-8 (no byte-order mark, no terminating
    zero) beside the target and replaces the target only once the whole text
    is on disk: a failed write keeps the old file. Every failure logs "Error
    saving document, please try again" under the caller's log source. */
struct TextFileReplacer
{
    static constexpr const char* errorText = "Error saving document, please try again";

    static juce::Result write (const juce::File& file, const juce::String& text, const juce::String& logSource);
};
