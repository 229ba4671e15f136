/*
 * Saves a new project once, then damages a parsed copy of it in two ways and checks that a load
 * which had to drop parts keeps autosave off that file. Each round then loads the undamaged form
 * and checks that autosave writes again, so the suspension has to end with the next whole load.
 * The timer callback is called by hand, so no round waits for the real interval.
 */
#include "LVEngineFixture.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;

namespace
{
    /** Turns "Auto-save current file" on for a test. */
    struct AutosaveCurrentFile
    {
        // The destructor also runs when a fatal assertion returns early, so a failed round does
        // not leave the setting on.
        AutosaveCurrentFile()   { GlobalSettings::getInstance()->autoSaveCurrentFile->setValue (true); }
        ~AutosaveCurrentFile()  { GlobalSettings::getInstance()->autoSaveCurrentFile->setValue (false); }
    };
}

TEST_F (ConsoleEngineTest, AProjectThatLoadedWithPartsDroppedIsNeverRewrittenByAutosave)
{
    startNewProject();
    const File project = folder.getChildFile ("show.vesk");
    ASSERT_TRUE (engine.saveDocument (project).wasOk());
    const var saved = JSON::parse (project);

    struct Case { const char* name; std::function<void (var&)> damage; const char* logged; };
    const Case cases[] = {
        { "newer version with an unknown interface type", [] (var& d)
          {
              d["metaData"].getDynamicObject()->setProperty ("version", "99.0.0");
              var ghost (new DynamicObject());
              ghost.getDynamicObject()->setProperty ("niceName", "Ghost");
              ghost.getDynamicObject()->setProperty ("type", "Quantum link");
              if (auto* items = d["interfaces"]["items"].getArray())
                  items->add (ghost);
          }, "Factory::!!!Type Quantum link does not exist for this manager." },
        { "interfaces that are no list", [] (var& d)
          {
              d["interfaces"].getDynamicObject()->setProperty ("items", "many");
          }, "saved items are not a list, none loaded" },
    };

    AutosaveCurrentFile autosaveOn;
    for (auto& c : cases)
    {
        // The trip through text gives each case a tree of its own; a copied var would share its
        // objects with the next case.
        var damaged = JSON::parse (JSON::toString (saved));
        c.damage (damaged);
        ASSERT_TRUE (project.replaceWithText (JSON::toString (damaged)));
        const String original = project.loadFileAsString();

        engine.loadDocumentNoCheck (project);
        ASSERT_EQ (engine.getFile(), project) << c.name;
        EXPECT_TRUE (log.anyLineContains (c.logged)) << c.name << "\n" << lumivar::test::joined (log.getLines());
        EXPECT_TRUE (engine.isLossyLoad()) << c.name;

        // Marks the project as changed first, so an untouched file cannot be put down to there
        // being nothing to save.
        engine.changed();
        engine.timerCallback (Engine::autosaveTimerID);
        EXPECT_EQ (project.loadFileAsString(), original) << c.name;
        EXPECT_TRUE (log.anyLineContains ("Auto-save current file is suspended for it")) << c.name;

        // The same file loaded whole is autosaved as before (a rewrite drops
        // the extra blank lines).
        ASSERT_TRUE (project.replaceWithText (JSON::toString (saved) + "\n\n\n"));
        engine.loadDocumentNoCheck (project);
        EXPECT_FALSE (engine.isLossyLoad()) << c.name;
        const String whole = project.loadFileAsString();
        engine.changed();
        engine.timerCallback (Engine::autosaveTimerID);
        EXPECT_NE (project.loadFileAsString(), whole) << c.name;
    }
    // Stops real ticks before the fixture deletes the folder.
    engine.stopTimer (Engine::autosaveTimerID);
}
