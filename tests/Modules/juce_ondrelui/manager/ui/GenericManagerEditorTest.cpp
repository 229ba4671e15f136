/*
 * Exercises the editor that shows a manager's items: its header and add button, its context menu,
 * how its item editors follow the manager's list, and how drags reorder items or bring them from
 * another manager. The handlers are called directly, without a window, and results are read from
 * the manager's names, the editor's own list and the undo history. The fixture gives each test a
 * fresh world. Editors are made after the manager is configured, and a test that lends the manager
 * a local factory takes it back before that factory dies.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/manager/ui/GenericManagerEditor.h>
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"
#include "helpers/MenuDescription.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
using Editor = GenericManagerEditor<Thing>;
using Def = FactorySimpleParametricDefinition<Thing>;

/** Things in kinds, each made with its kind as its name. */
struct KindFactory : public Factory<Thing>
{
    explicit KindFactory (StringArray kinds)
    {
        // Definitions are added in the order of the kinds, which is the order the menu numbers
        // them in. Each lambda copies its k, because it runs long after the loop variable is gone.
        for (auto& k : kinds)
            definitions.add (Def::createDef ("", k, [k] (var) -> Thing*
            {
                auto* t = new Thing();
                t->setNiceName (k);
                return t;
            }));
    }
};

struct GenericManagerEditorTest : public ::testing::Test
{
    // Members are destroyed in reverse order, so the cleanup runs after the selection and the
    // world are gone.
    WidgetCleanup cleanup;
    ManagerWorld world;
    TestSelection selection;

    // The layout is forced with resized(), because setSize() calls it only when the size really
    // changes. The manager's flags and factory must be set before this call.
    std::unique_ptr<Editor> makeEditor (bool isRoot = true, int width = 300)
    {
        auto e = std::make_unique<Editor> (&world.manager, isRoot);
        e->setSize (width, 400);
        e->resized();
        return e;
    }

    // Reads the names through the item editors and not the manager, so a comparison shows whether
    // the editor has kept up with the list.
    static StringArray editedNames (Editor& e)
    {
        StringArray s;
        for (auto* ie : e.itemEditors)
            s.add (ie->item->niceName);
        return s;
    }

    /** A drag of an item editor with the pointer at y in the editor. */
    static DragAndDropTarget::SourceDetails dragOf (BaseItemEditor* source, int y)
    {
        return { source->createDragDescription(), source, { 50, y } };
    }
};

TEST_F (GenericManagerEditorTest, TheHookGivesManagersThisEditor)
{
    useGenericManagerEditor (world.manager);
    // getEditor() hands over a raw pointer, and the unique_ptr takes ownership of it.
    std::unique_ptr<InspectableEditor> e (world.manager.getEditor (true));
    EXPECT_NE (dynamic_cast<Editor*> (e.get()), nullptr);
}

TEST_F (GenericManagerEditorTest, HeaderIsTwentyHighWithTheAddButtonOnlyWhenTheUserMayAdd)
{
    for (bool canAdd : { true, false })
    {
        world.manager.userCanAdd = canAdd;
        auto e = makeEditor();
        EXPECT_EQ (e->headerHeight, 20);
        ASSERT_EQ (e->addItemButton != nullptr, canAdd);
        if (canAdd)
        {
            // The button is a 20 by 20 square at the right end of the header: 300 - 20 = 280.
            EXPECT_EQ (e->addItemButton->getBounds(), Rectangle<int> (280, 0, 20, 20));
        }
        // With the button the label ends at least 2 pixels before it (280 - 2 = 278). Without it,
        // the label may use the whole width.
        EXPECT_LE (e->containerLabel.getRight(), canAdd ? 278 : 300);
    }
}

