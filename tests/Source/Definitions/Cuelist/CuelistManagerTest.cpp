#include "Source/LVEngineFixture.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "helpers/RemoteCommand.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The console's cuelists, with one cuelist of one cue (and its command). */
    struct CuelistManagerPaste : public ConsoleEngineTest
    {
        void SetUp() override
        {
            ConsoleEngineTest::SetUp();
            cuelists = CuelistManager::getInstance();
            auto* cuelist = cuelists->addItem (nullptr, var(), false);
            ASSERT_NE (cuelist, nullptr);
            ASSERT_EQ (cuelist->cues.items.size(), 1);
            ASSERT_EQ (cuelist->cues.items[0]->commands.items.size(), 1);
            saved = JSON::parse (JSON::toString (cuelist->getJSONData()));
            UndoMaster::getInstance()->clearUndoHistory();
        }

        void TearDown() override
        {
            cuelists->clear();
            UndoMaster::getInstance()->clearUndoHistory();
            ConsoleEngineTest::TearDown();
        }

        /** The saved cuelist with one of its lists' "items" (cues, or the
            first cue's commands) set to items. */
        var cuelistWith (bool commands, const var& items) const
        {
            var form = JSON::parse (JSON::toString (saved));
            var list = form["containers"]["cues"];
            if (commands)
                list = list["items"][0]["containers"]["commands"];
            EXPECT_TRUE (list["items"].isArray()) << JSON::toString (form);
            if (auto* o = list.getDynamicObject())
                o->setProperty ("items", items);
            return form;
        }

        static var clipboard (Array<var> entries)
        {
            var data (new DynamicObject());
            data.getDynamicObject()->setProperty ("itemType", "Cuelist");
            data.getDynamicObject()->setProperty ("items", entries);
            return data;
        }

        String savedForm() const    { return JSON::toString (cuelists->getJSONData()); }

        CuelistManager* cuelists = nullptr;
        var saved;
    };
}

// The cuelists' paste takes what an ADD or a script's addItem takes, and
// refuses what they refuse, whole, with the same words: a cuelist whose cues
// (or a cue whose commands) are out of their saved form once pasted as a
// cuelist without cues, or with a default cue per number, or a cue without
// commands.
TEST_F (CuelistManagerPaste, ACuelistWithAListOutOfItsSavedFormIsRefusedWholeByEveryWayIn)
{
    struct Case { const char* what; var cuelist; const char* line; };
    const Case cases[] = {
        { "the cues not a list", cuelistWith (false, "x"), "saved items are not a list, none loaded" },
        { "the cues a list of numbers", cuelistWith (false, Array<var> { 1, 2 }), "saved items are not a list of objects, none loaded" },
        { "a cue's commands not a list", cuelistWith (true, "x"), "saved items are not a list, none loaded" },
    };

    JavascriptEngine js;
    js.registerNativeObject ("root", engine.getScriptObject().getDynamicObject());
    engine.updateScriptObject();

    const auto before = savedForm();
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Alone, and after a cuelist in its saved form: neither is pasted.
        for (const auto& entries : { Array<var> { c.cuelist }, Array<var> { saved, c.cuelist } })
        {
            log.clear();
            EXPECT_TRUE (cuelists->pasteBaseItemsFromData (clipboard (entries), true).isEmpty());
            EXPECT_EQ (log.count ("Cuelist::!!Not pasted: a list is not in its saved form"), 1) << joined (log.getLines());
            EXPECT_EQ (log.countContaining (c.line), 1) << joined (log.getLines());
            EXPECT_EQ (log.getLines().size(), 2) << joined (log.getLines());
            EXPECT_EQ (savedForm(), before);
            EXPECT_FALSE (UndoMaster::getInstance()->canUndo());
        }

        log.clear();
        var add = c.cuelist.clone();
        add.getDynamicObject()->setProperty ("address", cuelists->getControlAddress());
        var message (new DynamicObject());
        message.getDynamicObject()->setProperty ("COMMAND", "ADD");
        message.getDynamicObject()->setProperty ("DATA", add);
        OSCRemoteControl::getInstance()->messageReceived ("127.0.0.1:50000", JSON::toString (message, true));
        EXPECT_TRUE (pumpUntil ([&] { return log.anyLineContains ("Not added"); }, 10000));
        EXPECT_EQ (log.count ("Cuelist::!!Not added: a list is not in its saved form"), 1) << joined (log.getLines());
        EXPECT_EQ (log.countContaining (c.line), 1) << joined (log.getLines());
        EXPECT_EQ (savedForm(), before);

        log.clear();
        Result r = Result::ok();
        const var added = js.evaluate ("root.cuelist.addItem('Cuelist', " + JSON::toString (c.cuelist, true) + ")", &r);
        EXPECT_TRUE (r.wasOk()) << r.getErrorMessage();
        EXPECT_FALSE (added.isObject());
        EXPECT_EQ (log.count ("Cuelist::!!Not added: a list is not in its saved form"), 1) << joined (log.getLines());
        EXPECT_EQ (log.countContaining (c.line), 1) << joined (log.getLines());
        EXPECT_EQ (savedForm(), before);
    }

    // Too deep a clipboard stays refused, with the paste's words.
    String deep;
    for (int i = 0; i < 393; ++i)
        deep << "{\"c\": ";
    deep << "1" << String::repeatedString ("}", 393);
    var clip;
    ASSERT_TRUE (SafeJSON::parse (R"({"itemType": "Cuelist", "items": [{"niceName": "Deep", "nest": )" + deep + "}]}", clip).wasOk());
    ASSERT_EQ (SafeJSON::depthOf (clip), 396);
    log.clear();
    EXPECT_TRUE (cuelists->pasteBaseItemsFromData (clip, true).isEmpty());
    EXPECT_EQ (log.count ("Cuelist::!!Not pasted: it would nest the project deeper than the 400 levels a project file can be opened with"), 1)
        << joined (log.getLines());
    EXPECT_EQ (savedForm(), before);

    // The same cuelist in its saved form pastes, cues and commands with it.
    log.clear();
    const auto pasted = cuelists->pasteBaseItemsFromData (clipboard ({ saved }), true);
    ASSERT_EQ (pasted.size(), 1);
    auto* copy = dynamic_cast<Cuelist*> (pasted[0]);
    ASSERT_NE (copy, nullptr);
    ASSERT_EQ (copy->cues.items.size(), 1);
    EXPECT_EQ (copy->cues.items[0]->commands.items.size(), 1);
    EXPECT_FALSE (log.anyLineContains ("Not pasted")) << joined (log.getLines());
}
