/*
 * Sends clicks to InspectableContentComponent views in a test window and checks the selection and
 * its notifications, then checks the outline drawn for a selected object. Every case gets a new
 * ClickWorld, so no selection carries over from one to the next.
 */
#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"

using namespace juce;
using lumivar::test::TestWindow;

namespace
{
    // Three objects with a view each, all tied to one selection manager. View B lies inside view A
    // at 50 to 100 on both axes, so a click at (60, 60) hits both and one at (10, 10) only A; view
    // C stands beside them. The members are destroyed in reverse order, so the views go before the
    // window and the objects they refer to, and the manager goes last.
    struct ClickWorld : public InspectableSelectionManager::Listener
    {
        ClickWorld()
        {
            manager.addSelectionListener (this);
            for (auto* c : { &a, &b, &c })
                c->setSelectionManager (&manager);

            window.addAndMakeVisible (viewA);
            window.addAndMakeVisible (viewC);
            viewA.addAndMakeVisible (viewB);
            viewA.setBounds (0, 0, 200, 200);
            viewB.setBounds (50, 50, 50, 50);
            viewC.setBounds (200, 0, 100, 100);
        }
        ~ClickWorld() override  { manager.removeSelectionListener (this); }

        void inspectablesSelectionChanged() override   { ++notifications; }

        String selection() const
        {
            // Names keep the manager's order, so "C,A" in the table also says that A was added
            // after C.
            StringArray names;
            for (auto* i : manager.getSelectedInspectables())
                names.add (dynamic_cast<ControllableContainer*> (i)->niceName);
            return names.joinIntoString (",");
        }

        InspectableSelectionManager manager { true };
        ControllableContainer a { "A" }, b { "B" }, c { "C" };
        TestWindow window;
        InspectableContentComponent viewA { &a }, viewB { &b }, viewC { &c };
        int notifications = 0;
    };
}

TEST (InspectableContentComponent, ClickRules)
{
    struct Case
    {
        const char* what;
        // A plain function pointer that takes the world, as the objects to select exist only once
        // the case has built its own.
        Array<Inspectable*> (*before) (ClickWorld&);
        Point<int> where;
        int mods;
        const char* after;
        bool notified;
    };

    const int left = ModifierKeys::leftButtonModifier;
    const Case cases[] = {
        { "plain click replaces", [] (ClickWorld& w) { return Array<Inspectable*> { &w.b, &w.c }; }, { 10, 10 }, left, "A", true },
        { "plain click on a selected object changes nothing", [] (ClickWorld& w) { return Array<Inspectable*> { &w.a, &w.c }; }, { 10, 10 }, left, "A,C", false },
        { "ctrl click removes a selected one", [] (ClickWorld& w) { return Array<Inspectable*> { &w.a, &w.c }; }, { 10, 10 }, left | ModifierKeys::commandModifier, "C", true },
        { "ctrl click adds", [] (ClickWorld& w) { return Array<Inspectable*> { &w.c }; }, { 10, 10 }, left | ModifierKeys::commandModifier, "C,A", true },
        { "shift click adds", [] (ClickWorld& w) { return Array<Inspectable*> { &w.c }; }, { 10, 10 }, left | ModifierKeys::shiftModifier, "C,A", true },
        { "alt click does nothing", [] (ClickWorld& w) { return Array<Inspectable*> { &w.c }; }, { 10, 10 }, left | ModifierKeys::altModifier, "C", false },
        { "right click does nothing", [] (ClickWorld& w) { return Array<Inspectable*> { &w.c }; }, { 10, 10 }, ModifierKeys::rightButtonModifier, "C", false },
        { "the innermost view handles it", [] (ClickWorld&) { return Array<Inspectable*>(); }, { 60, 60 }, left, "B", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ClickWorld world;
        world.manager.selectInspectables (c.before (world));
        // Selecting the starting objects may notify as well, and only the click is to be counted.
        world.notifications = 0;

        world.window.click (c.where, ModifierKeys (c.mods));
        EXPECT_EQ (world.selection(), c.after);
        // Asks only whether a notification came, not how many.
        EXPECT_EQ (world.notifications > 0, c.notified);
    }
}

TEST (InspectableContentComponent, OutlinesTheSelectedObjectOverItsChildren)
{
    ClickWorld world;
    auto pixelAt = [&] (Point<int> p)
    {
        // A snapshot paints the view anew on each call, so the outline shows without waiting for a
        // repaint on screen.
        return world.viewC.createComponentSnapshot (world.viewC.getLocalBounds()).getPixelAt (p.x, p.y);
    };

    // The middle of the top edge must have another colour before the selection, or the match below
    // would prove nothing.
    EXPECT_NE (pixelAt ({ 50, 0 }), world.viewC.selectionColor);
    world.c.select();
    EXPECT_EQ (pixelAt ({ 50, 0 }).getARGB(), world.viewC.selectionColor.getARGB());
}
