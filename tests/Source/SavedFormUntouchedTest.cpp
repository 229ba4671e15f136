#include <gtest/gtest.h>

#include "LVEngineFixture.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Layout/Layout.h"
#include "Definitions/Layout/LayoutManager.h"
#include "helpers/TestPaths.h"

using namespace juce;
using namespace lumivar::test;

// Looking at a show is no change to it: the Inspector's editors, the members
// they make and the preferences leave the saved-form stamp where it was, so
// the title keeps no " *" and a quit asks nothing.
namespace
{
    struct SavedFormUntouchedTest : public ConsoleEngineTest
    {
        /** The example show, and one item pasted into every list the project saves. */
        void loadAShowOfEveryKind()
        {
            const File show = folder.getChildFile ("show.vesk");
            ASSERT_TRUE (File (sourceDir()).getChildFile ("docs/examples/first-show.vesk").copyFileTo (show));
            ASSERT_TRUE (engine.loadDocument (show).wasOk());
            ASSERT_TRUE (pumpUntil ([&] { return ! engine.isLoadingFile; }, 10000));

            for (auto& key : LVEngine::getProjectManagerKeys())
            {
                auto* kind = LVEngine::findManagerKind (key);
                auto* manager = dynamic_cast<BaseManagerCore*> (kind != nullptr ? kind->access.get (true) : nullptr);
                ASSERT_NE (manager, nullptr) << key;
                var item (new DynamicObject());
                item.getDynamicObject()->setProperty ("niceName", "Looked at");
                if (key == "interfaces")
                    item.getDynamicObject()->setProperty ("type", "DMX");
                var clip (new DynamicObject());
                clip.getDynamicObject()->setProperty ("items", Array<var> { item });
                EXPECT_EQ (manager->pasteBaseItemsFromData (clip, false).size(), 1) << key;
            }
            ASSERT_TRUE (engine.saveDocument (show).wasOk());
            drainMessages();
            ASSERT_FALSE (marked()) << "saved";
        }

        /** A parameter's value as the user reads it: a choice by its key. */
        static String shown (Parameter* p)
        {
            if (auto* e = dynamic_cast<EnumParameter*> (p))
                return e->getValueKey();
            return p->getValue().toString();
        }

        /** What the title and a quit follow, as the watch's tick sees it. */
        bool marked()
        {
            engine.markChangedWhenFormMoved();
            return engine.formChangedSinceSaved() || engine.hasChangedSinceSaved();
        }
    };
}

// Every object of the project shown in the Inspector, one after the other,
// as a click in a list or the Outliner shows it.
TEST_F (SavedFormUntouchedTest, ShowingEveryObjectInTheInspector)
{
    loadAShowOfEveryKind();
    Inspector inspector (InspectableSelectionManager::mainSelectionManager);
    inspector.setBounds (0, 0, 500, 900);

    int shown = 0;
    StringArray moved;
    for (auto& ref : engine.getAllContainers (true))
    {
        auto* c = ref.get();
        if (c == nullptr || c->hideInEditor)
            continue;
        const auto before = engine.getProjectFormStamp();
        inspector.setCurrentInspectables ({ c });
        drainMessages();
        ++shown;
        if (engine.getProjectFormStamp() != before)
            moved.add (c->getControlAddress());
    }
    inspector.clear();

    EXPECT_GT (shown, 100);
    EXPECT_TRUE (moved.isEmpty()) << moved.size() << " of " << shown << ": " << moved.joinIntoString (", ").substring (0, 2000);
    EXPECT_FALSE (marked());
}