TEST_F (GenericManagerEditorTest, MenuOffersPasteThenTheAddEntries)
{
    KindFactory kinds ({ "A", "B", "C" });
    struct Case { Factory<Thing>* factory; bool canAdd; String entries; };
    // The second case shows that userCanAdd has no effect on the menu entries. With a factory the
    // single add entry becomes a submenu, whose ids count up from 1101 in the order of the kinds.
    const Case cases[] = {
        { nullptr, true, "Paste (add):1001 Add item:1101" },
        { nullptr, false, "Paste (add):1001 Add item:1101" },
        { &kinds, true, "Paste (add):1001 Add...[A:1101 B:1102 C:1103]" },
    };

    for (auto& c : cases)
    {
        world.manager.factory = c.factory;
        world.manager.userCanAdd = c.canAdd;
        auto e = makeEditor();
        const String menu = describe (e->createContextMenu());
        // Just the start is compared, so the content of the dashboard submenu is left open.
        EXPECT_TRUE (menu.startsWith ("Toggle childrens:1 " + c.entries + " - Send to Dashboard[")) << menu;
    }
    // The factory is a local that dies before the fixture's manager, so the pointer is cleared
    // first.
    world.manager.factory = nullptr;
}

TEST_F (GenericManagerEditorTest, MenuChoicesAddOneItemOfTheChosenKindAsOneStep)
{
    KindFactory kinds ({ "A", "B", "C" });
    struct Case { Factory<Thing>* factory; int choice; String added; };
    // An id maps to a kind by its distance from 1101, so 1103 gives index 2, "C". With three kinds
    // 1104 is one past the end and adds nothing, and without a factory 1101 is the sole valid add
    // id.
    const Case cases[] = {
        { nullptr, 1101, "Thing" },
        { nullptr, 1102, "" },
        { &kinds, 1101, "A" },
        { &kinds, 1103, "C" },
        { &kinds, 1104, "" },
        { &kinds, 2101, "" },
        { &kinds, 999, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.choice);
        world.manager.factory = c.factory;
        auto e = makeEditor();
        // With an empty history, the undo below can revert nothing but the menu choice.
        world.undo().clearUndoHistory();
        e->handleContextMenuResult (c.choice);
        EXPECT_EQ (world.names(), c.added);
        if (c.added.isNotEmpty())
        {
            world.undo().undo();
            EXPECT_EQ (world.names(), "");
        }
        world.manager.clear();
    }
    world.manager.factory = nullptr;
}

TEST_F (GenericManagerEditorTest, AddButtonAddsAtOnceWithoutFactoryOrWithOneKind)
{
    KindFactory one ({ "Only" });
    // The casts give both entries the same type, without which the braced list could not be
    // deduced.
    for (auto* f : { (Factory<Thing>*) nullptr, (Factory<Thing>*) &one })
    {
        world.manager.factory = f;
        auto e = makeEditor();
        ASSERT_NE (e->addItemButton, nullptr);
        // With no choice to offer, the click adds the item directly and the result can be read on
        // the next line.
        e->buttonClicked (e->addItemButton.get());
        EXPECT_EQ (world.names(), f == nullptr ? "Thing" : "Only");
        world.manager.clear();
    }
    world.manager.factory = nullptr;
}

TEST_F (GenericManagerEditorTest, ItemEditorsFollowAddRemoveReorderAndDroppedEvents)
{
    auto e = makeEditor();
    auto* a = world.add ("A");
    world.add ("B");
    auto* c = world.add ("C");
    // The editor was built on an empty manager, so these three came in through its events alone.
    EXPECT_EQ (joined (editedNames (*e)), "A | B | C");

    world.manager.moveItemToIndex (c, 0, false);
    EXPECT_EQ (joined (editedNames (*e)), "C | A | B");

    world.manager.removeItem (a, false);
    EXPECT_EQ (joined (editedNames (*e)), "C | B");

    // Every item editor is one of the editor's children.
    for (auto* ie : e->itemEditors)
        EXPECT_TRUE (e->childEditors.contains (ie));

    // Events lost to a full queue: the list itself is read again.
    e->itemEditors.clear();
    e->messagesDropped();
    EXPECT_EQ (joined (editedNames (*e)), "C | B");
}

