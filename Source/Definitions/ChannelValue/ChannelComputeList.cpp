/*
 * Keeps channels at fixed indices with one dirty bit per index, in chunks allocated as the list
 * grows. The channel's flag decides and the bit is only a hint: a walk takes a word of bits, then
 * tests and clears the flags behind them. Adding, removing and compacting change the item array
 * that walks read without a lock, so the caller must keep these apart.
 */
#include "ChannelComputeList.h"
#include "SubFixtureChannel.h"

using namespace juce;

//==============================================================================
void ChannelDirtyFlag::store (bool dirty) noexcept
{
    if (! dirty)
    {
        // The bit may stay set: a later walk finds the flag clean and skips the channel.
        flag.store (clean);
        return;
    }

    // Flag first, then the bit: a list that moves the channel meanwhile
    // (compact) reads the flag after publishing the new index, so one of the
    // two always sets the bit at the new place. A bit left at the old place
    // only makes another channel's slot look dirty, which its own flag undoes.
    if (flag.exchange (set) == clean)
        if (auto* l = list.load())
        {
            const int i = index.load();
            if (i >= 0)
                l->setBit (i);
        }
}

//==============================================================================
ChannelComputeList::ChannelComputeList() = default;

ChannelComputeList::~ChannelComputeList()
{
    // Channels may outlive the list. Unhooked, their later store calls no longer reach its chunks.
    for (auto* c : items)
        if (c != nullptr)
        {
            c->isDirty.list = nullptr;
            c->isDirty.index = -1;
        }

    for (auto& chunk : chunks)
        delete chunk.load();
}

void ChannelComputeList::add (SubFixtureChannel* c)
{
    // A channel that is already in a list, this one included, stays where it is.
    if (c == nullptr || c->isDirty.list.load() != nullptr)
        return;

    const int i = size();
    const int chunk = (i / 64) / wordsPerChunk;
    if (chunk >= maxChunks)
    {
        jassertfalse;   // beyond any show this engine is meant for
        return;
    }
    // The chunk must exist before the channel's index and list are published, because setBit drops
    // the bit when there is no chunk.
    if (chunks[(size_t) chunk].load() == nullptr)
        chunks[(size_t) chunk].store (new Chunk());

    items.push_back (c);
    c->isDirty.index = i;
    c->isDirty.list = this;
    // A flag set before the channel joined had no list to mark. Without this the bit would stay
    // missing, since setting a flag that is already set does not touch the bit.
    if (c->isDirty.load())
        setBit (i);
}

void ChannelComputeList::remove (SubFixtureChannel* c)
{
    if (c == nullptr || c->isDirty.list.load() != this)
        return;

    const int i = c->isDirty.index.load();
    // A bit left at the old slot does no harm: a walk skips empty slots, and a channel placed
    // there later has its own flag tested.
    c->isDirty.list = nullptr;
    c->isDirty.index = -1;
    if (i >= 0 && i < size() && items[(size_t) i] == c)
    {
        items[(size_t) i] = nullptr;
        ++holes;
    }

    // Removing the last channel also trims the holes before it: with A, hole, B, removing B leaves
    // A alone and no holes. Other removals leave a hole, so that the remaining channels keep their
    // indices.
    if (i == size() - 1)
    {
        while (! items.empty() && items.back() == nullptr)
        {
            items.pop_back();
            --holes;
        }
    }
    else if (holes > 4096 && holes * 2 > size())
    {
        // Reached only when holes are many and more than half of the slots, for example 5001 of
        // 10000, so the cost of renumbering is spread over many removals.
        compact();
    }
}

bool ChannelComputeList::contains (const SubFixtureChannel* c) const
{
    return c != nullptr && c->isDirty.list.load() == this;
}

Array<SubFixtureChannel*> ChannelComputeList::getChannels() const
{
    Array<SubFixtureChannel*> result;
    result.ensureStorageAllocated (size() - holes);
    for (auto* c : items)
        if (c != nullptr)
            result.add (c);
    return result;
}

int ChannelComputeList::countDirtyBits() const noexcept
{
    int n = 0;
    const int words = getNumWords();
    for (int c = 0; c * wordsPerChunk < words; ++c)
        if (auto* chunk = chunks[(size_t) c].load (std::memory_order_acquire))
        {
            // The last chunk is counted only up to the words in use: 70000 slots make 1094 words,
            // so chunk 1 contributes 70.
            const int end = jmin (wordsPerChunk, words - c * wordsPerChunk);
            for (int w = 0; w < end; ++w)
                n += __builtin_popcountll (chunk->words[(size_t) w].load (std::memory_order_relaxed));
        }
    return n;
}

uint64 ChannelComputeList::takeWord (int w) noexcept
{
    auto* chunk = chunks[(size_t) (w / wordsPerChunk)].load (std::memory_order_acquire);
    // Reading and clearing are one atomic step, so a bit set meanwhile is either taken now or left
    // for the next walk.
    return chunk != nullptr ? chunk->words[(size_t) (w % wordsPerChunk)].exchange (0, std::memory_order_acq_rel) : 0;
}

void ChannelComputeList::setBit (int i) noexcept
{
    // Index 70000 is word 1093, which is word 69 of chunk 1, and bit 48 in it.
    const int w = i / 64;
    const int chunk = w / wordsPerChunk;
    if (chunk >= maxChunks)
        return;
    if (auto* ch = chunks[(size_t) chunk].load (std::memory_order_acquire))
        ch->words[(size_t) (w % wordsPerChunk)].fetch_or ((uint64) 1 << (i % 64), std::memory_order_acq_rel);
}

void ChannelComputeList::orBits (int w, uint64 bits) noexcept
{
    const int chunk = w / wordsPerChunk;
    if (bits == 0 || chunk >= maxChunks)
        return;
    if (auto* ch = chunks[(size_t) chunk].load (std::memory_order_acquire))
        ch->words[(size_t) (w % wordsPerChunk)].fetch_or (bits, std::memory_order_acq_rel);
}

bool ChannelComputeList::takeDirty (SubFixtureChannel* c) noexcept
{
    // True for a kept flag as well as a set one.
    return c->isDirty.flag.exchange (ChannelDirtyFlag::clean) != ChannelDirtyFlag::clean;
}

void ChannelComputeList::compact()
{
    std::vector<SubFixtureChannel*> kept;
    kept.reserve (items.size() - (size_t) holes);
    for (auto* c : items)
        if (c != nullptr)
            kept.push_back (c);

    // The old bits stand for old indices, so they are wiped before the channels are renumbered.
    // The loop below restores them from the flags, including one that a setter added just before
    // the wipe.
    for (auto& chunk : chunks)
        if (auto* ch = chunk.load())
            for (auto& w : ch->words)
                w.store (0);

    items = std::move (kept);
    holes = 0;

    for (int i = 0; i < size(); ++i)
    {
        auto* c = items[(size_t) i];
        c->isDirty.index = i;
        if (c->isDirty.load())
            setBit (i);
    }
}
