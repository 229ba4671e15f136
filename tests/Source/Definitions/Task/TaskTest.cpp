/*
 * Exercises a Task through its parameters: which ones it shows, the range of its target value, the
 * name it computes, and a save and load round trip inside a cue. Type is set before action,
 * because the type decides which action parameter is visible, and the visible titles, range and
 * name are then read back. The first three tests work on tasks of their own on the stack, while
 * the last one uses the cue and cuelist that the fixture builds.
 */
#include "../Cue/CueWorld.h"
#include "Definitions/Task/Task.h"

using namespace lumivar::test;

namespace
{
    struct TaskTest : public ::testing::Test, public CueWorld {};

    // Sets the type and, if a key is given, the action parameter found by the type's name. A
    // failed ASSERT leaves just this helper, so the calling test still runs on.
    void choose (Task& t, const char* type, const char* actionKey = nullptr)
    {
        ASSERT_TRUE (t.targetType->setValueWithKey (type));
        if (actionKey == nullptr)
            return;
        // "Cuelist action", "Effect action", but "Tracker Action", "Bundle Action".
        auto* p = dynamic_cast<juce::EnumParameter*> (t.getControllableByName (juce::String (type) + " action", true));
        if (p == nullptr)
            p = dynamic_cast<juce::EnumParameter*> (t.getControllableByName (juce::String (type) + " Action", true));
        ASSERT_NE (p, nullptr) << type;
        ASSERT_TRUE (p->setValueWithKey (actionKey));
    }

    /** The names of the task's parameters and lists the editor shows. */
    juce::StringArray shown (Task& t)
    {
        // Titles come out in the order of the controllables, and the action list is appended last.
        // That is why "Generic Actions" follows "Delay" in the expected text, and why reordering
        // the parameters breaks the table.
        juce::StringArray r;
        for (auto* c : t.controllables)
            if (! c->hideInEditor && c->niceName != "Enabled")
                r.add (c->niceName);
        if (! t.actionManager.hideInEditor)
            r.add (t.actionManager.niceName);
        return r;
    }
}

TEST_F (TaskTest, ShowsWhatItsTypeAndActionUse)
{
    // A null action leaves the type's own default in place. The expected titles are joined with
    // "|", so a missing, extra or moved parameter fails the row.
    struct Case { const char* type; const char* action; bool thru; const char* shown; };
    const Case cases[] = {
        { "Cuelist", "Go", false, "Target type|Target ID|target Thru|Cuelist action|Delay" },
        { "Cuelist", "HTP Level", true, "Target type|Target ID|target Thru|Target ID To|Cuelist action|Target Value|Delay|Fade" },
        { "Effect", "Start", false, "Target type|Target ID|target Thru|Effect action|Delay|Force fade" },
        { "Carousel", "Set Speed", false, "Target type|Target ID|target Thru|Carousel Action|Target Value|Delay|Fade" },
        { "Tracker", "Set Size", false, "Target type|Target ID|target Thru|Tracker Action|Target Value|Delay|Fade" },
        { "Bundle", "Set Size", true, "Target type|Target ID|Bundle Action|Move HTP|Move LTP|Move Size|Move Flash|Target Value|Delay|Fade" },
        { "Bundle", "Stop", false, "Target type|Target ID|Bundle Action|Delay|Force fade" },
        { "Generic actions", nullptr, false, "Target type|Delay|Generic Actions" },
    };
    for (auto& c : cases)
    {
        Task t;
        // Set ahead of the type, so the Bundle row with thru on shows that neither "target Thru"
        // nor "Target ID To" appears for that type.
        t.targetThru->setValue (c.thru);
        choose (t, c.type);
        if (c.action != nullptr)
            for (auto* p : { t.cuelistAction, t.effectAction, t.carouselAction, t.mapperAction, t.trackerAction, t.bundleAction })
                if (! p->hideInEditor)
                {
                    // Reached for the action parameter that the chosen type leaves visible. An
                    // unknown key stops the test here, before it could show up as a puzzling list
                    // of titles.
                    ASSERT_TRUE (p->setValueWithKey (c.action)) << c.type;
                }
        EXPECT_EQ (shown (t).joinIntoString ("|"), juce::String (c.shown)) << c.type << " " << (c.action != nullptr ? c.action : "");
    }
}

