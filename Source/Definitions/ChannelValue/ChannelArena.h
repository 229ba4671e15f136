#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

/** Storage for objects of one size that the engine cycle walks in bulk
    (channels, physical channels): they are packed side by side in 2 MB
    blocks the kernel is asked to back with huge pages, so a cycle over a
    large patch streams through few pages instead of missing the TLB on
    nearly every object of a fragmented heap. Freed slots are reused; the
    blocks stay for the next patch. Other sizes (and sanitizer builds, whose
    checks need the ordinary heap) go to the global allocator.
    Any thread: allocate and release take the arena's own leaf lock. */
class ChannelArena
{
public:
    ChannelArena (std::size_t objectSize, std::size_t alignment);
    ~ChannelArena();

    void* allocate (std::size_t size);
    void release (void* p, std::size_t size) noexcept;

    /** Whether p lies in one of the arena's blocks (tests). */
    bool owns (const void* p) const;

    static constexpr std::size_t blockBytes = std::size_t (2) << 20;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    static constexpr bool enabled = false;
#else
    static constexpr bool enabled = true;
#endif

private:
    struct FreeSlot { FreeSlot* next; };

    void* allocateFromBlocks();
    bool ownsLocked (const void* p) const noexcept;

    const std::size_t slotBytes, alignment;
    mutable std::mutex lock;
    FreeSlot* freeSlots = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    std::vector<char*> blocks;   // sorted by address

    ChannelArena (const ChannelArena&) = delete;
    ChannelArena& operator= (const ChannelArena&) = delete;
};

/** Defines Class's operator new and delete (plain and aligned) on an arena of
    its own, never deleted: objects may outlive every static at exit. */
#define LUMIVAR_ARENA_ALLOCATED(Class) \
    static ChannelArena& arenaOf##Class() \
    { \
        static auto* a = new ChannelArena (sizeof (Class), alignof (Class)); \
        return *a; \
    } \
    void* Class::operator new (std::size_t size)                                  { return arenaOf##Class().allocate (size); } \
    void* Class::operator new (std::size_t size, std::align_val_t)                { return arenaOf##Class().allocate (size); } \
    void Class::operator delete (void* p, std::size_t size) noexcept              { arenaOf##Class().release (p, size); } \
    void Class::operator delete (void* p, std::size_t size, std::align_val_t) noexcept { arenaOf##Class().release (p, size); }
