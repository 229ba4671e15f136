#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class FixtureTypeChannel;

/** A channel's "Resolution": "8bits", "16bits" or "Fine channel only".
    A fine channel only lends its DMX slot to a coarse channel that every
    fixture of the type has built before it: a channel of the same channel
    type and sub-fixture ID earlier in the list, or a virtual channel. A set
    that would choose "Fine channel only" without one is refused with a
    message and the value stays, from every path (the editor, undo, the
    remote control, a script); what a file or a LOAD holds is taken as it is. */
class FixtureTypeChannelResolution : public juce::EnumParameter
{
public:
    FixtureTypeChannelResolution (const juce::String& niceName, FixtureTypeChannel& owner);

    void setValue (juce::var v, bool silentSet = false, bool force = false, bool forceOverride = false) override;
    ParameterSetValueAction* setValueUndoable (juce::var oldValue, juce::var newValue, bool onlyReturnAction = false) override;

    /** Whether the channel finds a coarse channel as a fixture builds it:
        false when it has a channel type and nothing before it has that type
        in its sub-fixture. */
    static bool findsCoarseChannel (FixtureTypeChannel& c);

private:
    /** Whether v would choose "Fine channel only". */
    bool choosesFine (const juce::var& v);
    /** Logs the refusal and is true when v chooses it without a coarse channel. Message thread. */
    bool refuses (const juce::var& v);

    FixtureTypeChannel& channel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureTypeChannelResolution)
};
