/*
 * Renumbers cues as one undoable step: the first perform turns the plan into recorded changes, and
 * later performs and undos replay them. Places are indices into the already changed list, so this
 * has to run after the list's change and be undone before it.
 */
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
        auto* manager = dynamic_cast<CueManager*> (managerRef.get());
        // Moving cue 3 up in 1, 2, 3 with a trade of numbers records {1, 3, 2} and {2, 2, 3}.
        for (auto& [cue, id] : plan())
            if (cue != nullptr && manager != nullptr && cue->cueId->floatValue() != id)
                changes.add ({ manager->indexOf (cue), cue->cueId->floatValue(), id });
        // A redo must replay the record, not plan again.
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
    // Restored at the end, so an outer caller's setting survives.
    const bool wasKeeping = manager != nullptr && manager->keepIdsAsSet;
    if (manager != nullptr)
        manager->keepIdsAsSet = true;

    auto set = [manager] (const Change& c, float value)
    {
        if (manager != nullptr)
            if (auto* cue = manager->items[c.index])
                cue->cueId->setValue (value);
    };
    if (forward)
        for (auto& c : changes)
            set (c, c.after);
    else
        for (int i = changes.size(); --i >= 0;)
            set (changes.getReference (i), changes.getReference (i).before);

    if (manager != nullptr)
        manager->keepIdsAsSet = wasKeeping;
}
