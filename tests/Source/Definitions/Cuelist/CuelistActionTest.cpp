#include "Source/Definitions/Fixture/FixtureFixtures.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistAction.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Actions/ActionManager.h"
#include "Source/LVEngineFixture.h"
#include "UserInputManager.h"
#include "helpers/MessageLoop.h"
#include <atomic>

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct LevelWorld : public FixtureWorld
    {
        LevelWorld()
        {
            cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
            cuelist->id->setValue (3);
        }

        ~LevelWorld()
        {
            CuelistManager::getInstance()->clear();
            brain->clearPendingLists();
        }

        /** A level action from its saved form, as a project load makes it. */
        CuelistAction* load (const String& type, int target)
        {
            actions.loadJSONData (JSON::parse (R"({ "items": [ { "type": ")" + type + R"(", "niceName": ")" + type + R"(" } ] })"));
            auto* a = dynamic_cast<CuelistAction*> (actions.items.getFirst());
            if (a != nullptr && a->cuelistId != nullptr)
                a->cuelistId->setValue (target);
            return a;
        }

        Cuelist* cuelist = nullptr;
        ActionManager actions { "Actions" };
    };
}

// Each saved level type comes back as a cuelist action of its kind, which
// moves that level and reports it.
TEST (CuelistAction, SavedLevelTypesMoveTheirLevel)
{
    LevelWorld w;
    const std::pair<const char*, int> types[] = { { "HTP Level", 5 }, { "LTP Level", 6 }, { "Flash Level", 7 } };
    for (auto& [type, number] : types)
    {
        SCOPED_TRACE (type);
        auto* a = w.load (type, 3);
        ASSERT_NE (a, nullptr);
        EXPECT_EQ (a->actionType, number);
        a->setValue (0.98, "dmx", 0, false);

        auto* moved = number == 5 ? w.cuelist->htpLevel : number == 6 ? w.cuelist->ltpLevel : w.cuelist->flashLevel;
        EXPECT_FLOAT_EQ (moved->floatValue(), 0.98f);
        EXPECT_FLOAT_EQ ((float) (double) a->getValue(), 0.98f);
        moved->setValue (1.0f);
    }
}

// A source takes a level over only near it; once it holds it, it moves it
// anywhere. Another source must catch it up first; a missing cuelist is ignored.
TEST (CuelistAction, ALevelIsPickedUpBeforeItIsTakenOver)
{
    LevelWorld w;
    auto* a = w.load ("HTP Level", 3);
    ASSERT_NE (a, nullptr);
    auto* level = w.cuelist->htpLevel;

    struct Step { const char* origin; double value; float expected; };
    const Step steps[] = {
        { "A", 0.50, 1.0f },     // far from 1: not picked up
        { "A", 0.97, 0.97f },    // near: taken
        { "A", 0.50, 0.50f },    // the holder moves it anywhere
        { "B", 0.10, 0.50f },    // another source, far: dropped
        { "B", 0.52, 0.52f },    // caught up
    };
    for (auto& s : steps)
    {
        a->setValue (s.value, s.origin, 0, false);
        EXPECT_FLOAT_EQ (level->floatValue(), s.expected) << s.origin << " " << s.value;
    }

    a->setValue (-0.02, "C", 0, true);
    EXPECT_FLOAT_EQ (level->floatValue(), 0.50f) << "relative moves need no pick-up";

    a->cuelistId->setValue (99);
    a->setValue (0.9, "A", 0, false);
    EXPECT_FLOAT_EQ (level->floatValue(), 0.50f);
    EXPECT_EQ ((double) a->getValue(), 0.0);
}

