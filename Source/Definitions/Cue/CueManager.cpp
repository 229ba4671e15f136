#include "CueManager.h"
#include "CueIdChange.h"
#include "Definitions/Cuelist/Cuelist.h"

using namespace juce;

CueManager::CueManager()
    : BaseManager<Cue> ("Cues")
{
    itemTypeName = "Cue";
    selectItemOnAdd = false;
}

CueManager::~CueManager() = default;

void CueManager::sendCuelistChange()
{
    if (cuelist != nullptr)
        cuelist->sendChangeMessage();
}

namespace
{
    bool cueHasTimecodes (Cue& cue)
    {
        auto* timecodes = cue.timecodes.getIfMade();
        return timecodes != nullptr && ! timecodes->items.isEmpty();
    }
}

Cue* CueManager::createItemFromJSON (var data)
{
    if (data.getProperty ("containers", var()).hasProperty ("commands"))
        return new Cue (var(), false);
    return BaseManager<Cue>::createItemFromJSON (data);
}

void CueManager::onItemAdded (Cue* cue, var data)
{
    // Only a cue made from nothing takes the next number: a duplicate, a
    // paste or an undone removal keeps the ID it comes with.
    if (data.isVoid() && ! isCurrentlyLoadingData && cue->cueId->floatValue() == 1.0f)
    {
        const float highest = highestIdBesides (cue);
        if (highest != 0)
        {
            {
                // Above every other number: no cue has to make room for it.
                const ScopedValueSetter<bool> free (keepIdsAsSet, true);
                cue->cueId->setValue (std::floor (highest + 1.0f));
            }
            // Sorted in as a 1, it moves to the place of its new number now.
            reorderItem (cue);
        }
    }
    // A cue that joins lowers no number.
    if (highestIdKnown)
        highestId = jmax (highestId, cue->cueId->floatValue());
    // A cue that comes with triggers (a paste, an undone removal) fires by them.
    if (cuelist != nullptr && cueHasTimecodes (*cue))
        cuelist->updateTimecodeMap();
    sendCuelistChange();
}

float CueManager::highestIdBesides (Cue* except)
{
    if (highestIdKnown)
    {
        const float except_ = except != nullptr ? except->cueId->floatValue() : 0.0f;
        // The cue asked about may itself hold the highest number.
        if (except_ < highestId)
            return highestId;
    }

    float highest = 0;
    {
        const ScopedLock sl (items.getLock());
        for (auto* c : items)
            if (c != except)
                highest = jmax (highest, c->cueId->floatValue());
    }
    return highest;
}

void CueManager::cueIdChanged (float newId)
{
    if (! highestIdKnown)
    {
        highestId = highestIdBesides (nullptr);
        highestIdKnown = true;
    }
    else if (newId >= highestId)
        highestId = newId;
    else
        highestIdKnown = false;   // it may have been the highest one
}

void CueManager::onItemRemoved (Cue* cue)
{
    highestIdKnown = false;
    if (cuelist != nullptr)
    {
        cuelist->forgetCue (cue);
        if (! cuelist->isDeleting && cueHasTimecodes (*cue))
            cuelist->updateTimecodeMap();
    }
    sendCuelistChange();
}

double CueManager::idBetween (double lower, double upper)
{
    const double half = (upper - lower) * 0.5;
    if (half <= 0)
        return lower + 1;
    double r;
    if (half >= 1)          r = std::floor (lower + 1);
    else if (half >= 0.1)   r = lower + 0.1;
    else if (half >= 0.01)  r = lower + 0.01;
    else if (half >= 0.001) r = lower + 0.001;
    else                    r = lower + half * 0.5;
    return (double) (float) r;
}

// An ID change made by a move or a duplication belongs to its undo step:
// undoing the step once gives the numbers back.

void CueManager::applyDirectly (const IdPlan& plan)
{
    for (auto& [cue, id] : plan)
        cue->cueId->setValue (id);
}

CueManager::IdPlan CueManager::planPlaceId (Cue* cue)
{
    const auto list = getItemsArray();
    const int n = list.size();
    const int place = list.indexOf (cue);
    if (n <= 1 || place < 0)
        return {};

    double newId;
    if (place == 0)
        newId = idBetween (0, list[1]->cueId->floatValue());
    else if (place == n - 1)
        newId = list[place - 1]->cueId->floatValue() + 1.0;
    else
        newId = idBetween (list[place - 1]->cueId->floatValue(), list[place + 1]->cueId->floatValue());
    IdPlan plan;
    plan.add ({ cue, (float) newId });
    return plan;
}

