/*
 * Changes an item's parameters or sends made-up mouse events and drags to its minimal view, then
 * reads the result from the view at once. Recorder takes the place of the host that listens to the
 * view, and HookedView notes which hooks an item event reaches. The rules for fill colours, drag
 * descriptions and menu entries are also checked without a view, through the functions of
 * ItemViewHelpers. Items are declared before their views and so outlive them, except in the last
 * test, where the item is destroyed first on purpose.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseItemMinimalUI.h>
#include "ItemViewFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    using View = BaseItemMinimalUI<ViewItem>;

    // Ignores the view it is passed, since a test here has a single view; only the counts matter.
    struct Recorder : public View::ItemMinimalUIListener
    {
        int positionChanges = 0, rangeRequests = 0;
        void itemUIViewPositionChanged (View*) override     { ++positionChanges; }
        void requestRangeSelection (View*) override         { ++rangeRequests; }
    };

    /** Counts the hooks the item's events reach. */
    struct HookedView : public View
    {
        using View::View;
        int addressChanges = 0, stateChanges = 0;
        Array<Controllable*> parameterChanges;
        void itemAddressChanged (ControllableContainer*) override           { ++addressChanges; }
        void itemControllableStateChanged (Controllable*) override          { ++stateChanges; }
        // Passes the call on, so the view still reacts to the change while it is being recorded.
        // Without that, the checks of colour and size on a HookedView would have nothing to see.
        void itemParameterChanged (Controllable* c) override                { parameterChanges.add (c); View::itemParameterChanged (c); }
    };

    // v has to be within 0 to 255, as the cast keeps only the low eight bits.
    Colour grey (int v)     { return Colour ((uint8) v, (uint8) v, (uint8) v); }
}

