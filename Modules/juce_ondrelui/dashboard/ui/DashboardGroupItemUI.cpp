/*
 * Puts a second dashboard canvas inside an item view and decides which of the two handles each
 * mouse event. Events on nested views are left alone, while those on the canvas's empty area are
 * converted to the group's coordinates and handled as the group's own. A plain press there sets
 * hitOnlyOnItems and the release clears it, so mouseDown and mouseUp belong together. Layout runs
 * from the view to the data: the size of the view sets the inner canvas's offset and the group's
 * canvas size.
 */
#include "DashboardGroupItemUI.h"

namespace juce
{

DashboardItemUI* DashboardGroupItem::createUI()
{
    return new DashboardGroupItemUI (this);
}

DashboardGroupItemUI::InnerCanvas::InnerCanvas (DashboardItemManager* m)
    : DashboardItemManagerUI (m)
{
    // Panning or zooming would undo the fixed offset that layoutContent gives this canvas.
    canNavigate = false;
    canZoom = false;
    backgroundTransparent = true;
    animateNewItems = false;
    // The base constructor has already filled this from the current mode. Were it left true, the
    // next switch to edit mode would bring the tool bar up inside the group.
    toolsShownInEditMode = false;
    setShowTools (false);
    hitWhenEmpty = false;
}

//==============================================================================
DashboardGroupItemUI::DashboardGroupItemUI (DashboardGroupItem* i)
    : DashboardItemUI (i),
      groupItem (i)
{
    if (i != nullptr)
    {
        setName (i->niceName);
        innerCanvas = std::make_unique<InnerCanvas> (&i->itemManager);
        innerCanvas->selectInspectableOnMouseDown = isEditMode();
        addAndMakeVisible (innerCanvas.get(), 0);
    }
    updateSizeFromItem();
    layoutContent();
}

DashboardGroupItemUI::~DashboardGroupItemUI()
{
    // The canvas's destructor still turns to the group's item manager to stop listening, so it
    // runs while this view is whole.
    innerCanvas.reset();
}

void DashboardGroupItemUI::layoutContent()
{
    if (innerCanvas == nullptr || ! isItemAlive())
        return;

    // A 208 x 108 view gives an inner area of 200 x 100 and an offset of (-104, -54). The canvas
    // counts from its middle, which lies 104 and 54 pixels from the group's corner, and the offset
    // cancels just that. A view narrower than both margins gets an inner size of 0, not a negative
    // one.
    const int iw = jmax (0, getWidth() - 2 * innerMargin), ih = jmax (0, getHeight() - 2 * innerMargin);
    auto& m = groupItem->itemManager;
    // A nested item at (x, y) sits x and y pixels from the group's corner.
    const Point<int> offset (-innerMargin - iw / 2, -innerMargin - ih / 2);
    innerCanvas->setBounds (innerMargin, innerMargin, iw, ih);
    // Offset and size are compared first, so a layout that changes nothing writes nothing into the
    // group's data.
    if (m.viewOffset != offset)
        innerCanvas->setViewOffset (offset);
    if (m.canvasSize->x != (float) iw || m.canvasSize->y != (float) ih)
        m.canvasSize->setPoint ((float) iw, (float) ih);
}

void DashboardGroupItemUI::applyEditModeInternal (bool editMode)
{
    if (innerCanvas != nullptr)
        innerCanvas->selectInspectableOnMouseDown = editMode;
}

void DashboardGroupItemUI::itemParameterChanged (Controllable* c)
{
    DashboardItemUI::itemParameterChanged (c);
    if (! isItemAlive())
        return;
    if (c == groupItem->bgColor || c == groupItem->borderWidth || c == groupItem->borderColor)
        repaint();
}

void DashboardGroupItemUI::paint (Graphics& g)
{
    if (! isItemAlive())
        return;

    auto& i = *groupItem;
    if (i.bgColor->enabled)
        g.fillAll (i.bgColor->getColor());

    const auto border = i.borderColor->getColor();
    if (i.borderWidth->floatValue() > 0.0f && border.getAlpha() > 0)
    {
        g.setColour (border);
        // The width is cut to whole pixels, so 2.7 draws a line of 2, inside the view's bounds.
        g.drawRect (getLocalBounds(), (int) i.borderWidth->floatValue());
    }
}

//==============================================================================
bool DashboardGroupItemUI::isOnNestedView (const MouseEvent& e) const
{
    if (innerCanvas == nullptr)
        return false;
    // The walk goes up from the pressed component to the inner canvas, so a press on a widget deep
    // inside a nested view counts as a press on that view.
    for (auto* c = e.eventComponent; c != nullptr && c != innerCanvas.get(); c = c->getParentComponent())
        if (dynamic_cast<BaseItemMinimalUI<DashboardItem>*> (c) != nullptr)
            return true;
    return false;
}

bool DashboardGroupItemUI::isOnInnerArea (const MouseEvent& e) const
{
    return innerCanvas != nullptr
        && (e.eventComponent == innerCanvas.get() || innerCanvas->isParentOf (e.eventComponent))
        && ! isOnNestedView (e);
}

void DashboardGroupItemUI::mouseDown (const MouseEvent& e)
{
    if (isOnNestedView (e))
        return;

    if (isOnInnerArea (e))
    {
        if (e.mods.isRightButtonDown() || e.mods.isShiftDown())
        {
            // The position is converted to the canvas, because its add menu places the new item at
            // the click.
            innerCanvas->pressFromGroup (e.getEventRelativeTo (innerCanvas.get()));
            return;
        }

        // Stays set through the whole drag; mouseUp clears it.
        innerCanvas->hitOnlyOnItems = true;
        if (isEditMode() && isItemAlive())
        {
            // The selection may delete this view.
            const BailOutChecker checker (this);
            groupItem->select (false);
            if (checker.shouldBailOut())
                return;
        }
        // With the margin of 4, a press at (10, 10) on the canvas becomes (14, 14) on the group,
        // the system its dragging works in.
        DashboardItemUI::mouseDown (e.getEventRelativeTo (this));
        return;
    }

    DashboardItemUI::mouseDown (e);
}

void DashboardGroupItemUI::mouseDrag (const MouseEvent& e)
{
    if (isOnNestedView (e))
        return;

    // So that in edit mode the group is dragged by its empty inner area.
    DashboardItemUI::mouseDrag (isOnInnerArea (e) ? e.getEventRelativeTo (this) : e);
}

void DashboardGroupItemUI::mouseUp (const MouseEvent& e)
{
    if (isOnNestedView (e))
        return;

    // Converted as in mouseDown and mouseDrag, so that press, drag and release share one
    // coordinate system.
    DashboardItemUI::mouseUp (isOnInnerArea (e) ? e.getEventRelativeTo (this) : e);
    if (innerCanvas != nullptr)
        innerCanvas->hitOnlyOnItems = false;
}

bool DashboardGroupItemUI::isInterestedInDrag (const MouseEvent& e)
{
    // Drags that began inside the canvas are claimed whatever the modifier keys, those from nested
    // views included, which mouseDrag then ignores.
    if (innerCanvas != nullptr && (e.originalComponent == innerCanvas.get() || innerCanvas->isParentOf (e.originalComponent)))
        return true;
    return e.eventComponent == this && ! ItemViewHelpers::isShiftCtrlOrAltDown (e.mods);
}

} // namespace juce
