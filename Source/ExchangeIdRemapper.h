#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <map>
#include <set>

/** Settles the "ID"s of objects about to be imported from exchange data, so
    that an import never takes the number of an object already in the
    project: an object whose "ID" is taken gets the next free number at or
    above it, and the references inside the imported data (command
    selections, preset values, "Use another") follow the new numbers. The
    existing objects keep their numbers, so their buttons, mappings and tasks
    still drive what they drove. */
class ExchangeIdRemapper
{
public:
    /** The exchange keys whose objects carry an "ID". */
    static const juce::StringArray& getIdentifiedKeys();

    /** Declares the numbers the project's objects of that key hold. */
    void setTakenIds (const juce::String& key, const juce::Array<int>& ids);

    /** Rewrites the data in place (the arrays are copied first, the caller's
        value is not shared with the result); returns the rewritten data. */
    juce::var remap (const juce::var& data);

    /** The number an imported object of that key got for its stored number;
        the stored number itself when it did not move. */
    int getNewId (const juce::String& key, int storedId) const;

    /** An item's stored "ID" (1, the parameter's default, when not stored). */
    static int readItemId (const juce::var& item);
    static void writeItemId (juce::var& item, int id);

private:
    void followReferences (juce::var& node, const juce::String& ownerKey);

    std::map<juce::String, std::set<int>> taken;
    std::map<juce::String, std::map<int, int>> moved;
};
