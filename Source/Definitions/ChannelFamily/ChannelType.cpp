#include "ChannelType.h"

using namespace juce;

namespace
{
    String textProperty (const var& data, const Identifier& name, const String& fallback)
    {
        if (data.isObject() && data.hasProperty (name))
            return data.getProperty (name, var()).toString();
        return fallback;
    }
}

ChannelType::ChannelType (var data)
    : BaseItem (textProperty (data, "name", "Channel"), true),
      typeName (textProperty (data, "type", "ChannelType")),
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
    return channelMode != nullptr && channelMode->getValueData().toString() == "HTP";
}

bool ChannelType::reactsToGrandMaster()
{
    return reactToGrandMaster != nullptr && reactToGrandMaster->boolValue();
}
