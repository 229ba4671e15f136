#pragma once

#include "Definitions/ChannelValue/ChannelValueSlots.h"
#include <atomic>
#include <vector>

class Cue;

/** A chaser step's values laid out by the cuelist's slots: the cue's value
    for each slot (null where the cue gives the slot's channel none), so a
    step whose plan still holds installs its values slot by slot, in chunks
    the cycle's jobs can share, without walking the cue's map or looking a
    channel up. Built from the cue's computed values and the cuelist's
    slots; it holds while neither changes (the cue's map is replaced by
    every computation of any cue, the slots by any slot made or freed).
    Guarded by the cuelist's values lock. */
class CuelistStepPlan
{
public:
    /** Slots per chunk of a plan's build or of a step. */
    static constexpr int slotsPerChunk = 1024;

    CuelistStepPlan() = default;

    /** Built for cue at these counts of cue computations and slot layouts. */
    bool isFor (const Cue* cue, juce::uint64 computations, juce::uint64 layout) const noexcept
    {
        return built && planned == cue && computedAt == computations && layoutAt == layout;
    }
    const Cue* getCue() const noexcept          { return planned; }

    /** Lays the cue's values out by the slots, every bucket range of its map
        a chunk for runChunks (numChunks, work (chunk)). False, and nothing
        planned, when a channel of the cue holds no slot (a GO must make it).
        Under the cue's computeLock and the cuelist's values lock. */
    template <typename ValueMap, typename RunChunks>
    bool build (const Cue& cue, const ValueMap& values, const ChannelValueSlots& slots, juce::uint64 computations,
                RunChunks&& runChunks)
    {
        clear();
        bySlot.resize ((size_t) slots.getNumSlots());
        const int buckets = (int) values.bucket_count();
        const int chunks = (buckets + bucketsPerChunk - 1) / bucketsPerChunk;
        std::vector<int> counts ((size_t) chunks, 0);
        std::atomic<bool> missing { false };
        runChunks (chunks, [&] (int chunk)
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
        planned = &cue;
        computedAt = computations;
        layoutAt = slots.getLayout();
        built = true;
        return true;
    }

    /** The cue's value for the slot, null for none. */
    const ChannelValuePtr& valueAt (int slot) const noexcept    { return bySlot[(size_t) slot]; }
    int getNumSlots() const noexcept                            { return (int) bySlot.size(); }
    int getNumValues() const noexcept                           { return numValues; }
    int getNumChunks() const noexcept                           { return (getNumSlots() + slotsPerChunk - 1) / slotsPerChunk; }

    /** Nothing planned, and the memory given back. */
    void clear()
    {
        std::vector<ChannelValuePtr>().swap (bySlot);
        planned = nullptr;
        computedAt = layoutAt = 0;
        numValues = 0;
        built = false;
    }

private:
    static constexpr int bucketsPerChunk = 1024;

    std::vector<ChannelValuePtr> bySlot;
    const Cue* planned = nullptr;
    juce::uint64 computedAt = 0, layoutAt = 0;
    int numValues = 0;
    bool built = false;

    JUCE_DECLARE_NON_COPYABLE (CuelistStepPlan)
};
