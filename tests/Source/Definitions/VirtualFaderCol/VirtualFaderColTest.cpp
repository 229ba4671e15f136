#include "Source/LVEngineFixture.h"
#include "Source/Definitions/Actions/RecordingAction.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "VirtualFaderFeedback.h"
#include "Definitions/VirtualFaderCol/VirtualFaderAction.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGrid.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/Tracker/TrackerManager.h"
#include "UserInputManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct VirtualFaderColTest : public ConsoleEngineTest
    {
        VirtualFaderColManager& columns = *VirtualFaderColManager::getInstance();

        VirtualFaderCol* addColumn (int page, int col)
        {
            auto* c = columns.addItem (nullptr, var(), false);
            c->pageNumber->setValue (page);
            c->colNumber->setValue (col);
            return c;
        }

        Cuelist* addCuelist (int id)
        {
            auto* c = CuelistManager::getInstance()->addItem (nullptr, var(), false);
            c->id->setValue (id);
            return c;
        }

        Effect* addEffect (int id)
        {
            auto* e = EffectManager::getInstance()->addItem (nullptr, var(), false);
            e->id->setValue (id);
            return e;
        }

        /** A button or slider on generic actions with a recorder. */
        template <class E>
        static RecordingAction* record (E* e)
        {
            e->targetType->setValueWithData ("actions");
            auto* r = new RecordingAction();
            e->actionManager.addItem (r, var(), false);
            return r;
        }

        static String received (RecordingAction* r)
        {
            StringArray out;
            for (auto& c : r->getCalls())
                out.add (String::formatted ("%g", (double) c.value));
            return out.joinIntoString (",");
        }

        /** The kind's own parameters: all but the item's switch, view and lock state. */
        static String parameterNames (ControllableContainer& cc)
        {
            const StringArray itemState { "Enabled", "MiniMode", "ListSize", "ViewUIPosition", "ViewUISize", "Locked" };
            StringArray names;
            for (auto* c : cc.controllables)
                if (dynamic_cast<Parameter*> (c) != nullptr && ! itemState.contains (c->niceName))
                    names.add (c->niceName);
            return names.joinIntoString (", ");
        }

        /** The HTP level at level, last changed by lastOrigin. */
        static void setHtp (Cuelist* c, float level, const String& lastOrigin)
        {
            c->htpOrigin.setPending (lastOrigin);
            c->htpLevel->setValue (level);
        }
    };
}

TEST_F (VirtualFaderColTest, TheColumnIsBuiltWithItsElements)
{
    auto* c = columns.addItem (nullptr, var(), false);
    EXPECT_EQ (parameterNames (*c), "Page number, Col number, Target type, Target ID");
    EXPECT_EQ (c->niceName, "VirtualFaderCol p0 c1");
    EXPECT_FALSE (c->canBeDisabled);
    EXPECT_EQ (c->targetType->getValueDataAsString(), "cuelist");

    StringArray children;
    for (auto& cc : c->controllableContainers)
        children.add (cc->niceName);
    EXPECT_EQ (children, StringArray ({ "Rotaries", "Above Buttons", "VirtualFaderSlider", "Below Buttons" }));
    EXPECT_TRUE (c->fader.isColumnFader);
    EXPECT_EQ (c->fader.cachedColumn, c);
    EXPECT_FALSE (c->aboveButtons.selectItemOnAdd);

    auto* b = c->aboveButtons.addItem (nullptr, var(), false);
    EXPECT_EQ (parameterNames (*b), "Target type, Target ID, Custom Text, Cuelist action, Cue ID, Effect action, Carousel Action, "
                                    "Mapper Action, Tracker Action");
    EXPECT_EQ (b->targetType->getValueDataAsString(), "disabled");
    EXPECT_EQ (parameterNames (c->fader), "Target type, Target ID, Custom Text, Cuelist action, Effect action, Carousel Action, "
                                          "Max Speed, Mapper Action, Tracker Action");

    // The name follows the place until the user names the column.
    c->colNumber->setValue (3);
    EXPECT_EQ (c->niceName, "VirtualFaderCol p0 c3");
    c->setNiceName ("Strings");
    c->pageNumber->setValue (2);
    EXPECT_EQ (c->niceName, "Strings");

    // The target through the Brain.
    c->targetId->setValue (4);
    EXPECT_EQ (c->getTargetType(), "");
    EXPECT_EQ (c->getTargetName(), "");
    addCuelist (4)->userName->setValue ("Strings cue");
    EXPECT_EQ (c->getTargetType(), "cuelist");
    EXPECT_EQ (c->getTargetName(), "Strings cue");
}

