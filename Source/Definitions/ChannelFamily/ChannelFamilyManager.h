#pragma once

#include "ChannelFamily.h"

/** The process-wide list of channel families ("channelFamilies"): the root
    of every channel-type and family target, the merge of exchange data and
    the console's canonical order of channel types. */
class ChannelFamilyManager : public GuardedRemovalManager<ChannelFamily>
{
public:
    LUMIVAR_DECLARE_SINGLETON (ChannelFamilyManager)

    ChannelFamilyManager();
    ~ChannelFamilyManager() override;

    /** Every type of every family in order; filled only by updateChannelTypesList. */
    juce::Array<ChannelType*> channelTypesList;

    void updateChannelTypesList();

    /** Merges a list of family objects: new families are added whole, a family
        of the same (trimmed) name only receives the types it lacks. */
    void importData (juce::var data);

    /** The seven built-in families and their 47 types, as the "channelFamilies"
        list of exchange data; a new project merges it through importData. */
    static juce::var getDefaultContent();

    /** The type at "/family/channelTypes/type" (relative to this manager), or null. */
    ChannelType* getChannelTypeForAddress (const juce::String& address);
    /** By nice names, as the built-in content names them; null when missing. */
    ChannelType* getChannelTypeByNames (const juce::String& familyName, const juce::String& typeName);

    /** Sets up a target parameter to pick channel types (and, when asked,
        families) under this manager. */
    static void configureTargetParameter (juce::TargetParameter* p, bool acceptTypes = true, bool acceptFamilies = false);

    /** A family goes only when none of its types is in use. */
    bool refusesRemoval (ChannelFamily* family) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelFamilyManager)
};
