#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** A show-wide count of the changes that can alter what a command computes:
    a parameter of the show that is not playback state, a structure change, a
    load. A cue computed at one count plays the same values while the count
    holds, unless its computation read something that moves by itself (a
    random draw, the output, its cuelist's running values): such a
    computation is marked volatile and made again at every GO. */
class ShowContentStamp
{
public:
    static juce::uint64 current() noexcept;
    static void bump() noexcept;

    /** The tree-change observer the Brain installs: a structure change (null)
        bumps, and so does a parameter that is not playback state. */
    static void treeChanged (juce::Controllable* changedOrNull);

    /** The computation running on this thread read something that moves by itself. */
    static void markVolatile() noexcept;

    /** Collects markVolatile calls made on this thread while it lives; nested
        scopes pass theirs on to the enclosing one. */
    class VolatileScope
    {
    public:
        VolatileScope() noexcept;
        ~VolatileScope();
        bool sawVolatile() const noexcept;

    private:
        bool enclosing;
        JUCE_DECLARE_NON_COPYABLE (VolatileScope)
    };
};
