#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/ItemViewHelpers.h>

namespace juce
{

/** The smallest view of one item of a manager: a rounded body in the item's
    colour that follows its enabled state, colour and view size, selects the
    item on click, drags it and takes drops of chosen kinds. Every item view
    derives from it. T is a BaseItem subclass; the view never owns it.

    Presses and drags on child widgets reach the handlers below exactly once,
    as if they were made on the view itself: the component's own callbacks
    take the view's events, a relay takes its descendants'. */
template <class T>
class BaseItemMinimalUI : public InspectableContentComponent,
                          public ControllableContainer::AsyncContainerListener,
                          public DragAndDropContainer,
                          public DragAndDropTarget
{
public:
    explicit BaseItemMinimalUI (T* item);
    ~BaseItemMinimalUI() override;

    BaseItem* baseItem = nullptr;
    T* item = nullptr;

    Colour backgroundColour;
    Colour selectedColour { 0xFFFF922F };
    bool followItemViewSize = false;
    float viewZoom = 1.0f;
    float pixelsPerUnit = 1.0f;
    bool fadeWhenDisabled = true;
    bool brightenOnMouseOver = false;
    bool fillSelectedColour = false;
    bool dragEnabled = true;
    int dragStartDistance = 10;
    bool hideWhileDragging = true;
    bool emptyDragImage = false;
    StringArray dropTypes;
    bool dragHovering = false;
    bool dropHighlightShown = true;

    /** What the hosts of a view (a manager panel, a 2D view) hear of it. */
    class ItemMinimalUIListener
    {
    public:
        virtual ~ItemMinimalUIListener() = default;
        virtual void itemUIViewPositionChanged (BaseItemMinimalUI<T>*) {}
        /** The offset is the mouse position minus the press, rounded. */
        virtual void itemUIResizeDrag (BaseItemMinimalUI<T>*, const Point<int>& /*dragOffset*/) {}
        virtual void itemUIResizeEnd (BaseItemMinimalUI<T>*) {}
        /** Store the view's position and size into the item as one undo step. */
        virtual void itemUIBoundsChanged (BaseItemMinimalUI<T>*) {}
        /** The user shift-clicked the view. */
        virtual void requestRangeSelection (BaseItemMinimalUI<T>*) {}
    };

    SafeListenerList<ItemMinimalUIListener> itemMinimalUIListeners;
    void addItemMinimalUIListener (ItemMinimalUIListener* l)        { itemMinimalUIListeners.add (l); }
    void removeItemMinimalUIListener (ItemMinimalUIListener* l)     { itemMinimalUIListeners.remove (l); }

    //==============================================================================
    /** Shift-click: the host selects the range up to this view. */
    void selectInspectable() override;

    virtual void updateSizeFromItem();
    virtual bool isUsingMouseWheel()                                { return false; }
    virtual void addContextMenuItems (PopupMenu&) {}
    virtual void handleContextMenuResult (int /*result*/) {}
    /** The item's control address changed (a rename does this); target is null for the item's own. */
    virtual void itemAddressChanged (ControllableContainer* /*target*/) {}
    virtual void itemParameterChanged (Controllable* c);
    virtual void itemControllableStateChanged (Controllable*) {}
    virtual bool isInterestedInDrag (const MouseEvent& e);
    /** The grab offset of a drag: the mouse in this view, times viewZoom. */
    virtual Point<int> getItemSizeFromUI();

    /** Bounds at the current position, the size times pixelsPerUnit. */
    void setViewSize (Point<float> size);

    /** Every condition of a drag start but the running drag itself. */
    bool shouldStartDrag (const MouseEvent& e);
    /** The description a drag of this view carries. */
    var getDragDescription();

    //==============================================================================
    void mouseExit (const MouseEvent& e) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void paint (Graphics& g) override;

    void newMessage (const ContainerAsyncEvent& e) override;
    using InspectableContentComponent::newMessage;
    /** Events were lost: take the colour and the enabled state from the item again. */
    void messagesDropped() override;

    void dragOperationStarted (const DragAndDropTarget::SourceDetails&) override;
    void dragOperationEnded (const DragAndDropTarget::SourceDetails&) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

protected:
    bool isItemAlive() const                                        { return inspectable.get() != nullptr; }
    void applyEnabledOpacity();

private:
    /** Hands the descendants' mouse events to the view's own handlers. */
    struct DescendantMouseRelay : public MouseListener
    {
        explicit DescendantMouseRelay (BaseItemMinimalUI& v) : view (v) {}

        bool isFromDescendant (const MouseEvent& e) const   { return e.eventComponent != &view; }

        void mouseMove (const MouseEvent& e) override       { if (isFromDescendant (e)) view.mouseMove (e); }
        void mouseEnter (const MouseEvent& e) override      { if (isFromDescendant (e)) view.mouseEnter (e); }
        void mouseExit (const MouseEvent& e) override       { if (isFromDescendant (e)) view.mouseExit (e); }
        void mouseDown (const MouseEvent& e) override       { if (isFromDescendant (e)) view.mouseDown (e); }
        void mouseDrag (const MouseEvent& e) override       { if (isFromDescendant (e)) view.mouseDrag (e); }
        void mouseUp (const MouseEvent& e) override         { if (isFromDescendant (e)) view.mouseUp (e); }
        void mouseDoubleClick (const MouseEvent& e) override { if (isFromDescendant (e)) view.mouseDoubleClick (e); }
        void mouseWheelMove (const MouseEvent& e, const MouseWheelDetails& w) override
        {
            if (isFromDescendant (e))
                view.mouseWheelMove (e, w);
        }

        BaseItemMinimalUI& view;
    };

    DescendantMouseRelay mouseRelay { *this };

    JUCE_DECLARE_NON_COPYABLE (BaseItemMinimalUI)
};

//==============================================================================
template <class T>
BaseItemMinimalUI<T>::BaseItemMinimalUI (T* i)
    : InspectableContentComponent (static_cast<Inspectable*> (static_cast<BaseItem*> (i))),
      baseItem (static_cast<BaseItem*> (i)),
      item (i)
{
    backgroundColour = ItemViewHelpers::defaultBackground (baseItem);

    addMouseListener (&mouseRelay, true);

    if (baseItem != nullptr && ! baseItem->isBeingDestroyed)
        baseItem->addAsyncContainerListener (this);

    applyEnabledOpacity();
}

template <class T>
BaseItemMinimalUI<T>::~BaseItemMinimalUI()
{
    removeMouseListener (&mouseRelay);

    if (isItemAlive() && ! baseItem->isBeingDestroyed)
        baseItem->removeAsyncContainerListener (this);
}

template <class T>
void BaseItemMinimalUI<T>::applyEnabledOpacity()
{
    if (baseItem != nullptr && baseItem->canBeDisabled && fadeWhenDisabled)
        setAlpha (ItemViewHelpers::isEnabled (baseItem) ? 1.0f : 0.5f);
}

template <class T>
void BaseItemMinimalUI<T>::selectInspectable()
{
    itemMinimalUIListeners.call ([this] (ItemMinimalUIListener& l) { l.requestRangeSelection (this); });
}

template <class T>
void BaseItemMinimalUI<T>::updateSizeFromItem()
{
    if (! isItemAlive())
        return;
    setViewSize (baseItem->getViewUISize());
}

template <class T>
void BaseItemMinimalUI<T>::setViewSize (Point<float> size)
{
    setBounds (getX(), getY(), (int) (pixelsPerUnit * size.x), (int) (pixelsPerUnit * size.y));
}

template <class T>
void BaseItemMinimalUI<T>::itemParameterChanged (Controllable* c)
{
    if (isItemAlive() && c == baseItem->viewUISize)
        updateSizeFromItem();
}

template <class T>
bool BaseItemMinimalUI<T>::isInterestedInDrag (const MouseEvent& e)
{
    return e.eventComponent == this && ! ItemViewHelpers::isShiftCtrlOrAltDown (e.mods);
}

template <class T>
Point<int> BaseItemMinimalUI<T>::getItemSizeFromUI()
{
    const auto p = getMouseXYRelative();
    return { (int) ((float) p.x * viewZoom), (int) ((float) p.y * viewZoom) };
}

template <class T>
bool BaseItemMinimalUI<T>::shouldStartDrag (const MouseEvent& e)
{
    return isItemAlive()
        && dragEnabled
        && e.mods.isLeftButtonDown()
        && isInterestedInDrag (e)
        && ! ItemViewHelpers::isLocked (baseItem)
        && ItemViewHelpers::passesDragThreshold (e, dragStartDistance);
}

template <class T>
var BaseItemMinimalUI<T>::getDragDescription()
{
    return ItemViewHelpers::createDragDescription (*baseItem, getItemSizeFromUI());
}

//==============================================================================
template <class T>
void BaseItemMinimalUI<T>::mouseExit (const MouseEvent& e)
{
    InspectableContentComponent::mouseExit (e);
    repaint();
}

template <class T>
void BaseItemMinimalUI<T>::mouseDown (const MouseEvent& e)
{
    // The press may select the item: an Inspector holding this view then
    // builds its editor again and the view is gone.
    const Component::BailOutChecker checker (this);
    InspectableContentComponent::mouseDown (e);

    if (checker.shouldBailOut() || e.eventComponent != this || ! isItemAlive())
        return;

    if (! e.mods.isRightButtonDown())
    {
        if (! ItemViewHelpers::isLocked (baseItem))
            baseItem->setMovePositionReference (true);
        return;
    }

    if (! getContentBounds().contains (e.getPosition()))
        return;

    PopupMenu menu;
    addContextMenuItems (menu);
    if (! ItemViewHelpers::hasEntries (menu))
        return;

    Component::SafePointer<BaseItemMinimalUI<T>> safe (this);
    menu.showMenuAsync (PopupMenu::Options(), [safe] (int result)
    {
        if (result > 0 && safe != nullptr)
            safe->handleContextMenuResult (result);
    });
}

template <class T>
void BaseItemMinimalUI<T>::mouseDrag (const MouseEvent& e)
{
    if (isDragAndDropActive() || ! shouldStartDrag (e))
        return;

    const auto offset = getItemSizeFromUI();
    const auto description = ItemViewHelpers::createDragDescription (*baseItem, offset);

    Image image;
    if (emptyDragImage)
        image = Image (Image::ARGB, 1, 1, true);

    const Point<int> imageOffset (-offset.x, -offset.y);
    startDragging (description, this, ScaledImage (image, 1.0), true, &imageOffset, nullptr);
}

template <class T>
void BaseItemMinimalUI<T>::paint (Graphics& g)
{
    if (! isItemAlive())
        return;

    const auto r = getContentBounds().toFloat();
    const bool enabled = ItemViewHelpers::isEnabled (baseItem);
    const auto base = fillSelectedColour && baseItem->isSelected ? selectedColour : backgroundColour;
    const bool brightened = brightenOnMouseOver && isMouseOverOrDragging (true);

    g.setColour (ItemViewHelpers::fillColour (base, enabled, brightened));
    g.fillRoundedRectangle (r, 4.0f);

    if (dragHovering && dropHighlightShown)
    {
        g.setColour (Colour (ItemViewHelpers::dropHighlight));
        g.drawRoundedRectangle (r, 4.0f, 2.0f);
    }
}

//==============================================================================
template <class T>
void BaseItemMinimalUI<T>::newMessage (const ContainerAsyncEvent& e)
{
    if (! isItemAlive())
        return;

    switch (e.type)
    {
        case ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE:
        {
            auto* c = e.targetControllable.get();
            if (c == nullptr)
                return;

            if (c == baseItem->enabled)
            {
                applyEnabledOpacity();
                repaint();
            }
            else if (c == baseItem->viewUIPosition)
            {
                itemMinimalUIListeners.call ([this] (ItemMinimalUIListener& l) { l.itemUIViewPositionChanged (this); });
            }
            else if (c == baseItem->viewUISize)
            {
                if (followItemViewSize)
                    setViewSize (baseItem->getViewUISize());
            }
            else if (c == baseItem->colorParameter)
            {
                backgroundColour = baseItem->colorParameter->getColor();
                repaint();
            }

            // A listener above may have let the item go.
            if (isItemAlive())
                itemParameterChanged (c);
            break;
        }

        case ContainerAsyncEvent::CONTROLLABLE_STATE_UPDATE:
            if (auto* c = e.targetControllable.get())
                itemControllableStateChanged (c);
            break;

        case ContainerAsyncEvent::CHILD_ADDRESS_CHANGED:
            itemAddressChanged (e.targetContainer.get());
            break;

        default:
            break;
    }
}

template <class T>
void BaseItemMinimalUI<T>::messagesDropped()
{
    if (! isItemAlive())
        return;

    backgroundColour = ItemViewHelpers::defaultBackground (baseItem);
    applyEnabledOpacity();
    repaint();
}

template <class T>
void BaseItemMinimalUI<T>::dragOperationStarted (const DragAndDropTarget::SourceDetails&)
{
    if (hideWhileDragging)
        setVisible (false);
}

template <class T>
void BaseItemMinimalUI<T>::dragOperationEnded (const DragAndDropTarget::SourceDetails&)
{
    if (hideWhileDragging)
        setVisible (true);
}

template <class T>
bool BaseItemMinimalUI<T>::isInterestedInDragSource (const SourceDetails& details)
{
    return dropTypes.contains (ItemViewHelpers::getDataType (details.description));
}

template <class T>
void BaseItemMinimalUI<T>::itemDragEnter (const SourceDetails&)
{
    dragHovering = true;
    if (dropHighlightShown)
        repaint();
}

template <class T>
void BaseItemMinimalUI<T>::itemDragExit (const SourceDetails&)
{
    dragHovering = false;
    if (dropHighlightShown)
        repaint();
}

template <class T>
void BaseItemMinimalUI<T>::itemDropped (const SourceDetails&)
{
    dragHovering = false;
    if (dropHighlightShown)
        repaint();
}

} // namespace juce