TEST (BaseItemMinimalUI, FillFollowsColourAndEnabledState)
{
    // Declared first so that it is destroyed last, after the items and views of the test.
    WidgetCleanup cleanup;
    // Darkening divides by 1.3, brightening maps c to 1 - (1 - c) / 1.1.
    struct Case { const char* name; bool withColour; bool canBeDisabled; bool enabled; Colour colour; Colour fill; float alpha; };
    // An enabled item is filled with its darkened colour, a disabled one with the plain colour at
    // half alpha. The default grey 0x36 is 54, and 54 / 1.3 gives 42; red's 255 gives 196; 102
    // gives 78. The last row has its switch off but cannot be disabled, so it must look enabled.
    const Case cases[] = {
        { "default colour, enabled",        false, true,  true,  {},                grey (42),                 1.0f },
        { "default colour, disabled",       false, true,  false, {},                grey (0x36),               0.5f },
        { "item colour, enabled",           true,  true,  true,  Colours::red,      Colour (196, 0, 0),        1.0f },
        { "item colour, disabled",          true,  true,  false, Colours::red,      Colours::red,              0.5f },
        { "cannot be disabled, switch off", true,  false, false, grey (102),        grey (78),                 1.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ViewItem item ("Spot", c.withColour, c.canBeDisabled);
        if (c.withColour)
            item.colorParameter->setColor (c.colour);
        // The parameter can be null, so it is set only where the item has one.
        if (item.enabled != nullptr)
            item.enabled->setValue (c.enabled);

        View view (&item);
        view.setSize (40, 20);
        EXPECT_EQ (paintedCentre (view).getARGB(), c.fill.getARGB());
        // A component keeps its alpha in a single byte, so 0.5 may come back up to 1/255 off.
        EXPECT_NEAR (view.getAlpha(), c.alpha, 1.0f / 255.0f);
    }
}

TEST (BaseItemMinimalUI, HoverBrightensTheFill)
{
    // An enabled fill is darkened first and brightened after: 54 becomes 42, then 255 - (255 - 42)
    // / 1.1 gives 61. The other order would end near 55. A disabled fill skips the darkening, so
    // 54 goes straight to 72.
    EXPECT_EQ (ItemViewHelpers::fillColour (grey (0x36), true, true).getARGB(), grey (61).getARGB());
    EXPECT_EQ (ItemViewHelpers::fillColour (grey (0x36), false, true).getARGB(), grey (72).getARGB());
    EXPECT_EQ (ItemViewHelpers::defaultBackground (nullptr).getARGB(), 0xFF363636u);
}

TEST (BaseItemMinimalUI, ItemEventsUpdateTheView)
{
    WidgetCleanup cleanup;
    ViewItem item;
    HookedView view (&item);
    Recorder recorder;
    view.addItemMinimalUIListener (&recorder);
    // The odd origin lets the size check below show that a resize leaves the view's top left
    // corner where it was.
    view.setBounds (5, 7, 10, 10);

    item.enabled->setValue (false);
    EXPECT_NEAR (view.getAlpha(), 0.5f, 1.0f / 255.0f);
    item.enabled->setValue (true);
    EXPECT_NEAR (view.getAlpha(), 1.0f, 1.0f / 255.0f);

    item.colorParameter->setColor (Colours::blue);
    EXPECT_EQ (view.backgroundColour, Colours::blue);

    view.pixelsPerUnit = 2.0f;
    // The item's size is in units and the view's in pixels: at 2 pixels per unit, 30.5 by 12
    // becomes 61 by 24.
    item.viewUISize->setPoint (30.5f, 12.0f);
    EXPECT_EQ (view.getBounds(), Rectangle<int> (5, 7, 61, 24));

    item.viewUIPosition->setPoint (3.0f, 4.0f);
    // Exactly one: the size change above must not be reported as a move.
    EXPECT_EQ (recorder.positionChanges, 1);

    item.setNiceName ("Wash");
    EXPECT_EQ (view.addressChanges, 1);

    // Every value change reaches the hook, not only the ones the view acts on.
    EXPECT_FALSE (view.parameterChanges.contains (item.locked));
    // locked was not in the list just before, so this change is what puts it there.
    item.locked->setValue (true);
    EXPECT_TRUE (view.parameterChanges.contains (item.locked));

    // The recorder is declared after the view and destroyed before it, so it is taken off first
    // and the view is not left with a dangling pointer.
    view.removeItemMinimalUIListener (&recorder);
}

TEST (BaseItemMinimalUI, FollowItemViewSizeResizesOnlyWhenAsked)
{
    WidgetCleanup cleanup;
    // With the parameter hook emptied, a resize can come only from followItemViewSize and not from
    // the view's usual reaction in the hook.
    struct QuietView : public View
    {
        using View::View;
        void itemParameterChanged (Controllable*) override {}
    };

    for (bool follow : { false, true })
    {
        SCOPED_TRACE (follow ? "follows" : "does not follow");
        ViewItem item;
        QuietView view (&item);
        view.followItemViewSize = follow;
        view.setSize (10, 10);
        item.viewUISize->setPoint (50.0f, 40.0f);
        EXPECT_EQ (view.getWidth(), follow ? 50 : 10);
    }
}

TEST (BaseItemMinimalUI, DragStartsOnlyPastTheThresholdWithTheLeftButtonAlone)
{
    WidgetCleanup cleanup;
    const auto left = ModifierKeys::leftButtonModifier;
    struct Case { const char* name; float distance; int mods; bool onChild; bool locked; bool dragEnabled; bool starts; };
    // A drag has to go beyond 10 pixels: 10.4 is still too short and 11 is enough, which fits a
    // distance rounded to whole pixels. The rows after that use 30, far past the threshold, and
    // spoil one condition at a time, so nothing but that condition can stop the drag.
    const Case cases[] = {
        { "10 px",            10.0f, left,                                  false, false, true,  false },
        { "10.4 px",          10.4f, left,                                  false, false, true,  false },
        { "11 px",            11.0f, left,                                  false, false, true,  true },
        { "shift",            30.0f, left | ModifierKeys::shiftModifier,    false, false, true,  false },
        { "ctrl",             30.0f, left | ModifierKeys::commandModifier,  false, false, true,  false },
        { "alt",              30.0f, left | ModifierKeys::altModifier,      false, false, true,  false },
        { "right button",     30.0f, ModifierKeys::rightButtonModifier,     false, false, true,  false },
        { "on a child",       30.0f, left,                                  true,  false, true,  false },
        { "locked",           30.0f, left,                                  false, true,  true,  false },
        { "drag disabled",    30.0f, left,                                  false, false, false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ViewItem item;
        item.locked->setValue (c.locked);
        View view (&item);
        view.dragEnabled = c.dragEnabled;
        view.setSize (100, 40);
        Component child;
        view.addAndMakeVisible (child);
        child.setBounds (view.getLocalBounds());

        auto& target = c.onChild ? child : (Component&) view;
        // The pointer moves only sideways from x 2, so the length of the drag is exactly
        // c.distance.
        const auto e = mouseEventOn (target, { 2, 2 }, { 2 + c.distance, 2 }, ModifierKeys (c.mods));
        EXPECT_EQ (view.shouldStartDrag (e), c.starts);
    }
}

TEST (BaseItemMinimalUI, DragDescriptionCarriesTheKeysInOrder)
{
    WidgetCleanup cleanup;
    for (const String dataType : { "", "Fixture" })
    {
        SCOPED_TRACE (dataType);
        ViewItem item;
        item.dataType = dataType;
        item.viewUIPosition->setPoint (12.5f, -3.0f);
        View view (&item);

        const auto d = ItemViewHelpers::createDragDescription (item, { 7, 9 });
        auto* o = d.getDynamicObject();
        ASSERT_NE (o, nullptr);

        // A DynamicObject keeps its properties in the order they were set, so this list shows the
        // order as well as the names.
        StringArray keys;
        for (auto& p : o->getProperties())
            keys.add (p.name.toString());
        EXPECT_EQ (keys, StringArray ({ "type", "dataType", "initX", "initY", "offsetX", "offsetY" }));
        EXPECT_EQ (d["type"].toString(), "Spot");
        // An item without a data type sends its type instead, unlike the drag of BaseItemEditor,
        // which sends the empty text as it is.
        EXPECT_EQ (d["dataType"].toString(), dataType.isEmpty() ? "Spot" : dataType);
        // The item's position travels as doubles, so the half in 12.5 survives, while the offset
        // passed in stays whole pixels.
        EXPECT_TRUE (d["initX"].isDouble());
        EXPECT_DOUBLE_EQ ((double) d["initX"], 12.5);
        EXPECT_DOUBLE_EQ ((double) d["initY"], -3.0);
        EXPECT_TRUE (d["offsetX"].isInt());
        EXPECT_EQ ((int) d["offsetX"], 7);
        EXPECT_EQ ((int) d["offsetY"], 9);
    }
}

TEST (BaseItemMinimalUI, AcceptsDropsOfItsTypesOnly)
{
    WidgetCleanup cleanup;
    ViewItem item;
    View view (&item);
    Component source;

    // A void type leaves the key out altogether, which is not the same as an empty one. The
    // returned var holds the reference that keeps the object alive.
    auto withType = [] (const var& type)
    {
        auto* o = new DynamicObject();
        if (! type.isVoid())
            o->setProperty ("dataType", type);
        return var (o);
    };

    struct Case { const char* name; StringArray dropTypes; var description; bool accepted; };
    // Types are compared exactly, case included. A description without dataType counts as the
    // empty type, so only a view that lists an empty type takes it. Plain text is refused even
    // when it equals a listed type, because the type is read from a property.
    const Case cases[] = {
        { "listed type",               { "Cue", "Preset" }, withType ("Preset"),  true },
        { "case differs",              { "Preset" },        withType ("preset"),  false },
        { "unlisted type",             { "Preset" },        withType ("Cue"),     false },
        { "no dataType",               { "Preset" },        withType (var()),     false },
        { "no dataType, empty listed", { "" },              withType (var()),     true },
        { "not an object",             { "Preset" },        var ("Preset"),       false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        view.dropTypes = c.dropTypes;
        EXPECT_EQ (view.isInterestedInDragSource ({ c.description, &source, {} }), c.accepted);
    }

    // The view still has the drop types of the last case, so this is a drag that it accepts. The
    // hover mark has to go with the drop itself, as no itemDragExit is sent here.
    const DragAndDropTarget::SourceDetails details { withType ("Preset"), &source, {} };
    view.itemDragEnter (details);
    EXPECT_TRUE (view.dragHovering);
    view.itemDropped (details);
    EXPECT_FALSE (view.dragHovering);
}

TEST (BaseItemMinimalUI, ShiftClickAsksTheHostForARangeSelection)
{
    WidgetCleanup cleanup;
    // Declared before the item, which is given a pointer to it, so that it outlives the item.
    InspectableSelectionManager selection (false);
    ViewItem item;
    item.setSelectionManager (&selection);
    View view (&item);
    view.setSize (50, 20);
    Recorder recorder;
    view.addItemMinimalUIListener (&recorder);

    // With shift the view only passes the request on. The item stays unselected, because which
    // items make up the range is left to the listener.
    view.mouseDown (mouseEventOn (view, { 5, 5 }, { 5, 5 }, ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier));
    EXPECT_EQ (recorder.rangeRequests, 1);
    EXPECT_FALSE (item.isSelected);

    // Here the press selects the item itself, and the range count stays at 1.
    view.mouseDown (mouseEventOn (view, { 5, 5 }, { 5, 5 }));
    EXPECT_EQ (recorder.rangeRequests, 1);
    EXPECT_TRUE (item.isSelected);
    view.removeItemMinimalUIListener (&recorder);
}

TEST (BaseItemMinimalUI, PressesOnTheViewItselfPrepareAMoveOrAMenu)
{
    WidgetCleanup cleanup;
    struct MenuView : public View
    {
        using View::View;
        int menuFills = 0;
        // Only separators: the menu is filled but never shown.
        void addContextMenuItems (PopupMenu& m) override    { ++menuFills; m.addSeparator(); }
        // Half of the 100 pixel width set below, so a press at x 10 is inside the content and one
        // at x 80 is outside.
        Rectangle<int> getContentBounds() override          { return getLocalBounds().removeFromLeft (50); }
    };

    const auto left = ModifierKeys::leftButtonModifier, right = ModifierKeys::rightButtonModifier;
    struct Case { const char* name; int mods; Point<float> at; bool onChild; bool locked; bool referenceTaken; int menuFills; };
    // A left press takes the item's position as the start of a move, unless the item is locked or
    // the press was on a child. A right press fills the menu once, and only on the view itself
    // within its content bounds.
    const Case cases[] = {
        { "left press",                 left,  { 10, 5 }, false, false, true,  0 },
        { "left press, locked",         left,  { 10, 5 }, false, true,  false, 0 },
        { "left press on a child",      left,  { 10, 5 }, true,  false, false, 0 },
        { "right press in the content", right, { 10, 5 }, false, false, false, 1 },
        { "right press outside it",     right, { 80, 5 }, false, false, false, 0 },
        { "right press on a child",     right, { 10, 5 }, true,  false, false, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ViewItem item;
        item.locked->setValue (c.locked);
        // A point away from the origin, so that a reference that was never taken is not mistaken
        // for this one.
        item.viewUIPosition->setPoint (40.0f, 25.0f);
        MenuView view (&item);
        view.setSize (100, 20);
        Component child;
        view.addAndMakeVisible (child);

        // The view's own mouseDown is called even for the child, as happens when a component
        // listens to the mouse events of its children. The component in the event is what tells
        // the two apart.
        view.mouseDown (mouseEventOn (c.onChild ? child : (Component&) view, c.at, c.at, ModifierKeys (c.mods)));
        EXPECT_EQ (item.movePositionReference == Point<float> (40.0f, 25.0f), c.referenceTaken);
        EXPECT_EQ (view.menuFills, c.menuFills);
    }
}

TEST (BaseItemMinimalUI, MenuNeedsAnEntryThatIsNoSeparator)
{
    // MenuView relies on this rule: a menu with nothing but separators counts as empty, however
    // many there are.
    PopupMenu menu;
    EXPECT_FALSE (ItemViewHelpers::hasEntries (menu));
    menu.addSeparator();
    menu.addSeparator();
    EXPECT_FALSE (ItemViewHelpers::hasEntries (menu));
    menu.addItem (1, "Duplicate");
    EXPECT_TRUE (ItemViewHelpers::hasEntries (menu));
}

TEST (BaseItemMinimalUI, ViewOfAGoneItemDrawsNothingAndIgnoresIt)
{
    WidgetCleanup cleanup;
    auto item = std::make_unique<ViewItem>();
    HookedView view (item.get());
    view.setSize (40, 20);
    // The size was set while the item still lived. From here the view has to find its item gone,
    // paint nothing and keep its width of 40 when asked to update from it.
    item.reset();

    EXPECT_EQ (paintedCentre (view).getAlpha(), 0);
    view.updateSizeFromItem();
    EXPECT_EQ (view.getWidth(), 40);

    // A view for no item at all.
    View none (nullptr);
    none.setSize (40, 20);
    EXPECT_EQ (paintedCentre (none).getAlpha(), 0);
}
