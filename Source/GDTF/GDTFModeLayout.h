#pragma once

#include "GDTFChannelRecord.h"
#include "Definitions/FixtureType/FixtureTypeChannel.h"
#include <map>
#include <optional>
#include <vector>

/** The DMX footprint of one GDTF mode: the channels placed in each DMX break,
    laid out as the one channel list of a fixture type.

    A fixture type numbers its channels in list order from their resolutions,
    so every slot of the footprint must be covered: a slot no channel claims
    gets a placeholder, and bytes of a channel beyond the two a 16-bit channel
    covers get "fine" placeholders. Break n starts right after the footprint of
    the breaks before it. */
class GDTFModeLayout
{
public:
    static constexpr int slotsPerBreak = 512;
    /** Beyond this many slots over all breaks the remaining breaks are dropped:
        the channel list's naming makes adding n channels cost n squared. */
    static constexpr int maxTotalSlots = FixtureTypeChannel::maxDMXChannel;
    static_assert (maxTotalSlots % slotsPerBreak == 0);

    struct Entry
    {
        GDTFChannelRecord record;
        const juce::XmlElement* element = nullptr;
        std::optional<float> defaultValue, highlightValue;
        /** How messages name the channel. */
        juce::String label;
    };

    enum class SlotKind { channel, placeholder, fine };

    struct Slot
    {
        SlotKind kind = SlotKind::placeholder;
        /** The channel, or for a fine slot the channel it belongs to; null for a placeholder. */
        const Entry* entry = nullptr;
        int dmxBreak = 1;
        /** 1-based address within the break. */
        int breakAddress = 1;
        /** 1-based number in the fixture type's DMX chart. */
        int dmxChannel = 1;
    };

    /** Stores a channel whose first byte is at the 1-based address of the
        break. Refused with an error when the break is below 1 or a byte lies
        outside 1..512. A channel that overlaps channels placed before replaces
        them, with a warning. */
    juce::Result place (int dmxBreak, juce::int64 firstAddress, Entry entry);

    /** The slots of every break in order, breaks one after another. Breaks
        beyond maxTotalSlots are dropped with an error. */
    std::vector<Slot> layOut();

    bool isEmpty() const noexcept               { return breaks.empty(); }
    int getNumBreaks() const noexcept           { return (int) breaks.size(); }
    /** Highest used address of the break, 0 when it holds nothing. */
    int getBreakFootprint (int dmxBreak) const;

    /** Messages since the last call, for the caller to log. */
    juce::StringArray takeWarnings()            { auto w = warnings; warnings.clear(); return w; }
    juce::StringArray takeErrors()              { auto e = errors; errors.clear(); return e; }

private:
    // Break number -> first 0-based slot -> channel.
    std::map<int, std::map<int, Entry>> breaks;
    juce::StringArray warnings, errors;
};
