/*
 * Supplies the shared world for the fixture type tests: a running main engine, the channel
 * families and one free-standing fixture type. Tests add channels and virtual channels through the
 * helpers, let the delayed numbering run with settle, then read back names and DMX numbers in list
 * order. The additions go in without undo.
 */
#pragma once

#include <gtest/gtest.h>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"

namespace lumivar::test
{

/** A main engine with the built-in channel families, and one fixture type
    that is not in any list. */
struct FixtureTypeWorld
{
    FixtureTypeWorld()
    {
        auto* families = ChannelFamilyManager::getInstance();
        // The manager is a singleton, so families that are already there are kept and not imported
        // a second time.
        if (families->items.isEmpty())
            families->importData (ChannelFamilyManager::getDefaultContent());
    }

    static ChannelType* type (const juce::String& family, const juce::String& name)
    {
        return ChannelFamilyManager::getInstance()->getChannelTypeByNames (family, name);
    }

    static ChannelType* typeNamed (const juce::String& name)
    {
        // The first family in this order that has the name wins. A name found in none of them
        // gives null, so a misspelt type shows up as a channel without a type.
        for (auto family : { "Dimmer", "Position", "Color", "Beam", "Gobo", "Focus", "Control" })
            if (auto* t = type (family, name))
                return t;
        return nullptr;
    }

    /** A channel appended without undo; resolution by option data, type by its name. */
    FixtureTypeChannel* addChannel (const juce::String& resolution, const juce::String& typeName = {}, int subId = 0)
    {
        auto* c = fixtureType.chansManager.addItem (nullptr, juce::var(), false);
        c->resolution->setValueWithData (resolution);
        if (typeName.isNotEmpty())
            c->channelType->setTargetContainer (typeNamed (typeName));
        c->subFixtureId->setValue (subId);
        return c;
    }

    FixtureTypeVirtualChannel* addVirtual (const juce::String& name, int subId)
    {
        auto* v = fixtureType.virtualChansManager.addItem (nullptr, juce::var(), false);
        v->setNiceName (name);
        v->subFixtureId->setValue (subId);
        return v;
    }

    /** Lets the coalesced numbering run. */
    static void settle()     { pumpMessagesFor (30); }

    juce::StringArray channelNames()
    {
        juce::StringArray names;
        for (auto* c : fixtureType.chansManager.getItemsArray())
            names.add (c->niceName);
        return names;
    }

    juce::Array<int> dmxChannels()
    {
        juce::Array<int> numbers;
        for (auto* c : fixtureType.chansManager.getItemsArray())
            numbers.add (c->dmxChannel->intValue());
        return numbers;
    }

    // Members are built in this order and destroyed in reverse, so the engine exists before the
    // fixture type is made and outlives it. Swapping the two lines would break that.
    ScopedMainEngine mainEngine;
    FixtureType fixtureType { juce::var() };
};

} // namespace lumivar::test
