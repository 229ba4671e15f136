/*
 * Tests the selection band drawn by dragging on a panel's empty area. A press on the panel starts
 * the lasso, drags mark the items it touches as preselected, and the release turns them into the
 * selection and takes the band away. Events are built by hand and passed straight to the panel and
 * the lasso, with positions chosen from the known layout of the views.
 */
#include <gtest/gtest.h>
#include "ManagerUIFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // The same component is both the target and the origin of the event, so both points are in its
    // coordinates. The last argument marks the mouse as moved whenever the two points differ.
    MouseEvent dragOn (Component& c, Point<float> down, Point<float> at, ModifierKeys mods = ModifierKeys::leftButtonModifier)
    {
        const auto now = Time::getCurrentTime();
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), at, mods, 0, 0, 0, 0, 0, &c, &c, now, down, now, 1, down != at);
    }

    // Names come in selection order and not panel order, which is why adding B and C to D reads
    // "D,B,C".
    String selectedNames (InspectableSelectionManager& s)
    {
        StringArray names;
        for (auto* t : s.getInspectablesAs<Thing>())
            names.add (t->niceName);
        return names.joinIntoString (",");
    }
}

TEST (ItemLasso, BandPreselectsWhileDraggingAndSelectsOnRelease)
{
    // Views of A, B, C, D at panel y 26, 52, 78, 104, each 24 high, x 4 to 188.
    PanelWorld w ({ "A", "B", "C", "D" });
    auto& panel = *w.panel;

    struct Case { const char* name; float y0, y1; bool shift; const char* before; const char* after; };
    // B covers y 52 to 76 and C 78 to 102, so a band from 60 to 90 meets both but neither A nor D.
    // The band from 76 to 80 misses B and still reaches C, and the one from 3 to 20 ends above A,
    // which starts at 26.
    const Case cases[] = {
        { "catches B and C",             60, 90,  false, "D",   "B,C" },
        { "Shift adds to the selection", 60, 90,  true,  "D",   "D,B,C" },
        // B ends at 76 (exclusive): a band from 76 only touches its edge.
        { "an edge touch catches nothing", 76, 80, false, "D",  "C" },
        { "empty catch clears",          3, 20,   false, "D",   "" },
    };

    for (auto& c : cases)
    {
        w.selection.clearSelection();
        if (String (c.before).isNotEmpty())
            w.item (3)->select (false, true);

        const auto mods = ModifierKeys (ModifierKeys::leftButtonModifier | (c.shift ? ModifierKeys::shiftModifier : 0));
        // x 190 is just right of the views, which end at 188, so the press falls on the panel
        // itself. The drag to x 5 then crosses them.
        panel.mouseDown (dragOn (panel, { 190, c.y0 }, { 190, c.y0 }, mods));
        ASSERT_TRUE (panel.lasso.isActive()) << c.name;
        EXPECT_TRUE (panel.lassoActive);

        // Drags reach the lasso through the panel's mouse listeners.
        panel.lasso.mouseDrag (dragOn (panel, { 190, c.y0 }, { 5, c.y1 }, mods));
        // Looking for B in the final selection is enough here, since just D is selected beforehand
        // and B can get there only by being caught.
        EXPECT_EQ (w.item (1)->isPreselected, String (c.after).contains ("B")) << c.name;
        panel.lasso.mouseUp (dragOn (panel, { 190, c.y0 }, { 5, c.y1 }, mods));
        panel.mouseUp (dragOn (panel, { 190, c.y0 }, { 5, c.y1 }, mods));

        EXPECT_FALSE (panel.lasso.isActive());
        EXPECT_FALSE (panel.lassoActive);
        // The band is a child of the panel only while it is active.
        EXPECT_EQ (panel.lasso.getParentComponent(), nullptr);
        EXPECT_EQ (selectedNames (w.selection), c.after) << c.name;
        // Preselection belongs to the drag: after the release no item may keep it, whether it was
        // selected or not.
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE (w.item (i)->isPreselected) << c.name << " " << i;
    }
}

TEST (ItemLasso, DraggingBackAndModifiersAndChildEvents)
{
    PanelWorld w ({ "A", "B" });
    auto& panel = *w.panel;
    w.item (0)->select (false, true);

    // Ctrl or Alt: no lasso.
    for (auto mod : { ModifierKeys::ctrlModifier, ModifierKeys::altModifier })
    {
        panel.mouseDown (dragOn (panel, { 190, 40 }, { 190, 40 }, ModifierKeys (ModifierKeys::leftButtonModifier | mod)));
        EXPECT_FALSE (panel.lasso.isActive());
    }

    panel.mouseDown (dragOn (panel, { 190, 40 }, { 190, 40 }));
    // From y 40 to 60 the band overlaps A (26 to 50) and B (52 to 76).
    panel.lasso.mouseDrag (dragOn (panel, { 190, 40 }, { 5, 60 }));
    EXPECT_TRUE (w.item (0)->isPreselected);
    EXPECT_TRUE (w.item (1)->isPreselected);

    // An event from a child does not move the preselection.
    auto* view = panel.getItemViewsCopy()[0];
    // Taken as a panel position, this band would be 1 pixel wide in the corner and catch nothing,
    // so B would lose its mark.
    panel.lasso.mouseDrag (dragOn (*view, { 0, 0 }, { 1, 1 }));
    EXPECT_TRUE (w.item (1)->isPreselected);

    // Back to the start: an empty band, nothing caught, the selection stays.
    panel.lasso.mouseDrag (dragOn (panel, { 190, 40 }, { 190, 40 }));
    EXPECT_FALSE (w.item (0)->isPreselected);
    EXPECT_FALSE (w.item (1)->isPreselected);
    // Unlike a real band that catches nothing, which clears the selection, a release at the
    // starting point keeps A selected.
    panel.lasso.mouseUp (dragOn (panel, { 190, 40 }, { 190, 40 }));
    EXPECT_EQ (selectedNames (w.selection), "A");
    w.selection.clearSelection();
}

TEST (ItemLasso, PaintsTheBand)
{
    PanelWorld w ({ "A" });
    auto& panel = *w.panel;
    panel.mouseDown (dragOn (panel, { 190, 150 }, { 190, 150 }));
    // Dragging left and down gives a band from x 100 to 190 and y 150 to 250. The pixel at 150,
    // 200 is inside it and the one at 50, 200 is outside.
    panel.lasso.mouseDrag (dragOn (panel, { 190, 150 }, { 100, 250 }));

    Image image (Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    Graphics g (image);
    panel.lasso.paint (g);
    const auto inside = image.getPixelAt (150, 200);
    // An alpha of 0.2 is 51 of 255, so one step in a stored byte is 5 steps in the full colour.
    // Rounding can then be off by about 2.5, which the tolerance of 3 below allows for.
    EXPECT_NEAR (inside.getFloatAlpha(), 0.2f, 0.01f);
    // The image keeps premultiplied bytes: a few steps of rounding at alpha 0.2.
    EXPECT_NEAR (inside.withAlpha (1.0f).getRed(), 104, 3);
    EXPECT_NEAR (inside.withAlpha (1.0f).getGreen(), 195, 3);
    EXPECT_NEAR (inside.withAlpha (1.0f).getBlue(), 252, 3);
    EXPECT_EQ (image.getPixelAt (50, 200).getAlpha(), 0);
    panel.lasso.mouseUp (dragOn (panel, { 190, 150 }, { 100, 250 }));
}
