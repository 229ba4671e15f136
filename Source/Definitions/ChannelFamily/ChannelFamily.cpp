#include "ChannelFamily.h"

using namespace juce;

ChannelFamily::ChannelFamily (var data)
    : BaseItem (data.getProperty ("name", "Channel Family").toString(), true),
      typeName (data.getProperty ("type", "ChannelFamily").toString()),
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
