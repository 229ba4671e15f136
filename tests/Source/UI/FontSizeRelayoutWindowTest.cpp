/*
 * Changes the global font size while a cuelist list and an inspector are open, and checks that
 * both follow. The cuelists are made first, then a panel world shows the two panels, and selecting
 * a cuelist gives the inspector its editor. Editor and row spacing are noted before the change and
 * compared after it, and the old size is put back once the panel world is gone.
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cuelist/CuelistManagerUI.h"
#include "Modules/juce_ondrelui/ui/shapeshifter/ShapeShifterTestContent.h"
#include "UI/PanelCatalogue.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::PanelWorld;
using lumivar::test::pumpUntil;

using FontSizeRelayoutTest = ConsoleEngineTest;

// A new "Font size" remakes the inspector's editor for the same object and
// lays the list out again.
TEST_F (FontSizeRelayoutTest, TheInspectorIsRebuiltAndListsPlaceRowsOfTheNewHeight)
{
    // Declared first, so it is destroyed last, after the panel world in the inner block.
    lumivar::test::WidgetCleanup cleanup;
    auto* gs = GlobalSettings::getInstance();
    const int sizeBefore = gs->fontSize->intValue();
    auto* cuelists = CuelistManager::getInstance();
    cuelists->addItem (nullptr, var(), false);
    cuelists->addItem (nullptr, var(), false);
    {
        PanelWorld world;
        // Emptied before the catalogue is added, so the names shown below resolve to the
        // definitions registered here.
        world.factory->defs.clear();
        PanelCatalogue::addDefinitions (*world.factory);
        world.factory->addDefinition ("Inspector", [] (const String& n) -> ShapeShifterContent* { return new InspectorUI (n); });

        using CuelistPanel = CuelistManagerUI;
        auto* listContent = world.manager->showContent ("Cuelists");
        auto* list = dynamic_cast<CuelistPanel*> (listContent);
        auto* inspectorUI = dynamic_cast<InspectorUI*> (world.manager->showContent ("Inspector"));
        ASSERT_TRUE (list != nullptr && inspectorUI != nullptr);
        list->setSize (400, 600);
        inspectorUI->setSize (400, 600);
        ASSERT_TRUE (pumpUntil ([&] { return list->getItemViewsCopy().size() == 2; }));

        cuelists->items[0]->select();
        ASSERT_TRUE (pumpUntil ([&] { return inspectorUI->inspector->currentEditor != nullptr; }));
        // Held safely: the new editor may be allocated where the old one was.
        const Component::SafePointer<Component> editorBefore (inspectorUI->inspector->currentEditor.get());
        auto views = list->getItemViewsCopy();
        const int heightBefore = views[0]->getHeight();
        // Rows moved without regard to their new height would change this gap: with tops at 0 and
        // 32 and a height of 30 it is 2, but at height 45 and unchanged tops it would be -13.
        const int gapBefore = views[1]->getY() - views[0]->getBottom();

        gs->fontSize->setValue (sizeBefore + 10);
        // The old editor has to be deleted and a new one present; checking only for an editor
        // would succeed at once with the old one.
        ASSERT_TRUE (pumpUntil ([&]
        {
            views = list->getItemViewsCopy();
            return views.size() == 2 && views[1]->getY() - views[0]->getBottom() == gapBefore
                && editorBefore == nullptr && inspectorUI->inspector->currentEditor != nullptr;
        })) << views[0]->getHeight() << " " << heightBefore;
        ASSERT_NE (inspectorUI->inspector->currentEditor, nullptr);
        EXPECT_EQ (inspectorUI->inspector->currentEditor->inspectable.get(), cuelists->items[0]);
        // Closes the panels while the cuelists they show still exist.
        world.manager->clearAllPanelsAndWindows();
    }
    gs->fontSize->setValue (sizeBefore);
    lumivar::test::pumpMessagesFor (20);
}