TEST_F (VirtualFaderColTest, ParametersShowWhatApplies)
{
    auto* c = addColumn (1, 1);
    auto* b = c->belowButtons.addItem (nullptr, var(), false);
    auto& f = c->fader;

    b->targetType->setValueWithData ("column");
    EXPECT_TRUE (b->targetId->hideInEditor);
    EXPECT_FALSE (b->cuelistAction->hideInEditor) << "the column's cuelist";
    EXPECT_TRUE (b->effectAction->hideInEditor);
    c->targetType->setValueWithData ("effect");
    EXPECT_FALSE (b->effectAction->hideInEditor) << "the column's type change reaches its elements";
    EXPECT_TRUE (b->cuelistAction->hideInEditor);

    f.targetType->setValueWithData ("effect");
    EXPECT_FALSE (f.effectAction->hideInEditor);
    EXPECT_TRUE (f.cuelistAction->hideInEditor);
    EXPECT_TRUE (f.maxSpeed->hideInEditor);
    f.effectAction->setValueWithData ("speed");
    EXPECT_FALSE (f.maxSpeed->hideInEditor);
    f.targetType->setValueWithData ("actions");
    EXPECT_FALSE (f.actionManager.hideInEditor);
    EXPECT_TRUE (f.targetId->hideInEditor);
    EXPECT_TRUE (f.maxSpeed->hideInEditor);
}

// Each case: the HTP level stands at 0, last changed by "other"; the slider
// last applied a move of index 3 (so 4 is next in sequence).
TEST_F (VirtualFaderColTest, PickupFollowsSourceSequenceAndDistance)
{
    auto* cl = addCuelist (1);
    auto* c = addColumn (1, 1);
    auto& f = c->fader;
    f.targetType->setValueWithData ("cuelist");
    f.targetId->setValue (1);

    struct Case { const char* origin; int index; float value; bool passes; };
    const Case cases[] {
        { "", 0, 0.9f, true },          // the empty origin counts as the same source
        { "", 9, 0.9f, false },         // ... but out of sequence it must catch up
        { "other", 0, 0.9f, true },
        { "other", 4, 0.9f, true },     // the index after the last applied one
        { "other", 7, 0.9f, false },
        { "midi", 0, 0.9f, false },     // another source
        { "midi", 0, 0.0499f, true },   // within 0.05
        { "midi", 0, 0.05f, false },    // strictly within
    };
    for (auto& k : cases)
    {
        setHtp (cl, 0.0f, "other");
        f.lastAcceptedIndex = 4;
        EXPECT_EQ (f.passesPickup (k.origin, k.index, k.value), k.passes) << k.origin << " " << k.index << " " << k.value;
    }

    // HTP LTP levels pass when either does; speeds always pass.
    f.cuelistAction->setValueWithData ("htpltplevel");
    setHtp (cl, 0.0f, "other");
    cl->ltpOrigin.setPending ("midi");
    cl->ltpLevel->setValue (0.0f);
    EXPECT_TRUE (f.passesPickup ("midi", 0, 0.9f));
    EXPECT_FALSE (f.passesPickup ("osc", 0, 0.9f));
    f.cuelistAction->setValueWithData ("speed");
    EXPECT_TRUE (f.passesPickup ("osc", 9, 0.9f));

    // A dropped move changes nothing; an applied one writes its origin first.
    f.cuelistAction->setValueWithData ("htplevel");
    setHtp (cl, 0.3f, "other");
    f.applyValue (0.9f, "midi", 0, false);
    EXPECT_FLOAT_EQ (cl->htpLevel->floatValue(), 0.3f);
    f.applyValue (0.33f, "midi", 5, false);
    EXPECT_FLOAT_EQ (cl->htpLevel->floatValue(), 0.33f);
    EXPECT_EQ (cl->htpOrigin.getCurrent(), "midi");
    EXPECT_EQ (f.lastAcceptedIndex, 6);
    f.applyValue (0.9f, "midi", 6, false);
    EXPECT_FLOAT_EQ (cl->htpLevel->floatValue(), 0.9f) << "in sequence from the same source";
}