// The fades move like the levels: the source that moved a fade last keeps it;
// a change made elsewhere (the inspector) must be caught up again, even by it.
TEST (CuelistAction, FadesFollowThePickUpAndAnOutsideChangeClearsTheOrigin)
{
    LevelWorld w;
    const std::pair<const char*, FloatParameter*> fades[] = {
        { "Cross fade", w.cuelist->crossFade }, { "Up fade", w.cuelist->upFade }, { "Down fade", w.cuelist->downFade } };
    for (auto& [type, fade] : fades)
    {
        SCOPED_TRACE (type);
        auto* a = w.load (type, 3);
        ASSERT_NE (a, nullptr);
        a->setValue (0.03, "A", 0, false);
        EXPECT_FLOAT_EQ (fade->floatValue(), 0.03f);
        a->setValue (0.6, "A", 0, false);
        EXPECT_FLOAT_EQ (fade->floatValue(), 0.6f);
        EXPECT_FLOAT_EQ ((float) (double) a->getValue(), 0.6f);

        fade->setValue (0.3f);                 // the inspector
        a->setValue (0.9, "A", 0, false);
        EXPECT_FLOAT_EQ (fade->floatValue(), 0.3f);
        a->setValue (0.32, "A", 0, false);
        EXPECT_FLOAT_EQ (fade->floatValue(), 0.32f);
    }
}

// A counting source continues its stream only with the next index; any other
// index needs the pick-up again.
TEST (CuelistAction, TheIncrementIndexContinuesAStream)
{
    LevelWorld w;
    auto* a = w.load ("HTP Level", 3);
    ASSERT_NE (a, nullptr);
    auto* level = w.cuelist->htpLevel;

    a->setValue (0.2, "M", 1, false);
    EXPECT_FLOAT_EQ (level->floatValue(), 1.0f) << "a first message is a new stream";
    a->setValue (0.97, "M", 5, false);
    EXPECT_FLOAT_EQ (level->floatValue(), 0.97f);
    a->setValue (0.5, "M", 6, false);
    EXPECT_FLOAT_EQ (level->floatValue(), 0.5f) << "the next index continues";
    a->setValue (0.1, "M", 9, false);
    EXPECT_FLOAT_EQ (level->floatValue(), 0.5f) << "a skipped index needs the pick-up";
    a->setValue (0.1, "M", 0, false);
    EXPECT_FLOAT_EQ (level->floatValue(), 0.1f) << "index 0 always continues";
}

// The settings that a press or a fader writes on the cuelist: one-shot types
// only on exactly 1, the others on every value.
TEST (CuelistAction, ValuesWriteTheCuelistsSettings)
{
    LevelWorld w;
    auto* c = w.cuelist;
    struct Case
    {
        const char* type;
        std::vector<std::pair<const char*, double>> settings;
        double value;
        FloatParameter* Cuelist::* written;
        float expected;
        double feedback;   // -1: none to check
    };
    const Case cases[] = {
        { "Chaser Speed",                   { { "Max Speed", 600 } },            0.5,  &Cuelist::chaserSpeed,     300,  0.5 },
        { "Off time",                       { { "Off time max", 10 } },          0.3,  &Cuelist::offFade,         3,    0.3 },
        { "Off time fixed",                 { { "Off time", 4 } },               0.2,  &Cuelist::offFade,         4,    -1 },
        { "Cuelist speed multiplier",       { { "To", 2 } },                     0.75, &Cuelist::speedMultiplier, 1.5f, 0.75 },
        { "Cuelist size multiplier",        { { "To", 2 } },                     0.25, &Cuelist::sizeMultiplier,  0.5f, 0.25 },
        { "Chaser Fixed Speed",             { { "Fixed speed", 90 } },           0.99, &Cuelist::chaserSpeed,     60,   -1 },
        { "Chaser Fixed Speed",             { { "Fixed speed", 90 } },           1,    &Cuelist::chaserSpeed,     90,   -1 },
        { "Cuelist speed multiplier fixed", { { "Fixed value", 3 } },            0,    &Cuelist::speedMultiplier, 1,    -1 },
        { "Cuelist speed multiplier fixed", { { "Fixed value", 3 } },            1,    &Cuelist::speedMultiplier, 3,    -1 },
        { "Cuelist size multiplier fixed",  { { "Fixed value", 0.5 } },          1,    &Cuelist::sizeMultiplier,  0.5f, -1 },
        { "Load",                           { { "Cue ID", 3 } },                 0.5,  &Cuelist::nextCueId,       0,    -1 },
        { "Load",                           { { "Cue ID", 3 } },                 1,    &Cuelist::nextCueId,       3,    -1 },
    };
    for (auto& k : cases)
    {
        SCOPED_TRACE (String (k.type) + " at " + String (k.value));
        for (auto* p : { c->chaserSpeed, c->offFade, c->speedMultiplier, c->sizeMultiplier, c->nextCueId })
            p->resetValue();
        auto* a = w.load (k.type, 3);
        ASSERT_NE (a, nullptr);
        for (auto& [name, v] : k.settings)
        {
            ASSERT_NE (a->param (name), nullptr) << name;
            a->param (name)->setValue (v);
        }
        a->setValue (k.value, "", 0, false);
        EXPECT_FLOAT_EQ ((c->*k.written)->floatValue(), k.expected);
        if (k.feedback >= 0)
        {
            EXPECT_NEAR ((double) a->getValue(), k.feedback, 1e-6);
        }
    }

    // Relative speed adds; no "Max Speed" divides by 0.001; equal bounds report 0.
    auto* speed = w.load ("Chaser Speed", 3);
    c->chaserSpeed->setValue (300);
    speed->setValue (0.1, "", 0, true);
    EXPECT_FLOAT_EQ (c->chaserSpeed->floatValue(), 360);
    speed->param ("Max Speed")->setValue (0);
    EXPECT_NEAR ((double) speed->getValue(), 360 / 0.001, 1);
    auto* off = w.load ("Off time", 3);
    off->param ("Off time max")->setValue (0);
    EXPECT_EQ ((double) off->getValue(), 0.0);
}