// Preferences are not the show's: no kind of parameter among them, in no
// control mode, moves the show's stamp. Each still takes its value.
TEST_F (SavedFormUntouchedTest, SettingAPreferenceInEveryControlMode)
{
    startNewProject();
    ASSERT_TRUE (engine.saveDocument (folder.getChildFile ("new.vesk")).wasOk());
    drainMessages();
    ASSERT_FALSE (marked());

    auto* gs = GlobalSettings::getInstance();
    struct Case
    {
        const char* what;
        Parameter* parameter;
        var value;            // set by hand
        const char* expression;
        var expressionValue;  // what the expression gives
    };
    const Case cases[] = {
        { "a number", gs->altScaleFactor, 0.25f, "0.5*2", 1.0f },
        { "a whole number", gs->autoSaveCount, 7, "3+4", 7 },
        { "a switch", gs->askBeforeRemovingItems, true, "1 > 0", true },
        { "a list choice", gs->defaultEasing, "Linear", "\"Hold\"", "Hold" },
        { "a text", gs->crashContactMail, "a@b.c", "\"x\" + \"y\"", "xy" },
    };

    auto* followed = engine.getControllableForAddress ("/inputPanel/grandMaster");
    ASSERT_NE (dynamic_cast<Parameter*> (followed), nullptr);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* p = c.parameter;
        ASSERT_NE (p, nullptr);

        p->setValue (c.value);
        EXPECT_EQ (shown (p), c.value.toString());
        EXPECT_FALSE (marked()) << "a value";

        p->setControlMode (Parameter::EXPRESSION);
        p->setControlExpression (c.expression);
        EXPECT_TRUE (pumpUntil ([&] { return shown (p) == c.expressionValue.toString(); }, 10000)) << shown (p);
        // What its thread posted meanwhile is delivered.
        drainMessages();
        EXPECT_FALSE (marked()) << "an expression";

        p->setControlMode (Parameter::REFERENCE);
        ASSERT_NE (p->getReferenceTarget(), nullptr);
        p->getReferenceTarget()->setTargetControllable (followed);
        drainMessages();
        EXPECT_FALSE (marked()) << "a reference";

        p->setControlMode (Parameter::MANUAL);
        p->resetValue();
        drainMessages();
        EXPECT_FALSE (marked()) << "back to its value";
    }
}

// Targets saved before what they name (the project's settings before the
// lists, a cuelist's "Next cue" before its cues) are linked once the load
// has made everything: the link is new, the saved address is not.
TEST_F (SavedFormUntouchedTest, OpeningAShowWhoseTargetsComeLaterInItsFile)
{
    startNewProject();
    auto* layout = LayoutManager::getInstance()->addItem (nullptr, var(), false);
    auto* interface = InterfaceManager::getInstance()->items.getFirst();
    ASSERT_NE (interface, nullptr);
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    while (cuelist->cues.items.size() < 2)
        cuelist->cues.addItem (nullptr, var(), false);
    engine.layoutViewerLayout->setTargetContainer (layout);
    engine.dmxTesterInterface->setTargetContainer (interface);
    cuelist->nextCue->setTargetContainer (cuelist->cues.items[1]);

    const File show = folder.getChildFile ("targets.vesk");
    ASSERT_TRUE (engine.saveDocument (show).wasOk());
    ASSERT_TRUE (engine.loadDocument (show).wasOk());
    ASSERT_TRUE (pumpUntil ([&] { return ! engine.isLoadingFile; }, 10000));
    drainMessages();

    EXPECT_FALSE (marked());
    EXPECT_EQ (engine.layoutViewerLayout->targetContainer.get(), LayoutManager::getInstance()->items.getFirst());
    EXPECT_EQ (engine.dmxTesterInterface->targetContainer.get(), InterfaceManager::getInstance()->items.getFirst());
    auto* loaded = CuelistManager::getInstance()->items.getLast();
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->nextCue->targetContainer.get(), loaded->cues.items[1]);
}

