#pragma once

#include "../Preset/PresetFixtures.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Command/CommandManager.h"
#include "UserInputManager.h"

namespace lumivar::test
{

/** Fixtures 1..n of a type with Intensity and Pan (one sub-fixture each),
    and programmer 1 of the ProgrammerManager whose one command selects all
    of them without values. The engine thread is stopped: tests call update
    and applyToChannel with their own clock, or run the cycle themselves. */
struct ProgrammerWorld : public PresetWorld
{
    explicit ProgrammerWorld (int fixtures = 3)
    {
        UserInputManager::getInstance();
        type = addTypeWith ("Spot", { "Intensity", "Pan" });
        for (int id = 1; id <= fixtures; ++id)
            addFixtureWithId (type, id);

        programmer = ProgrammerManager::getInstance()->addItem (nullptr, juce::var(), false);
        command = programmer->commands.items.getFirst();
        select (command, 1, fixtures);
        command->values.clear();
    }

    ~ProgrammerWorld()
    {
        ProgrammerManager::getInstance()->clear();
        GroupManager::getInstance()->clear();
        CommandManager::getInstance()->clear();
        if (auto* input = UserInputManager::getInstanceWithoutCreating())
            input->forgetProgrammer();
    }

    /** The command's one selection line: fixtures (or groups) first thru last. */
    static void select (Command* c, int first, int last, const juce::String& target = "fixture")
    {
        c->selection.clear();
        auto* l = new CommandSelection();
        l->targetType->setValueWithData (target);
        l->valueFrom->setValue (first);
        if (last != first)
        {
            l->thru->setValue (true);
            l->valueTo->setValue (last);
        }
        c->selection.addItem (l, juce::var(), false);
    }

    /** A raw value of the channel type, set up before it joins the command. */
    static CommandValue* value (Command* c, const juce::String& typeName, float v)
    {
        auto* cv = new CommandValue();
        cv->channelType->setTargetContainer (channelType (typeName));
        cv->valueFrom->setValue (v);
        return c->values.addItem (cv, juce::var(), false);
    }

    Command* addCommand (int first, int last)
    {
        auto* c = programmer->commands.addItem (nullptr, juce::var(), false);
        select (c, first, last);
        c->values.clear();
        return c;
    }

    SubFixtureChannel* channel (int fixtureId, const juce::String& typeName = "Intensity")
    {
        auto* f = brain->getFixtureById (fixtureId);
        auto* sf = f != nullptr ? f->getSubFixture (0) : nullptr;
        auto* c = sf != nullptr ? sf->getChannel (channelType (typeName)) : nullptr;
        EXPECT_NE (c, nullptr) << "no " << typeName << " on fixture " << fixtureId;
        return c;
    }

    /** The programmer's value for the channel at now over the value below. */
    float at (SubFixtureChannel* c, double now, float below = 0, bool* active = nullptr)
    {
        bool a = false;
        const float v = programmer->applyToChannel (c, below, now, a);
        if (active != nullptr)
            *active = a;
        return v;
    }

    bool holds (SubFixtureChannel* c)
    {
        programmer->dropFinishedReleases();
        const juce::ScopedLock sl (programmer->lock);
        return programmer->activeValues.count (c) > 0;
    }

    /** Delay and fade of the programmer's raw timing, in seconds. */
    void setTiming (float delay, float fade)
    {
        programmer->timing.fields.delay->setValue (delay);
        programmer->timing.fields.fade->setValue (fade);
    }

    FixtureType* type = nullptr;
    Programmer* programmer = nullptr;
    Command* command = nullptr;
};

} // namespace lumivar::test
