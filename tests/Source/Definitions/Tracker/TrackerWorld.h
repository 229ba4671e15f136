#pragma once

#include "Source/LVEngineFixture.h"
#include "../Command/CommandWorld.h"
#include "../ChannelValue/ChannelTestSources.h"
#include "Definitions/Tracker/Tracker.h"
#include "Definitions/Tracker/TrackerManager.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"

namespace lumivar::test
{

/** The console engine, whose "Tracker Settings" name the pan and tilt types. */
struct TrackerEngineHolder
{
    std::unique_ptr<LVEngine> engine = ConsoleEngineTest::makeEngine();
};

/** Fixtures 1..n at the origin with "Pan" (range -270..270) and "Tilt"
    (-135..135), and trackers of the project's list aimed by them. */
struct TrackerWorld : public TrackerEngineHolder, public CommandWorld
{
    explicit TrackerWorld (int fixtures = 2) : CommandWorld (fixtures, { "Intensity", "Pan", "Tilt" })
    {
        // The world's plain engine stands in for the console's until the end.
        juce::Engine::mainEngine = engine.get();
        engine->trackerPanChannel->setTargetContainer (channelType ("Pan"));
        engine->trackerTiltChannel->setTargetContainer (channelType ("Tilt"));
        setRange ("Pan", -270, 270);
        setRange ("Tilt", -135, 135);
    }

    ~TrackerWorld()
    {
        TrackerManager::getInstance()->clear();
        juce::Engine::mainEngine = &mainEngine.engine;
    }

    static FixtureTypeChannel* typeChannel (const juce::String& typeName)
    {
        for (auto* t : FixtureTypeManager::getInstance()->items)
            for (auto* c : t->chansManager.items)
                if (c->channelType->getLinkedContainer() == (juce::ControllableContainer*) channelType (typeName))
                    return c;
        return nullptr;
    }

    static void setRange (const juce::String& typeName, float lo, float hi)
    {
        if (auto* c = typeChannel (typeName))
            c->physicalRange->setPoint (lo, hi);
    }

    /** A stopped tracker of the list on fixtures first..last, aimed at target. */
    Tracker* addTracker (int first, int last, juce::Vector3D<float> target = {})
    {
        auto* t = TrackerManager::getInstance()->addItem (nullptr, juce::var(), false);
        t->selection.clear();
        auto* line = t->selection.addItem (nullptr, juce::var(), false);
        line->valueFrom->setValue (first);
        if (last != first)
        {
            line->thru->setValue (true);
            line->valueTo->setValue (last);
        }
        t->targetPosition->setVector (target.x, target.y, target.z);
        return t;
    }

    SubFixtureChannel* channel (int fixtureId, const juce::String& typeName)
    {
        auto* f = brain->getFixtureById (fixtureId);
        auto* sf = f != nullptr ? f->getSubFixture (0) : nullptr;
        return sf != nullptr ? sf->getChannel (channelType (typeName)) : nullptr;
    }

    /** The tracker's stored value for fixture id's channel, -2 without one. */
    float stored (Tracker* t, int fixtureId, const juce::String& typeName)
    {
        float v = -2.0f;
        return t->getValueFor (channel (fixtureId, typeName), v) ? v : -2.0f;
    }
};

} // namespace lumivar::test
