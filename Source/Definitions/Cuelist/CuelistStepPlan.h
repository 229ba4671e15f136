#pragma once

#include "Definitions/ChannelValue/ChannelValueSlots.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "CuelistPlayback.h"
#include <algorithm>
#include <atomic>
#include <vector>

class Cue;
class SubFixture;

/** A chaser step's values laid out by the cuelist's slots: the cue's value
    for each slot (null where the cue gives the slot's channel none), and
    what the step leaves in the slot's playback besides its start value, so
    a step whose plan still holds installs its values slot by slot, in
    chunks the cycle's jobs can share, without walking the cue's map,
    looking a channel up or reading the values themselves. Built from the
    cue's computed values and the cuelist's slots; it holds while neither
    changes (the cue's map is replaced by every computation of any cue, the
    slots by any slot made or freed), and with it everything it read of
    them: a value's stops, command and flags, a channel's sub-fixture.
    Guarded by the cuelist's values lock. */
class CuelistStepPlan
{
public:
    /** Slots per chunk of a plan's build or of a step. */
    static constexpr int slotsPerChunk = 1024;

    /** What a step puts into the slot's playback, its start and timing aside. */
    struct Entry
    {
        float end = -1;
        float current = 0;
        Command* command = nullptr;
        juce::uint8 flags = 0;
        /** Two stops: the channel phase reads the slot alone, and the step
            leaves the value itself to be brought up to date when read. A
            value of other stops is a path the phase reads through the
            value: the step writes it as a plain GO does. */
        bool twoStops = false;
    };

    CuelistStepPlan() = default;

    /** Built for cue at these counts of cue computations and slot layouts. */
    bool isFor (const Cue* cue, juce::uint64 computations, juce::uint64 layout) const noexcept
    {
        return built && planned == cue && computedAt == computations && layoutAt == layout;
    }
    const Cue* getCue() const noexcept          { return planned; }
    /** A number of its own for each build (0: nothing planned): equal
        numbers, the very same values in every slot. */
    juce::uint64 getBuild() const noexcept      { return buildNumber; }

    /** Lays the cue's values out by the slots, every bucket range of its map
        a chunk for runChunks (numChunks, work (chunk)), then reads what the
        step installs from each, a range of slots a chunk. False, and nothing
        planned, when a channel of the cue holds no slot (a GO must make it).
        Under the structure lock, the cue's computeLock and the cuelist's
        values lock. */
    template <typename ValueMap, typename RunChunks>
    bool build (const Cue& cue, const ValueMap& values, const ChannelValueSlots& slots, juce::uint64 computations,
                RunChunks&& runChunks)
    {
        clear();
        bySlot.resize ((size_t) slots.getNumSlots());
        const int buckets = (int) values.bucket_count();
        const int bucketChunks = (buckets + bucketsPerChunk - 1) / bucketsPerChunk;
        std::vector<int> counts ((size_t) bucketChunks, 0);
        std::atomic<bool> missing { false };
        runChunks (bucketChunks, [&] (int chunk)
        {
            const int end = juce::jmin (buckets, (chunk + 1) * bucketsPerChunk);
            int n = 0;
            for (int b = chunk * bucketsPerChunk; b < end; ++b)
                for (auto it = values.begin ((size_t) b); it != values.end ((size_t) b); ++it)
                {
                    const int s = slots.slotOf (it->first);
                    if (s < 0)
                    {
                        missing.store (true, std::memory_order_relaxed);
                        continue;
                    }
                    bySlot[(size_t) s] = it->second;
                    ++n;
                }
            counts[(size_t) chunk] = n;
        });
        if (missing.load())
        {
            clear();
            return false;
        }
        for (int n : counts)
            numValues += n;

        readEntries (slots, runChunks);
        planned = &cue;
        computedAt = computations;
        layoutAt = slots.getLayout();
        built = true;
        buildNumber = ++lastBuild;
        return true;
    }

    /** The cue's value for the slot, null for none. */
    const ChannelValuePtr& valueAt (int slot) const noexcept    { return bySlot[(size_t) slot]; }
    const Entry& entryAt (int slot) const noexcept              { return entries[(size_t) slot]; }
    int getNumSlots() const noexcept                            { return (int) bySlot.size(); }
    int getNumValues() const noexcept                           { return numValues; }
    int getNumChunks() const noexcept                           { return (getNumSlots() + slotsPerChunk - 1) / slotsPerChunk; }

