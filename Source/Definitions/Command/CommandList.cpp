/*
 * Lets the list take clipboard data typed as a Command, and builds commands from JSON by one of
 * two paths.
 */
#include "CommandList.h"

using namespace juce;

CommandList::CommandList()
    : BaseManager<Command> ("Commands")
{
    selectItemOnAdd = false;
    // A command's name is its text: two alike commands keep the same name.
    allowDuplicateNiceNames = true;
}

CommandList::~CommandList() = default;

bool CommandList::acceptsItemType (const String& type)
{
    return type == Command::kind.typeName || BaseManager<Command>::acceptsItemType (type);
}

Command* CommandList::createItemFromJSON (var data)
{
    const var children = data.getProperty ("containers", var());
    // Data with just one of the two, or without "containers", takes the base path.
    if (children.hasProperty ("selections") && children.hasProperty ("values"))
        return new Command (var(), false);
    return BaseManager<Command>::createItemFromJSON (data);
}