// "Target Value" takes the range of its action; a one-shot's fade is 0.
TEST_F (TaskTest, TargetValueRangeFollowsTheAction)
{
    struct Case { const char* type; const char* action; float top; };
    const Case cases[] = {
        { "Cuelist", "LTP Level", 1.0f }, { "Cuelist", "Set Speed", 2147483647.0f },
        { "Effect", "Set Size", 1.0f }, { "Mapper", "Set Size", 1.0f }, { "Bundle", "Set Speed", 2000.0f },
    };
    for (auto& c : cases)
    {
        Task t;
        choose (t, c.type);
        for (auto* p : { t.cuelistAction, t.effectAction, t.mapperAction, t.bundleAction })
            if (! p->hideInEditor)
                p->setValueWithKey (c.action);
        // The maximum is cast to float because the table holds floats: 2147483647 has no exact
        // float and becomes 2147483648, so both sides must round alike.
        EXPECT_EQ ((float) t.targetValue->maximumValue, c.top) << c.type << " " << c.action;
    }

    // The fade goes in before the action, so it is the change to "Off" that clears it. The generic
    // task below takes the same 3 from the same starting state and keeps it.
    Task go;
    go.fade->setValue (3);
    go.cuelistAction->setValueWithKey ("Off");
    EXPECT_EQ (go.fade->floatValue(), 0.0f);

    Task generic;
    generic.fade->setValue (3);
    choose (generic, "Generic actions");
    EXPECT_EQ (generic.fade->floatValue(), 3.0f) << "generic actions keep their fade";
}

TEST_F (TaskTest, NameSaysActionTargetAndRange)
{
    Task t;
    EXPECT_EQ (t.niceName, "Task");
    // The plain "Task" gives way to a computed name once parameters change. The range is printed
    // as entered, 5 thru 3, without sorting its ends.
    t.targetId->setValue (5);
    t.targetIdTo->setValue (3);
    t.targetThru->setValue (true);
    EXPECT_EQ (t.niceName, "go cuelist 5 thru 3");

    // The name carries the action's value "htplevel", not its key "HTP Level". The end ID is still
    // 3 here but drops out of the name with thru off.
    t.cuelistAction->setValueWithKey ("HTP Level");
    t.targetThru->setValue (false);
    EXPECT_EQ (t.niceName, "htplevel cuelist 5");

    choose (t, "Tracker", "Toggle");
    EXPECT_EQ (t.niceName, "toggle tracker 5");
    // With no action chosen for the bundle, the name is reduced to the target ID.
    choose (t, "Bundle");
    EXPECT_EQ (t.niceName, "5");
    choose (t, "Generic actions");
    EXPECT_EQ (t.niceName, "5") << "a generic task keeps its name";
}

// A cue saves both lists and loads them back, the choices by their keys.
TEST_F (TaskTest, CueSavesAndLoadsItsTaskLists)
{
    auto* on = cue (1)->tasks->addItem (nullptr, juce::var(), false);
    on->cuelistAction->setValueWithKey ("HTP Level");
    on->targetId->setValue (2);
    on->targetValue->setValue (0.2f);
    on->fade->setValue (4);
    auto* off = cue (1)->tasksOff->addItem (nullptr, juce::var(), false);
    choose (*off, "Effect", "Stop");
    off->forceFade->setEnabled (true);
    off->forceFade->setValue (1.5f);

    const auto data = cue (1)->getJSONData();
    // The text form serves this check alone; the loaded cue gets the data object itself. Saving
    // the key means that "HTP Level" must stay a valid key for saved cues to load.
    EXPECT_TRUE (juce::JSON::toString (data).contains ("\"HTP Level\""));

    auto* copy = cuelist->cues.addItem (nullptr, juce::var(), false);
    copy->loadJSONData (data);
    // Both sizes are asserted because the first item of each list is read next.
    ASSERT_EQ (copy->tasks->items.size(), 1);
    ASSERT_EQ (copy->tasksOff->items.size(), 1);
    auto* t = copy->tasks->items[0];
    EXPECT_EQ (t->getAction(), "htplevel");
    EXPECT_EQ (t->targetId->intValue(), 2);
    EXPECT_EQ (t->targetValue->floatValue(), 0.2f);
    EXPECT_EQ (t->fade->floatValue(), 4.0f);
    EXPECT_EQ (t->niceName, "htplevel cuelist 2");
    auto* u = copy->tasksOff->items[0];
    EXPECT_EQ (u->getTargetType(), "effect");
    EXPECT_EQ (u->getAction(), "stop");
    // The force fade has an on/off state apart from its number, so both have to survive the round
    // trip.
    EXPECT_TRUE (u->forceFade->enabled);
    EXPECT_EQ (u->forceFade->floatValue(), 1.5f);
}
