#include "Layout.h"

const ConsoleItemKind Layout::kind { "Layout", "ID of this layout", "Name of this layout", "New layout" };

Layout::Layout (juce::var params)
    : ConsoleItem (params, kind)
{
}

Layout::~Layout() = default;