TEST_F (VirtualFaderColTest, RelativeMovesAndSpeedsReport)
{
    VirtualFaderFeedback fb;
    auto* e = addEffect (2);
    e->sizeOrigin.setPending ("other");
    e->sizeValue->setValue (0.45f);
    auto* c = addColumn (1, 1);
    auto& f = c->fader;
    f.targetType->setValueWithData ("effect");
    f.targetId->setValue (2);

    // A relative move passes whatever the pick-up state, from the current value.
    f.applyValue (0.1f, "midi", 9, true);
    EXPECT_NEAR (e->sizeValue->floatValue(), 0.55f, 1e-6);

    // Speed = "Max Speed" x value; with "Max Speed" 0 the speed is 0 and so is the read-back.
    f.effectAction->setValueWithData ("speed");
    f.maxSpeed->setValue (600.0f);
    f.applyValue (0.5f, "", 0, false);
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 300.0f);
    EXPECT_FLOAT_EQ (f.readTargetValue(), 0.5f);
    f.maxSpeed->setValue (0.0f);
    f.applyValue (0.5f, "", 0, false);
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 0.0f);
    EXPECT_FLOAT_EQ (f.readTargetValue(), 0.0f);

    f.maxSpeed->setValue (10.0f);
    f.applyValue (0.8f, "", 0, true);       // from speed 0: position 0.8
    EXPECT_FLOAT_EQ (e->speed->floatValue(), 8.0f);

    const auto lines = fb.linesUpTo ("/virtfader/1/1 f0.8");
    EXPECT_TRUE (lines.contains ("/virtfader/1/1 f0.55")) << "the relative move reports the new size\n" << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("/virtfader/0/1 f0.55"));
}

// Every kind and mode a fader or rotary offers, each on object 1 of its kind,
// reached through the element's own target in a column of another kind, and
// through "Same as column" where a column offers the kind. A move at 0.5
// lands on what the mode names.
TEST_F (VirtualFaderColTest, EveryTargetTheSlidersOfferIsDriven)
{
    auto* cl = addCuelist (1);
    auto* e = addEffect (1);
    auto* ca = CarouselManager::getInstance()->addItem (nullptr, var(), false);
    auto* m = MapperManager::getInstance()->addItem (nullptr, var(), false);
    auto* t = TrackerManager::getInstance()->addItem (nullptr, var(), false);
    for (auto* o : { static_cast<ConsoleItem*> (ca), static_cast<ConsoleItem*> (m), static_cast<ConsoleItem*> (t) })
        o->id->setValue (1);
    ASSERT_EQ (Brain::getInstance()->getCarouselById (1), ca);

    struct Case { const char* type; const char* mode; std::vector<FloatParameter*> driven; float expected; };
    const Case cases[] {
        { "cuelist",  "htplevel",    { cl->htpLevel },              0.5f },
        { "cuelist",  "ltplevel",    { cl->ltpLevel },              0.5f },
        { "cuelist",  "flashlevel",  { cl->flashLevel },            0.5f },
        { "cuelist",  "htpltplevel", { cl->htpLevel, cl->ltpLevel }, 0.5f },
        { "cuelist",  "speed",       { cl->chaserSpeed },           300.0f },   // "Max Speed" 600
        { "cuelist",  "crossfade",   { cl->crossFade },             0.5f },
        { "cuelist",  "upfade",      { cl->upFade },                0.5f },
        { "cuelist",  "downfade",    { cl->downFade },              0.5f },
        { "effect",   "size",        { e->sizeValue },              0.5f },
        { "effect",   "speed",       { e->speed },                  300.0f },
        { "carousel", "size",        { ca->sizeValue },             0.5f },
        { "carousel", "speed",       { ca->speed },                 300.0f },
        { "mapper",   "size",        { m->sizeValue },              0.5f },
        { "tracker",  "size",        { t->sizeValue },              0.5f },
    };

    auto* own = addColumn (1, 1);               // its elements name their targets
    own->targetId->setValue (1);
    auto* same = addColumn (1, 2);              // its elements follow the column
    for (auto* c : { own, same })
        c->rotaries.addItem (nullptr, var(), false);

    for (auto& k : cases)
    {
        own->targetType->setValueWithData (String (k.type) == "cuelist" ? "carousel" : "cuelist");
        same->targetType->setValueWithData (k.type);
        same->targetId->setValue (1);
        // Columns target cuelists, effects and carousels only.
        const bool columnOffers = same->targetType->getValueDataAsString() == k.type;
        for (auto* c : { own, same })
        {
            if (c == same && ! columnOffers)
                continue;
            for (auto* slider : { &c->fader, c->rotaries.items[0] })
            {
                slider->targetType->setValueWithData (c == own ? String (k.type) : "column");
                slider->targetId->setValue (1);
                slider->getModeParameter (k.type)->setValueWithData (k.mode);
            }
            const int col = c->colNumber->intValue();
            const String where = String (k.type) + " " + k.mode + (c == own ? " (own target)" : " (same as column)");

            for (auto* p : k.driven)
                p->setValue (0.0f);
            columns.setFaderValue (1, col, 0.5f, "", 0, false);
            for (auto* p : k.driven)
                EXPECT_FLOAT_EQ (p->floatValue(), k.expected) << "fader, " << where;

            for (auto* p : k.driven)
                p->setValue (0.0f);
            columns.setRotaryValue (1, col, 1, 0.5f, "", 0, false);
            for (auto* p : k.driven)
                EXPECT_FLOAT_EQ (p->floatValue(), k.expected) << "rotary, " << where;
            EXPECT_FLOAT_EQ (c->fader.readTargetValue(), 0.5f) << where;
        }
    }

    // The moves also pass the pick-up rule from then on: the levels know who set them.
    own->targetType->setValueWithData ("carousel");
    own->fader.targetType->setValueWithData ("column");
    own->fader.carouselAction->setValueWithData ("size");
    columns.setFaderValue (1, 1, 0.2f, "osc", 0, false);
    EXPECT_FLOAT_EQ (ca->sizeValue->floatValue(), 0.5f) << "another source, too far off";
    columns.setFaderValue (1, 1, 0.52f, "osc", 0, false);   // close enough: taken over
    columns.setFaderValue (1, 1, 0.2f, "osc", 1, false);
    EXPECT_FLOAT_EQ (ca->sizeValue->floatValue(), 0.2f) << "picked up, then in sequence";
    EXPECT_EQ (ca->sizeOrigin.getCurrent(), "osc");
    EXPECT_FALSE (log.anyLineContains ("VirtualFader")) << log.getLines().joinIntoString ("\n");
}

