/*
 * Hands out equal slots cut from mapped 2 MB blocks, and uses aligned operator new for other sizes
 * or when no block can be mapped. A request takes a freed slot first, then the next unused slot of
 * the newest block, then a new block. Release tells the two kinds of memory apart by address, so
 * memory must go back to the arena it came from.
 */
#include "ChannelArena.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace
{
    /** A block aligned on its size, so a huge page can back it whole. */
    void* mapBlock (std::size_t bytes) noexcept
    {
        // mmap promises page alignment only. Twice the size surely contains one whole aligned
        // block, and what lies before and after it is unmapped again.
        const std::size_t mapped = bytes * 2;
        void* raw = mmap (nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            return nullptr;

        auto* start = static_cast<char*> (raw);
        const auto address = reinterpret_cast<std::uintptr_t> (start);
        // Rounds up to a multiple of bytes, which must be a power of two. With 2 MB blocks, a
        // mapping at 0x300000 gives a block at 0x400000, with 1 MB cut off at either end.
        auto* aligned = reinterpret_cast<char*> ((address + bytes - 1) & ~(std::uintptr_t) (bytes - 1));
        if (aligned > start)
            munmap (start, (std::size_t) (aligned - start));
        auto* tail = aligned + bytes;
        if (tail < start + mapped)
            munmap (tail, (std::size_t) (start + mapped - tail));

        madvise (aligned, bytes, MADV_HUGEPAGE);   // advice only: without it the block still works
        return aligned;
    }
}

ChannelArena::ChannelArena (std::size_t objectSize, std::size_t align)
    : slotBytes ((objectSize + align - 1) / align * align), alignment (align)
{
}

ChannelArena::~ChannelArena()
{
    // Slots still handed out vanish with their block, so the objects must be gone first.
    for (auto* b : blocks)
        munmap (b, blockBytes);
}

void* ChannelArena::allocate (std::size_t size)
{
    if (enabled && size > 0 && (size + alignment - 1) / alignment * alignment == slotBytes && slotBytes <= blockBytes)
    {
        const std::lock_guard<std::mutex> sl (lock);
        if (auto* p = allocateFromBlocks())
            return p;
    }
    return ::operator new (size, std::align_val_t (alignment));
}

void* ChannelArena::allocateFromBlocks()
{
    if (auto* slot = freeSlots)
    {
        // The link is stored in the freed object's own bytes, so the free list needs no memory of
        // its own.
        freeSlots = slot->next;
        return slot;
    }

    if (next == nullptr || (std::size_t) (end - next) < slotBytes)
    {
        auto* block = static_cast<char*> (mapBlock (blockBytes));
        if (block == nullptr)
            return nullptr;
        // Kept sorted because ownsLocked does a binary search.
        blocks.insert (std::upper_bound (blocks.begin(), blocks.end(), block), block);
        next = block;
        end = block + blockBytes;
    }

    auto* p = next;
    next += slotBytes;
    return p;
}

void ChannelArena::release (void* p, std::size_t) noexcept
{
    if (p == nullptr)
        return;

    {
        const std::lock_guard<std::mutex> sl (lock);
        // The size cannot decide this: an object that fell back to the global allocator is as
        // large as one in a slot.
        if (enabled && ownsLocked (p))
        {
            auto* slot = static_cast<FreeSlot*> (p);
            slot->next = freeSlots;
            freeSlots = slot;
            return;
        }
    }
    ::operator delete (p, std::align_val_t (alignment));
}

bool ChannelArena::owns (const void* p) const
{
    const std::lock_guard<std::mutex> sl (lock);
    return ownsLocked (p);
}

bool ChannelArena::ownsLocked (const void* p) const noexcept
{
    // Blocks are aligned on their size: the block of p is p rounded down.
    const auto address = reinterpret_cast<std::uintptr_t> (p);
    auto* base = reinterpret_cast<char*> (address & ~(std::uintptr_t) (blockBytes - 1));
    return std::binary_search (blocks.begin(), blocks.end(), base);
}
