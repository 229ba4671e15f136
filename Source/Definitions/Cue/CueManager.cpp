#include "CueManager.h"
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

void CueManager::onItemAdded (Cue* cue, var data)
{
    // Only a cue made from nothing takes the next number: a duplicate, a
    // paste or an undone removal keeps the ID it comes with.
    if (data.isVoid() && ! isCurrentlyLoadingData)
    {
        float highest = 0;
        for (auto* c : getItemsArray())
            if (c != cue)
                highest = jmax (highest, c->cueId->floatValue());
        if (highest != 0 && cue->cueId->floatValue() == 1.0f)
        {
            cue->cueId->setValue (std::floor (highest + 1.0f));
            // Sorted in as a 1, it moves to the place of its new number now.
            reorderItems();
        }
    }
    sendCuelistChange();
}

void CueManager::onItemRemoved (Cue* cue)
{
    if (cuelist != nullptr)
        cuelist->forgetCue (cue);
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

void CueManager::moveItemToIndex (Cue* cue, int index, bool addToUndo)
{
    BaseManager<Cue>::moveItemToIndex (cue, index, addToUndo);

    const auto list = getItemsArray();
    const int n = list.size();
    const int place = list.indexOf (cue);
    if (n <= 1 || place < 0)
        return;

    double newId;
    if (place == 0)
        newId = idBetween (0, list[1]->cueId->floatValue());
    else if (place == n - 1)
        newId = list[place - 1]->cueId->floatValue() + 1.0;
    else
        newId = idBetween (list[place - 1]->cueId->floatValue(), list[place + 1]->cueId->floatValue());
    cue->cueId->setValue ((float) newId);
    sendCuelistChange();
}

void CueManager::repairIdOrder()
{
    const auto list = getItemsArray();
    if (list.isEmpty())
        return;

    float lastGood = list[0]->cueId->floatValue();
    Array<Cue*> pending;
    for (int i = 1; i < list.size(); ++i)
    {
        const float id = list[i]->cueId->floatValue();
        if (id > list[i - 1]->cueId->floatValue())
        {
            const int n = pending.size();
            for (int k = 1; k <= n; ++k)
                pending[k - 1]->cueId->setValue (lastGood + (float) k * (id - lastGood) / (float) (n + 1));
            pending.clear();
            lastGood = id;
        }
        else
        {
            pending.add (list[i]);
        }
    }
    for (int k = 0; k < pending.size(); ++k)
        pending[k]->cueId->setValue (lastGood + (float) (k + 1));
}

void CueManager::requestDuplicateItem (BaseItem* item)
{
    BaseManager<Cue>::requestDuplicateItem (item);
    repairIdOrder();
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
    moveItemToIndex (cue, target, true);

    // The cue passed now stands on the other side; the two trade numbers.
    const int passedIndex = indexOf (cue) - step;
    if (target != place && isPositiveAndBelow (passedIndex, items.size()))
    {
        auto* passed = items[passedIndex];
        cue->cueId->setValue (passed->cueId->floatValue());
        passed->cueId->setValue (before);
    }
    sendCuelistChange();
}

void CueManager::requestMoveBefore (BaseItem* item)     { requestMoveBy (item, -1); }
void CueManager::requestMoveAfter (BaseItem* item)      { requestMoveBy (item, 1); }
