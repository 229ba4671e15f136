/*
 * Sets up a channel type's two parameters and answers the questions about them; both tests return
 * false as long as their parameter is null.
 */
#include "ChannelType.h"

using namespace juce;

ChannelType::ChannelType (var data)
    : BaseItem (data.getProperty ("name", "Channel").toString(), true),
      typeName (data.getProperty ("type", "ChannelType").toString()),
      creationData (data)
{
    dataType = "ChannelType";

    channelMode = new EnumParameter ("Channel mode", "Type of channel");
    addControllable (channelMode);
    channelMode->addOption ("Latest Takes Precedence", "LTP")
               ->addOption ("Highest Takes Precedence", "HTP");

    reactToGrandMaster = addBoolParameter ("React to grand master", "If checked, this channel will be dimmed by the grand master", false);

    setCanBeDisabled (false);
}

ChannelType::~ChannelType() = default;

bool ChannelType::isHTP()
{
    // Compares the data behind the chosen option, so the label shown to the user can change
    // without affecting the test.
    return channelMode != nullptr && channelMode->getValueData().toString() == "HTP";
}

bool ChannelType::reactsToGrandMaster()
{
    return reactToGrandMaster != nullptr && reactToGrandMaster->boolValue();
}
