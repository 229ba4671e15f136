#pragma once

#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/MessageLoop.h"
#include "helpers/TempFolder.h"

namespace lumivar::test
{

/** An engine whose document options a test sets directly. */
struct OptionsEngine : public juce::Engine
{
    OptionsEngine() : juce::Engine ("Lumivar", ".vesk") {}

    DocumentOptions getDocumentOptions() const override   { return options; }

    DocumentOptions options;
};

/** The main engine of one test, a log capture, a scratch folder and an event
    recorder; recent files go to an in-memory preferences set. */
struct EngineWorld : public juce::EngineListener
{
    EngineWorld()
    {
        juce::Engine::mainEngine = &engine;
        engine.setPreferences (&prefs);
        engine.addEngineListener (this);
        folder.createDirectory();
    }

    ~EngineWorld() override
    {
        engine.removeEngineListener (this);
        folder.deleteRecursively();
    }

    juce::File file (const juce::String& name) const   { return folder.getChildFile (name); }

    juce::File writeFile (const juce::String& name, const juce::String& content) const
    {
        auto f = file (name);
        f.replaceWithText (content);
        return f;
    }

    void startLoadFile() override           { events.add ("start"); }
    void endLoadFile() override             { events.add ("end"); }
    void fileLoaded() override              { events.add ("loaded"); }
    void fileSaved (bool asNew) override    { events.add (asNew ? "saved new" : "saved"); }
    void engineCleared() override           { events.add ("cleared"); }

    LogCapture log;
    juce::File folder { lumivar::test::uniqueTempFolder ("lumivar-engine") };
    juce::PropertySet prefs;
    OptionsEngine engine;
    juce::StringArray events;
};

/** An auto-save tick, as the engine's timer gives it, and the backup it
    started written (its text is made in steps and written on another thread).
    A backup still running after the bound fails the test: what follows a
    tick reads what it wrote. */
inline void autosaveTick (EngineWorld& world, int boundMs = 30000)
{
    world.engine.timerCallback (juce::Engine::autosaveTimerID);
    EXPECT_TRUE (pumpUntil ([&world] { return ! world.engine.isBackupRunning(); }, boundMs))
        << "the tick's backup did not finish within " << boundMs << " ms; "
        << (world.engine.textWriter.isBusy() ? "its writer is still busy" : "its text is still being made");
}

} // namespace lumivar::test
