#include "CueIdChange.h"
#include "CueManager.h"

using namespace juce;

CueIdChange::CueIdChange (CueManager& manager, Plan p)
    : managerRef (&manager), plan (std::move (p))
{
}

CueIdChange::~CueIdChange() = default;

bool CueIdChange::perform()
{
    if (plan != nullptr)
    {
        // Every old value is read before any is set.
        for (auto& [cue, id] : plan())
            if (cue != nullptr && cue->cueId->floatValue() != id)
                changes.add (new Parameter::ParameterSetValueAction (cue->cueId, cue->cueId->floatValue(), id));
        plan = nullptr;
    }
    apply (true);
    return true;
}

bool CueIdChange::undo()
{
    apply (false);
    return true;
}

void CueIdChange::apply (bool forward)
{
    auto* manager = dynamic_cast<CueManager*> (managerRef.get());
    const bool wasKeeping = manager != nullptr && manager->keepIdsAsSet;
    if (manager != nullptr)
        manager->keepIdsAsSet = true;

    if (forward)
        for (auto* c : changes)
            c->perform();
    else
        for (int i = changes.size(); --i >= 0;)
            changes.getUnchecked (i)->undo();

    if (manager != nullptr)
        manager->keepIdsAsSet = wasKeeping;
}
