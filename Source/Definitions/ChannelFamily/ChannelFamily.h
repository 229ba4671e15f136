#pragma once

#include "ChannelTypeManager.h"

/** A named group of channel types ("Dimmer", "Color"...), owner of its
    "Channel Types" list. Tells every type its list receives which family holds it. */
class ChannelFamily : public juce::BaseItem,
                      public juce::BaseManagerListener<ChannelType>
{
public:
    explicit ChannelFamily (juce::var data = juce::var());
    ~ChannelFamily() override;

    juce::String typeName;
    juce::var creationData;

    ChannelTypeManager channelTypes;

    juce::String getTypeString() const override     { return typeName; }

    // A family reacts to no change of its own or of its types.
    void onOwnParameterChanged (juce::Parameter*) override {}
    void onDescendantControllableChanged (juce::ControllableContainer*, juce::Controllable*) override {}

    void itemWasAdded (ChannelType* t) override;
    void itemsWereAdded (juce::Array<ChannelType*> types) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelFamily)
};
