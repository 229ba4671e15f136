/*
 * Builds a carousel step and works out the value it gives each channel of the selected
 * sub-fixtures. computeValues walks the command values in list order, finds a from and a to value
 * per channel type, blends them by thruPosition when "Thru" is on and stores the result in
 * computedValues. Where two command values reach the same channel, the later one wins. Start
 * values and the links between steps are left to the row.
 */
#include "CarouselStep.h"
#include "Carousel.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelFamily/ChannelFamily.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Common/ParameterFactory.h"

using namespace juce;
using namespace ParameterFactory;

CarouselStep::CarouselStep (var params)
    : BaseItem (textOr (params, "name", "CarouselStep")),
      objectType (textOr (params, "type", "CarouselStep")),
      objectData (params)
{
    saveAndLoadRecursiveData = true;
    values.selectItemOnAdd = false;

    duration = addFloat (*this, "Step duration", "Pause time on the value, unit is relative to other", 1, 0);
    fade = addFloat (*this, "Fade", "Transition fade", 1, 0, 1);

    curve.isSelectable = false;
    curve.selectItemOnAdd = false;
    // The default curve is one linear ramp from 0 at position 0 to 1 at position 1, so its length
    // must be 1 to end on the second key.
    curve.length->setValue (1);
    if (auto* first = curve.addKey (0, 0, false))
        first->easingType->setValueWithData ((int) Easing::LINEAR);
    curve.addKey (1, 1, false);
    curve.saveAndLoadRecursiveData = true;

    addChildContainer (&curve);
    addChildContainer (&values);

    // A step made without data starts with one command value; a step made from data does not get
    // this extra one.
    if (params.isVoid())
        values.addItem (nullptr, var(), false);
}

CarouselStep::~CarouselStep()
{
    // Must come first: the lock has to be held before the members that a computation reads are
    // destroyed.
    holdStructureLock();
    // Gone from its row already: the carousel recomputes without it.
    if (auto* carousel = parentCarousel.load())
        carousel->computeValues();
}

float CarouselStep::thruPosition (int j, int n, bool symmetry)
{
    if (n <= 1)
        return 0.0f;
    if (! symmetry)
        return (float) j / (float) (n - 1);
    // The second half counts back from the end. With n = 5 the places are 0, 0.5, 1, 0.5, 0; with
    // n = 4 they are 0, 0.67, 0.67, 0, as no index falls on the middle.
    const int mirrored = j < n / 2 ? j : n - j - 1;
    return (float) mirrored / ((float) (n - 1) * 0.5f);
}

void CarouselStep::computeValues (const Array<SubFixture*>& subFixtures)
{
    const ScopedLock sl (valuesLock);
    // Cleared before the enabled test, so a disabled step leaves an empty map instead of its
    // former values.
    computedValues.clear();

    if (enabled != nullptr && ! enabled->boolValue())
        return;

    auto* brain = Brain::getInstanceWithoutCreating();
    const int n = subFixtures.size();

    for (auto* cv : values.getItemsArray())
    {
        if (cv == nullptr || ! cv->enabled->boolValue())
            continue;

        const bool symmetry = cv->symmetry.boolValueIfMade();
        const bool thru = cv->thru.boolValueIfMade();
        const bool htpOverride = cv->htpOverride.boolValueIfMade();
        const String kind = cv->getKind();

        Preset* presetFrom = nullptr;
        Preset* presetTo = nullptr;
        if (kind == "preset" && brain != nullptr)
        {
            presetFrom = brain->getPresetById (cv->presetIdFrom.intValueIfMade(), true);
            presetTo = brain->getPresetById (cv->presetIdTo.intValueIfMade(), true);
            // Computed once here, ahead of the sub-fixture loop that reads the results; a preset
            // used at both ends is not computed twice.
            if (presetFrom != nullptr)
                presetFrom->computeValues();
            if (presetTo != nullptr && presetTo != presetFrom)
                presetTo->computeValues();
        }

        auto* target = cv->channelType->getLinkedContainer();
        auto* targetType = dynamic_cast<ChannelType*> (target);
        auto* targetFamily = dynamic_cast<ChannelFamily*> (target);

        for (int j = 0; j < n; ++j)
        {
            auto* sf = subFixtures.getUnchecked (j);
            if (sf == nullptr)
                continue;

            // New maps for each sub-fixture, so nothing found for one carries over to the next.
            std::unordered_map<ChannelType*, float> from, to;
            if (kind == "preset")
            {
                if (presetFrom != nullptr)
                    if (auto m = presetFrom->getSubFixtureValues (sf))
                        from = *m;
                if (presetTo != nullptr)
                    if (auto m = presetTo->getSubFixtureValues (sf))
                        to = *m;
            }
            else if (kind == "value")
            {
                // A plain value needs a single channel type as target; with a family or no target
                // both maps stay empty and nothing is written.
                if (targetType != nullptr)
                {
                    from[targetType] = cv->valueFrom->floatValue();
                    to[targetType] = cv->valueTo.floatValueIfMade();
                }
            }
            else if (kind == "release")
            {
                for (auto* ch : sf->channelsList)
                {
                    auto* t = ch != nullptr ? ch->channelType : nullptr;
                    if (t == nullptr)
                        continue;
                    // A type target releases that type, a family target all its types, and no
                    // target every typed channel of the sub-fixture. The value -1 at both ends
                    // marks the release, and blending two equal ends leaves it at -1.
                    if ((targetType != nullptr && t == targetType)
                        || (targetFamily != nullptr && t->family == targetFamily)
                        || target == nullptr)
                    {
                        from[t] = -1.0f;
                        to[t] = -1.0f;
                    }
                }
            }

            // The from map decides which channels are written; a type found only in the to map is
            // passed over.
            for (const auto& [type, a] : from)
            {
                auto* channel = sf->getChannel (type);
                if (channel == nullptr)
                    continue;
                const auto toIt = to.find (type);
                // Without a to value the from value serves as both ends, so "Thru" yields a
                // constant.
                const float b = toIt != to.end() ? toIt->second : a;

                // The lookup inserts a null pointer for a channel not met before; a channel
                // already set by an earlier command value keeps its record and has its value and
                // override replaced.
                auto& record = computedValues[channel];
                if (record == nullptr)
                {
                    record = std::make_shared<ChannelValue>();
                    record->subFixtureChannel = channel;
                    record->subFixture = sf;
                }
                float v = a;
                // From 0 to 1 over five sub-fixtures, index 1 gets 0.25, or 0.5 with symmetry.
                // Without "Thru" all of them take the from value.
                if (thru && n > 1)
                    v = a + (b - a) * thruPosition (j, n, symmetry);
                record->values.set (1, v);
                record->htpOverride = htpOverride;
            }
        }
    }
}
