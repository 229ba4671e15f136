#pragma once

#include "../Command/CommandWorld.h"
#include "../ChannelValue/ChannelTestSources.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"

namespace lumivar::test
{

/** Fixtures 1..n with "Intensity" (held by a programmer of layer 1) and
    "Red", and mappers of the project's list whose rows follow "Intensity". */
struct MapperWorld : public CommandWorld
{
    explicit MapperWorld (int fixtures = 2) : CommandWorld (fixtures, { "Intensity", "Red" }) {}

    ~MapperWorld()
    {
        MapperManager::getInstance()->clear();
        for (int id = 1; id <= 8; ++id)
            if (auto* c = channel (id, "Intensity"))
                c->removeProgrammer (&programmer);
    }

    /** A stopped mapper of the list, its one row on fixtures first..last
        following "Intensity", without steps. */
    MapperRow* addMapper (int first, int last, Mapper** made = nullptr)
    {
        auto* m = MapperManager::getInstance()->addItem (nullptr, juce::var(), false);
        auto* row = m->rows.items.getFirst();
        aim (row, first, last);
        row->steps.clear();
        if (made != nullptr)
            *made = m;
        return row;
    }

    static void aim (MapperRow* row, int first, int last)
    {
        row->selection.clear();
        auto* line = row->selection.addItem (nullptr, juce::var(), false);
        line->valueFrom->setValue (first);
        if (last != first)
        {
            line->thru->setValue (true);
            line->valueTo->setValue (last);
        }
        row->followedChannel->setTargetContainer (channelType ("Intensity"));
    }

    /** A step at "Step value" end, setting the type to value (no command value when value < 0). */
    static MapperStep* addStep (MapperRow* row, float end, const juce::String& typeName = "Red", float value = -1)
    {
        auto* step = row->steps.addItem (nullptr, juce::var(), false);
        step->values.clear();
        step->stepValue->setValue (end);
        if (value >= 0)
        {
            auto* v = step->values.addItem (nullptr, juce::var(), false);
            v->channelType->setTargetContainer (channelType (typeName));
            v->valueFrom->setValue (value);
        }
        return step;
    }

    SubFixtureChannel* channel (int fixtureId, const juce::String& typeName)
    {
        auto* f = brain->getFixtureById (fixtureId);
        auto* sf = f != nullptr ? f->getSubFixture (0) : nullptr;
        return sf != nullptr ? sf->getChannel (channelType (typeName)) : nullptr;
    }

    /** Fixture id's "Red" computed after its "Intensity" was computed at level. */
    float red (int fixtureId, float level)
    {
        auto* in = channel (fixtureId, "Intensity");
        auto* r = channel (fixtureId, "Red");
        if (in == nullptr || r == nullptr)
            return -2.0f;
        programmer.set (in, level);
        in->updateVal (1000.0);
        r->isDirty = false;
        r->updateVal (1000.0);
        return r->outputValue.load();
    }

    static bool holds (SubFixtureChannel* c, Mapper* m)
    {
        const juce::ScopedLock sl (c->lock);
        return c->getMappers().contains (m);
    }

    FakeProgrammer programmer;
};

} // namespace lumivar::test
