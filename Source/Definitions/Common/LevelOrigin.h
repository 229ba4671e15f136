#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** Who changed a level last, and who is changing it now: the pair the pick-up
    rule of level actions reads.

    An action writes the pending origin on its delivering thread (MIDI, OSC,
    the Brain) just before it sets the level; the level's change handler, on
    the message thread when the set came from elsewhere, makes it current.
    Both sides therefore meet here under a leaf lock, held only to copy a
    text (docs/concurrency.md). */
class LevelOrigin
{
public:
    LevelOrigin() = default;

    /** Before a set: the source about to change the level. */
    void setPending (const juce::String& origin);
    /** From the level's change handler: the pending source becomes the
        current one, so a change nobody announced leaves it empty. */
    void commit();

    juce::String getCurrent() const;
    juce::String getPending() const;

private:
    mutable juce::SpinLock lock;
    juce::String current, pending;

    JUCE_DECLARE_NON_COPYABLE (LevelOrigin)
};