// Every action a column button offers, on object 1 of each kind, pressed and
// released through the manager: the state it leaves ("on"/"off", and the
// speed of effects and carousels) where the action has one.
TEST_F (VirtualFaderColTest, EveryTargetTheButtonsOfferIsPressed)
{
    auto* cl = addCuelist (1);
    cl->cues.addItem (nullptr, var(), false);
    auto* e = addEffect (1);
    auto* ca = CarouselManager::getInstance()->addItem (nullptr, var(), false);
    auto* m = MapperManager::getInstance()->addItem (nullptr, var(), false);
    auto* t = TrackerManager::getInstance()->addItem (nullptr, var(), false);
    for (auto* o : { static_cast<ConsoleItem*> (ca), static_cast<ConsoleItem*> (m), static_cast<ConsoleItem*> (t) })
        o->id->setValue (1);

    auto stateOf = [&] (const String& kind) -> String
    {
        if (kind == "cuelist")  return cl->isOn->boolValue() ? "on" : "off";
        if (kind == "effect")   return String (e->isOn.load() ? "on " : "off ") + String (e->speed->floatValue());
        if (kind == "carousel") return String (ca->isOn.load() ? "on " : "off ") + String (ca->speed->floatValue());
        if (kind == "mapper")   return m->isRunning() ? "on" : "off";
        return t->isRunning() ? "on" : "off";
    };
    auto reset = [&]
    {
        cl->kill();
        e->kill();
        ca->kill();
        e->speed->setValue (5.0f);
        ca->speed->setValue (5.0f);
        m->stop();
        t->stop();
    };

    auto start = [&] (const String& kind)
    {
        if (kind == "cuelist")          cl->userGo();
        else if (kind == "effect")      e->userStart (-1);
        else if (kind == "carousel")    ca->userStart (-1);
        else if (kind == "mapper")      m->start();
        else                            t->start();
    };

    // running: the target runs before the press. expected null: only that it does no harm.
    struct Case { const char* type; const char* action; bool running; const char* expected; };
    std::vector<Case> cases {
        { "cuelist", "go", false, "on" },           { "cuelist", "goinstant", false, "on" },
        { "cuelist", "off", true, "off" },          { "cuelist", "toggle", false, "on" },
        { "cuelist", "toggle", true, "off" },       { "cuelist", "flash", false, nullptr },
        { "cuelist", "swop", false, nullptr },      { "cuelist", "flashtimed", false, nullptr },
        { "cuelist", "swoptimed", false, nullptr }, { "cuelist", "goback", true, nullptr },
        { "cuelist", "gobackinstant", true, nullptr }, { "cuelist", "gorandom", false, "on" },
        { "cuelist", "load", false, "off" },        { "cuelist", "loadandgo", false, "on" },
        { "mapper", "start", false, "on" },         { "mapper", "stop", true, "off" },
        { "mapper", "toggle", false, "on" },        { "tracker", "start", false, "on" },
        { "tracker", "stop", true, "off" },         { "tracker", "toggle", true, "off" },
    };
    for (const char* kind : { "effect", "carousel" })
        for (auto k : { Case { kind, "start", false, "on 5" }, { kind, "stop", true, "off 5" },
                        { kind, "toggle", false, "on 5" }, { kind, "toggle", true, "off 5" },
                        { kind, "flash", false, "off 5" }, { kind, "swop", false, "off 5" },
                        { kind, "taptempo", false, "off 5" }, { kind, "doublespeed", false, "off 10" },
                        { kind, "halfspeed", false, "off 2.5" } })
            cases.push_back (k);

    auto* own = addColumn (1, 1);
    auto* b = own->aboveButtons.addItem (nullptr, var(), false);
    b->targetId->setValue (1);
    b->cueId->setValue (1.0f);      // a load loads cue 1 (-1 would ask in a window)
    for (auto& k : cases)
    {
        reset();
        b->targetType->setValueWithData (k.type);
        b->getModeParameter (k.type)->setValueWithData (k.action);
        const String where = String (k.type) + " " + k.action + (k.running ? " (running)" : "");
        if (k.running)
            start (k.type);
        ASSERT_TRUE (pumpUntil ([&] { return stateOf (k.type).startsWith (k.running ? "on" : "off"); }, 5000)) << where;

        columns.setAboveButtonValue (1, 1, 1, 1.0f, "");
        columns.setAboveButtonValue (1, 1, 1, 0.0f, "");
        if (k.expected != nullptr)
        {
            EXPECT_TRUE (pumpUntil ([&] { return stateOf (k.type) == k.expected; }, 5000))
                << where << ": " << stateOf (k.type) << ", not " << k.expected;
        }
        if (String (k.action) == "load")
        {
            EXPECT_FLOAT_EQ (cl->nextCueId->floatValue(), 1.0f) << where;
        }
        b->updateStatus (true);
        EXPECT_NE (b->lastStatus, 0) << where << ": the button finds its target";
    }
    EXPECT_FALSE (log.anyLineContains ("VirtualFader")) << log.getLines().joinIntoString ("\n");
}

