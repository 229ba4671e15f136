#include "Multiplicator.h"

const ConsoleItemKind Multiplicator::kind { "Multiplicator" };

Multiplicator::Multiplicator (juce::var params)
    : ConsoleItem (params, kind)
{
}

Multiplicator::~Multiplicator() = default;
