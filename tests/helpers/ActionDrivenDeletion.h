#pragma once

#include "helpers/AimedAction.h"
#include "helpers/DeleteWhileRunning.h"
#include "helpers/RemoteThread.h"
#include "Definitions/Fixture/FixtureManager.h"

namespace lumivar::test
{

/** The deletion test of the kinds a controller drives through their actions
    (mappers, trackers, selection masters). The engine runs on its pool; a
    remote thread presses object 1's toggle and moves its slider action (of
    the kind's sliderType) through 0, 0.1 ... 0.9 as a fader would; the
    message thread runs deleteWhileRunning's rounds, in which a cycle passes
    after each edit and fixture 6 is deleted in round 6. */
template <class Action>
class ActionDrivenDeletion
{
public:
    ActionDrivenDeletion (Brain& b, const juce::String& idName, int sliderType, bool sliderIsRelative)
        : brain (b),
          engine (b),
          toggle (makeAimedAction<Action> (Action::TOGGLE, idName, 1)),
          slider (makeAimedAction<Action> (sliderType, idName, 1)),
          relative (sliderIsRelative)
    {
    }

    /** The slider action, to configure before run(). */
    Action& sliderAction()    { return *slider; }

    /** Runs the rounds while the remote thread presses (see deleteWhileRunning
        for start and edit), then stops both threads. */
    template <class Manager, class Start, class Edit>
    void run (Manager& manager, Start&& start, Edit&& edit)
    {
        RemoteThread remote ([this] (int presses)
        {
            toggle->setValue (1, "osc", 0, false);
            slider->setValue ((presses % 10) / 10.0, "osc", 0, relative);
        });
        deleteWhileRunning (engine, manager, start, [&] (int round, auto& running)
        {
            edit (round, running);
            EXPECT_TRUE (engine.waitCycles (1));
            if (round == 6)
                FixtureManager::getInstance()->removeItem (brain.getFixtureById (6), false);
        });
        EXPECT_GT (remote.stop(), 0);
        engine.stop();
    }

private:
    Brain& brain;
    RunningEngine engine;
    std::unique_ptr<Action> toggle, slider;
    bool relative;
};

} // namespace lumivar::test
