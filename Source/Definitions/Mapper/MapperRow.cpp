/*
 * Turns a row's selection and steps into one result per channel for its mapper. The steps are
 * first placed on the followed scale, then each computes its end values, the gaps are filled, and
 * the starts are chained from the ends. The results copy the numbers out of the step records, but
 * still point to channels.
 */
#include "MapperRow.h"
#include "Mapper.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include <unordered_set>

using namespace juce;

MapperRow::MapperRow (var params)
    : BaseItem (params.getProperty ("name", "MapperRow").toString())
{
    saveAndLoadRecursiveData = true;
    steps.selectItemOnAdd = false;

    followedChannel = new TargetParameter ("Followed Channel", "Channel to follow", "", ChannelFamilyManager::getInstance());
    followedChannel->targetType = TargetParameter::CONTAINER;
    followedChannel->searchLevel = 2;
    followedChannel->allowedTypes.add ("ChannelType");
    addControllable (followedChannel);

    selection.setNiceName ("Selections");
    addChildContainer (&selection, false);
    addChildContainer (&steps, false);

    if (params.isVoid())
    {
        selection.addItem();
        steps.addItem();
    }

    if (auto* m = findMapper())
        m->requestUpdate();
}

MapperRow::~MapperRow()
{
    holdStructureLock();
    // Null when no computation has used this row or when its mapper went first, so there is nobody
    // to tell.
    if (auto* m = parentMapper.exchange (nullptr))
        m->rowDeleted (this);
}

Mapper* MapperRow::findMapper()
{
    auto* list = parentContainer.get();
    return list != nullptr ? dynamic_cast<Mapper*> (list->parentContainer.get()) : nullptr;
}

std::vector<MapperStep*> MapperRow::layOutSteps()
{
    std::vector<MapperStep*> laidOut;
    double bound = 0.0;
    for (auto* step : steps.getItemsArray())
    {
        if (! step->enabled->boolValue())
            continue;
        // A step below an earlier one's end has no stretch of its own: left out.
        const double v = (double) step->stepValue->floatValue();
        // Steps at 0.3, 0.2 and 0.8 give the stretches 0 to 0.3 and 0.3 to 0.8; the middle one is
        // dropped. A step equal to the bound stays, with a width of 0.
        if (v < bound)
            continue;
        step->rangeStart = bound;
        step->rangeWidth = v - bound;
        bound = v;
        laidOut.push_back (step);
    }
    return laidOut;
}

void MapperRow::chainSteps (const std::vector<MapperStep*>& laidOut, const std::vector<SubFixtureChannel*>& channels)
{
    const size_t n = laidOut.size();
    for (size_t i = 1; i <= n; ++i)
    {
        auto* current = laidOut[i - 1];
        // The modulo wraps the last step round to the first: ends of 0.2 and 0.9 make the first
        // step run from 0.9 to 0.2 and the second from 0.2 to 0.9. A single step starts at its own
        // end, and with no steps the loop never runs.
        auto* next = laidOut[i % n];
        for (auto* c : channels)
            next->recordFor (c).start = current->recordFor (c).end;
    }
}

std::vector<MapperRow::ChannelResult> MapperRow::computeValues (Mapper& owner)
{
    // Set even for a disabled row, so that its destructor still reports to the mapper.
    parentMapper = &owner;
    if (! enabled->boolValue())
        return {};

    selection.computeSelectionWithHistory ({});
    const auto selected = selection.computedSelectedSubFixtures;

    const auto laidOut = layOutSteps();
    std::vector<SubFixtureChannel*> channels;
    std::unordered_set<SubFixtureChannel*> seen;
    for (auto* step : laidOut)
    {
        step->computeValues (selected);
        for (auto* c : step->recordOrder)
            if (seen.insert (c).second)
                channels.push_back (c);
    }

    // Every step holds every channel of the row; a value it does not set is -1.
    for (auto* step : laidOut)
        for (auto* c : channels)
            step->recordFor (c);
    // Needs every end value in place, since it copies ends into starts; a channel the previous
    // step leaves unset therefore starts at -1.
    chainSteps (laidOut, channels);

    auto* followedType = dynamic_cast<ChannelType*> (followedChannel->getLinkedContainer());
    std::vector<ChannelResult> results;
    results.reserve (channels.size());
    for (auto* c : channels)
    {
        ChannelResult r;
        r.channel = c;
        // The followed channel is looked up in the driven channel's own sub-fixture, so each
        // fixture follows its own value. It stays null without a linked type or a parent.
        if (followedType != nullptr && c->parentSubFixture != nullptr)
            r.followed = c->parentSubFixture->getChannel (followedType);
        for (auto* step : laidOut)
        {
            const auto& rec = step->records[c];
            r.spans.push_back ({ step->rangeStart, step->rangeWidth, rec.start, rec.end });
        }
        results.push_back (std::move (r));
    }
    return results;
}
