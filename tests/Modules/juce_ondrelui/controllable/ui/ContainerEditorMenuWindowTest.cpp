/*
 * Drives a container editor's context menu and its header's add button without opening a menu: the
 * menu is compared as a string, and handleContextMenuResult is called directly with the entry ids.
 * The effects are read back from the system clipboard, the parameter values and the undo history.
 * The last test follows one change from the add button through the project's custom ranges to the
 * range menu of a float slider that has no other tie to them.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/P2DUI.h>
#include <juce_ondrelui/controllable/parameter/ui/PointSlidersUI.h>
#include <juce_ondrelui/controllable/parameter/ui/DoubleSliderUI.h>
#include "helpers/MenuDescription.h"
#include "helpers/MessageLoop.h"

using namespace juce;

namespace
{
    // Declared first in each test, so the shared instances are deleted only after the tree and the
    // editors are gone.
    struct MenuCleanup
    {
        ~MenuCleanup()
        {
            AssetManager::deleteInstance();
            OndrelUITimers::deleteInstance();
        }
    };

    // The caller owns the result, which is null when the container's editor is of another type.
    std::unique_ptr<GenericControllableContainerEditor> editorFor (ControllableContainer& c, bool isRoot)
    {
        return std::unique_ptr<GenericControllableContainerEditor> (
            dynamic_cast<GenericControllableContainerEditor*> (c.getEditor (isRoot)));
    }

    /** Two nested containers: /fixtures/spot, with a level in spot. */
    struct Tree
    {
        Tree()
        {
            fixtures.addChildContainer (&spot);
            level = dynamic_cast<FloatParameter*> (spot.addControllable (new FloatParameter ("Level", "", 0.25, 0.0, 1.0)));
        }

        ControllableContainer fixtures { "Fixtures" }, spot { "Spot" };
        FloatParameter* level = nullptr;
    };
}

// Copy and Paste only where the container allows them; the addresses and the
// (still empty) dashboard sub-menu everywhere.
TEST (ContainerEditorMenuWindow, HeaderMenuOffersCopyAndPasteOnlyWhereAllowed)
{
    MenuCleanup cleanup;
    Tree tree;

    auto plain = editorFor (tree.spot, false);
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (lumivar::test::describe (plain->createContextMenu()),
               "Toggle childrens:1 - Send to Dashboard[] - Copy OSC Control Address:-1000 Copy Script Control Address:-1001");

    tree.spot.canBeCopiedAndPasted = true;
    // Copy and Paste add ids 2 and 3, while the address entries keep their fixed negative ids
    // whatever else the menu holds.
    auto copyable = editorFor (tree.spot, false);
    EXPECT_EQ (lumivar::test::describe (copyable->createContextMenu()),
               "Toggle childrens:1 Copy:2 Paste (replace):3 - Send to Dashboard[] - "
               "Copy OSC Control Address:-1000 Copy Script Control Address:-1001");
}

TEST (ContainerEditorMenuWindow, CopyThenPasteRestoresTheSavedFormAndOtherTextChangesNothing)
{
    MenuCleanup cleanup;
    Tree tree;
    tree.spot.canBeCopiedAndPasted = true;
    auto editor = editorFor (tree.spot, false);
    ASSERT_NE (editor, nullptr);

    // The saved form holds what differs from the defaults.
    tree.level->setValue (0.4);
    // The level now differs from its default of 0.25, so the copied text includes it; at the
    // default there would be nothing to restore.
    editor->handleContextMenuResult (GenericControllableContainerEditor::copyId);
    const var copied = JSON::parse (SystemClipboard::getTextFromClipboard());
    ASSERT_NE (copied.getDynamicObject(), nullptr);

    // Moved away from 0.4, so that only the paste can bring that value back.
    tree.level->setValue (0.75);
    editor->handleContextMenuResult (GenericControllableContainerEditor::pasteReplaceId);
    EXPECT_DOUBLE_EQ ((double) tree.level->getValue(), 0.4);

    // Text that is no container's saved form: an array, a number, plain words.
    for (auto text : { "[ { \"parameters\": [] } ]", "42", "not json at all" })
    {
        SCOPED_TRACE (text);
        // 0.5 is neither the copied 0.4 nor the default 0.25, so a paste that restored or reset
        // the level would show.
        tree.level->setValue (0.5);
        SystemClipboard::copyTextToClipboard (text);
        editor->handleContextMenuResult (GenericControllableContainerEditor::pasteReplaceId);
        EXPECT_DOUBLE_EQ ((double) tree.level->getValue(), 0.5);
    }

    // Without the flag the entries do nothing even when called.
    tree.spot.canBeCopiedAndPasted = false;
    // Valid text goes back on the clipboard: a paste that went through would give 0.4, so staying
    // at 0.5 is down to the flag alone.
    SystemClipboard::copyTextToClipboard (JSON::toString (copied));
    editor->handleContextMenuResult (GenericControllableContainerEditor::pasteReplaceId);
    EXPECT_DOUBLE_EQ ((double) tree.level->getValue(), 0.5);
}

