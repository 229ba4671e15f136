#include "../Command/CommandWorld.h"
#include "../Command/ComputingThread.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"

using namespace juce;
using namespace lumivar::test;

// A thread standing for the engine computes a command whose timing names a
// timing preset while the message thread renumbers, edits, deletes and
// re-creates presets. The deletion takes the structure lock first and the
// records copy the preset's curves, so no computation meets a freed preset
// and no record reads keys being edited.
TEST (TimingPresetConcurrency, PresetsChangeWhileCommandsCompute)
{
    CommandWorld w (4);
    auto& command = *w.command;
    w.value ("Intensity", 1);
    command.timing->timingType->setValueWithData ("preset");
    command.timing->presetId->setValue (1);

    auto* manager = TimingPresetManager::getInstance();
    auto makePreset = [manager] (float fade)
    {
        auto* p = new TimingPreset();
        p->fields.fade->setValue (fade);
        p->fields.thruDelay->setValue (true);
        p->fields.delayTo->setValue (2.0f);
        return manager->addItem (p, var(), false);
    };
    auto* preset = makePreset (1.0f);

    ComputingThread engine (command, [] (SubFixtureChannel*, const ChannelValue& record)
    {
        return record.fade < 0 || record.fade > 3000.0f || record.delay < 0 || record.delay > 2000.0f;
    });

    for (int i = 0; i < 150; ++i)
    {
        auto* other = makePreset ((float) (i % 4));
        other->id->setValue (1);    // swaps with the current holder
        other->fields.curve.getItemsArray().getLast()->value->setValue ((float) (i % 2));
        other->fields.curve.addKey (0.5f, 0.25f, false);
        manager->removeItem (i % 2 == 0 ? preset : other, false);
        preset = i % 2 == 0 ? other : preset;
        preset->useAnother->setValue (i % 3 == 0 ? 9 : 0);
    }

    engine.stop();
    EXPECT_GT (engine.computations.load(), 0);
    EXPECT_EQ (engine.badRecords.load(), 0);
    manager->clear();
}
