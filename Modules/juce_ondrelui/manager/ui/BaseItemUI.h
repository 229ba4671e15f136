/*
 * Keeps one item and its on-screen row in step in both directions. The constructor builds the
 * header controls the item allows and calls updateItemUI(), which sizes the view through
 * updateSizeFromItem(). A new size or visibility then leads to resized(), where header, content
 * and resizer get their places. Changes of the item arrive through itemAddressChanged(),
 * itemParameterChanged() and messagesDropped(); user input goes out through labelTextChanged(),
 * removeItemFromUser() and the list size that resized() writes back. Handlers that read the item
 * ask isItemAlive() first, because a view can still receive events once its item has gone.
 */
#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorParameterUI.h>
#include <juce_ondrelui/manager/ui/BaseItemMinimalUI.h>
#include <juce_ondrelui/manager/ui/ItemRemovalConfirmation.h>
#include <juce_ondrelui/manager/ui/ItemResizerComponent.h>
#include <juce_ondrelui/manager/ui/ItemViewHelpers.h>
#include <juce_ondrelui/warning/ui/WarningTargetUI.h>

namespace juce
{

/** The view of one item of a list panel: a minimal item view with a header
    row (enable toggle, warning indicator, name, colour swatch, remove
    button), an optional resize edge or corner grip, a mini mode that shrinks
    it to its header, and a content area below the header that subclasses
    fill. The name is renamed by double-click or F2. */
template <class T>
class BaseItemUI : public BaseItemMinimalUI<T>,
                   public Button::Listener,
                   public Label::Listener,
                   public ComponentListener,
                   public Parameter::AsyncListener
{
public:
    // RESIZE_ALL equals the other two bits combined, but the code compares and switches on whole
    // values. A test such as "direction & RESIZE_VERTICAL" would therefore not match how the cases
    // are told apart here.
    enum ResizeDirection { RESIZE_NONE = 0, RESIZE_VERTICAL = 1, RESIZE_HORIZONTAL = 2, RESIZE_ALL = 3 };

    using ItemResizerComponent = juce::ItemResizerComponent;

    explicit BaseItemUI (T* item, ResizeDirection resizeDirection = RESIZE_NONE);
    ~BaseItemUI() override;

    // resized() reads these on each pass, so a subclass may change them and lay out again. The
    // constructor replaces headerHeight with the height for the current font, and it copies
    // headerHeight, headerGap and minContentHeight into the constrainer's minimum once; later
    // changes do not reach that minimum.
    int margin = 3;
    int minContentHeight = 2;
    int headerHeight = 16;
    int headerGap = 2;
    // These flags only decide whether resized() gives a control room in the header. They neither
    // create, hide nor delete it: a control that is switched off stays a child with the bounds it
    // had.
    bool showEnableButton = true;
    bool showRemoveButton = true;
    bool showColorUI = true;

    // Must keep its constructed value: resized() uses edgeResizer or cornerResizer without a null
    // check according to this field, and only the constructor creates the matching one.
    ResizeDirection resizeDirection;
    int resizerWidth = 0;
    int resizerHeight = 0;

    // At most one of the two resizers exists. The edge resizes the view directly, within the
    // constrainer's limits; the corner grip changes nothing itself, its drags are passed to the
    // listeners, which decide on the new size.
    std::unique_ptr<ItemResizerComponent> cornerResizer;
    std::unique_ptr<ResizableEdgeComponent> edgeResizer;
    ComponentBoundsConstrainer constrainer;

    Label itemLabel;
    // Each of these stays null when the item does not offer the feature, so test before use.
    std::unique_ptr<BoolToggleUI> enableButton;
    std::unique_ptr<ImageButton> removeButton;
    std::unique_ptr<ColorParameterUI> colorUI;
    /** The item's warning indicator, shown only while the item has a warning. */
    std::unique_ptr<Component> warningUI;

    /** Components of the header that subclasses add; hidden in mini mode. */
    Array<Component*> headerExtraComponents;

    // Told at the end of updateItemUI(), when the new size is already set. The call also comes
    // when the mode was merely read again, as after lost events, so a listener must not treat it
    // as a toggle.
    class ItemUIListener
    {
    public:
        virtual ~ItemUIListener() = default;
        virtual void itemUIMiniModeChanged (BaseItemUI<T>*) {}
    };

    SafeListenerList<ItemUIListener> itemUIListeners;
    void addItemUIListener (ItemUIListener* l)          { itemUIListeners.add (l); }
    void removeItemUIListener (ItemUIListener* l)       { itemUIListeners.remove (l); }

    //==============================================================================
    void updateSizeFromItem() override;
    void itemAddressChanged (ControllableContainer* target) override;
    void itemParameterChanged (Controllable* c) override;
    /** The view itself or its name while not being edited; no modifier held. */
    bool isInterestedInDrag (const MouseEvent& e) override;

    /** Applies the item's mini mode. */
    virtual void updateItemUI();
    /** Places the name at the left of what is left of the header, then the extras. */
    virtual void getNameLabelWidth (Rectangle<int>& header);
    virtual void placeHeaderExtras (Rectangle<int>&) {}
    /** Subclasses lay out their content here. Without a resizer, the view then
        takes the height down to the rectangle's bottom as its content. */
    virtual void placeContent (Rectangle<int>&) {}
    // Called for vertical and corner resizing only, before the resizer gets its bounds. The
    // rectangle is passed by reference, so whatever an override cuts from it is also taken from
    // the resizer.
    virtual void placeResizerArea (Rectangle<int>&) {}

    //==============================================================================
    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    // resized() does nothing while the view is hidden, so becoming visible has to catch up on the
    // layout that was skipped.
    void visibilityChanged() override                   { resized(); }
    bool keyPressed (const KeyPress& key) override;
    void resized() override;

    void buttonClicked (Button* b) override;
    void labelTextChanged (Label* l) override;
    void componentVisibilityChanged (Component& c) override;

    /** The global "Font size" changed. */
    void newMessage (const Parameter::ParameterEvent& e) override;
    using BaseItemMinimalUI<T>::newMessage;
    /** Events were lost: the name and the mini mode are read from the item again. */
    void messagesDropped() override;

    /** Asks first when the item and the settings want it, then removes the
        item and its selected equivalents. */
    void removeItemFromUser();

protected:
    using BaseItemMinimalUI<T>::baseItem;
    using BaseItemMinimalUI<T>::item;
    using BaseItemMinimalUI<T>::pixelsPerUnit;
    using BaseItemMinimalUI<T>::isItemAlive;
    using BaseItemMinimalUI<T>::itemMinimalUIListeners;

    // False once the item is gone, so a view without its item counts as a full one.
    bool isMiniMode() const;
    /** True when the component or one of its parents below the view is a button or a widget. */
    bool isOnHeaderControl (Component* c) const;

private:
    static IntParameter* fontSizeParameter();

    JUCE_DECLARE_NON_COPYABLE (BaseItemUI)
};

//==============================================================================
template <class T>
BaseItemUI<T>::BaseItemUI (T* i, ResizeDirection direction)
    : BaseItemMinimalUI<T> (i),
      resizeDirection (direction)
{
    // Has to come before the resize switch below, which builds the minimum height from it.
    headerHeight = ItemViewHelpers::headerHeightForFont (UISizes::fontSize());

    const auto name = baseItem != nullptr ? baseItem->niceName : String();
    itemLabel.setName ("itemLabel");
    itemLabel.setText (name, dontSendNotification);
    this->setName (name);

    itemLabel.setColour (Label::backgroundColourId, Colour (0x00FFFFFF));
    itemLabel.setColour (Label::textColourId, Colour (0xFFCCCCCC));
    itemLabel.setColour (Label::backgroundWhenEditingColourId, Colour (0xFF000000));
    itemLabel.setColour (Label::textWhenEditingColourId, Colour (0xFFFFFFFF));
    itemLabel.setColour (CaretComponent::caretColourId, Colour (0xFFFFA500));
    itemLabel.setFont (Font (UISizes::fontSize()));
    itemLabel.setJustificationType (Justification::centredLeft);
    // A single click never edits, a double-click does if the item may be renamed, and the last
    // false means that losing the focus commits the typed text instead of discarding it.
    itemLabel.setEditable (false, baseItem != nullptr && baseItem->userCanRename, false);
    itemLabel.addListener (this);
    this->addAndMakeVisible (itemLabel);

    switch (resizeDirection)
    {
        case RESIZE_VERTICAL:
            resizerHeight = 8;
            // The last 8 is the resizer strip. With a header of 16 and the default gap and content
            // height, the edge stops at 16 + 2 + 2 + 8 = 28 pixels.
            constrainer.setMinimumHeight (headerHeight + headerGap + minContentHeight + 8);
            edgeResizer = std::make_unique<ResizableEdgeComponent> (this, &constrainer, ResizableEdgeComponent::bottomEdge);
            break;
        case RESIZE_HORIZONTAL:
            resizerWidth = 4;
            constrainer.setMinimumWidth (24);
            edgeResizer = std::make_unique<ResizableEdgeComponent> (this, &constrainer, ResizableEdgeComponent::rightEdge);
            break;
        case RESIZE_ALL:
            resizerHeight = 10;
            cornerResizer = std::make_unique<ItemResizerComponent>();
            break;
        case RESIZE_NONE:
        default:
            break;
    }

    for (Component* r : { (Component*) edgeResizer.get(), (Component*) cornerResizer.get() })
    {
        if (r != nullptr)
        {
            // Keeps the resizer above content that subclasses add later, which would otherwise
            // cover it and take its mouse events.
            r->setAlwaysOnTop (true);
            this->addAndMakeVisible (r);
        }
    }

    if (baseItem != nullptr)
    {
        if (baseItem->canBeDisabled && baseItem->enabled != nullptr)
        {
            auto* assets = AssetManager::getInstance();
            enableButton.reset (baseItem->enabled->createImageToggle (assets != nullptr ? assets->powerImage : Image(), Image()));
            this->addAndMakeVisible (enableButton.get());
        }

        if (baseItem->removableByUser)
        {
            if (auto* assets = AssetManager::getInstance())
                removeButton.reset (assets->getRemoveButton());
            if (removeButton != nullptr)
            {
                // Clicking the button must not pull the keyboard focus away from where it is.
                removeButton->setWantsKeyboardFocus (false);
                removeButton->setMouseClickGrabsKeyboardFocus (false);
                this->addAndMakeVisible (removeButton.get());
                removeButton->addListener (this);
            }
        }

        if (baseItem->colorParameter != nullptr)
        {
            colorUI = std::make_unique<ColorParameterUI> (Array<ColorParameter*> { baseItem->colorParameter });
            this->addAndMakeVisible (colorUI.get());
        }

        if (baseItem->showWarningInUI)
        {
            warningUI = std::make_unique<WarningTargetUI> (baseItem);
            // The indicator is added hidden and takes header room only while visible, so its
            // visibility changes have to trigger a new layout; see componentVisibilityChanged().
            warningUI->addComponentListener (this);
            this->addChildComponent (warningUI.get());
        }
    }

    // F2 reaches a view that was clicked.
    this->setWantsKeyboardFocus (true);
    this->setRepaintsOnMouseActivity (true);
    this->brightenOnMouseOver = true;

    if (auto* fontSize = fontSizeParameter(); fontSize != nullptr && ! fontSize->isBeingDestroyed)
        fontSize->addAsyncParameterListener (this);

    // Virtual calls made from here stop at this class: overrides of updateItemUI(),
    // updateSizeFromItem() or placeContent() in a subclass do not run yet. A subclass that needs
    // them has to start its own pass after its members exist.
    updateItemUI();
}

// Unregisters before the members and the base class are destroyed, so no callback can reach a
// half-destroyed view. The font size is looked up again rather than remembered, because the
// settings may already be gone.
template <class T>
BaseItemUI<T>::~BaseItemUI()
{
    if (removeButton != nullptr)
        removeButton->removeListener (this);
    if (warningUI != nullptr)
        warningUI->removeComponentListener (this);
    if (auto* fontSize = fontSizeParameter())
        fontSize->removeAsyncParameterListener (this);
    itemLabel.removeListener (this);
}

template <class T>
IntParameter* BaseItemUI<T>::fontSizeParameter()
{
    // Does not create the settings: a view destroyed late in shutdown would otherwise bring them
    // back to life. Callers must handle null.
    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    return gs != nullptr ? gs->fontSize : nullptr;
}

template <class T>
bool BaseItemUI<T>::isMiniMode() const
{
    return isItemAlive() && baseItem->isMiniMode();
}

template <class T>
bool BaseItemUI<T>::isOnHeaderControl (Component* c) const
{
    // Climbs from the component that was hit, so a press on a child inside a widget counts as a
    // press on the widget. The name label is neither kind, hence a press on it still reaches the
    // base class.
    for (; c != nullptr && c != this; c = c->getParentComponent())
        if (dynamic_cast<Button*> (c) != nullptr || dynamic_cast<ControllableUI*> (c) != nullptr)
            return true;
    return false;
}

//==============================================================================
template <class T>
void BaseItemUI<T>::updateItemUI()
{
    const bool mini = isMiniMode();
    for (auto* c : headerExtraComponents)
        if (c != nullptr)
            c->setVisible (! mini);

    // The size comes before the notification so that listeners measure the view in its new mode.
    updateSizeFromItem();
    itemUIListeners.call ([this] (ItemUIListener& l) { l.itemUIMiniModeChanged (this); });
}

// Computes the size from the item and applies it with setBounds(), which leads to resized() only
// if the size really changes. The position is left alone.
template <class T>
void BaseItemUI<T>::updateSizeFromItem()
{
    if (! isItemAlive())
        return;

    int w = 0, h = 0;
    if (isMiniMode())
    {
        // Mini mode keeps the current width and falls back on the item's only before the first
        // layout. Without a resizer or with a vertical one, the width then stays 0 until the list
        // assigns one. The height ignores the item's size: a header of 16 with margins of 3 gives
        // 22.
        w = this->getWidth();
        if (w == 0)
        {
            if (resizeDirection == RESIZE_ALL)
                w = (int) baseItem->getViewUISize().x;
            else if (resizeDirection == RESIZE_HORIZONTAL)
                w = (int) baseItem->getListSize();
        }
        h = headerHeight + 2 * margin;
    }
    else
    {
        // Dimensions the direction does not take from the item keep their current value, or 100 by
        // 24 when there is none. A new vertical view with a list size of 80 thus becomes 100 by 80
        // at a pixelsPerUnit of 1, and the list stretches its width afterwards.
        float fw = this->getWidth() > 0 ? (float) this->getWidth() : 100.0f;
        float fh = this->getHeight() > 0 ? (float) jmax (minContentHeight, this->getHeight()) : 24.0f;
        const float listSize = baseItem->getListSize();

        switch (resizeDirection)
        {
            case RESIZE_NONE:       fw = fh = (float) (int) listSize; break;
            case RESIZE_VERTICAL:   fh = listSize; break;
            case RESIZE_HORIZONTAL: fw = listSize; break;
            case RESIZE_ALL:        fw = baseItem->getViewUISize().x; fh = baseItem->getViewUISize().y; break;
            default: break;
        }

        w = (int) (fw * pixelsPerUnit);
        h = (int) (fh * pixelsPerUnit);
    }

    this->setBounds (this->getX(), this->getY(), jmax (0, w), jmax (0, h));
}

// The container passed in is ignored: the name is read from the item whichever container reported
// the change. The label is set without notification, since labelTextChanged() would otherwise turn
// the incoming name into a new undoable rename.
template <class T>
void BaseItemUI<T>::itemAddressChanged (ControllableContainer*)
{
    if (! isItemAlive())
        return;

    itemLabel.setText (baseItem->niceName, dontSendNotification);
    this->setName (baseItem->niceName);
    // The label's width follows the name.
    resized();
}

// The list size is deliberately not handled: resized() writes it itself, and reacting to it here
// would feed the view's own resize back into it.
template <class T>
void BaseItemUI<T>::itemParameterChanged (Controllable* c)
{
    if (! isItemAlive())
        return;

    if (c == baseItem->viewUISize)
        updateSizeFromItem();
    else if (c == baseItem->miniMode)
        updateItemUI();
}

template <class T>
bool BaseItemUI<T>::isInterestedInDrag (const MouseEvent& e)
{
    const bool onViewOrName = e.eventComponent == this
                           || (e.eventComponent == &itemLabel && ! itemLabel.isBeingEdited());
    return onViewOrName && ! ItemViewHelpers::isShiftCtrlOrAltDown (e.mods);
}

//==============================================================================
template <class T>
void BaseItemUI<T>::getNameLabelWidth (Rectangle<int>& header)
{
    // The text gets 10 pixels of room, at least 30 in total, but never more than the header has
    // left. A text 41.2 wide takes 42 + 10 = 52, one 12 wide takes 30, and either takes 20 if only
    // 20 remain.
    const auto textWidth = (int) std::ceil (itemLabel.getFont().getStringWidthFloat (itemLabel.getText()));
    const int width = jmin (jmax (30, textWidth + 10), header.getWidth());

    auto labelArea = header.removeFromLeft (width);
    itemLabel.setBounds (labelArea.getX(), labelArea.getY() + 1, labelArea.getWidth(), jmax (0, labelArea.getHeight() - 2));

    header.removeFromLeft (2);
    placeHeaderExtras (header);
}

// The fixed controls are cut from both ends first and the name gets what remains, so the order of
// the blocks is the order on screen. In a header 194 by 16, the enable, remove and colour controls
// take 18 each with their gaps, leaving 140 for the name and extras; a visible warning takes 18
// more.
template <class T>
void BaseItemUI<T>::resized()
{
    if (! this->isVisible() || this->getWidth() == 0 || this->getHeight() == 0)
        return;

    auto area = this->getContentBounds().reduced (margin);
    auto header = area.removeFromTop (headerHeight);

    if (enableButton != nullptr && showEnableButton)
    {
        enableButton->setBounds (header.removeFromLeft (header.getHeight()));
        header.removeFromLeft (2);
    }

    if (warningUI != nullptr && warningUI->isVisible())
    {
        warningUI->setBounds (header.removeFromLeft (header.getHeight()));
        header.removeFromLeft (2);
    }

    if (removeButton != nullptr && showRemoveButton)
    {
        removeButton->setBounds (header.removeFromRight (header.getHeight()));
        header.removeFromRight (2);
    }

    if (colorUI != nullptr && showColorUI)
    {
        colorUI->setBounds (header.removeFromRight (header.getHeight()).reduced (2));
        header.removeFromRight (2);
    }

    getNameLabelWidth (header);

    area.removeFromTop (headerGap);

    // Leaving here also keeps the small mini height out of the item's list size, so the view gets
    // its former size back when it is expanded.
    if (isMiniMode())
        return;

    switch (resizeDirection)
    {
        case RESIZE_NONE:
        {
            // The top is noted first because placeContent() may cut rows off the top of the
            // rectangle; the content height is measured from here to the final bottom. With a
            // header of 16, margins of 3, a gap of 2, no extra height and 30 of content, the view
            // becomes 16 + 6 + 2 + 30 = 54 high. setSize() re-enters resized() when the size
            // changes, so an override must settle on the same height for the same content. A
            // rectangle left with no width or height keeps the size as it is.
            const int topBefore = area.getY();
            placeContent (area);
            if (area.getWidth() != 0 && area.getHeight() != 0)
                this->setSize (area.getWidth() + 2 * margin + resizerWidth + this->getExtraWidth(),
                               headerHeight + 2 * margin + resizerHeight + headerGap + this->getExtraHeight()
                                   + (area.getBottom() - topBefore));
            break;
        }

        case RESIZE_VERTICAL:
        {
            auto strip = area.removeFromBottom (resizerHeight);
            placeResizerArea (strip);
            edgeResizer->setBounds (strip);
            // Stores the height an edge drag or the list has given the view; updateSizeFromItem()
            // reads it back.
            if (isItemAlive())
                baseItem->listSize->setValue (this->getHeight());
            placeContent (area);
            break;
        }

        case RESIZE_HORIZONTAL:
        {
            auto strip = area.removeFromRight (resizerWidth);
            edgeResizer->setBounds (strip);
            if (isItemAlive())
                baseItem->listSize->setValue (this->getWidth());
            placeContent (area);
            break;
        }

        case RESIZE_ALL:
        {
            auto strip = area.removeFromBottom (resizerHeight);
            placeResizerArea (strip);
            // withLeft() keeps the right edge of the strip, which puts the grip in the bottom
            // right corner. No size is stored in this case, since the listeners handle the corner
            // drag.
            cornerResizer->setBounds (strip.withLeft (area.getWidth() - resizerHeight));
            placeContent (area);
            break;
        }

        default:
            break;
    }
}

//==============================================================================
template <class T>
void BaseItemUI<T>::mouseDown (const MouseEvent& e)
{
    // Presses on buttons and widgets stop here, so using them does not also act as a press on the
    // item.
    if (isOnHeaderControl (e.eventComponent))
        return;

    if (cornerResizer != nullptr && e.eventComponent == cornerResizer.get() && isItemAlive())
        baseItem->setSizeReference (true);

    BaseItemMinimalUI<T>::mouseDown (e);
}

// The offset is counted from the press, not from the previous event: moving 5 pixels and then 7
// more reports 5, then 12. Listeners must apply it to the size at the start of the drag; adding it
// to the current size would grow the item ever faster.
template <class T>
void BaseItemUI<T>::mouseDrag (const MouseEvent& e)
{
    if (cornerResizer != nullptr && e.eventComponent == cornerResizer.get())
    {
        const auto offset = e.getOffsetFromDragStart();
        itemMinimalUIListeners.call ([this, offset] (typename BaseItemMinimalUI<T>::ItemMinimalUIListener& l)
                                     { l.itemUIResizeDrag (this, offset); });
    }

    BaseItemMinimalUI<T>::mouseDrag (e);
}

// Also reported when the grip was pressed and released without moving, so listeners must accept an
// end with no drag before it.
template <class T>
void BaseItemUI<T>::mouseUp (const MouseEvent& e)
{
    if (cornerResizer != nullptr && e.eventComponent == cornerResizer.get())
        itemMinimalUIListeners.call ([this] (typename BaseItemMinimalUI<T>::ItemMinimalUIListener& l)
                                     { l.itemUIResizeEnd (this); });
}

// Returning false passes the key on to the parent components, so F2 is consumed only when the
// editor really opens.
template <class T>
bool BaseItemUI<T>::keyPressed (const KeyPress& key)
{
    if (key.getKeyCode() != KeyPress::F2Key)
        return false;

    if (! isItemAlive() || ! baseItem->isSelected || ! baseItem->userCanRename)
        return false;

    itemLabel.showEditor();
    return true;
}

//==============================================================================
template <class T>
void BaseItemUI<T>::buttonClicked (Button* b)
{
    // The null test matters: without a remove button, a null argument would otherwise match it.
    if (b != nullptr && b == removeButton.get())
        removeItemFromUser();
}

template <class T>
void BaseItemUI<T>::removeItemFromUser()
{
    if (! isItemAlive())
        return;

    // The callback works on the item it is handed and captures nothing of the view, which may be
    // gone by the time the user answers. Removing the item can delete this view too, so nothing
    // may follow that uses its members.
    ItemRemovalConfirmation::confirmThenRemove (baseItem, [] (BaseItem& i) { i.removeSelectedItems(); });
}

template <class T>
void BaseItemUI<T>::labelTextChanged (Label* l)
{
    if (l != &itemLabel || ! isItemAlive())
        return;

    const auto text = itemLabel.getText();
    // An empty name is refused: the label goes back to the item's name and no undo step is made.
    if (text.isNotEmpty())
    {
        // A rename may rebuild the list holding this row.
        const Component::BailOutChecker checker (this);
        baseItem->setUndoableNiceNameOnSelection (text);
        if (checker.shouldBailOut())
            return;
    }
    else
    {
        itemLabel.setText (baseItem->niceName, dontSendNotification);
    }

    resized();
}

template <class T>
void BaseItemUI<T>::componentVisibilityChanged (Component& c)
{
    if (&c == warningUI.get())
        resized();
}

// The layout is requested explicitly because updateItemUI() causes one only when the size changes,
// while a new name alone also changes the label's width.
template <class T>
void BaseItemUI<T>::messagesDropped()
{
    BaseItemMinimalUI<T>::messagesDropped();
    if (! isItemAlive())
        return;

    itemLabel.setText (baseItem->niceName, dontSendNotification);
    updateItemUI();
    resized();
}

template <class T>
void BaseItemUI<T>::newMessage (const Parameter::ParameterEvent& e)
{
    if (e.type != Parameter::ParameterEvent::VALUE_CHANGED)
        return;

    if (auto* engine = Engine::mainEngine; engine != nullptr && (engine->isLoadingFile || engine->isClearing))
        return;

    auto* fontSize = fontSizeParameter();
    if (fontSize == nullptr || e.parameter != fontSize)
        return;

    const float size = (float) fontSize->intValue();
    // Has to be worked out before the label gets the new font, as it compares the header with the
    // height for the old one. A header still at that height follows the font; one a subclass set
    // to another height, say 30 where the font asks for 16, keeps it.
    const bool followsFont = headerHeight == ItemViewHelpers::headerHeightForFont (itemLabel.getFont().getHeight());

    itemLabel.setFont (Font (size));
    if (followsFont)
        headerHeight = ItemViewHelpers::headerHeightForFont (size);

    resized();
}

} // namespace juce