    /** The sub-fixtures of the values' channels, neighbours once. */
    const std::vector<SubFixture*>& getLiveSubFixtures() const noexcept   { return live; }
    /** The values' commands, each once. */
    const std::vector<Command*>& getGivingCommands() const noexcept      { return giving; }

    /** The cuelist's sub-fixtures after the step, when they follow from the
        plan alone (every live one is the cue's: the step's marking leaves the
        cue's, in its order, that are live); set by the cuelist once built. */
    void setSubFixturesAfterStep (juce::Array<SubFixture*> list)  { subFixturesAfter = std::move (list); hasSubFixturesAfter = true; }
    const juce::Array<SubFixture*>* getSubFixturesAfterStep() const noexcept
    {
        return hasSubFixturesAfter ? &subFixturesAfter : nullptr;
    }

    /** Nothing planned, and the memory given back. */
    void clear()
    {
        std::vector<ChannelValuePtr>().swap (bySlot);
        std::vector<Entry>().swap (entries);
        std::vector<SubFixture*>().swap (live);
        std::vector<Command*>().swap (giving);
        subFixturesAfter.clear();
        hasSubFixturesAfter = false;
        planned = nullptr;
        computedAt = layoutAt = 0;
        numValues = 0;
        built = false;
        buildNumber = 0;
    }

private:
    static constexpr int bucketsPerChunk = 1024;
    static inline std::atomic<juce::uint64> lastBuild { 0 };
    juce::uint64 buildNumber = 0;

    /** Each value's entry, and the sub-fixtures and commands the values give. */
    template <typename RunChunks>
    void readEntries (const ChannelValueSlots& slots, RunChunks&& runChunks)
    {
        using P = CuelistPlayback;
        entries.resize (bySlot.size());
        const int chunks = getNumChunks();
        std::vector<std::vector<SubFixture*>> liveIn ((size_t) chunks);
        std::vector<std::vector<Command*>> givingIn ((size_t) chunks);
        runChunks (chunks, [&] (int chunk)
        {
            SubFixture* lastLive = nullptr;
            Command* lastGiving = nullptr;
            const int end = juce::jmin (getNumSlots(), (chunk + 1) * slotsPerChunk);
            for (int s = chunk * slotsPerChunk; s < end; ++s)
            {
                const auto& v = bySlot[(size_t) s];
                if (v == nullptr)
                    continue;
                auto& e = entries[(size_t) s];
                {
                    const juce::ScopedLock vl (v->lock);
                    e.twoStops = v->values.size() == 2;
                    e.end = v->getEndValue();
                    e.current = v->currentValue;
                    e.command = v->parentCommand;
                    e.flags = (juce::uint8) (P::held | (v->htpOverride ? P::htpOverride : 0));
                }
                // A step gives the value its channel's sub-fixture.
                auto* sf = slots.channelAt (s)->parentSubFixture;
                if (sf != nullptr && sf != lastLive)
                    liveIn[(size_t) chunk].push_back (lastLive = sf);
                if (e.command != nullptr && e.command != lastGiving)
                    givingIn[(size_t) chunk].push_back (lastGiving = e.command);
            }
        });
        for (int k = 0; k < chunks; ++k)
        {
            live.insert (live.end(), liveIn[(size_t) k].begin(), liveIn[(size_t) k].end());
            giving.insert (giving.end(), givingIn[(size_t) k].begin(), givingIn[(size_t) k].end());
        }
        std::sort (giving.begin(), giving.end());
        giving.erase (std::unique (giving.begin(), giving.end()), giving.end());
    }

    std::vector<ChannelValuePtr> bySlot;
    std::vector<Entry> entries;
    std::vector<SubFixture*> live;
    std::vector<Command*> giving;
    juce::Array<SubFixture*> subFixturesAfter;
    bool hasSubFixturesAfter = false;
    const Cue* planned = nullptr;
    juce::uint64 computedAt = 0, layoutAt = 0;
    int numValues = 0;
    bool built = false;

    JUCE_DECLARE_NON_COPYABLE (CuelistStepPlan)
};