TEST_F (VirtualFaderColTest, ReadBackFollowsTheMode)
{
    auto* cl = addCuelist (3);
    cl->htpLevel->setValue (0.2f);
    cl->ltpLevel->setValue (0.3f);
    cl->flashLevel->setValue (0.4f);
    cl->crossFade->setValue (0.5f);
    cl->upFade->setValue (0.6f);
    cl->downFade->setValue (0.7f);
    cl->chaserSpeed->setValue (150.0f);
    auto* c = addColumn (1, 1);
    c->targetId->setValue (3);
    auto* s = c->rotaries.addItem (nullptr, var(), false);
    s->targetType->setValueWithData ("column");

    struct Case { const char* mode; float expected; };
    for (auto k : { Case { "htplevel", 0.2f }, { "htpltplevel", 0.2f }, { "ltplevel", 0.3f }, { "flashlevel", 0.4f },
                    { "crossfade", 0.5f }, { "upfade", 0.6f }, { "downfade", 0.7f }, { "speed", 0.25f } })
    {
        s->cuelistAction->setValueWithData (k.mode);
        EXPECT_FLOAT_EQ (s->readTargetValue(), k.expected) << k.mode;
    }

    s->maxSpeed->setValue (0.0f);
    EXPECT_FLOAT_EQ (s->readTargetValue(), 0.0f) << "speed without a top speed";
    c->targetId->setValue (99);
    EXPECT_FLOAT_EQ (s->readTargetValue(), 0.0f) << "missing target";
    c->targetId->setValue (0);
    EXPECT_FLOAT_EQ (s->readTargetValue(), 0.0f) << "no target";
    s->targetType->setValueWithData ("actions");
    EXPECT_FLOAT_EQ (s->readTargetValue(), 0.0f) << "no actions";

    // A slider in no column logs and reads 0.
    VirtualFaderSlider loose;
    EXPECT_FLOAT_EQ (loose.readTargetValue(), 0.0f);
    EXPECT_TRUE (log.anyLineContains ("VirtualFaderSlider::this is strange")) << log.getLines().joinIntoString ("\n");
}

