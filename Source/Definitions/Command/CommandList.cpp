#include "CommandList.h"

using namespace juce;

CommandList::CommandList()
    : BaseManager<Command> ("Commands")
{
    selectItemOnAdd = false;
}

CommandList::~CommandList() = default;

bool CommandList::acceptsItemType (const String& type)
{
    return type == Command::kind.typeName || BaseManager<Command>::acceptsItemType (type);
}
