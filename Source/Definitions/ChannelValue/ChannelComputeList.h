#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

class SubFixtureChannel;
class ChannelComputeList;

/** A channel's "recompute me" flag. Setting it from false to true also sets
    the channel's bit in the list that computes it, so a cycle visits the
    dirty channels only, in list order, instead of testing every channel.
    Reads and writes like an atomic bool from any thread. */
class ChannelDirtyFlag
{
public:
    ChannelDirtyFlag() = default;

    ChannelDirtyFlag& operator= (bool dirty) noexcept   { store (dirty); return *this; }
    operator bool() const noexcept                       { return flag.load() != clean; }
    bool load() const noexcept                           { return flag.load() != clean; }
    void store (bool dirty) noexcept;

    /** The cycle's mark on a channel it has just computed and that must be
        computed again (SubFixtureChannel::updateValInCycle): the flag alone,
        the cycle sets the bit (ChannelComputeList::orBits). The next cycle
        computes it without clearing the flag (takeForCycle), which would be
        an atomic exchange per channel and cycle; a setter meanwhile finds
        the flag set and leaves the bit to the cycle. */
    void keepForCycle() noexcept                        { flag.store (kept, std::memory_order_relaxed); }
    /** Sets the flag for a thread that holds the Brain's structure lock
        outside the channel phases (a GO): a kept flag already has the next
        cycle compute the channel, so only a clean one is set. A chaser step
        marks every channel it holds, most of them kept, and the setter's
        exchange is a full barrier on each. */
    void markBetweenCycles() noexcept
    {
        if (flag.load (std::memory_order_relaxed) == clean)
            store (true);
    }
    /** The cycle's test-and-clear: whether to compute the channel. A flag
        kept by the last cycle and set by no one since is left as it is, and
        wasKept says so: the cycle then either keeps it again or lets go of
        it (releaseFromCycle). */
    bool takeForCycle (bool& wasKept) noexcept
    {
        wasKept = flag.load (std::memory_order_acquire) == kept;
        return wasKept || flag.exchange (clean) != clean;
    }
    /** After a computation from a kept flag that needs no other: clears the
        flag unless a setter came meanwhile; false then, and the cycle sets
        the bit the setter left to it. */
    bool releaseFromCycle() noexcept
    {
        auto expected = kept;
        return flag.compare_exchange_strong (expected, clean);
    }
    /** The cycle's test-and-clear. */
    bool exchange (bool dirty) noexcept
    {
        if (! dirty)
            return flag.exchange (clean) != clean;
        const bool was = load();
        store (true);
        return was;
    }

private:
    friend class ChannelComputeList;

    // Clean, set (by anyone) or kept (set by the cycle, see keepForCycle).
    static constexpr juce::uint8 clean = 0, set = 1, kept = 2;
    std::atomic<juce::uint8> flag { clean };
    // Where the bit lives; changed under the Brain's structure lock only.
    std::atomic<int> index { -1 };
    std::atomic<ChannelComputeList*> list { nullptr };

    JUCE_DECLARE_NON_COPYABLE (ChannelDirtyFlag)
};

/** One of the engine's computed channel lists (virtual or logical): the
    channels in creation order, each at a fixed index, and one bit per index
    that says it is dirty. Adding, removing and compacting happen under the
    Brain's structure lock; bits are set from any thread without a lock and
    taken by the cycle a word (64 channels) at a time. */
class ChannelComputeList
{
public:
    ChannelComputeList();
    ~ChannelComputeList();

    /** A channel stands in at most one compute list. */
    void add (SubFixtureChannel* c);
    void remove (SubFixtureChannel* c);
    bool contains (const SubFixtureChannel* c) const;

    /** Slots, holes (removed channels) included. */
    int size() const noexcept                           { return (int) items.size(); }
    SubFixtureChannel* getUnchecked (int i) const noexcept  { return items[(size_t) i]; }
    /** The channels in order, without holes. */
    juce::Array<SubFixtureChannel*> getChannels() const;

    int getNumWords() const noexcept                    { return (size() + 63) / 64; }

    /** How many bits are set now (a count for sizing work, not a promise). */
    int countDirtyBits() const noexcept;

    /** The dirty bits of channels 64 w to 64 w + 63, cleared as they are taken. */
    juce::uint64 takeWord (int w) noexcept;
    void setBit (int index) noexcept;
    /** Sets bits of word w at once. */
    void orBits (int w, juce::uint64 bits) noexcept;

    /** Calls f (channel) for each channel of words [firstWord, endWord) whose
        bit and flag were set, clearing both first. */
    template <typename Fn>
    void forEachDirty (int firstWord, int endWord, Fn&& f)
    {
        for (int w = firstWord; w < endWord; ++w)
        {
            auto bits = takeWord (w);
            while (bits != 0)
            {
                const int b = __builtin_ctzll (bits);
                bits &= bits - 1;
                auto* c = items[(size_t) (w * 64 + b)];
                if (c != nullptr && takeDirty (c))
                    f (c);
            }
        }
    }

    static constexpr int wordsPerChunk = 1024;                 // 65,536 channels
    static constexpr int maxChunks = 256;                      // 16.7 million channels

private:
    static bool takeDirty (SubFixtureChannel* c) noexcept;
    void compact();

    struct Chunk { std::array<std::atomic<juce::uint64>, wordsPerChunk> words {}; };

    std::vector<SubFixtureChannel*> items;
    // Never moved nor freed while the list lives: setBit needs no lock.
    std::array<std::atomic<Chunk*>, maxChunks> chunks {};
    int holes = 0;
};
