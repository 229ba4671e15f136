#pragma once

#include "helpers/DeleteWhileRunning.h"
#include "helpers/RemoteThread.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"

#include <type_traits>
#include <utility>

namespace lumivar::test
{

/** The deletion test of the kinds a MIDI clock drives (effects, carousels).
    The engine runs on its pool; a remote thread does what a MIDI or OSC
    action does: under the structure lock it looks object 1 up (find
    (brain)), taps its tempo, flashes it (on or off, with or without swop,
    in turn) and gives it the kind's own press (alsoPress (object, presses
    so far)); then it hands the project's MIDI interface a clock tick.

    The message thread meanwhile runs deleteWhileRunning's rounds. Each
    makes a, set up by setUpA (a), following the MIDI clock at speed 600 and
    started by the user with a fade of 0.2 s, and b, set up by setUpB (b,
    round) and started at once, then gives a a second row (addRow (a)).
    While they run, edit (round, a, b, row) changes them, waiting on the
    engine as it needs; then the row is deleted, a cycle passes, and b stops
    with a fade of 0.1 s before one of the two is deleted. */
class ClockedDeletion
{
public:
    explicit ClockedDeletion (Brain& b)
        : brain (b),
          midi (dynamic_cast<MIDIInterface*> (InterfaceManager::getInstance()->addItem (new MIDIInterface(), juce::var(), false))),
          engine (b)
    {
    }

    /** True once n more cycles have run; for the rounds' edits. */
    bool waitCycles (int n)    { return engine.waitCycles (n); }

    template <class Manager, class Find, class SetUpA, class SetUpB, class AddRow, class Edit, class AlsoPress>
    void run (Manager& manager, Find&& find, SetUpA&& setUpA, SetUpB&& setUpB, AddRow&& addRow, Edit&& edit, AlsoPress&& alsoPress)
    {
        ASSERT_NE (midi, nullptr);
        RemoteThread remote ([&] (int presses)
        {
            {
                const BrainStructureLock structure;
                if (auto* object = find (brain))
                {
                    object->tapTempo();
                    object->flash ((presses & 1) == 0, (presses & 2) == 0);
                    alsoPress (*object, presses);
                }
            }
            midi->handleClock();
        });

        using Kind = std::remove_pointer_t<decltype (manager.addItem (nullptr, juce::var(), false))>;
        using Row = std::remove_pointer_t<decltype (addRow (std::declval<Kind&>()))>;
        struct Round
        {
            Kind* a;
            Kind* b;
            Row* row;
        };
        deleteWhileRunning (engine, manager, [&] (int round)
        {
            auto* a = manager.addItem (nullptr, juce::var(), false);
            setUpA (*a);
            a->clockInterface->setTargetContainer (midi);
            a->speed->setValue (600);
            a->userStart (0.2f);

            auto* b = manager.addItem (nullptr, juce::var(), false);
            setUpB (*b, round);
            b->start (0);
            return Round { a, b, addRow (*a) };
        },
        [&] (int round, Round& r)
        {
            edit (round, *r.a, *r.b, *r.row);
            r.a->rows.removeItem (r.row, false);
            EXPECT_TRUE (engine.waitCycles (1));
            r.b->stop (0.1f);
        });
        EXPECT_GT (remote.stop(), 0);
        engine.stop();
    }

private:
    Brain& brain;
    MIDIInterface* midi;
    RunningEngine engine;
};

} // namespace lumivar::test