// A parameter that follows another (a reference, an expression), whether the
// file holds that one later or earlier, or plays an animation, opens as it
// was saved: the links made once the load has made everything and the play
// move nothing a save writes. Choosing another reference is a change.
TEST_F (SavedFormUntouchedTest, OpeningAShowWhoseParametersFollowOthersOrPlay)
{
    constexpr const char* patchAddress = "/fixture/1_Dimmer/patch/patch/address";
    constexpr const char* layer = "/cuelist/1_NewCuelist/layer";
    struct Case
    {
        const char* what;
        const char* follower;
        Parameter::ControlMode mode;
        const char* followed;   // the reference's address, or the expression
        int value;              // what the follower reads
        const char* another;    // a reference chosen afterwards
    };
    const Case cases[] = {
        { "a reference to a later item", patchAddress, Parameter::REFERENCE, layer, 3, "/cuelist/1_NewCuelist/id" },
        { "a reference to an earlier item", layer, Parameter::REFERENCE, patchAddress, 5, "/fixture/1_Dimmer/id" },
        { "an expression naming a later item", patchAddress, Parameter::EXPRESSION, "root.cuelist[\"1_NewCuelist\"].layer.get() + 4", 7, nullptr },
        { "an animation", "/fixture/1_Dimmer/useAnother", Parameter::AUTOMATION, nullptr, 0, nullptr },
    };

    const File show = folder.getChildFile ("show.vesk");
    auto parameterAt = [&] (const char* address) { return dynamic_cast<Parameter*> (engine.getControllableForAddress (address)); };
    auto open = [&]
    {
        ASSERT_TRUE (engine.loadDocument (show).wasOk());
        ASSERT_TRUE (pumpUntil ([&] { return ! engine.isLoadingFile; }, 10000));
    };
    // Its thread has built and evaluated the text, or has moved the play head.
    auto settle = [] (Parameter* p)
    {
        if (auto* e = p->getExpression())
            return pumpUntil ([&] { return e->getState() == ScriptExpression::EXPRESSION_OK && e->isSettled(); }, 10000);
        if (auto* a = p->getAutomation())
        {
            const double from = a->positionParameter->doubleValue();
            return pumpUntil ([&] { return a->positionParameter->doubleValue() != from; }, 10000);
        }
        return true;
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (File (sourceDir()).getChildFile ("docs/examples/first-show.vesk").copyFileTo (show));
        open();
        ASSERT_NE (parameterAt (layer), nullptr);
        parameterAt (layer)->setValue (3);
        parameterAt (patchAddress)->setValue (5);

        auto* follower = parameterAt (c.follower);
        follower->setControlMode (c.mode);
        if (c.mode == Parameter::REFERENCE)
            follower->getReferenceTarget()->setTargetControllable (parameterAt (c.followed));
        else if (c.mode == Parameter::EXPRESSION)
            follower->setControlExpression (c.followed);
        ASSERT_TRUE (settle (follower));
        ASSERT_TRUE (pumpUntil ([&] { return follower->intValue() == c.value; }, 10000)) << follower->intValue();
        ASSERT_TRUE (engine.saveDocument (show).wasOk());

        // The console's own form of it, opened.
        open();
        follower = parameterAt (c.follower);
        ASSERT_NE (follower, nullptr);
        ASSERT_EQ (follower->controlMode, c.mode);
        EXPECT_TRUE (settle (follower));
        drainMessages();
        EXPECT_EQ (follower->intValue(), c.value);
        if (c.mode == Parameter::REFERENCE)
        {
            EXPECT_EQ (follower->getReferencedParameter(), parameterAt (c.followed));
        }
        EXPECT_FALSE (marked());

        if (c.another != nullptr)
        {
            follower->getReferenceTarget()->setTargetControllable (parameterAt (c.another));
            drainMessages();
            EXPECT_EQ (follower->getReferencedParameter(), parameterAt (c.another));
            EXPECT_TRUE (marked()) << "another reference";
        }
    }
}

// A number's widgets set it as it is typed, stepped or dragged, then commit
// an undo step from the value before to the one it holds already. For a
// preference that step marks nothing, nor does its reset from the menu; the
// step still takes the number back. The same step on the show's own number
// marks it.
TEST_F (SavedFormUntouchedTest, APreferencesCommittedNumberMarksNothing)
{
    startNewProject();
    ASSERT_TRUE (engine.saveDocument (folder.getChildFile ("new.vesk")).wasOk());
    drainMessages();
    ASSERT_FALSE (marked());

    auto commit = [] (Parameter* p, var value)
    {
        const var before = p->getValue();
        p->setValueOnSelection (value);
        p->setUndoableValueOnSelection (before, value);
    };

    auto* delay = GlobalSettings::getInstance()->fontReloadDelay;
    ASSERT_NE (delay, nullptr);
    const int before = delay->intValue();
    commit (delay, before + 10);
    EXPECT_EQ (delay->intValue(), before + 10);
    EXPECT_FALSE (marked()) << "committed";

    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    EXPECT_EQ (delay->intValue(), before);
    EXPECT_FALSE (marked()) << "undone";

    commit (delay, before + 20);
    delay->resetValueOnSelection();
    EXPECT_EQ (delay->getValue(), delay->defaultValue);
    EXPECT_FALSE (marked()) << "reset";

    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    ASSERT_TRUE (engine.saveDocument (folder.getChildFile ("new.vesk")).wasOk());
    drainMessages();
    ASSERT_FALSE (marked());
    commit (cuelist->layerId, 4);
    EXPECT_TRUE (marked()) << "the show's own number";
}
