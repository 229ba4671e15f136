/*
 * Drives two fixture editing surfaces with real mouse events in a test window: the patch sheet,
 * and the "Fixtures" list together with the inspector. Both tests first add their fixtures through
 * the manager and clear the undo history, so that the later undo() meets just the step made
 * through the UI. Because lists and rows are rebuilt from messages, a click or an undo is followed
 * by pumping the message loop before the outcome is read. The panels are looked up by name, and
 * the singletons behind them are fetched without creating them.
 */
#include "Source/UI/ListsMenuWindow.h"
#include "UI/PatchSheet.h"
#include "UI/PanelCatalogue.h"
#include "UI/SingletonViewContent.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Fixture/FixtureMultiEditor.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The "Patch sheet" panel as the catalogue makes it. */
    std::unique_ptr<ShapeShifterContent> makePatchSheetPanel()
    {
        for (auto& row : PanelCatalogue::getRows())
            if (row.name == "Patch sheet")
                return std::unique_ptr<ShapeShifterContent> (row.creator.create (row.name));
        return nullptr;
    }

    /** The view under root that shows this object (whatever list draws it). */
    Component* patchSheetViewOf (Component* root, Inspectable* i)
    {
        // isShowing() passes over a view that exists but sits on a hidden part of the screen,
        // since a click needs a visible target. The search is depth first, so the first match in
        // child order wins.
        if (auto* v = dynamic_cast<InspectableContentComponent*> (root); v != nullptr && v->inspectable.get() == i && v->isShowing())
            return root;
        for (auto* child : root->getChildren())
            if (auto* found = patchSheetViewOf (child, i))
                return found;
        return nullptr;
    }
}

// A fixture of three patches shows three rows with one ID; "Add one" adds a
// row once its event arrives, and undoing it takes the row away; the row
// under the mouse is lit.
TEST_F (ConsoleEngineTest, PatchSheetPanelAddsAndUndoesAFixtureRow)
{
    auto* f = FixtureManager::getInstance()->addItem (nullptr, var(), false);
    for (int i = 0; i < 3; ++i)
        f->patchs.addItem (nullptr, var(), false);
    UndoMaster::getInstance()->clearUndoHistory();

    TestWindow window (900, 500);
    auto panel = makePatchSheetPanel();
    ASSERT_NE (panel, nullptr);
    auto* content = dynamic_cast<SingletonViewContent*> (panel.get());
    ASSERT_NE (content, nullptr);
    // Looked up without creating it, so the comparison below shows that the panel wraps the
    // existing singleton and not a second sheet.
    auto* sheet = PatchSheet::getInstanceWithoutCreating();
    ASSERT_EQ (content->getView(), sheet);
    window.addAndMakeVisible (panel->contentComponent);
    panel->contentComponent->setBounds (window.getLocalBounds());
    // The row count alone could be met while another rebuild is still queued, which would replace
    // the rows whose pointers are used below; hence the isRebuildPending() check.
    ASSERT_TRUE (pumpUntil ([&] { return sheet->isShowing() && sheet->getLines().size() == 3 && ! sheet->isRebuildPending(); }));

    // One fixture owns the three rows, so a single row carries an ID editor and the other two
    // leave that cell empty.
    int ids = 0;
    for (auto* l : sheet->getLines())
        ids += l->idUI != nullptr ? 1 : 0;
    EXPECT_EQ (ids, 1);

    // The empty ID cell of the second row: lit only while the mouse is over the row.
    auto* second = sheet->getLines()[1];
    const auto spot = window.getLocalPoint (second, Point<int> (second->getWidth() / 20, 10));
    // A fresh snapshot is taken at each call. Forcing the alpha to 255 leaves the comparison to
    // red, green and blue.
    auto pixel = [&] { return window.createComponentSnapshot (window.getLocalBounds()).getPixelAt (spot.x, spot.y).withAlpha ((uint8) 255); };
    EXPECT_NE (pixel(), PatchSheetLine::hoverColour());
    window.move (spot);
    ASSERT_TRUE (pumpUntil ([&] { return second->hovered; }));
    EXPECT_EQ (pixel(), PatchSheetLine::hoverColour());
    window.move ({ 5, 5 });
    ASSERT_TRUE (pumpUntil ([&] { return ! second->hovered; }));

    window.click (window.getLocalPoint (&sheet->addOneButton, sheet->addOneButton.getLocalBounds().getCentre()));
    ASSERT_TRUE (pumpUntil ([&] { return sheet->getLines().size() == 4 && ! sheet->isRebuildPending(); }));
    EXPECT_EQ (FixtureManager::getInstance()->items.size(), 2);
    // Index 3 is the new fixture's first row, so it has an ID editor of its own: two fixtures now,
    // 3 + 1 rows.
    EXPECT_NE (sheet->getLines()[3]->idUI, nullptr);

    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    ASSERT_TRUE (pumpUntil ([&] { return sheet->getLines().size() == 3 && ! sheet->isRebuildPending(); }));
    EXPECT_EQ (FixtureManager::getInstance()->items.size(), 1);
}

