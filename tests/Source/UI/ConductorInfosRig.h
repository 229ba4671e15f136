/*
 * Builds the smallest patch that lets a cue produce a value: one fixture type with a single 8-bit
 * intensity channel, and numbered fixtures that use it. Everything goes into the global managers,
 * so the rig's lifetime frames the test: the constructor fills them and the destructor empties
 * them. giveFull() then points a cue at one of these fixtures.
 */
#pragma once

#include "Definitions/Cue/Cue.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"

namespace lumivar::test
{

/** Fixtures 1..n of a type with one intensity channel, in the console's
    managers, for cues whose values the conductor cuelist plays. */
struct ConductorInfosRig
{
    explicit ConductorInfosRig (int fixtures)
    {
        auto* families = ChannelFamilyManager::getInstance();
        // The default families are imported only when there are none, so a second rig in the same
        // run adds no duplicates.
        if (families->items.isEmpty())
            families->importData (ChannelFamilyManager::getDefaultContent());
        auto* type = FixtureTypeManager::getInstance()->addItem (new FixtureType (juce::var()), juce::var(), false);
        auto* channel = type->chansManager.addItem (nullptr, juce::var(), false);
        channel->resolution->setValueWithData ("8bits");
        channel->channelType->setTargetContainer (intensity());
        type->chansManager.numberChannels();
        for (int id = 1; id <= fixtures; ++id)
        {
            auto* f = FixtureManager::getInstance()->addItem (nullptr, juce::var(), false);
            f->devTypeParam->setTargetContainer (type);
            f->id->setValue (id);
        }
    }

    ~ConductorInfosRig()
    {
        // Fixtures go before the types they target. Both managers are emptied whole, including
        // items a test added itself; the channel families stay.
        FixtureManager::getInstance()->clear();
        FixtureTypeManager::getInstance()->clear();
    }

    static ChannelType* intensity()
    {
        return ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Intensity");
    }

    /** The cue's first command becomes "fixture id at full". */
    static void giveFull (Cue* cue, int fixtureId)
    {
        // The cue must already hold a command. Its selection and values are cleared first, so a
        // second call replaces the fixture instead of adding one.
        auto* c = cue->commands.items[0];
        c->selection.clear();
        c->selection.addItem (nullptr, juce::var(), false)->valueFrom->setValue (fixtureId);
        c->values.clear();
        auto* v = c->values.addItem (nullptr, juce::var(), false);
        v->channelType->setTargetContainer (intensity());
        v->valueFrom->setValue (1.0f);
    }
};

} // namespace lumivar::test
