// An item keeps its saved text while its saved form stays as it was. Every
// change of what the form writes reaches the item, whichever way it comes: a
// setter, a widget's menu, another thread, a list of options, so the
// project's text made from the kept texts is the plain save's.

#include <gtest/gtest.h>
#include <thread>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/P2DUI.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorStatusUI.h>
#include <juce_ondrelui/dashboard/ui/DashboardParameterStyleEditor.h>

#include "EngineFixture.h"
#include "helpers/MessageLoop.h"
#include "helpers/WidgetCleanup.h"
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"

using namespace juce;

namespace
{
    /** A list of the engine's, whose first item holds a member of each kind
        whose saved form has more than a value. */
    struct KeptTextWorld
    {
        KeptTextWorld()
        {
            world.engine.createMainSelectionManager();
            // The list is saved with the project, as the console's lists are.
            world.engine.saveAndLoadRecursiveData = true;
            world.engine.addChildContainer (&list);
            thing = list.addItem (nullptr, var(), false);
            other = list.addItem (nullptr, var(), false);

            thing->value->customizable = true;
            thing->value->setValue (5.0f);

            // Each saved: a value set, or a full definition (as the editor adds one).
            count = new IntParameter ("Count", "", 3, 0, 100);
            count->setValue (7);
            spot = new Point2DParameter ("Spot", "");
            spot->setPoint (1.0f, 2.0f);
            sheet = new FileParameter ("Sheet", "", String());
            sheet->saveValueOnly = false;
            sheet->customBasePath = world.folder.getFullPathName();
            mode = new EnumParameter ("Mode", "");
            mode->saveValueOnly = false;
            mode->addOption ("A", 1)->addOption ("B", 2);
            aim = new TargetParameter ("Aim", "");
            for (Controllable* c : std::initializer_list<Controllable*> { count, spot, sheet, mode, aim })
                thing->addControllable (c);
        }

        ~KeptTextWorld()
        {
            list.clear();
            world.engine.removeChildContainer (&list);
        }

        String plain()      { return ProjectTextMaker::makePlain (world.engine); }
        String made()       { return world.engine.textMaker.makeNow().text->toString(); }

        lumivar::test::WidgetCleanup widgets;
        lumivar::test::EngineWorld world;
        lumivar::test::ThingManager list;
        lumivar::test::Thing* thing = nullptr;
        lumivar::test::Thing* other = nullptr;
        IntParameter* count = nullptr;
        Point2DParameter* spot = nullptr;
        FileParameter* sheet = nullptr;
        EnumParameter* mode = nullptr;
        TargetParameter* aim = nullptr;
    };
}

// Each edit follows the last one's text, kept by the item: the text made right
// after it (nothing delivered in between) is the plain save's.
TEST (KeptItemText, EveryChangeOfASavedFormIsMadeAgain)
{
    KeptTextWorld w;
    ASSERT_EQ (w.made(), w.plain());

    struct Edit { const char* name; std::function<void()> apply; };
    const Edit edits[] = {
        { "an int shown in hex from its stepper's menu", [&]
            {
                IntStepperUI stepper (Array<Parameter*> { w.count });
                stepper.handleMenuChoice (IntStepperUI::hexModeId);
                ASSERT_TRUE (w.count->hexMode);
            } },
        { "a point's pad shown", [&] { w.spot->setShowExtendedEditor (true); } },
        { "the pad's stretch mode from its menu", [&]
            {
                P2DUI pad (Array<Point2DParameter*> { w.spot });
                pad.handleMenuChoice (P2DUI::stretchModeId);
                ASSERT_TRUE (w.spot->extendedEditorStretchMode);
            } },
        { "an empty file path made relative", [&] { w.sheet->setForceRelativePath (true); } },
        { "a file set silently on another thread, made relative on the message thread", [&]
            {
                const File f = w.world.writeFile ("sheet.txt", "cues");
                std::thread ([&] { w.sheet->setValue (f.getFullPathName(), true); }).join();
                // The set is marked before this text; its path is made relative after.
                w.made();
                ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return w.sheet->stringValue() == "sheet.txt"; }));
            } },
        { "an option added to a full definition", [&] { w.mode->addOption ("C", 3); } },
        { "a range set on another thread", [&]
            {
                std::thread ([&] { w.thing->value->setRange (0.0f, 2000.0f); }).join();
            } },
        { "a colour of a value chosen in the option table", [&]
            {
                ColorStatusUI::ColorOptionManager table (w.thing->value);
                ASSERT_FALSE (table.optionsUI.isEmpty());
                table.optionsUI[0]->label.setText ("0.5", sendNotificationSync);
                ASSERT_TRUE (w.thing->value->hasColorStatus());
            } },
        { "colours pasted as a style", [&]
            {
                DashboardParameterStyleEditor::styleFromText (w.thing->value, "[7, [0, 0, 1, 1]]");
                ASSERT_TRUE (w.thing->value->getColorStatusMap().contains (7));
            } },
        { "a lost target's address forgotten by choosing nothing, undoably", [&]
            {
                w.aim->setTargetControllable (w.other->value, false, false);
                ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return w.aim->getLinkedTarget() == w.other->value; }));
                w.list.removeItem (w.other, false);
                ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return w.aim->stringValue().isEmpty(); }));
                ASSERT_TRUE (w.aim->getJSONData().hasProperty ("ghostValue"));
                w.made();
                w.aim->setTargetControllable (nullptr, true, false);
                ASSERT_FALSE (w.aim->getJSONData().hasProperty ("ghostValue"));
            } },
        { "everything hidden from the remote control in the outliner", [&]
            {
                Outliner outliner;
                // The first press shows the defaults, the second hides all.
                outliner.buttonClicked (outliner.hideAllButton.get());
                outliner.buttonClicked (outliner.hideAllButton.get());
                ASSERT_TRUE (w.thing->hideInRemoteControl);
            } },
    };

    for (auto& e : edits)
    {
        SCOPED_TRACE (e.name);
        // What the edit must not leave standing: the text the item keeps.
        ASSERT_NE (w.thing->savedText.get (w.thing->getSavedFormStamp()), nullptr);
        e.apply();
        // A row that fails leaves no stale text to the next: each edits the same item.
        EXPECT_EQ (w.made(), w.plain());
    }
}