// Clicking fixture 1, then Ctrl-clicking 3 and 2 in "Fixtures" shows the
// multi-editor first; renaming from it names them in that order, and one
// undo gives the old names back.
TEST_F (ConsoleEngineTest, FixtureMultiEditorShowsAboveAFixtureSelection)
{
    ListsMenuWindow w;
    Array<Fixture*> f;
    for (int i = 0; i < 3; ++i)
        f.add (FixtureManager::getInstance()->addItem (nullptr, var(), false));
    UndoMaster::getInstance()->clearUndoHistory();

    auto* m = ShapeShifterManager::getInstance();
    auto* list = m->showContent ("Fixtures");
    ASSERT_NE (list, nullptr);
    auto* inspectorUI = dynamic_cast<InspectorUI*> (m->showContent ("Inspector"));
    ASSERT_NE (inspectorUI, nullptr);
    auto* listComponent = list->contentComponent;
    ASSERT_TRUE (pumpUntil ([&]
    {
        for (auto* fixture : f)
            if (patchSheetViewOf (listComponent, fixture) == nullptr)
                return false;
        return true;
    }));

    auto clickOn = [&] (Fixture* fixture, ModifierKeys mods)
    {
        // The view is looked up again at each click, so no component pointer is kept across the
        // messages drained after the previous one.
        auto* v = patchSheetViewOf (listComponent, fixture);
        ASSERT_NE (v, nullptr);
        w.window.click (w.window.getLocalPoint (v, Point<int> (v->getWidth() / 2, v->getHeight() / 2)), mods);
        drainMessages();
    };
    const auto ctrl = ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier);
    clickOn (f[0], ModifierKeys::leftButtonModifier);
    clickOn (f[2], ctrl);
    clickOn (f[1], ctrl);

    auto* editor = FixtureMultiEditor::getInstanceWithoutCreating();
    ASSERT_NE (editor, nullptr);
    auto& shown = inspectorUI->inspector->currentInspectables;
    // Four entries: the multi-editor, then the three fixtures in click order 0, 2, 1 and not in
    // list order.
    ASSERT_EQ (shown.size(), 4);
    EXPECT_EQ (shown[0], editor);
    EXPECT_EQ (shown[1], f[0]);
    EXPECT_EQ (shown[2], f[2]);
    EXPECT_EQ (shown[3], f[1]);
    EXPECT_EQ (inspectorUI->inspector->currentEditor->inspectables.getFirst().get(), editor);

    // The trailing number counts up along the selection: 5 for f[0], 6 for f[2], 7 for f[1].
    editor->newName->setValue ("Par 5");
    editor->renameTrigger->trigger();
    EXPECT_EQ (f[0]->userName->stringValue(), "Par 5");
    EXPECT_EQ (f[2]->userName->stringValue(), "Par 6");
    EXPECT_EQ (f[1]->userName->stringValue(), "Par 7");

    // A single undo() has to restore the three names, so the renaming must be recorded as one
    // step.
    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    for (auto* fixture : f)
        EXPECT_EQ (fixture->userName->stringValue(), "New Fixture");
}
