/*
 * Links a list entry to one multiplicator and mirrors its enabled switch in an atomic, so
 * getCountedMultiplicator can test the switch from engine threads without reading the parameter.
 */
#include "MultiplicatorLink.h"
#include "Multiplicator.h"
#include "MultiplicatorManager.h"

using namespace juce;

MultiplicatorLink::MultiplicatorLink (var params)
    : BaseItem (params.getProperty ("name", "Multiplicator").toString(), true)
{
    editorIsCollapsed = true;
    saveAndLoadRecursiveData = true;
    dataType = "MultiplicatorLink";

    multiplicator = new TargetParameter ("multiplicator", "Multiplicator applied to selected value", {},
                                         MultiplicatorManager::getInstance());
    multiplicator->targetType = TargetParameter::CONTAINER;
    multiplicator->searchLevel = 0;
    addControllable (multiplicator);
}

MultiplicatorLink::~MultiplicatorLink()
{
    // Taken first, so a reader that holds the lock finishes before any member goes.
    holdStructureLock();
}

void MultiplicatorLink::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == enabled)
        counted.store (enabled->boolValue(), std::memory_order_relaxed);
}

Multiplicator* MultiplicatorLink::getCountedMultiplicator() const
{
    // Relaxed order is enough, since the flag guards no other data.
    if (! counted.load (std::memory_order_relaxed))
        return nullptr;
    return dynamic_cast<Multiplicator*> (multiplicator->getLinkedContainer());
}
