/*
 * Checks the selection manager's bookkeeping and how an Inspector follows it, without a window or
 * a pointer. Calls on SelectionWorld's containers go to its manager, which updates their
 * isSelected flags, notifies the world and makes the Inspector swap its editor at once. Inspectors
 * and extra containers are declared after the world, so they are gone before its destructor
 * deletes the shared singletons.
 */
#include <gtest/gtest.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/MessageLoop.h"

using namespace juce;

namespace
{
    /** A main selection manager and a few containers to select. */
    struct SelectionWorld : public InspectableSelectionManager::Listener
    {
        SelectionWorld()
        {
            manager.addSelectionListener (this);
            for (auto* c : { &a, &b, &c })
                c->setSelectionManager (&manager);
        }
        ~SelectionWorld() override
        {
            // Removed first: the members are destroyed after this body, and the death of a
            // selected container notifies listeners.
            manager.removeSelectionListener (this);
            AssetManager::deleteInstance();
            OndrelUITimers::deleteInstance();
        }

        void inspectablesSelectionChanged() override    { ++notifications; }

        InspectableSelectionManager manager { true };
        ControllableContainer a { "A" }, b { "B" }, c { "C" };
        int notifications = 0;
    };
}

TEST (SelectionModel, NotifiesOnlyOnChangeAndDropsDestroyedObjects)
{
    SelectionWorld world;
    world.a.select();
    world.a.select();
    EXPECT_EQ (world.notifications, 1);
    EXPECT_TRUE (world.a.isSelected);

    auto d = std::make_unique<ControllableContainer> ("D");
    d->setSelectionManager (&world.manager);
    d->select (true);
    EXPECT_EQ (world.manager.getNumSelected(), 2);
    d.reset();
    EXPECT_EQ (world.manager.getNumSelected(), 1);
    // One for a, one for d added to it, one for d's death; the second select() of a counted for
    // nothing.
    EXPECT_EQ (world.notifications, 3);

    world.manager.selectInspectables ({}, true);
    EXPECT_FALSE (world.a.isSelected);
    EXPECT_EQ (world.notifications, 4);

    world.manager.setEnabled (false);
    world.b.select();
    EXPECT_FALSE (world.b.isSelected);
}

TEST (SelectionModel, LinkedObjectsLightUpWithTheSelection)
{
    SelectionWorld world;
    world.a.addLinkedInspectable (&world.b);
    world.a.select();
    EXPECT_TRUE (world.b.isHighlighted);
    world.a.deselect();
    EXPECT_FALSE (world.b.isHighlighted);
    // Only the highlight goes with the selection; the link itself stays.
    EXPECT_EQ (world.b.getLinkedInspectables().size(), 1);
}

TEST (SelectionModel, TheMainManagerBecomesActiveWhenTheActiveOneDies)
{
    SelectionWorld world;
    {
        // x dies before other, in reverse order of declaration, and then the active role passes
        // from other to the main manager.
        InspectableSelectionManager other (false);
        ControllableContainer x ("X");
        x.setSelectionManager (&other);
        x.select();
        EXPECT_EQ (InspectableSelectionManager::activeSelectionManager, &other);
    }
    EXPECT_EQ (InspectableSelectionManager::activeSelectionManager, &world.manager);
}

TEST (Inspector, RebuildsOnlyWhenTheSelectionChanges)
{
    SelectionWorld world;
    world.a.addBoolParameter ("On", "", false);
    Inspector inspector (&world.manager);
    inspector.setSize (300, 400);
    EXPECT_EQ (inspector.currentEditor, nullptr);

    world.a.select();
    auto* first = inspector.currentEditor.get();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->inspectable.get(), &world.a);

    world.manager.selectInspectables ({ &world.a });
    // The same address shows that the editor was kept. After a real change the test compares the
    // object shown instead, as a new editor may take a freed address.
    EXPECT_EQ (inspector.currentEditor.get(), first);

    world.b.select();
    EXPECT_EQ (inspector.currentEditor->inspectable.get(), &world.b);
    world.a.select();
    EXPECT_EQ (inspector.currentEditor->inspectable.get(), &world.a);
    EXPECT_FALSE (world.b.isSelected);

    // A selection whose first object stays out of the inspector changes nothing.
    world.c.showInspectorOnSelect = false;
    // c comes first and stays out of the Inspector, so b behind it is not shown either.
    world.manager.selectInspectables ({ &world.c, &world.b });
    EXPECT_EQ (inspector.currentEditor->inspectable.get(), &world.a);
    world.manager.clearSelection();
    EXPECT_NE (inspector.currentEditor, nullptr);
}

TEST (Inspector, ShowsTheWholeSelectionAndFollowsItsDeaths)
{
    SelectionWorld world;
    auto d = std::make_unique<ControllableContainer> ("D");
    d->setSelectionManager (&world.manager);
    Inspector inspector (&world.manager);
    inspector.setSize (300, 400);

    world.manager.selectInspectables ({ d.get(), &world.b });
    ASSERT_NE (inspector.currentEditor, nullptr);
    EXPECT_EQ (inspector.currentEditor->inspectables.size(), 2);

    // d dies while the editor shows d and b; the Inspector has to go on with b alone.
    d.reset();
    ASSERT_NE (inspector.currentEditor, nullptr);
    EXPECT_EQ (inspector.currentEditor->inspectable.get(), &world.b);
    EXPECT_EQ (inspector.currentInspectables, Array<Inspectable*> { &world.b });
}