TEST_F (VirtualFaderColTest, FeedbackAddressesFollowThePage)
{
    VirtualFaderFeedback fb;
    ASSERT_EQ (VirtualFaderColGrid::getShownPage(), 1);
    auto* allPages = addColumn (0, 7);
    auto* shown = addColumn (1, 2);
    auto* other = addColumn (3, 4);
    for (auto* c : { allPages, shown, other })
    {
        c->fader.targetType->setValueWithData ("disabled");
        c->fader.targetId->setValue (1);     // drives nothing, still reports
        c->fader.applyValue (0.25f, "", 0, false);
    }
    auto* rotary = shown->rotaries.addItem (nullptr, var(), false);
    shown->rotaries.addItem (nullptr, var(), false)->targetId->setValue (1);
    rotary->targetId->setValue (1);
    shown->rotaries.items[1]->applyValue (0.5f, "", 0, false);
    auto* below = allPages->belowButtons.addItem (nullptr, var(), false);
    below->sendStatusFeedback (2);
    auto* above = other->aboveButtons.addItem (nullptr, var(), false);
    above->sendTextFeedback ("go");
    other->aboveButtons.addItem (nullptr, var(), false)->sendStatusFeedback (9);

    const auto lines = fb.linesUpTo ("/virtabove/3/4/2 f9");
    const StringArray expected { "/virtfader/1/7 f0.25", "/virtfader/0/7 f0.25",   // all pages: reported as the current page
                                 "/virtfader/1/2 f0.25", "/virtfader/0/2 f0.25",   // the current page
                                 "/virtfader/3/4 f0.25",                           // another page
                                 "/virtrotary/1/2/2 f0.5", "/virtrotary/0/2/2 f0.5",
                                 "/virtbelow/0/7/1 f2",                            // a button keeps page 0
                                 "/virtabove/3/4/1/name sgo" };
    int at = 0;
    for (auto& l : lines)
        if (at < expected.size() && l == expected[at])
            ++at;
    EXPECT_EQ (at, expected.size()) << "in order:\n" << lines.joinIntoString ("\n");
    EXPECT_FALSE (lines.contains ("/virtfader/0/4 f0.25"));
    EXPECT_FALSE (lines.contains ("/virtbelow/1/7/1 f2"));
}

TEST_F (VirtualFaderColTest, MapKeysFollowListsAndPlaces)
{
    auto* c = addColumn (1, 3);
    for (int i = 0; i < 3; ++i)
        c->rotaries.addItem (nullptr, var(), false)->customText->setValue ("r" + String (i + 1));
    c->aboveButtons.addItem (nullptr, var(), false);
    c->belowButtons.addItem (nullptr, var(), false);
    EXPECT_EQ (columns.getElementKeys(), StringArray ({ "above/1/3/1", "below/1/3/1", "fader/1/3", "rotary/1/3/1",
                                                        "rotary/1/3/2", "rotary/1/3/3" }));

    c->rotaries.removeItem (c->rotaries.items[0], false);
    EXPECT_EQ (columns.getSliderAt ("rotary", 1, 3, 2)->customText->stringValue(), "r3");
    EXPECT_EQ (columns.getSliderAt ("rotary", 1, 3, 3), nullptr);
    c->rotaries.moveItemToIndex (c->rotaries.items[1], 0, false);
    EXPECT_EQ (columns.getSliderAt ("rotary", 1, 3, 1)->customText->stringValue(), "r3");

    c->pageNumber->setValue (2);
    EXPECT_EQ (columns.getElementKeys(), StringArray ({ "above/2/3/1", "below/2/3/1", "fader/2/3", "rotary/2/3/1", "rotary/2/3/2" }));
    columns.removeItem (c, false);
    EXPECT_TRUE (columns.getElementKeys().isEmpty());
}

TEST_F (VirtualFaderColTest, LookupsPreferTheAskedPageAndTheLaterDuplicate)
{
    auto* allPages = addColumn (0, 2);
    auto* pageThree = addColumn (3, 2);
    auto* duplicate = addColumn (3, 2);
    auto* onAll = record (&allPages->fader);
    record (&pageThree->fader);
    auto* later = record (&duplicate->fader);

    columns.setFaderValue (3, 2, 0.5f, "", 0, false);
    columns.setFaderValue (1, 2, 0.25f, "", 0, false);
    columns.setFaderValue (1, 5, 0.75f, "", 0, false);     // nothing there
    EXPECT_EQ (received (later), "0.5");
    EXPECT_EQ (received (onAll), "0.25");

    auto* button = pageThree->aboveButtons.addItem (nullptr, var(), false);
    auto* presses = record (button);
    for (float v : { 1.0f, 0.5f, 0.0f, 2.0f })
        columns.setAboveButtonValue (3, 1, 1, v, "");     // column 1: nothing
    EXPECT_EQ (received (presses), "");
    duplicate->colNumber->setValue (4);
    for (float v : { 1.0f, 0.5f, 0.0f, 2.0f })
        columns.setAboveButtonValue (3, 2, 1, v, "");
    EXPECT_EQ (received (presses), "1,0,0,0") << "only exactly 1 presses";
    columns.setBelowButtonValue (3, 2, 1, 1.0f, "");
    EXPECT_EQ (received (presses), "1,0,0,0");
    EXPECT_FALSE (log.anyLineContains ("VirtualFader")) << log.getLines().joinIntoString ("\n");
}

