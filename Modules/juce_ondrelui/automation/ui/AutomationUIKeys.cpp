/*
 * Keeps one view per automation key, in the automation's own order, and turns mouse gestures into
 * changes of the automation. Changes come back as messages: added or removed keys go through
 * syncItemUIs, moved keys through placeKeyUI, and selections through updateHandleVisibility. A
 * gesture therefore edits the automation and leaves most of the redrawing to these messages.
 * Painting, placing and hit positions share one mapping from the visible positions and the view
 * value range to pixels. The owner collects the repaints and hosts the layers that paintBackground
 * and paintOverlay draw for.
 */
#include "AutomationUI.h"
#include "AutomationValueGrid.h"

namespace juce
{

AutomationUIKeys::AutomationUIKeys (Automation* automation, AutomationUI& owner)
    : managerRef (automation),
      automationUI (owner)
{
    setBufferedToImage (true);
    setInterceptsMouseClicks (true, true);

    // Without an automation there are no views, and the methods that need one return early.
    if (automation == nullptr)
        return;

    automation->addAsyncContainerListener (this);
    automation->addAsyncManagerListener (this);

    setVisibleRange (0.0f, automation->length->floatValue());
    syncItemUIs();
}

AutomationUIKeys::~AutomationUIKeys()
{
    // The automation is held by a weak reference, since it may be deleted before this component.
    if (auto* automation = getAutomation(); automation != nullptr && ! automation->isBeingDestroyed)
    {
        automation->removeAsyncContainerListener (this);
        automation->removeAsyncManagerListener (this);
    }

    // Listeners are detached while the views still exist; clear then deletes the views.
    for (auto* ui : itemsUI)
        onItemUIRemoving (ui);
    itemsUI.clear();
}

//==============================================================================
Point<float> AutomationUIKeys::getViewRange() const
{
    if (auto* automation = getAutomation())
        return Easing::readPoint (automation->viewValueRange);
    // With the automation gone, a range of 0 to 1 keeps the mapping usable.
    return { 0.0f, 1.0f };
}

ValuePixelMapping AutomationUIKeys::getMapping() const
{
    const auto range = getViewRange();
    return ValuePixelMapping::forRanges (visibleStart, visibleLength, range.x, range.y, getWidth(), getHeight());
}

void AutomationUIKeys::setVisibleRange (float start, float end)
{
    if (start == visibleStart && end == visibleEnd)
        return;

    visibleStart = start;
    visibleEnd = end;
    // moveKeyFromDrag scales by this length, so it must change together with the two ends.
    visibleLength = end - start;
    // The component keeps its size here, so the views have to be placed again by hand.
    resized();
    automationUI.requestRefresh (true, true);
}

void AutomationUIKeys::resized()
{
    // Visibility is settled first because placeKeyUI skips hidden views.
    refreshItemUIs();
    for (auto* ui : itemsUI)
        placeKeyUI (ui);
}

// Shows just the views whose segments can reach into the visible range; the others are neither
// placed nor painted.
void AutomationUIKeys::refreshItemUIs()
{
    auto* automation = getAutomation();
    if (automation == nullptr || itemsUI.isEmpty())
        return;

    auto indexFor = [this, automation] (float position)
    {
        auto* key = automation->getKeyForPosition (position);
        return key != nullptr ? itemsUI.indexOf (getUIForItem (key)) : -1;
    };

    const int i0 = jmax (0, indexFor (visibleStart));
    const int i1 = indexFor (visibleEnd);
    // One view past the key found for the end is shown too. If the lookups give 1 for the start
    // and 2 for the end, views 1 to 3 are visible. A failed lookup gives -1, which becomes 0 at
    // the start and can never put last below i0 at the end.
    const int last = jmax (i1 + 1, i0);

    for (int i = 0; i < itemsUI.size(); ++i)
        itemsUI.getUnchecked (i)->setVisible (i >= i0 && i <= last);
}

// Sizes the strip to cover the key's handle and its whole curve, anchors included, so that neither
// is cut off.
void AutomationUIKeys::placeKeyUI (AutomationKeyUI* ui)
{
    if (ui == nullptr || ! ui->isVisible())
        return;

    auto* key = ui->getKey();
    if (key == nullptr)
        return;

    const auto pixel = pixelForPoint ({ key->position->floatValue(), key->value->floatValue() });
    Rectangle<int> r (pixel.x - 10, pixel.y - 10, 20, 20);

    if (auto* easing = key->easing.get())
    {
        const auto b = easing->getBounds (true);
        const auto p1 = pixelForPoint (b.getTopLeft());
        const auto p2 = pixelForPoint (b.getBottomRight());
        // Larger values lie higher up and so have smaller y, which is why the corners are sorted
        // here. The added 1 keeps a flat curve from having no height and being left out.
        const Rectangle<int> curve (jmin (p1.x, p2.x), jmin (p1.y, p2.y), std::abs (p2.x - p1.x) + 1, std::abs (p2.y - p1.y) + 1);
        if (curve.getWidth() > 0 && curve.getHeight() > 0)
            r = r.getUnion (curve);
    }

    // A key at x = 100 without an easing has a box from 90 to 110, and the margin makes it 85 to
    // 115. The cut to the local bounds keeps a long curve from making a strip wider than the
    // timeline.
    auto strip = r.expanded (5).getIntersection (getLocalBounds());
    if (strip.isEmpty())
        strip = {};

    ui->setBounds (strip.getX(), 0, strip.getWidth(), getHeight());
    // The strip gets the part of the value range that its own pixels cover, so a point falls on
    // the same screen pixel in the strip as here.
    ui->setValueBounds (valueBoundsFor (ui->getBounds()));
}

// Decides which anchor handles a view shows from the selection of its key, its easing and both
// neighbours. Take keys A, B, C and D. With key B selected, A shows its last handle and B its
// first, the two that meet at B. With B's easing selected, B shows both, A its last and C its
// first.
void AutomationUIKeys::updateHandleVisibility (AutomationKeyUI* ui, bool alsoNeighbours)
{
    const int i = itemsUI.indexOf (ui);
    if (i < 0)
        return;

    // The neighbours are updated without their own neighbours, which ends the recursion. At either
    // end the array returns null for the index, and the call stops at the index check.
    if (alsoNeighbours)
    {
        updateHandleVisibility (itemsUI[i - 1], false);
        updateHandleVisibility (itemsUI[i + 1], false);
    }

    auto* key = ui->getKey();
    if (key == nullptr)
        return;

    auto easingSelected = [] (AutomationKey* k) { return k != nullptr && k->easing != nullptr && k->easing->isSelected; };
    const bool hasNext = key->nextKey != nullptr;

    if (! key->isSelected && ! easingSelected (key))
    {
        auto* prev = i > 0 ? itemsUI.getUnchecked (i - 1)->getKey() : nullptr;
        auto* next = key->nextKey;
        // If the previous key is itself selected, its view shows just its own first handle, so
        // this one stays hidden.
        const bool first = prev != nullptr && ! prev->isSelected && easingSelected (prev);
        const bool last = next != nullptr && (next->isSelected || easingSelected (next));
        ui->setShowEasingHandles (first, last);
    }
    else if (ui->easingUI != nullptr)
    {
        if (key->isSelected)
            ui->setShowEasingHandles (hasNext, false);
        else
            ui->setShowEasingHandles (hasNext, hasNext);
    }
}

//==============================================================================
void AutomationUIKeys::paint (Graphics& g)
{
    // Draws just the dashed lines that extend the first and last key's values to the edges; the
    // curves between keys are painted by the key views. newMessage relies on this when it picks
    // which key changes need a repaint here.
    auto* automation = getAutomation();
    if (automation == nullptr || getWidth() == 0 || itemsUI.isEmpty())
        return;

    auto* first = itemsUI.getFirst()->getKey();
    auto* last = itemsUI.getLast()->getKey();
    if (first == nullptr || last == nullptr)
        return;

    const float dashes[] = { 5.0f, 5.0f };
    g.setColour (Colour ((uint8) 102, (uint8) 102, (uint8) 102));

    if (first->position->floatValue() > 0.0f)
    {
        const auto p = pixelForPoint ({ first->position->floatValue(), first->value->floatValue() }).toFloat();
        g.drawDashedLine ({ 0.0f, p.y, p.x, p.y }, dashes, 2, 1.0f);
    }

    if (last->position->floatValue() < automation->length->floatValue())
    {
        const auto p = pixelForPoint ({ last->position->floatValue(), last->value->floatValue() }).toFloat();
        g.drawDashedLine ({ p.x, p.y, (float) getWidth(), p.y }, dashes, 2, 1.0f);
    }
}

void AutomationUIKeys::paintBackground (Graphics& g)
{
    // Runs inside the background layer, which has the same bounds as this component, so the pixel
    // positions agree.
    if (getWidth() == 0)
        return;

    if (! transparentBackground)
        g.fillAll (bgColor);

    paintValueGrid (g);
}

void AutomationUIKeys::paintValueGrid (Graphics& g)
{
    const auto range = getViewRange();
    const int w = getWidth();

    g.setFont (12.0f);
    for (const auto& line : AutomationValueGrid::compute (range.x, range.y, getHeight()))
    {
        const int y = line.y;
        const auto grey = line.isMain ? 0.3333f : 0.2778f;

        // The lines start at x = 30 to leave room for the value labels on the left.
        if (w > 30)
        {
            g.setColour (Colour::fromFloatRGBA (grey, grey, grey, line.lineAlpha));
            g.fillRect (30, y, w - 30, 1);
        }

        g.setColour (Colour::fromFloatRGBA (0.2778f, 0.2778f, 0.2778f, line.labelAlpha));
        g.drawText (line.label, 2, y - 10, 35, 14, Justification::centredLeft, true);
    }
}

void AutomationUIKeys::paintOverlay (Graphics& g)
{
    const int y0 = yForValue (0.0f);
    const int y1 = automationUI.valueY;
    // The band spans from value 0 to the current value, upwards or downwards; when both fall on
    // the same row there is nothing to fill.
    if (std::abs (y1 - y0) >= 1)
    {
        g.setColour (Colours::white.withAlpha (0.04f));
        g.fillRect (0, jmin (y0, y1), getWidth(), std::abs (y1 - y0));
    }

    if (! isDrawing || drawnPoints.isEmpty())
        return;

    Path stroke;
    g.setColour (Colours::yellow);
    // The points are kept in order of position, so joining them in turn gives a line that never
    // runs backwards.
    for (int i = 0; i < drawnPoints.size(); ++i)
    {
        const auto p = pixelForPoint (drawnPoints.getReference (i)).toFloat();
        g.fillEllipse (p.x - 1.0f, p.y - 1.0f, 2.0f, 2.0f);
        if (i == 0)
            stroke.startNewSubPath (p);
        else
            stroke.lineTo (p);
    }

    g.setColour (Colours::yellow.withAlpha (0.5f));
    g.strokePath (stroke, PathStrokeType (1.0f));
}

//==============================================================================
AutomationKeyUI* AutomationUIKeys::createItemUI (AutomationKey* key)
{
    return new AutomationKeyUI (key);
}

AutomationKey* AutomationUIKeys::addItemFromUI (Point<int> pixel)
{
    auto* automation = getAutomation();
    if (automation == nullptr)
        return nullptr;

    return automation->addKey (positionForX (pixel.x), valueForY (pixel.y), true);
}

void AutomationUIKeys::addExtraAddMenuEntries (PopupMenu& menu, int firstId)
{
    PopupMenu easings;
    const auto& names = Easing::getTypeNames();
    for (int i = 0; i < names.size(); ++i)
        easings.addItem (firstId + i, names[i]);
    menu.addSubMenu ("Change all easings", easings);
}

void AutomationUIKeys::handleExtraAddMenuChoice (int result, int firstId)
{
    const auto& names = Easing::getTypeNames();
    // The ids were handed out from firstId upwards, so firstId + 2 means names[2]. Any result
    // outside the list is dropped by the check below.
    const int i = result - firstId;
    if (isPositiveAndBelow (i, names.size()))
        changeAllEasings (names[i]);
}

PopupMenu AutomationUIKeys::createAddMenu()
{
    PopupMenu menu;
    menu.addItem (addItemMenuId, "Add Item");
    addExtraAddMenuEntries (menu, firstEasingMenuId);
    return menu;
}

void AutomationUIKeys::handleAddMenuResult (int result, Point<int> pixel)
{
    if (result == addItemMenuId)
        addItemFromUI (pixel);
    else if (result >= firstEasingMenuId)
        handleExtraAddMenuChoice (result, firstEasingMenuId);
}

void AutomationUIKeys::changeAllEasings (const String& easingName)
{
    auto* automation = getAutomation();
    if (automation == nullptr)
        return;

    // The changes are gathered and performed together, so one undo restores the types of all keys.
    // Keys that already have this type are left out, and if none is left no undo step is made.
    Array<UndoableAction*> actions;
    for (int i = 0; auto* key = automation->getItemAt (i); ++i)
    {
        const auto current = key->easingType->getValueKey();
        if (current != easingName)
            actions.add (key->easingType->setValueUndoable (current, easingName, true));
    }

    if (! actions.isEmpty())
        UndoMaster::getInstance()->performActions ("Change all easings", actions);
}

void AutomationUIKeys::onItemUIAdded (AutomationKeyUI* ui)
{
    // The flag includes nested children, so events on a view's handle and easing arrive here as
    // well. This is why the mouse methods check eventComponent.
    ui->addMouseListener (this, true);
    ui->addKeyUIListener (this);
    if (auto* key = ui->getKey())
        key->keyNotifier.addListener (this);
}

// Undoes each registration of onItemUIAdded, so the two must be changed together.
void AutomationUIKeys::onItemUIRemoving (AutomationKeyUI* ui)
{
    ui->removeMouseListener (this);
    ui->removeKeyUIListener (this);
    if (auto* key = ui->getKey(); key != nullptr && ! key->isBeingDestroyed)
        key->keyNotifier.removeListener (this);
}

AutomationKeyUI* AutomationUIKeys::getUIForItem (AutomationKey* key) const
{
    if (key == nullptr)
        return nullptr;

    // A view whose key has been deleted returns null from getKey and so never matches.
    for (auto* ui : itemsUI)
        if (ui->getKey() == key)
            return ui;
    return nullptr;
}

void AutomationUIKeys::addItemUI (AutomationKey* key)
{
    // The view goes to the end of the list, where syncItemUIs picks it up before moving it into
    // place.
    auto* ui = itemsUI.add (createItemUI (key));
    addAndMakeVisible (ui);
    onItemUIAdded (ui);
}

void AutomationUIKeys::removeItemUI (AutomationKeyUI* ui)
{
    onItemUIRemoving (ui);
    removeChildComponent (ui);
    // This deletes the view, so it comes after the listeners and the parent have let go of it.
    itemsUI.removeObject (ui);
}

// Brings the views in line with the automation while keeping those whose key is still there.
// Afterwards itemsUI[i] shows the automation's item i, which the neighbour lookups by index depend
// on.
void AutomationUIKeys::syncItemUIs()
{
    auto* automation = getAutomation();
    if (automation == nullptr)
        return;

    Array<AutomationKey*> keys;
    for (int i = 0; auto* key = automation->getItemAt (i); ++i)
        keys.add (key);

    // Runs backwards because a removal shifts the views after it. A view whose key is gone yields
    // null, which is not in the list, so it is removed too.
    for (int i = itemsUI.size(); --i >= 0;)
    {
        auto* ui = itemsUI.getUnchecked (i);
        if (! keys.contains (ui->getKey()))
            removeItemUI (ui);
    }

    for (int i = 0; i < keys.size(); ++i)
    {
        auto* ui = getUIForItem (keys.getUnchecked (i));
        if (ui == nullptr)
        {
            addItemUI (keys.getUnchecked (i));
            ui = itemsUI.getLast();
        }

        // With views for A and C and keys A, B and C, the new view of B is appended at index 2 and
        // moved to 1.
        itemsUI.move (itemsUI.indexOf (ui), i);
    }

    // Handle visibility looks at neighbours, so it waits until the order is final.
    for (auto* ui : itemsUI)
        updateHandleVisibility (ui, false);
}

//==============================================================================
void AutomationUIKeys::addDrawnPoint (Point<int> pixel)
{
    const Point<float> p (positionForX (pixel.x), valueForY (pixel.y));
    const float lo = jmin (lastDrawnPoint.x, p.x), hi = jmax (lastDrawnPoint.x, p.x);

    // Drawing back over the stroke replaces what was there. With points at 1, 2, 3 and 4, the last
    // one at 4 and a new one at 2, the points at 2 and 3 go, while the point at 4 stays as the
    // start of the new piece. The result is 1, 2, 4.
    drawnPoints.removeIf ([this, lo, hi] (const Point<float>& d)
    {
        return d.x >= lo && d.x <= hi && d.x != lastDrawnPoint.x;
    });

    // Inserting before the first point that is not smaller keeps the list sorted by position.
    int index = 0;
    while (index < drawnPoints.size() && drawnPoints.getReference (index).x < p.x)
        ++index;

    drawnPoints.insert (index, p);
    lastDrawnPoint = p;
}

void AutomationUIKeys::moveKeyFromDrag (AutomationKeyUI* ui, const MouseEvent& e)
{
    auto* key = ui->getKey();
    // Both sizes are divisors below.
    if (key == nullptr || getWidth() == 0 || getHeight() == 0)
        return;

    // Distances are taken in this component's coordinates, the ones that the width and height
    // below belong to.
    const auto ev = e.getEventRelativeTo (this);
    const int dx = roundToInt ((float) ev.getDistanceFromDragStartX());
    const int dy = roundToInt ((float) ev.getDistanceFromDragStartY());
    const auto range = getViewRange();

    // A drag of 20 pixels in a width of 200 that shows a length of 10 moves the key by 1. The
    // value is negated because y grows downwards.
    float p = (float) dx / (float) getWidth() * visibleLength;
    float q = -(float) dy / (float) getHeight() * (range.y - range.x);

    // The move is an offset from the position stored at the press, so the limits are made relative
    // to it too. With a reference of 3 and the next key at 3.5, p is at most 0.5, and the key
    // cannot pass its neighbour.
    const float reference = key->movePositionReference.x;
    const int i = itemsUI.indexOf (ui);
    if (auto* next = key->nextKey)
        p = jmin (p, next->position->floatValue() - reference);
    if (auto* prevUI = itemsUI[i - 1])
        if (auto* prev = prevUI->getKey())
            p = jmax (p, prev->position->floatValue() - reference);

    // Shift locks the value and Alt the position; with both held, Shift wins.
    if (e.mods.isShiftDown())
        q = 0.0f;
    else if (e.mods.isAltDown())
        p = 0.0f;

    if (e.mods.isRightButtonDown())
        key->scaleSelectedPositions ({ p, q });
    else
        key->movePosition ({ p, q }, true);
}

void AutomationUIKeys::mouseDown (const MouseEvent& e)
{
    auto* automation = getAutomation();
    // Presses on key views also arrive here as listener events; AutomationKeyUI handles those
    // itself.
    if (automation == nullptr || e.eventComponent != this)
        return;

    if (e.mods.isAltDown())
    {
        // The drag works from the range at the press. Starting from the current range would add up
        // the whole distance again with each event.
        rangeAtPress = getViewRange();
        return;
    }

    if (e.mods.isLeftButtonDown() && e.mods.isCtrlDown() && e.mods.isShiftDown())
    {
        isDrawing = true;
        drawnPoints.clearQuick();
        // The first point is also the last drawn one, so the first call of addDrawnPoint has a
        // valid piece to measure from.
        lastDrawnPoint = pointForPixel (e.getPosition());
        drawnPoints.add (lastDrawnPoint);
        return;
    }

    if (e.mods.isRightButtonDown())
    {
        if (! automation->userCanAdd)
            return;

        const auto pixel = e.getPosition();
        // The pixel is copied into the callback because the choice arrives after this event has
        // ended.
        createAddMenu().showMenuAsync (PopupMenu::Options(),
                                       [safe = Component::SafePointer<AutomationUIKeys> (this), pixel] (int result)
                                       {
                                           if (safe != nullptr)
                                               safe->handleAddMenuResult (result, pixel);
                                       });
        return;
    }

    // A plain press on the background lets go of the selected keys and curves.
    if (e.mods.isLeftButtonDown() && ! e.mods.isCtrlDown() && ! e.mods.isShiftDown())
    {
        for (auto* ui : itemsUI)
        {
            if (auto* key = ui->getKey())
            {
                if (key->isSelected)
                    key->deselect();
                if (key->easing != nullptr && key->easing->isSelected)
                    key->easing->deselect();
            }
        }
    }
}

void AutomationUIKeys::mouseDrag (const MouseEvent& e)
{
    auto* automation = getAutomation();
    if (automation == nullptr)
        return;

    if (e.eventComponent == this)
    {
        if (isDrawing)
        {
            addDrawnPoint (e.getPosition());
            repaint();
            automationUI.overlayLayer.repaint();
            return;
        }

        if (! e.mods.isAltDown() || getHeight() == 0)
            return;

        const float dy = (float) roundToInt ((float) e.getDistanceFromDragStartY());
        const float h = (float) getHeight();

        if (e.mods.isShiftDown())
        {
            // Ten pixels down widen the range by one unit, and dragging up narrows it.
            const float grow = dy / 10.0f;
            // The range must stay wider than 0.2; a drag that would go below leaves the last range
            // in place.
            if ((rangeAtPress.y - rangeAtPress.x) + grow <= 0.2f)
                return;

            // a is the height of the press as a share from the bottom, and splitting the growth by
            // it holds the pressed value still. For a range of 0 to 1, a press at half height and
            // a drag of 20 pixels, grow is 2 and the new range is -1 to 2, with 0.5 still in the
            // middle.
            const float a = 1.0f - (float) e.getMouseDownY() / h;
            automation->viewValueRange->setPoint (rangeAtPress.x - a * grow, rangeAtPress.y + (1.0f - a) * grow);
        }
        else
        {
            const auto range = getViewRange();
            // The range follows the mouse with its width unchanged: half the height downwards
            // moves 0 to 1 on to 0.5 to 1.5.
            const float s = dy / h * (range.y - range.x);
            automation->viewValueRange->setPoint (rangeAtPress.x + s, rangeAtPress.y + s);
        }
        return;
    }

    // The handle is a direct child of its view, so the parent tells which key is dragged. Drags on
    // the easing view are not taken here.
    if (auto* ui = dynamic_cast<AutomationKeyUI*> (e.eventComponent->getParentComponent()); ui != nullptr && e.eventComponent == &ui->handle)
        moveKeyFromDrag (ui, e);
}

void AutomationUIKeys::mouseUp (const MouseEvent& e)
{
    auto* automation = getAutomation();
    if (automation == nullptr || e.eventComponent != this || ! isDrawing)
        return;

    // The stroke is copied and closed before keys are added, so messages and paints caused by the
    // new keys no longer see one in progress.
    const auto points = drawnPoints;
    isDrawing = false;
    drawnPoints.clear();
    automation->addKeysFromPoints (points, true);
    repaint();
    automationUI.overlayLayer.repaint();
}

void AutomationUIKeys::mouseDoubleClick (const MouseEvent& e)
{
    auto* automation = getAutomation();
    if (automation == nullptr)
        return;

    if (e.eventComponent == this)
    {
        automation->addKey (positionForX (e.x), valueForY (e.y), true);
        return;
    }

    // A double click on a curve gives just a position to insertKeyAt, unlike one on the
    // background, where the value under the mouse is used too.
    if (auto* ui = dynamic_cast<AutomationKeyUI*> (e.eventComponent->getParentComponent());
        ui != nullptr && ui->easingUI != nullptr && e.eventComponent == ui->easingUI.get())
        automation->insertKeyAt (positionForX (e.getEventRelativeTo (this).x));
}

//==============================================================================
void AutomationUIKeys::newMessage (const ContainerAsyncEvent& e)
{
    auto* automation = getAutomation();
    if (automation == nullptr || e.type != ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE)
        return;

    auto* c = e.targetControllable.get();
    if (c == nullptr)
        return;

    if (c == automation->position || c == automation->value)
    {
        // Playback changes these often, so just the cursor is refreshed; the overlay is added
        // while a stroke is on screen.
        automationUI.requestRefresh (false, isDrawing && ! drawnPoints.isEmpty());
    }
    else if (c == automation->viewValueRange)
    {
        // The new range moves every key to other pixels, so the views are placed again. The
        // background is a cached image and has to be repainted explicitly, as requestRefresh has
        // no mark for it.
        resized();
        automationUI.backgroundLayer.repaint();
        automationUI.requestRefresh (true, true);
    }
    else if (c == automation->length)
    {
        if (followsLength)
            setVisibleRange (0.0f, automation->length->floatValue());
    }
    else if (! itemsUI.isEmpty())
    {
        auto* parent = c->parentContainer.get();
        // Just the first and last key affect the dashed lines painted here; the views of the
        // others take care of themselves.
        if (parent != nullptr && (parent == itemsUI.getFirst()->getKey() || parent == itemsUI.getLast()->getKey()))
            automationUI.requestRefresh (true, false);
    }
}

void AutomationUIKeys::newMessage (const Automation::ManagerEvent&)
{
    // The views must match the keys before resized chooses which of them to show and place.
    syncItemUIs();
    resized();
    automationUI.requestRefresh (true, false);
}

void AutomationUIKeys::newMessage (const AutomationKey::AutomationKeyEvent& e)
{
    auto* ui = getUIForItem (e.getKey());
    if (ui == nullptr)
        return;

    // A moved or reshaped key needs a new strip. Other events are taken as selection changes,
    // which affect the handles of both neighbours as well.
    if (e.type == AutomationKey::AutomationKeyEvent::KEY_UPDATED)
        placeKeyUI (ui);
    else
        updateHandleVisibility (ui, true);
}

// Keeps the curve smooth across a key by mirroring the changed anchor on the other side of it,
// provided that the adjoining easing is a Bezier one as well.
void AutomationUIKeys::easingAnchorChanged (AutomationKeyUI* keyUI, bool syncNeighbour, bool isFirstAnchor)
{
    if (! syncNeighbour)
        return;

    const int i = itemsUI.indexOf (keyUI);
    auto* key = keyUI != nullptr ? keyUI->getKey() : nullptr;
    auto* cubic = key != nullptr ? dynamic_cast<CubicEasing*> (key->easing.get()) : nullptr;
    if (i < 0 || cubic == nullptr)
        return;

    auto bezierOf = [this] (int index) -> CubicEasing*
    {
        // The array returns null for an index outside it, so a missing neighbour ends as null
        // here.
        auto* ui = itemsUI[index];
        auto* k = ui != nullptr ? ui->getKey() : nullptr;
        return k != nullptr ? dynamic_cast<CubicEasing*> (k->easing.get()) : nullptr;
    };

    Point2DParameter* target = nullptr;
    Point<float> source;

    if (isFirstAnchor)
    {
        if (auto* prev = i >= 1 ? bezierOf (i - 1) : nullptr)
        {
            // The first anchor lies at this key, where the previous segment ends, so its partner
            // is that segment's second anchor.
            target = prev->anchor2;
            source = Easing::readPoint (cubic->anchor1);
        }
    }
    else if (i < itemsUI.size() - 2)
    {
        // Reached just when the next key has a key after it. With four keys, index 1 may write to
        // index 2, but index 2 does not write to index 3, whose easing leads to no further key.
        if (auto* next = bezierOf (i + 1))
        {
            target = next->anchor1;
            source = Easing::readPoint (cubic->anchor2);
        }
    }

    // The anchors are offsets, so the opposite one is the negative: (0.3, 0.2) becomes (-0.3,
    // -0.2), in line and of equal length.
    if (target != nullptr)
        target->setPoint (-source.x, -source.y);
}

} // namespace juce