TEST_F (GenericManagerEditorTest, AddedOneExpandsACollapsedEditorAndRefreshViewChangesNothing)
{
    world.add ("A");
    auto e = makeEditor (false);
    e->setCollapsed (true, true, false, false);
    // Rebuilding while collapsed leaves the item editors out, even though the manager already
    // holds A.
    e->resetAndBuild();
    ASSERT_TRUE (e->isCollapsed());
    EXPECT_TRUE (e->itemEditors.isEmpty());

    world.add ("B");
    EXPECT_FALSE (e->isCollapsed());
    // Expanding builds editors for the whole list, A included, and the new item must not appear
    // twice.
    EXPECT_EQ (joined (editedNames (*e)), "A | B");

    // This copies the array of pointers, so the comparison below fails if an editor is recreated,
    // even for the same item.
    const auto before = e->itemEditors;
    world.manager.asyncNotifier.addMessage (new BaseManager<Thing>::ManagerEvent (BaseManager<Thing>::ManagerEvent::refreshView));
    EXPECT_EQ (e->itemEditors, before);
}

TEST_F (GenericManagerEditorTest, WithoutItemsInTheEditorNoItemEditorIsMade)
{
    world.manager.editorShowsItems = false;
    world.add ("A");
    auto e = makeEditor();
    world.add ("B");
    EXPECT_TRUE (e->itemEditors.isEmpty());
    // childEditors is searched as well, since an item editor could be added there without being
    // listed in itemEditors.
    for (auto* ce : e->childEditors)
        EXPECT_EQ (dynamic_cast<BaseItemEditor*> (ce), nullptr);
}

TEST_F (GenericManagerEditorTest, DropIndexAndIndicatorFollowThePointer)
{
    auto e = makeEditor();
    // Set by hand, as no drag has entered. An empty list puts the indicator just under the header
    // and its gap.
    e->isDraggingOver = true;
    EXPECT_EQ (e->getDropIndicatorY(), e->headerHeight + e->headerGap + 2);

    for (auto& n : { "A", "B", "C" })
        world.add (n);
    ASSERT_EQ (e->itemEditors.size(), 3);
    const auto first = e->itemEditors[0]->getBounds(), last = e->itemEditors[2]->getBounds();
    // The first case points 1 pixel below the top of a row, which lies in its upper half only if
    // the row is more than 2 pixels high.
    ASSERT_GT (first.getHeight(), 2);

    struct Case { int y; int index; int indicatorY; };
    // The upper half of a row means before it, and the lower half means before the next one. Below
    // the centre of the last row the index is -1, which stands for the end, and the line is drawn
    // 1 pixel under that row. A pointer in the header, at y 0, counts as before the first.
    const Case cases[] = {
        { first.getY() + 1, 0, first.getY() - 1 },
        { first.getCentreY() + 1, 1, e->itemEditors[1]->getY() - 1 },
        { last.getBottom() - 1, -1, last.getBottom() + 1 },
        { 0, 0, first.getY() - 1 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.y);
        e->itemDragMove (DragAndDropTarget::SourceDetails (var(), nullptr, { 50, c.y }));
        EXPECT_EQ (e->dropIndex, c.index);
        EXPECT_EQ (e->getDropIndicatorY(), c.indicatorY);
    }

    // The three rows have indices 0 to 2, so 3 matches none of them and no line position is given.
    e->dropIndex = 3;
    EXPECT_EQ (e->getDropIndicatorY(), -1);
}