TEST (ContainerEditorMenuWindow, AddressEntriesCopyTheOSCAndScriptAddresses)
{
    MenuCleanup cleanup;
    Tree tree;
    auto editor = editorFor (tree.spot, false);
    ASSERT_NE (editor, nullptr);

    // Both forms include the top container's name; the OSC form joins the names with slashes, the
    // script form with dots after a leading "root".
    editor->handleContextMenuResult (GenericControllableContainerEditor::copyOSCAddressId);
    EXPECT_EQ (SystemClipboard::getTextFromClipboard(), "/fixtures/spot");
    editor->handleContextMenuResult (GenericControllableContainerEditor::copyScriptAddressId);
    EXPECT_EQ (SystemClipboard::getTextFromClipboard(), "root.fixtures.spot");
}

// The header's add button of "Custom Ranges" adds a point in one undo step,
// shown as two component sliders; its values become a range of every
// customizable float's range menu.
TEST (ContainerEditorMenuWindow, CustomRangesAddButtonAddsAPointThatBecomesARange)
{
    MenuCleanup cleanup;
    // Declared after cleanup and before the editor, so the editor goes first, then the history and
    // the settings, then the shared UI instances. The history is cleared before the settings whose
    // changes it recorded.
    struct Settings { ~Settings() { UndoMaster::getInstance()->clearUndoHistory(); ProjectSettings::deleteInstance(); } } settings;
    auto& ranges = ProjectSettings::getInstance()->customRangesCC;

    auto editor = editorFor (ranges, true);
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->addButton, nullptr);
    editor->setSize (300, editor->getHeight());

    auto* um = UndoMaster::getInstance();
    // Starts from an empty history, so the single step counted below can only come from the click.
    um->clearUndoHistory();
    editor->addButton->triggerClick();
    // triggerClick posts the click instead of running it, so the point appears only once the
    // message loop has run. The editor's row is waited for separately.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return ranges.controllables.size() == 1; }));
    EXPECT_EQ (um->getUndoDescriptions().size(), 1);
    auto* point = dynamic_cast<Point2DParameter*> (ranges.controllables[0]);
    ASSERT_NE (point, nullptr);

    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return editor->childEditors.size() == 1; }));
    auto* row = dynamic_cast<ControllableEditor*> (editor->childEditors[0]);
    ASSERT_NE (row, nullptr);
    EXPECT_NE (dynamic_cast<DoubleSliderUI*> (row->ui.get()), nullptr);

    point->setPoint (10.0f, 20.0f);
    FloatParameter level ("Level", "", 0.5, 0.0, 1.0);
    level.customizable = true;
    FloatSliderUI slider (Array<Parameter*> { &level });
    EXPECT_TRUE (lumivar::test::describe (slider.createContextMenu()).contains ("10 : 20"));

    // One undo has to remove the point. If setPoint had left a later step of its own, this would
    // only take back 10, 20 and the point would stay.
    ASSERT_TRUE (um->undo());
    EXPECT_EQ (ranges.controllables.size(), 0);
}