TEST_F (VirtualFaderColTest, ButtonsActThroughTheTable)
{
    auto* cl = addCuelist (5);
    auto* c = addColumn (1, 1);
    auto* b = c->aboveButtons.addItem (nullptr, var(), false);
    b->targetType->setValueWithData ("column");
    b->cuelistAction->setValueWithData ("toggle");
    EXPECT_EQ (b->displayText (c->getTargetType()), "") << "no column target";
    b->press();
    EXPECT_FALSE (cl->isOn->boolValue());
    b->updateStatus (false);
    EXPECT_EQ (b->lastStatus, 0);

    c->targetId->setValue (5);
    EXPECT_EQ (b->displayText (c->getTargetType()), "toggle");
    b->customText->setValue ("Mine");
    EXPECT_EQ (b->displayText (c->getTargetType()), "Mine");
    b->cuelistAction->setValueWithData ("go");
    b->press();
    EXPECT_TRUE (pumpUntil ([&] { return cl->isOn->boolValue(); }, 5000)) << "the column's cuelist, with the button's action";
    b->updateStatus (false);
    EXPECT_EQ (b->lastStatus, 1);

    auto* generic = c->belowButtons.addItem (nullptr, var(), false);
    auto* r = record (generic);
    generic->press();
    generic->release();
    EXPECT_EQ (received (r), "1,0");
    generic->updateStatus (false);
    EXPECT_EQ (generic->lastStatus, 5);

    // A button in no column says so once and does nothing else.
    VirtualFaderButton loose;
    auto* looseActions = record (&loose);
    loose.press();
    EXPECT_EQ (received (looseActions), "");
    EXPECT_EQ (log.count ("VirtualFaderButton::this is strange"), 1) << log.getLines().joinIntoString ("\n");
}

TEST_F (VirtualFaderColTest, ActionsAndOSCCommandsReachTheElements)
{
    auto* c = addColumn (1, 2);
    auto* fader = record (&c->fader);
    c->rotaries.addItem (nullptr, var(), false);
    auto* rotary = record (c->rotaries.items[0]);
    auto* above = record (c->aboveButtons.addItem (nullptr, var(), false));
    auto* below = record (c->belowButtons.addItem (nullptr, var(), false));

    auto action = [] (int type)
    {
        auto a = std::make_unique<VirtualFaderAction> (JSON::parse ("{ \"type\": \"VirtualFader\", \"actionType\": " + String (type) + " }"));
        a->param ("Column")->setValue (2);
        return a;
    };
    auto move = action (0), turn = action (1), up = action (2), down = action (3);
    move->setValueInternal (0.5f, "midi", 3, false);
    turn->setValueInternal (0.1f, "midi", 0, true);
    up->setValueInternal (1.0f, "midi", 0, false);
    up->setValueInternal (0.5f, "midi", 0, false);
    down->setValueInternal (1.0f, "midi", 0, false);
    move->param ("Page")->setValue (2);
    move->setValueInternal (0.7f, "midi", 0, false);         // page 2 holds nothing
    EXPECT_EQ (received (fader), "0.5");
    EXPECT_EQ (received (rotary), "0.1");
    EXPECT_TRUE (rotary->getCalls()[0].isRelative);
    EXPECT_EQ (rotary->getCalls()[0].origin, "VirtualFaders");
    EXPECT_EQ (received (above), "1,0");
    EXPECT_EQ (received (below), "1");
    EXPECT_TRUE (up->getValue().isVoid()) << "only faders and rotaries show a value";

    auto* input = UserInputManager::getInstance();
    auto osc = [input] (const String& address, float v)
    {
        OSCMessageData m (address);
        m.add (OSCArg::fromFloat (v));
        input->processMessage (m, "client");
    };
    osc ("/virtfader/2", 0.25f);                // short form: the current page
    osc ("/virtfader/0/2", 0.5f);
    osc ("/virtfader/1/2", 0.75f);
    osc ("/virtrotary/1/2/1", 0.2f);
    osc ("/virtabove/2/1", 0.5f);               // releases: only exactly 1 presses
    osc ("/virtbelow/0/2/1", 1.0f);
    EXPECT_EQ (received (fader), "0.5,0.25,0.5,0.75");
    EXPECT_EQ (received (rotary), "0.1,0.2");
    EXPECT_EQ (received (above), "1,0,0");
    EXPECT_EQ (received (below), "1,1");
}

