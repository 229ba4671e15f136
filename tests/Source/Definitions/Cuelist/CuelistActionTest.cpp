#include "Source/Definitions/Fixture/FixtureFixtures.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistAction.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Actions/ActionManager.h"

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
            if (a != nullptr)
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
