#include "Group.h"

const ConsoleItemKind Group::kind { "Group", "ID of this group", "Name of this group", "New group" };

Group::Group (juce::var params)
    : ConsoleItem (params, kind)
{
}

Group::~Group() = default;
