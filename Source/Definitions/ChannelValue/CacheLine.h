#pragma once

/** Starts fetching the cache line that holds p, for the engine's walks over
    channels and slots. An instruction of its own, which the compiler must
    keep: GCC dropped __builtin_prefetch from one inlined copy of the channel
    phase's cuelist step, whose jobs then waited on every slot. */
namespace cache_line
{
    inline __attribute__ ((always_inline)) void fetch (const void* p) noexcept
    {
       #if defined (__x86_64__) || defined (__i386__)
        asm volatile ("prefetcht0 %0" : : "m" (*static_cast<const char*> (p)));
       #else
        __builtin_prefetch (p);
       #endif
    }
}