TEST_F (VirtualFaderColTest, TheProjectKeepsItsColumns)
{
    auto* c = addColumn (1, 1);
    c->targetId->setValue (1);
    c->rotaries.addItem (nullptr, var(), false)->effectAction->setValueWithData ("speed");
    c->rotaries.items[0]->targetType->setValueWithData ("effect");
    c->aboveButtons.addItem (nullptr, var(), false)->targetType->setValueWithData ("column");
    c->aboveButtons.items[0]->cuelistAction->setValueWithData ("off");
    c->fader.targetType->setValueWithData ("column");
    c->belowButtons.addItem (nullptr, var(), false)->customText->setValue ("Down");
    const var before = columns.getJSONData();
    EXPECT_TRUE (before["items"][0]["containers"].hasProperty ("rotaries")) << JSON::toString (before);

    const File f = folder.getChildFile ("faders.vesk");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    EXPECT_TRUE (keysOf (engine.getJSONData()).contains ("virtualFaderCol"));
    engine.clear();
    EXPECT_EQ (columns.items.size(), 0);
    EXPECT_TRUE (columns.getElementKeys().isEmpty());
    ASSERT_TRUE (engine.loadDocument (f).wasOk());

    auto& loaded = *VirtualFaderColManager::getInstance();
    ASSERT_EQ (loaded.items.size(), 1);
    EXPECT_EQ (JSON::toString (loaded.getJSONData()), JSON::toString (before));
    auto* l = loaded.items[0];
    EXPECT_EQ (l->niceName, "VirtualFaderCol p1 c1");
    EXPECT_FALSE (l->rotaries.items[0]->maxSpeed->hideInEditor);
    EXPECT_FALSE (l->aboveButtons.items[0]->cuelistAction->hideInEditor);
    EXPECT_TRUE (l->aboveButtons.items[0]->targetId->hideInEditor);
    EXPECT_TRUE (l->fader.effectAction->hideInEditor);
    EXPECT_EQ (loaded.getElementKeys(), StringArray ({ "above/1/1/1", "below/1/1/1", "fader/1/1", "rotary/1/1/1" }))
        << "built once after the load";
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

TEST_F (VirtualFaderColTest, PageTurnsClearAndMoveTheFeedback)
{
    VirtualFaderFeedback fb;
    auto& grid = *VirtualFaderColGrid::getInstance();
    engine.faderCols->setValue (2);
    engine.rotaryNumber->setValue (1);
    engine.aboveButtonNumbers->setValue (1);
    engine.belowButtonNumbers->setValue (0);
    auto* onTwo = addColumn (2, 1);
    onTwo->fader.targetType->setValueWithData ("disabled");
    onTwo->fader.targetId->setValue (1);

    grid.goToPage (2);
    onTwo->fader.applyValue (0.25f, "", 0, false);
    const auto lines = fb.linesUpTo ("/virtfader/2/1 f0.25");
    // 0, then the empty text (to the names' addresses), on every page-0 address of the 2 columns; the
    // interface sends the second, identical clear no more.
    StringArray expected;
    for (auto* c : { "1", "2" })
        for (auto address : { "/virtfader/0/" + String (c), "/virtrotary/0/" + String (c) + "/1", "/virtabove/0/" + String (c) + "/1" })
            expected.addArray ({ address + " i0", address + "/name s" });
    expected.add ("/virtfaders/page i2");
    int at = 0;
    for (auto& l : lines)
        if (at < expected.size() && l == expected[at])
            ++at;
    EXPECT_EQ (at, expected.size()) << "in order:\n" << lines.joinIntoString ("\n");
    EXPECT_FALSE (lines.contains ("/virtbelow/0/1/1 i0"));
    EXPECT_TRUE (waitFor ([&] { return fb.sink.lines().contains ("/virtfader/0/1 f0.25"); }, 10000))
        << "page 2 is shown: its column also reports on page 0";

    // Fader page turns fire on any value above 0; page 1 is the lowest.
    auto action = [] (int type)
    {
        return std::make_unique<VirtualFaderAction> (JSON::parse ("{ \"type\": \"VirtualFader\", \"actionType\": " + String (type) + " }"));
    };
    auto up = action (4), down = action (5), goTo = action (6);
    up->setValueInternal (0.3f, "", 0, false);
    EXPECT_EQ (grid.getCurrentPage(), 3);
    up->setValueInternal (0.0f, "", 0, false);
    EXPECT_EQ (grid.getCurrentPage(), 3);
    for (int i = 0; i < 4; ++i)
        down->setValueInternal (1.0f, "", 0, false);
    EXPECT_EQ (grid.getCurrentPage(), 1);
    goTo->param ("Target page")->setValue (7);
    goTo->setValueInternal (0.01f, "", 0, false);
    EXPECT_EQ (grid.getCurrentPage(), 7);

    auto* input = UserInputManager::getInstance();
    input->processMessage (OSCMessageData ("/virtfadersgrid/pageminus"), "client");
    EXPECT_EQ (grid.getCurrentPage(), 6);
    input->processMessage (OSCMessageData ("/virtfadersgrid/pageplus"), "client");
    EXPECT_EQ (grid.getCurrentPage(), 7);
}
