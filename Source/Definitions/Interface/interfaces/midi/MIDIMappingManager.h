#pragma once

#include "MIDIMapping.h"
#include <map>

/** A MIDI interface's "Mappings". Counts every message by key ("n-1-60",
    "c-1-7", "p-1") and offers it to each mapping in list order with that
    count, which the actions use as their increment index.

    The lookups run on the MIDI input thread, under the items lock, so a
    mapping the message thread removes is never reached. */
class MIDIMappingManager : public juce::BaseManager<MIDIMapping>
{
public:
    MIDIMappingManager();
    ~MIDIMappingManager() override;

    /** Each returns whether at least one mapping took the message. */
    bool handleNote (int channel, int pitch, int velocity, const juce::String& origin);
    bool handleControlChange (int channel, int number, int value, const juce::String& origin);
    bool handlePitchWheel (int channel, int value, const juce::String& origin);

    /** How many messages of the key have arrived; 0 before the first. */
    int getMessageCount (const juce::String& key) const;

private:
    int countMessage (const juce::String& key);

    std::map<juce::String, int> messageCounts;
    juce::CriticalSection countLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIMappingManager)
};
