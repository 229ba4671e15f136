#pragma once

#include "../Preset/PresetFixtures.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Command/CommandManager.h"
#include "Definitions/ChannelFamily/ChannelFamily.h"

namespace lumivar::test
{

/** Fixtures 1..n of one type (Intensity, Red, Green, Pan; one sub-fixture),
    presets, and a free-standing command that selects a range of them. */
struct CommandWorld : public PresetWorld
{
    explicit CommandWorld (int fixtures = 5, juce::StringArray types = { "Intensity", "Red", "Green", "Pan" })
    {
        auto* t = addTypeWith ("Spot", types);
        for (int id = 1; id <= fixtures; ++id)
            addFixtureWithId (t, id);
        command = std::make_unique<Command>();
        select (1, fixtures);
        command->values.clear();
    }

    ~CommandWorld()
    {
        command.reset();
        CommandManager::getInstance()->clear();
    }

    /** The command's one selection line: fixtures first thru last. */
    void select (int first, int last)      { select (*command, first, last); }

    /** c's one selection line: fixtures first thru last. */
    static void select (Command& c, int first, int last)
    {
        c.selection.clear();
        auto* l = c.selection.addItem (nullptr, juce::var(), false);
        l->valueFrom->setValue (first);
        if (last != first)
        {
            l->thru->setValue (true);
            l->valueTo->setValue (last);
        }
    }

    /** A raw value for the channel type, from..to with "Thru" when to >= 0;
        set up before it joins the list, where a computation may read it. */
    CommandValue* value (const juce::String& typeName, float from, float to = -1, Command* c = nullptr)
    {
        auto* v = new CommandValue();
        v->channelType->setTargetContainer (channelType (typeName));
        v->valueFrom->setValue (from);
        if (to >= 0)
        {
            v->thru->setValue (true);
            v->valueTo->setValue (to);
        }
        return (c != nullptr ? c : command.get())->values.addItem (v, juce::var(), false);
    }

    static juce::ControllableContainer* family (const juce::String& name)
    {
        for (auto* f : ChannelFamilyManager::getInstance()->items)
            if (f->niceName == name)
                return f;
        ADD_FAILURE() << "no family " << name;
        return nullptr;
    }

    /** The command's record for fixture id's channel of the type; null when none. */
    ChannelValuePtr record (int fixtureId, const juce::String& typeName)
    {
        auto* f = brain->getFixtureById (fixtureId);
        if (f == nullptr)
            return nullptr;
        auto* sf = f->getSubFixture (0);
        auto* ch = sf != nullptr ? sf->getChannel (channelType (typeName)) : nullptr;
        const auto values = command->getChannelValues();
        const auto it = values.find (ch);
        return it != values.end() ? it->second : nullptr;
    }

    /** Per fixture 1..n: the record's end value (-2 without a record). */
    std::vector<float> ends (const juce::String& typeName, int n)
    {
        std::vector<float> result;
        for (int id = 1; id <= n; ++id)
        {
            auto r = record (id, typeName);
            result.push_back (r != nullptr ? r->getEndValue() : -2.0f);
        }
        return result;
    }

    /** Per fixture 1..n: delay (or fade) in ms, -1 without a record. */
    std::vector<float> times (const juce::String& typeName, int n, bool fade)
    {
        std::vector<float> result;
        for (int id = 1; id <= n; ++id)
        {
            auto r = record (id, typeName);
            result.push_back (r == nullptr ? -1.0f : (fade ? r->fade : r->delay));
        }
        return result;
    }

    std::unique_ptr<Command> command;
};

} // namespace lumivar::test
