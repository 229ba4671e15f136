#pragma once

#include "Source/Definitions/Fixture/FixtureFixtures.h"
#include "Definitions/Preset/PresetManager.h"

namespace lumivar::test
{

/** FixtureWorld with console presets: made in the PresetManager, emptied
    with the default preset setting at the end. */
struct PresetWorld : public FixtureWorld
{
    ~PresetWorld()
    {
        PresetManager::getInstance()->clear();
        brain->setDefaultPresetId (0);
        brain->defaultPresetChanged = false;
    }

    /** A preset without targets, asked for the ID (the registry may give another). */
    static Preset* addPreset (int id, const juce::String& name = "New preset")
    {
        auto* p = PresetManager::getInstance()->addItem (nullptr, juce::var(), false);
        p->subFixtureValues.clear();
        p->id->setValue (id);
        p->userName->setValue (name);
        return p;
    }

    /** A target of the preset without values, inserted at its sorted place. */
    static PresetSubFixtureValues* addTarget (Preset* p, int fixtureId, int subFixtureId = 0)
    {
        juce::var data (new juce::DynamicObject());
        auto* target = new PresetSubFixtureValues (data);
        target->fixtureId->setValue (fixtureId);
        target->subFixtureId->setValue (subFixtureId);
        return p->subFixtureValues.addItem (target, juce::var(), false);
    }

    /** A value of the channel type (by name; none for an empty name). */
    static PresetValue* addValue (PresetSubFixtureValues* target, const juce::String& typeName, float value)
    {
        juce::var data (new juce::DynamicObject());
        auto* v = new PresetValue (data);
        if (typeName.isNotEmpty())
            v->channelType->setTargetContainer (channelType (typeName));
        v->value->setValue (value);
        return target->values.addItem (v, juce::var(), false);
    }

    /** A type with one channel per name, all in sub-fixture subId. */
    FixtureType* addTypeWith (const juce::String& name, juce::StringArray typeNames, int subId = 0)
    {
        auto* t = addType (name);
        for (auto& n : typeNames)
            addChannel (t, "8bits", n, subId);
        return t;
    }

    Fixture* addFixtureWithId (FixtureType* t, int id)
    {
        auto* f = addFixture (t);
        f->id->setValue (id);
        return f;
    }

    /** What the preset gives the fixture's sub-fixture for a channel type, -1 for nothing. */
    static float valueFor (Preset* p, Fixture* f, const juce::String& typeName, int subId = 0)
    {
        auto* sf = f->getSubFixture (subId);
        if (sf == nullptr)
        {
            ADD_FAILURE() << "no sub-fixture " << subId;
            return -2.0f;
        }
        const auto values = p->getSubFixtureValues (sf);
        const auto found = values->find (channelType (typeName));
        return found != values->end() ? found->second : -1.0f;
    }
};

} // namespace lumivar::test