// Flash and swop follow the key; their press and release forms act only on 1.
TEST (CuelistAction, FlashesFollowTheKeyAndTheSplitFormsOnlyAPress)
{
    LevelWorld w;
    auto* c = w.cuelist;
    struct Step { const char* type; double value; bool flashing, swopping; };
    const Step steps[] = {
        { "Flash", 1, true, false },          { "Flash", 0.3, false, false },
        { "Swop", 1, true, true },            { "Swop", 0, false, false },
        { "Timed Swop", 1, true, true },      { "Timed Swop", 0, false, false },
        { "Flash Press", 0.5, false, false }, { "Flash Press", 1, true, false },
        { "Flash Release", 0, true, false },  { "Flash Release", 1, false, false },
        { "Swop Press", 1, true, true },      { "Swop Release", 0.2, true, true },
        { "Swop Release", 1, false, false },
    };
    for (auto& s : steps)
    {
        auto* a = w.load (s.type, 3);
        ASSERT_NE (a, nullptr);
        a->setValue (s.value, "", 0, false);
        EXPECT_EQ (c->flashing.load(), s.flashing) << s.type << " " << s.value;
        EXPECT_EQ (c->swopping.load(), s.swopping) << s.type << " " << s.value;
    }
}

// GO types fire on a press only; "Go All Loaded" fires every loaded cuelist on any value.
TEST (CuelistAction, GoesFireOnAPressAndGoAllLoadedOnEveryValue)
{
    LevelWorld w;
    auto withCues = [] (Cuelist* c, int n) { for (int i = 0; i < n; ++i) c->cues.addItem (nullptr, var(), false); };
    withCues (w.cuelist, 5);

    auto* go = w.load ("Go", 3);
    go->setValue (0.5, "", 0, false);
    go->setValue (0, "", 0, false);
    EXPECT_EQ (w.cuelist->getCurrentCue(), nullptr);
    go->setValue (1, "", 0, false);
    EXPECT_EQ (w.cuelist->getCurrentCue(), w.cuelist->cues.items[0]);

    auto* load = w.load ("Load and Go", 3);
    load->param ("Cue ID")->setValue (4);
    load->setValue (1, "", 0, false);
    EXPECT_EQ (w.cuelist->getCurrentCue(), w.cuelist->cues.items[3]);

    auto* toggle = w.load ("Toggle", 3);
    toggle->setValue (1, "", 0, false);
    EXPECT_TRUE (w.cuelist->wannaOff.load()) << "a running cuelist is switched off";

    // Three more cuelists: "Next cue ID" 5, "Next Cue" set, neither.
    auto* manager = CuelistManager::getInstance();
    Cuelist* lists[3];
    for (int i = 0; i < 3; ++i)
    {
        lists[i] = manager->addItem (nullptr, var(), false);
        lists[i]->id->setValue (10 + i);
        withCues (lists[i], 5);
    }
    lists[0]->nextCueId->setValue (5);
    lists[1]->nextCue->setTargetContainer (lists[1]->cues.items[1]);

    auto* all = w.load ("Go All Loaded", 0);
    EXPECT_EQ (all->cuelistId, nullptr) << "it has no target";
    all->setValue (0, "", 0, false);
    EXPECT_EQ (lists[0]->getCurrentCue(), lists[0]->cues.items[4]);
    EXPECT_EQ (lists[1]->getCurrentCue(), lists[1]->cues.items[1]);
    EXPECT_EQ (lists[2]->getCurrentCue(), nullptr);
    EXPECT_EQ ((double) all->getValue(), 0.0);
}

