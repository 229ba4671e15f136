#include "Bundle.h"

const ConsoleItemKind Bundle::kind { "Bundle", "ID of this bundle", "Name of this bundle", "New bundle" };

Bundle::Bundle (juce::var params)
    : ConsoleItem (params, kind)
{
}

Bundle::~Bundle() = default;

Bundle::Members Bundle::getMembers() const
{
    const juce::ScopedLock sl (membersLock);
    return members;
}

void Bundle::setMembers (const Members& m)
{
    const juce::ScopedLock sl (membersLock);
    members = m;
}
