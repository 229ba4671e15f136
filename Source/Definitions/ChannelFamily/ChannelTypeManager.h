#pragma once

#include "ChannelType.h"
#include "GuardedRemovalManager.h"

/** The "Channel Types" list of a family. Refuses to delete a type that
    sub-fixture channels still carry: the engine reads those channels' type
    every cycle, so the type goes only once its fixtures no longer use it
    (clearing a project removes everything regardless). */
class ChannelTypeManager : public GuardedRemovalManager<ChannelType>
{
public:
    ChannelTypeManager();
    ~ChannelTypeManager() override;

    bool refusesRemoval (ChannelType* type) override     { return refusesRemovalOf (type, niceName); }

    /** Whether deleting the type now would leave channels pointing at it;
        logs why when it does. */
    static bool refusesRemovalOf (ChannelType* type, const juce::String& logSource);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelTypeManager)
};
