#include "Multiplicator.h"
#include "Brain.h"

using namespace juce;

const ConsoleItemKind Multiplicator::kind { "Multiplicator" };

Multiplicator::Multiplicator (var params)
    : ConsoleItem (params, kind)
{
    editorIsCollapsed = true;
    saveAndLoadRecursiveData = true;
    // "Enabled" stays (every item has it) but is neither shown nor read.
    canBeDisabled = false;
    dataType = "Multiplicator";

    multValue = new FloatParameter ("Mult value", "multiplicator applied to selected values", 1.0f, 0.0f, 2147483647.0f);
    addControllable (multValue);
    mirroredValue = multValue->floatValue();
}

Multiplicator::~Multiplicator()
{
    holdStructureLock();
}

void Multiplicator::onOwnParameterChangedInternal (Parameter* p)
{
    if (p != multValue)
        return;

    mirroredValue.store (multValue->floatValue(), std::memory_order_relaxed);
    // Faders that drive this multiplicator show its value.
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualFadersChanged = true;
}
