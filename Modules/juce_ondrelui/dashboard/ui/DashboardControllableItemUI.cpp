/*
 * Shows a controllable through one widget kept in step with the item's binding and look. A new
 * binding arrives through onTargetChanged and replaces the widget; a changed look setting or
 * target address only restyles the one already there. Both ways lead through applyStyle, which
 * copies the item's settings into the widget's fields, lets a subclass add its part and then
 * applies the edit mode again. The widget may be absent at any time, so the methods test
 * targetWidget before using it.
 */
#include "DashboardControllableItemUI.h"

namespace juce
{

DashboardControllableItemUI::DashboardControllableItemUI (DashboardControllableItem* i)
    : DashboardInspectableItemUI (i),
      controllableItem (i)
{
    if (i != nullptr && ! i->isBeingDestroyed && ! i->controllableNotifier.isBeingDestroyed())
        i->controllableNotifier.addListener (this);

    // No widget is built here: a virtual call made in this constructor would stop at this class
    // and miss a subclass's createTargetWidget.
    updateSizeFromItem();
}

DashboardControllableItemUI::~DashboardControllableItemUI()
{
    // controllableItem is a plain pointer, so isItemAlive must be asked before anything is read
    // through it.
    if (isItemAlive() && ! controllableItem->isBeingDestroyed && ! controllableItem->controllableNotifier.isBeingDestroyed())
        controllableItem->controllableNotifier.removeListener (this);

    targetWidget.reset();
}

bool DashboardControllableItemUI::isTargetAlive() const
{
    return isItemAlive() && controllableItem != nullptr
        && controllableItem->inspectable.get() != nullptr
        && controllableItem->controllable.get() != nullptr;
}

ControllableUI* DashboardControllableItemUI::createTargetWidget()
{
    // Gives null without a live target. The caller owns the result; rebuildTargetWidget puts it in
    // targetWidget.
    auto* c = isTargetAlive() ? controllableItem->controllable.get() : nullptr;
    return c != nullptr ? c->createWidget() : nullptr;
}

void DashboardControllableItemUI::rebuildTargetWidget()
{
    // The old widget lives on until the new one is made, so it is taken out of the view first and
    // not left to its destructor.
    if (targetWidget != nullptr)
        removeChildComponent (targetWidget.get());

    // The new widget is made before the old one goes, as both may share caches.
    std::unique_ptr<ControllableUI> old (std::move (targetWidget));
    // The move above left targetWidget empty, so with a missing target it simply stays null.
    if (isTargetAlive())
        targetWidget.reset (createTargetWidget());
    old.reset();

    // Without a widget applyStyle returns at once, so applyEditMode is called here as well and not
    // left to it.
    applyStyle();
    applyEditMode();

    if (targetWidget != nullptr)
    {
        // Behind the resize handle, which stays reachable in edit mode.
        addAndMakeVisible (targetWidget.get(), 0);
        // One zero side is enough to take both sides from the widget: a 200 x 0 view with a 100 x
        // 20 widget becomes 100 x 20. Otherwise the view keeps its size and the widget is
        // stretched to it.
        if (getWidth() == 0 || getHeight() == 0)
            setSize (targetWidget->getWidth(), targetWidget->getHeight());
        layoutContent();
    }

    repaint();
}

void DashboardControllableItemUI::applyStyle()
{
    auto* w = targetWidget.get();
    if (w == nullptr || ! isTargetAlive())
        return;

    auto& i = *controllableItem;
    w->showLabel = i.showLabel->boolValue();
    w->useCustomTextColor = i.textColor->enabled;
    w->customTextColor = i.textColor->getColor();
    w->useCustomContour = i.borderColor->enabled;
    w->customContourColor = i.borderColor->getColor();
    w->customContourThickness = i.borderWidth->floatValue();
    w->forceFeedbackOnly = i.readOnly->boolValue();
    // An enabled but empty text gives the same empty label as a disabled one.
    w->customLabel = i.customText->enabled && i.customText->stringValue().isNotEmpty() ? i.customText->stringValue() : String();
    w->customDescription = i.customDescription->enabled ? i.customDescription->stringValue() : String();
    w->setDisplayOption (i.opaqueBackground->boolValue());
    // In use mode a dashboard shows no tip but the one its user wrote.
    w->tooltipFromControllable = false;
    w->updateTooltip();
    // An empty description is passed on too, which clears the tips the inner parts were made with.
    setChildTooltips (*w, w->customDescription);

    applyStyleInternal();

    // The kind's part may have replaced nothing but options: the widget is the same one.
    if (auto* still = targetWidget.get())
    {
        still->refreshState();
        // Set after refreshState, so that its choice of who receives the mouse is the one that
        // stands.
        applyEditMode();
        still->repaint();
    }
}

void DashboardControllableItemUI::setChildTooltips (Component& widget, const String& text)
{
    // Parts of a widget (a list's box, a label's editor) carry the tip their widget had when made.
    for (auto* child : widget.getChildren())
    {
        // A nested ControllableUI builds its tip from its own fields, so these are set before
        // updateTooltip; other parts with a tip are given the text directly.
        if (auto* ui = dynamic_cast<ControllableUI*> (child))
        {
            ui->tooltipFromControllable = false;
            ui->customDescription = text;
            ui->updateTooltip();
        }
        else if (auto* client = dynamic_cast<SettableTooltipClient*> (child))
        {
            client->setTooltip (text);
        }
        // Goes down into each child, whatever its type, since a part with a tip may sit inside one
        // without.
        setChildTooltips (*child, text);
    }
}

bool DashboardControllableItemUI::isStyleSetting (Controllable* c, bool includeReadOnly) const
{
    if (! isItemAlive() || c == nullptr)
        return false;

    auto& i = *controllableItem;
    // The comparison is by identity with the item's own parameters. textSize is not read by
    // applyStyle itself, but listing it lets a subclass use it in applyStyleInternal.
    return c == i.showLabel || c == i.textColor || c == i.textSize || c == i.opaqueBackground
        || c == i.borderColor || c == i.borderWidth || c == i.customText || c == i.customDescription
        || (includeReadOnly && c == i.readOnly);
}

void DashboardControllableItemUI::itemParameterChanged (Controllable* c)
{
    DashboardInspectableItemUI::itemParameterChanged (c);
    if (isStyleSetting (c, true))
        applyStyle();
}

void DashboardControllableItemUI::itemControllableStateChanged (Controllable* c)
{
    DashboardInspectableItemUI::itemControllableStateChanged (c);
    // The read-only setting is left out here because applyStyle uses its value and not its enabled
    // state.
    if (isStyleSetting (c, false))
        applyStyle();
}

void DashboardControllableItemUI::layoutContent()
{
    if (targetWidget != nullptr)
        targetWidget->setBounds (getLocalBounds());
}

void DashboardControllableItemUI::applyEditModeInternal (bool editMode)
{
    if (targetWidget != nullptr)
    {
        auto* c = isTargetAlive() ? controllableItem->controllable.get() : nullptr;
        // In use mode the view's own tip is emptied, and the widget carries the one written by the
        // user.
        setTooltip (editMode && c != nullptr ? "Target : " + c->getControlAddress() : String());
        // In edit mode the press reaches the view, which selects and drags.
        targetWidget->setInterceptsMouseClicks (! editMode, ! editMode);
        return;
    }

    // With no widget the tip names the awaited address in both modes.
    setTooltip (isItemAlive() ? "### " + controllableItem->ghostAddress : String());
}

void DashboardControllableItemUI::onTargetChanged()
{
    rebuildTargetWidget();
}

void DashboardControllableItemUI::newMessage (const DashboardControllableItem::DashboardControllableItemEvent& e)
{
    // The widget stays the same. The restyle ends in applyEditMode, through which the edit-mode
    // tooltip gets the new address.
    if (e.type == DashboardControllableItem::DashboardControllableItemEvent::TARGET_ADDRESS_CHANGED && isItemAlive())
        applyStyle();
}

} // namespace juce
