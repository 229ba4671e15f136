#pragma once

#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/parrot/ParrotManager.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/MessageLoop.h"

namespace lumivar::test
{

/** An engine with a box of targets of every kind under "/box", the parrot
    list holding one parrot, and a clock that moves only when the test says. */
struct ParrotWorld
{
    ParrotWorld()
    {
        level = add (new juce::FloatParameter ("Level", "", 0.0, 0.0, 1.0));
        count = add (new juce::IntParameter ("Count", "", 0, 0, 100));
        flag = add (new juce::BoolParameter ("Flag", "", false));
        label = add (new juce::StringParameter ("Label", "", ""));
        mode = add (new juce::EnumParameter ("Mode", ""));
        mode->addOption ("One", 1)->addOption ("Two", 2);
        colour = add (new juce::ColorParameter ("Colour", "", juce::Colours::black));
        point = add (new juce::Point2DParameter ("Point", ""));
        point3 = add (new juce::Point3DParameter ("Point3", ""));
        link = add (new juce::TargetParameter ("Link", ""));
        go = add (new juce::Trigger ("Go", ""));
        readOnly = add (new juce::FloatParameter ("Read Only", "", 0.0, 0.0, 1.0));
        readOnly->setFeedbackOnly (true);
        main.engine.addChildContainer (&box, false);

        parrot = parrots().addItem (nullptr, juce::var(), false);
        useFakeClock (*parrot);
    }

    ~ParrotWorld()
    {
        parrots().clear();
        main.engine.removeChildContainer (&box);
    }

    template <class C>
    C* add (C* c)
    {
        box.addControllable (c);
        return c;
    }

    juce::ParrotManager& parrots()
    {
        auto* m = juce::ParrotManager::getInstance();
        EXPECT_NE (m, nullptr);
        return *m;
    }

    void useFakeClock (juce::Parrot& p)     { p.clock = [this] { return now.load(); }; }
    void advance (double seconds)           { now = now.load() + seconds; }

    /** Pumps the posted work (trigger states, posted trigger keys) until done. */
    static void settle()                    { pumpMessagesFor (20); }

    LogCapture log;
    ScopedMainEngine main;
    juce::ControllableContainer box { "Box" };
    juce::FloatParameter* level = nullptr;
    juce::IntParameter* count = nullptr;
    juce::BoolParameter* flag = nullptr;
    juce::StringParameter* label = nullptr;
    juce::EnumParameter* mode = nullptr;
    juce::ColorParameter* colour = nullptr;
    juce::Point2DParameter* point = nullptr;
    juce::Point3DParameter* point3 = nullptr;
    juce::TargetParameter* link = nullptr;
    juce::Trigger* go = nullptr;
    juce::FloatParameter* readOnly = nullptr;
    juce::Parrot* parrot = nullptr;
    std::atomic<double> now { 100.0 };
};

/** Which of the five triggers are enabled: start record, stop record, play, pause, stop. */
inline juce::String triggerStates (juce::Parrot& p)
{
    juce::String s;
    for (auto* t : { p.startRecordTrigger, p.stopRecordTrigger, p.playTrigger, p.pauseTrigger, p.stopTrigger })
        s << (t->enabled ? "1" : "0");
    return s;
}

} // namespace lumivar::test