TEST_F (GenericManagerEditorTest, DraggingAnItemEditorReordersInOneUndoStep)
{
    struct Case { int source; int target; bool upperHalf; String order; };
    // In the second case the slot before B is index 1, but taking A out first moves that slot back
    // to 0, where A already was. The last case is the same one row further down: slot 2 becomes 1,
    // the place of B.
    const Case cases[] = {
        { 0, 2, false, "B,C,A" },   // below the last
        { 0, 1, true, "A,B,C" },    // just above the second: stays
        { 2, 0, true, "C,A,B" },    // onto the upper half of the first
        { 1, 2, true, "A,B,C" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (String (c.source) + " to " + String (c.target));
        world.manager.clear();
        for (auto& n : { "A", "B", "C" })
            world.add (n);
        world.undo().clearUndoHistory();
        auto e = makeEditor();
        ASSERT_EQ (e->itemEditors.size(), 3);

        auto* source = e->itemEditors[c.source];
        const auto b = e->itemEditors[c.target]->getBounds();
        const auto drag = dragOf (source, c.upperHalf ? b.getY() + 1 : b.getBottom() - 1);
        EXPECT_TRUE (e->isInterestedInDragSource (drag));
        e->itemDragEnter (drag);
        // No itemDragMove() is sent in between, so the position must come from the details passed
        // to the enter and the drop.
        e->itemDropped (drag);
        EXPECT_FALSE (e->isDraggingOver);
        EXPECT_EQ (world.names(), c.order);
        EXPECT_EQ (joined (editedNames (*e)), c.order.replace (",", " | "));

        // A drop that leaves the order alone has nothing to revert, so the undo is tried for the
        // real moves only.
        if (c.order != "A,B,C")
        {
            world.undo().undo();
            EXPECT_EQ (world.names(), "A,B,C");
        }
    }
}

TEST_F (GenericManagerEditorTest, AnItemFromAnotherManagerMovesOnlyWhenItsTypeIsAccepted)
{
    ThingManager other ("Others");
    // The second manager joins the engine for the length of the test. It is a local that dies
    // before the world, so it has to be taken out again at the end.
    world.engine.engine.addChildContainer (&other);
    auto* spot = other.addItem (new Thing(), var(), false);
    spot->setNiceName ("Spot");
    spot->value->setValue (5.0f);
    for (auto& n : { "A", "B" })
        world.add (n);
    world.undo().clearUndoHistory();

    auto e = makeEditor();
    auto foreignEditor = std::unique_ptr<BaseItemEditor> (dynamic_cast<BaseItemEditor*> (spot->getEditor (false)));
    ASSERT_NE (foreignEditor, nullptr);
    // 1 pixel into B's row is its upper half, so the item should land between A and B.
    const auto drag = dragOf (foreignEditor.get(), e->itemEditors[1]->getY() + 1);

    EXPECT_FALSE (e->isInterestedInDragSource (drag));
    // A drag from another manager is refused until the type of its item is listed here.
    e->acceptedDropTypes.add ("Thing");
    EXPECT_TRUE (e->isInterestedInDragSource (drag));

    e->itemDropped (drag);
    EXPECT_EQ (world.names(), "A,Spot,B");
    EXPECT_EQ (other.getNumItems(), 0);
    // The value set before the move proves that the item's data came along, and not just its name.
    EXPECT_FLOAT_EQ (world.manager.getItemAt (1)->value->floatValue(), 5.0f);
    EXPECT_EQ (world.undo().getUndoDescription(), "Move Spot");

    // One undo must cover both halves of the move: the removal here and the return to the other
    // manager.
    world.undo().undo();
    EXPECT_EQ (world.names(), "A,B");
    ASSERT_EQ (other.getNumItems(), 1);
    EXPECT_EQ (other.getItemAt (0)->niceName, "Spot");

    // The editor goes first, then the history that recorded the move, and last the manager's place
    // in the engine.
    foreignEditor.reset();
    world.undo().clearUndoHistory();
    world.engine.engine.removeChildContainer (&other);
}

TEST_F (GenericManagerEditorTest, DropsFromAnythingButAnItemEditorAreIgnored)
{
    world.add ("A");
    auto e = makeEditor();
    Component stranger;
    e->acceptedDropTypes.add ("Thing");
    DragAndDropTarget::SourceDetails drag (var(), &stranger, { 10, 10 });
    EXPECT_FALSE (e->isInterestedInDragSource (drag));
    // The enter and the drop are sent although the drag was refused, so both handlers must check
    // the source themselves. Accepting "Thing" beforehand shows that the type list does not let a
    // plain component in.
    e->itemDragEnter (drag);
    e->itemDropped (drag);
    EXPECT_FALSE (e->isDraggingOver);
    EXPECT_EQ (world.names(), "A");
}

TEST_F (GenericManagerEditorTest, AnEditorOutlivingItsManagerLeavesItAlone)
{
    auto m = std::make_unique<ThingManager>();
    // Built directly, because makeEditor() ties its editor to the fixture's manager, which can't
    // be deleted early.
    auto e = std::make_unique<Editor> (m.get(), true);
    m->addItem (new Thing(), var(), false);
    EXPECT_EQ (e->itemEditors.size(), 1);
    // From here on the editor has no manager. Painting, a menu choice and its own destruction must
    // each cope with that.
    m.reset();
    Image canvas (Image::ARGB, 10, 10, true);
    Graphics g (canvas);
    e->paint (g);
    e->handleContextMenuResult (1101);
    e.reset();
}
} // namespace
