/*
 * Checks the parrot rows and their panel: the colour for each status, what a row accepts as a
 * drop, and the order of the rows. Colour changes are awaited with pumpUntil, while drags are
 * imitated by calling the row's drag methods directly with made-up source details. Widgets are
 * created after the world they show, so they are destroyed before it.
 */
#include "ParrotFixtures.h"
#include <juce_ondrelui/parrot/ui/ParrotManagerUI.h>
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

// Headless: the panel and its rows are never shown.

namespace
{
    // An empty dataType leaves the property out, so that case stands for a drag that names no kind
    // at all.
    DragAndDropTarget::SourceDetails dragOf (const String& dataType, Component* source)
    {
        DynamicObject::Ptr d = new DynamicObject();
        if (dataType.isNotEmpty())
            d->setProperty ("dataType", dataType);
        return { var (d.get()), source, {} };
    }

    // One step of slack in each channel allows for rounding to 8 bits.
    bool sameRGB (Colour a, int r, int g, int b)
    {
        return std::abs (a.getRed() - r) <= 1 && std::abs (a.getGreen() - g) <= 1 && std::abs (a.getBlue() - b) <= 1;
    }
}

TEST (ParrotViews, RowColourFollowsTheStatus)
{
    ParrotWorld world;
    WidgetCleanup cleanup;
    auto& p = *world.parrot;
    ParrotUI row (&p);
    EXPECT_TRUE (sameRGB (row.backgroundColour, 54, 54, 54));

    p.startRecording();
    EXPECT_TRUE (pumpUntil ([&] { return sameRGB (row.backgroundColour, 193, 84, 70); }));
    p.stopRecording();
    EXPECT_TRUE (pumpUntil ([&] { return sameRGB (row.backgroundColour, 54, 54, 54); }));

    EXPECT_TRUE (sameRGB (*ParrotUI::colourForStatus (Parrot::playing), 128, 85, 170));
    // A number without a colour gives an empty optional, so callers must test the result before
    // dereferencing it.
    EXPECT_FALSE (ParrotUI::colourForStatus (7).has_value());
}

TEST (ParrotViews, DropsOfEditorsAddTargets)
{
    ParrotWorld world;
    WidgetCleanup cleanup;
    auto& p = *world.parrot;
    ParrotUI row (&p);

    std::unique_ptr<InspectableEditor> levelEditor (world.level->createEditor (false));
    std::unique_ptr<InspectableEditor> readOnlyEditor (world.readOnly->createEditor (false));
    ASSERT_NE (dynamic_cast<ControllableEditor*> (levelEditor.get()), nullptr);

    EXPECT_TRUE (row.isInterestedInDragSource (dragOf ("Controllable", levelEditor.get())));
    EXPECT_TRUE (row.isInterestedInDragSource (dragOf ("Container", levelEditor.get())));
    // The kind is matched exactly, including its case: "Controllable" is taken, "controllable" is
    // not.
    for (auto* other : { "Parrot", "controllable", "" })
        EXPECT_FALSE (row.isInterestedInDragSource (dragOf (other, levelEditor.get()))) << other;

    row.itemDragEnter (dragOf ("Controllable", levelEditor.get()));
    EXPECT_TRUE (row.dragHovering);
    row.itemDropped (dragOf ("Controllable", levelEditor.get()));
    // Three drops leave one target: this one repeats level and the next is read-only, the two
    // cases addTarget does not add either.
    row.itemDropped (dragOf ("Controllable", levelEditor.get()));
    row.itemDropped (dragOf ("Controllable", readOnlyEditor.get()));
    EXPECT_FALSE (row.dragHovering);
    EXPECT_EQ (p.getTargets(), (Array<Controllable*> { world.level }));

    // A container adds its own controllables, none of its children's.
    ControllableContainer rig ("Rig");
    ControllableContainer inner ("Inner");
    auto* dimmer = new FloatParameter ("Dimmer", "", 0.0, 0.0, 1.0);
    auto* strobe = new Trigger ("Strobe", "");
    auto* deep = new FloatParameter ("Deep", "", 0.0, 0.0, 1.0);
    rig.addControllable (dimmer);
    rig.addControllable (strobe);
    inner.addControllable (deep);
    rig.addChildContainer (&inner);
    world.main.engine.addChildContainer (&rig);
    {
        // The inner scope ends the editor's life before the container it shows is taken down.
        std::unique_ptr<InspectableEditor> rigEditor (rig.createEditor (false));
        ASSERT_NE (dynamic_cast<GenericControllableContainerEditor*> (rigEditor.get()), nullptr);
        row.itemDropped (dragOf ("Container", rigEditor.get()));
    }
    EXPECT_EQ (p.getTargets(), (Array<Controllable*> { world.level, dimmer, strobe }));
    // The parrots go first because their targets point at rig's controllables, and rig is
    // destroyed before the world is. The world's own pointer named one of the cleared parrots, so
    // it is reset too.
    world.parrots().clear();
    world.parrot = nullptr;
    world.main.engine.removeChildContainer (&rig);
}

TEST (ParrotViews, PanelListsTheParrotsInOrderUnderItsOwnName)
{
    ParrotWorld world;
    WidgetCleanup cleanup;
    world.parrots().addItem (nullptr, var(), false);
    world.parrots().addItem (nullptr, var(), false);

    // The name passed in is not used: the panel keeps its own, Parrots.
    std::unique_ptr<ShapeShifterContent> content (ParrotManagerUI::create ("Something else"));
    auto* panel = dynamic_cast<ParrotManagerUI*> (content.get());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->contentName, "Parrots");
    const auto rows = panel->getItemViewsCopy();
    // The parrot the world comes with and the two added above. A wrong count ends the test here,
    // before the loop indexes the rows.
    ASSERT_EQ (rows.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (static_cast<BaseItemMinimalUI<Parrot>*> (rows[i])->item, world.parrots().getItemAt (i));
}
