#include "ChannelFamily.h"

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

ChannelFamily::ChannelFamily (var data)
    : BaseItem (textProperty (data, "name", "Channel Family"), true),
      typeName (textProperty (data, "type", "ChannelFamily")),
      creationData (data)
{
    saveAndLoadRecursiveData = true;
    editorIsCollapsed = true;
    dataType = "ChannelFamily";
    setCanBeDisabled (false);

    addChildContainer (&channelTypes, false, -1, true);
    channelTypes.selectItemOnAdd = false;
    channelTypes.addManagerListener (this);
}

ChannelFamily::~ChannelFamily()
{
    channelTypes.removeManagerListener (this);
    // The list's own destructor deletes the types; clearing here keeps the
    // types from outliving the family's base parts while they are deleted.
    channelTypes.clear();
}

void ChannelFamily::itemWasAdded (ChannelType* t)
{
    if (t != nullptr)
        t->family = this;
}

void ChannelFamily::itemsWereAdded (Array<ChannelType*> types)
{
    for (auto* t : types)
        itemWasAdded (t);
}
