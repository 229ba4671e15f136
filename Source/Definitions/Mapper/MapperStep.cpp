/*
 * Works out the value each channel has at the end of a step. Every command value is spread over
 * the selected sub-fixtures and written into the record of each channel it reaches. Only the ends
 * are set here; the row fills in the starts later, from the neighbouring steps.
 */
#include "MapperStep.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Preset/Preset.h"

using namespace juce;

MapperStep::MapperStep (var params)
    : BaseItem (params.getProperty ("name", "MapperStep").toString())
{
    saveAndLoadRecursiveData = true;
    stepValue = ParameterFactory::addFloat (*this, "Step value", "Pause time on the value, unit is relative to other", 0, 0, 1);
    addChildContainer (&values, false);

    if (params.isVoid())
        values.addItem();
}

MapperStep::~MapperStep()
{
    holdStructureLock();
    records.clear();
}

MapperStep::Record& MapperStep::recordFor (SubFixtureChannel* c)
{
    // An existing record is kept as it is, so a channel enters recordOrder only once, where it was
    // first met.
    auto [it, isNew] = records.try_emplace (c);
    if (isNew)
        recordOrder.push_back (c);
    return it->second;
}

void MapperStep::computeValues (const Array<SubFixture*>& selection)
{
    // The map and the order list are cleared together, as recordFor lists a channel only when its
    // record is new.
    records.clear();
    recordOrder.clear();
    for (auto* cv : values.getItemsArray())
        addCommandValue (*cv, selection);
}

void MapperStep::addCommandValue (CommandValue& cv, const Array<SubFixture*>& selection)
{
    const String kindKey = cv.getKind();
    const bool symmetry = cv.symmetry.boolValueIfMade();
    const bool thru = cv.thru.boolValueIfMade();
    const int n = selection.size();

    Preset* from = nullptr;
    Preset* to = nullptr;
    if (kindKey == "preset")
    {
        if (auto* brain = Brain::getInstanceWithoutCreating())
        {
            from = brain->getPresetById (cv.presetIdFrom.intValueIfMade());
            to = brain->getPresetById (cv.presetIdTo.intValueIfMade());
        }
        // Both presets are recomputed before the loop below reads their values.
        if (from != nullptr) from->computeValues();
        if (to != nullptr)   to->computeValues();
    }
    else if (kindKey != "value")
    {
        return;   // a release sets nothing
    }

    auto* type = dynamic_cast<ChannelType*> (cv.channelType->getLinkedContainer());

    for (int j = 0; j < n; ++j)
    {
        auto* sf = selection.getUnchecked (j);
        if (sf == nullptr)
            continue;

        Preset::ValueMap fromValues, toValues;
        if (kindKey == "preset")
        {
            if (from != nullptr) if (auto m = from->getSubFixtureValues (sf)) fromValues = *m;
            if (to != nullptr)   if (auto m = to->getSubFixtureValues (sf))   toValues = *m;
        }
        else if (type != nullptr)
        {
            fromValues[type] = cv.valueFrom->floatValue();
            toValues[type] = cv.valueTo.floatValueIfMade();
        }

        // The spread's position of element j among n.
        float p = 0.0f;
        if (thru && n > 1)
        {
            if (symmetry)
            {
                const int d = j < n / 2 ? j : n - j - 1;
                // Distance to the nearer end of the selection: five elements get 0, 0.5, 1, 0.5
                // and 0.
                p = (float) d / ((float) (n - 1) * 0.5f);
            }
            else
            {
                p = (float) j / (float) (n - 1);
            }
        }

        // Only types in the "from" values are set; one found in the "to" preset alone is ignored.
        for (auto& [t, f] : fromValues)
        {
            auto* ch = sf->getChannel (t);
            if (ch == nullptr)
                continue;
            const auto found = toValues.find (t);
            const float target = found != toValues.end() ? found->second : f;
            // From 0.2 to 0.8 over four elements without symmetry, the second has p = 1/3 and gets
            // 0.4. Without thru, or with one element, all take the "from" value. A later command
            // value overwrites an earlier one on the same channel.
            recordFor (ch).end = thru && n > 1 ? f + (target - f) * p : f;
        }
    }
}
