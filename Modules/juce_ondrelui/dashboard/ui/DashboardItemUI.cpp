/*
 * Switches a dashboard item's view between an editable and a plain state. The manager's edit mode
 * parameter is the shared state behind this: the constructor applies it once and listens to it,
 * and newMessage applies it again on each value change. applyEditMode turns it into base-class
 * flags and into the resizer's visibility, which painting and layout then read. Drags on the
 * resizer are not applied here but passed to the listeners as offsets.
 */
#include "DashboardItemUI.h"

namespace juce
{

DashboardItemUI* DashboardItem::createUI()
{
    return new DashboardItemUI (this);
}

DashboardItemUI::DashboardItemUI (DashboardItem* i)
    : BaseItemMinimalUI<DashboardItem> (i)
{
    backgroundColour = Colours::transparentBlack;
    setInterceptsMouseClicks (true, true);
    // Without keyboard focus the arrow keys would not reach keyPressed.
    setWantsKeyboardFocus (true);
    // The view itself moves with the mouse while dragged.
    emptyDragImage = true;
    hideWhileDragging = false;

    // Added hidden: without a manager applyEditMode is not called here, and the handle stays out
    // of sight.
    addChildComponent (resizer);

    if (auto* manager = DashboardManager::getInstanceWithoutCreating())
    {
        editModeParameter = manager->editMode;
        if (! manager->editMode->isBeingDestroyed)
            manager->editMode->addAsyncParameterListener (this);
        // Virtual calls made during this constructor stop at this class, so a derived view's
        // applyEditModeInternal and layoutContent are not reached from here.
        applyEditMode();
    }

    updateSizeFromItem();
}

DashboardItemUI::~DashboardItemUI()
{
    // The manager or the parameter may be gone before the view, so the listener is removed only
    // while both still exist.
    if (DashboardManager::getInstanceWithoutCreating() != nullptr)
        if (auto* p = dynamic_cast<BoolParameter*> (editModeParameter.get()); p != nullptr && ! p->isBeingDestroyed)
            p->removeAsyncParameterListener (this);
}

bool DashboardItemUI::isEditMode()
{
    auto* manager = DashboardManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->editMode->boolValue();
}

void DashboardItemUI::applyEditMode()
{
    const bool e = isEditMode();
    applyEditModeInternal (e);

    drawSelectionOutline = e;
    selectInspectableOnMouseDown = e;
    dragEnabled = e;

    resizer.setVisible (e);
    if (e)
        resizer.toFront (false);

    // Must follow setVisible, because resized places the handle only while it is visible.
    resized();
    repaint();
}

Point<float> DashboardItemUI::getArrowKeyMove (const KeyPress& key)
{
    Point<float> d;
    const int code = key.getKeyCode();
    if (code == KeyPress::rightKey)      d = { 1.0f, 0.0f };
    else if (code == KeyPress::leftKey)  d = { -1.0f, 0.0f };
    else if (code == KeyPress::downKey)  d = { 0.0f, 1.0f };
    else if (code == KeyPress::upKey)    d = { 0.0f, -1.0f };
    else                                 return {};

    const auto mods = key.getModifiers();
    // Shift is tested before Alt, so both together give 10. Left with Shift returns (-10, 0).
    return d * (mods.isShiftDown() ? 10.0f : (mods.isAltDown() ? 1.0f : 2.0f));
}

//==============================================================================
void DashboardItemUI::mouseEnter (const MouseEvent& e)
{
    BaseItemMinimalUI<DashboardItem>::mouseEnter (e);
    // The frame in paintOverChildren depends on the mouse being over the view, so entering has to
    // redraw it.
    repaint();
}

void DashboardItemUI::mouseDown (const MouseEvent& e)
{
    if (! isEditMode() || ! isItemAlive())
        return;

    if (isOnResizer (e))
        baseItem->setSizeReference (true);

    BaseItemMinimalUI<DashboardItem>::mouseDown (e);
}

void DashboardItemUI::mouseDrag (const MouseEvent& e)
{
    if (! isEditMode() || ! isItemAlive())
        return;

    if (isOnResizer (e))
    {
        // Measured from the press, not from the previous drag event: a press at (3, 3) now at (15,
        // 8) gives (12, 5).
        const auto offset = (e.position - e.mouseDownPosition).roundToInt();
        itemMinimalUIListeners.call ([this, offset] (ItemMinimalUIListener& l) { l.itemUIResizeDrag (this, offset); });
        // Returning here keeps the base from also moving the item while it is resized.
        return;
    }

    BaseItemMinimalUI<DashboardItem>::mouseDrag (e);
}

void DashboardItemUI::mouseUp (const MouseEvent& e)
{
    if (isEditMode() && isOnResizer (e))
        itemMinimalUIListeners.call ([this] (ItemMinimalUIListener& l) { l.itemUIResizeEnd (this); });
}

void DashboardItemUI::paint (Graphics& g)
{
    g.fillAll (backgroundColour);
}

void DashboardItemUI::paintOverChildren (Graphics& g)
{
    BaseItemMinimalUI<DashboardItem>::paintOverChildren (g);

    if (! resizer.isVisible() || ! isMouseOverOrDragging (true))
        return;

    g.setColour (Colours::white.withAlpha (0.05f));
    g.fillRect (getLocalBounds());

    const float w = (float) getWidth(), h = (float) getHeight();
    const float dashes[] = { 4.0f, 2.0f };
    g.setColour (Colours::white);
    g.drawDashedLine ({ 0.0f, 0.0f, w, 0.0f }, dashes, 2, 1.0f);
    g.drawDashedLine ({ w, 0.0f, w, h }, dashes, 2, 1.0f);
    g.drawDashedLine ({ w, h, 0.0f, h }, dashes, 2, 1.0f);
    g.drawDashedLine ({ 0.0f, h, 0.0f, 0.0f }, dashes, 2, 1.0f);
}

bool DashboardItemUI::keyPressed (const KeyPress& key)
{
    const auto d = getArrowKeyMove (key);
    // A zero step means the key is no arrow; returning false lets the key travel on to other
    // handlers.
    if (d == Point<float>() || ! isItemAlive() || baseItem->viewUIPosition == nullptr)
        return false;

    const auto from = baseItem->getViewUIPosition();
    const auto to = from + d;
    // Old and new position go in as one undoable change: Down without modifiers takes (100, 50) to
    // (100, 52).
    baseItem->viewUIPosition->setValueUndoable (Array<var> { from.x, from.y }, Array<var> { to.x, to.y });
    return true;
}

void DashboardItemUI::resized()
{
    if (resizer.isVisible())
    {
        // Keeps the handle inside a very small view: at 6 by 40 it is 6 by 10, placed at (0, 30).
        const int w = jmin (10, getWidth()), h = jmin (10, getHeight());
        resizer.setBounds (getWidth() - w, getHeight() - h, w, h);
    }
    layoutContent();
}

void DashboardItemUI::newMessage (const Parameter::ParameterEvent& e)
{
    if (e.type == Parameter::ParameterEvent::VALUE_CHANGED && e.parameter == editModeParameter.get())
        applyEditMode();
}

} // namespace juce