// With the main conductor on, the project's "Conductor ID" names the target,
// and "Cuelist ID" leaves the editor.
struct CuelistActionOnConsole : public lumivar::test::ConsoleEngineTest {};

TEST_F (CuelistActionOnConsole, TheMainConductorReplacesTheCuelistId)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    cuelist->id->setValue (4);
    engine.conductorId->setValue (4);

    std::unique_ptr<Action> made (ActionFactory::getInstance()->createByType ("Chaser Fixed Speed"));
    auto* a = dynamic_cast<CuelistAction*> (made.get());
    ASSERT_NE (a, nullptr);
    a->cuelistId->setValue (99);
    a->param ("Fixed speed")->setValue (42);
    a->useMainConductor->setValue (true);
    EXPECT_TRUE (a->cuelistId->hideInEditor);
    a->setValue (1, "", 0, false);
    EXPECT_FLOAT_EQ (cuelist->chaserSpeed->floatValue(), 42);

    a->useMainConductor->setValue (false);
    EXPECT_FALSE (a->cuelistId->hideInEditor);
    CuelistManager::getInstance()->clear();
}

// Programmer transfers wait for the message thread and find the cuelist
// again there; a cuelist deleted meanwhile is left alone.
TEST (CuelistAction, InsertJobsRunOnTheMessageThreadAndSkipADeletedCuelist)
{
    LevelWorld w;
    ASSERT_NE (UserInputManager::getInstance()->getProgrammer (true), nullptr);
    for (int i = 0; i < 2; ++i)
        w.cuelist->cues.addItem (nullptr, var(), false);
    auto* first = w.cuelist->cues.items[0];
    const int n = w.cuelist->cues.items.size();

    auto* after = w.load ("Insert after", 3);
    after->setValue (1, "", 0, false);
    EXPECT_EQ (w.cuelist->cues.items.size(), n) << "posted, not run on the delivering call";
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return w.cuelist->cues.items.size() == n + 1; }));
    EXPECT_EQ (w.cuelist->cues.items[0], first) << "no current cue: appended at the end";

    auto* before = w.load ("Insert before", 3);
    w.cuelist->userGoCue (first);
    before->setValue (1, "", 0, false);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return w.cuelist->cues.items.size() == n + 2; }));
    EXPECT_EQ (w.cuelist->cues.items[1], first) << "inserted before the current cue";

    // Posted, then the cuelist goes: the job finds nothing.
    before->setValue (1, "", 0, false);
    CuelistManager::getInstance()->removeItem (w.cuelist, false);
    w.cuelist = nullptr;
    // Jobs run in arrival order: once a later one ran, the insert's turn is over.
    std::atomic<bool> later { false };
    MessageManager::callAsync ([&later] { later = true; });
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return later.load(); }));
    EXPECT_TRUE (CuelistManager::getInstance()->items.isEmpty());
}