void CueManager::moveItemToIndex (Cue* cue, int index, bool addToUndo)
{
    if (cue == nullptr)
        return;

    if (addToUndo)
    {
        if (auto* um = getUndoMasterForUndoableForm())
        {
            auto actions = makeMoveItemActions (cue, index);
            actions.add (new CueIdChange (*this, [this, cue] { return planPlaceId (cue); }));
            um->performActions ("Move " + cue->getTypeString(), actions);
            if (items.size() > 1)
                sendCuelistChange();
            return;
        }
    }

    BaseManager<Cue>::moveItemToIndex (cue, index, false);

    // The move of an undo step, done, undone or redone: the step's own ID
    // change gives the number.
    if (auto* um = UndoMaster::getInstanceWithoutCreating(); um != nullptr && (um->isPerformingAction() || um->isPerformingUndoRedo()))
        return;

    const auto plan = planPlaceId (cue);
    if (plan.isEmpty())
        return;
    applyDirectly (plan);
    sendCuelistChange();
}

CueManager::IdPlan CueManager::planIdRepair()
{
    const auto list = getItemsArray();
    if (list.isEmpty())
        return {};

    // Planned on copies of the values: a pending cue is compared by its raw ID.
    IdPlan plan;
    float lastGood = list[0]->cueId->floatValue();
    Array<Cue*> pending;
    for (int i = 1; i < list.size(); ++i)
    {
        const float id = list[i]->cueId->floatValue();
        if (id > list[i - 1]->cueId->floatValue())
        {
            const int n = pending.size();
            for (int k = 1; k <= n; ++k)
                plan.add ({ pending[k - 1], lastGood + (float) k * (id - lastGood) / (float) (n + 1) });
            pending.clear();
            lastGood = id;
        }
        else
        {
            pending.add (list[i]);
        }
    }
    for (int k = 0; k < pending.size(); ++k)
        plan.add ({ pending[k], lastGood + (float) (k + 1) });
    return plan;
}

void CueManager::repairIdOrder()
{
    applyDirectly (planIdRepair());
}

void CueManager::requestDuplicateItem (BaseItem* item)
{
    auto* cue = dynamic_cast<Cue*> (item);
    auto* um = getUndoMasterForUndoableForm();
    if (um == nullptr || cue == nullptr || ! userCanAdd || indexOf (cue) < 0)
    {
        BaseManager<Cue>::requestDuplicateItem (item);
        repairIdOrder();
        sendCuelistChange();
        return;
    }

    var data = cue->getJSONData();
    if (auto* d = data.getDynamicObject())
        d->setProperty ("index", indexOf (cue) + 1);
    auto* copy = createItemFromJSON (data);
    if (copy == nullptr)
        return;

    um->performActions ("Duplicate " + cue->niceName,
                        { makeAddItemAction (copy, data), new CueIdChange (*this, [this] { return planIdRepair(); }) });
    sendCuelistChange();
}

void CueManager::requestMoveBy (BaseItem* item, int step)
{
    auto* cue = dynamic_cast<Cue*> (item);
    const int place = indexOf (cue);
    if (cue == nullptr || place < 0)
        return;

    const float before = cue->cueId->floatValue();
    const int target = jlimit (0, items.size() - 1, place + step);

    // The cue passed now stands on the other side; the two trade numbers.
    auto trade = [this, cue, step, before, moved = target != place]() -> IdPlan
    {
        const int passedIndex = indexOf (cue) - step;
        if (! moved || ! isPositiveAndBelow (passedIndex, items.size()))
            return {};
        auto* passed = items[passedIndex];
        IdPlan plan;
        plan.add ({ cue, passed->cueId->floatValue() });
        plan.add ({ passed, before });
        return plan;
    };

    if (auto* um = getUndoMasterForUndoableForm(); um != nullptr && target != place)
    {
        auto actions = makeMoveItemActions (cue, target);
        actions.add (new CueIdChange (*this, trade));
        um->performActions ("Move " + cue->getTypeString(), actions);
    }
    else
    {
        moveItemToIndex (cue, target, false);
        applyDirectly (trade());
    }
    sendCuelistChange();
}

void CueManager::requestMoveBefore (BaseItem* item)     { requestMoveBy (item, -1); }
void CueManager::requestMoveAfter (BaseItem* item)      { requestMoveBy (item, 1); }
