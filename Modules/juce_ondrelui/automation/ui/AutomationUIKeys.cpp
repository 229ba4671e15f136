#include "AutomationUI.h"
#include "AutomationValueGrid.h"

namespace juce
{

AutomationUIKeys::AutomationUIKeys (Automation* automation, AutomationUI& owner)
    : ManagerUI ("Automation", automation),
      managerRef (automation),
      automationUI (owner)
{
    // The key views are direct children placed by the timeline's own layout.
    viewportEnabled = false;
    removeChildComponent (&viewport);
    arrangement = FREE;
    setShowAddButton (false);
    backgroundTransparent = true;
    backgroundColour = Colour ((uint8) 34, (uint8) 34, (uint8) 34);
    animateNewItems = false;
    followsChildBounds = false;
    drawSelectionOutline = false;
    // A press on the background starts a lasso over the keys; it never
    // selects the curve itself (the inspector would rebuild the editor
    // holding this timeline).
    selectInspectableOnMouseDown = false;

    setBufferedToImage (true);
    setInterceptsMouseClicks (true, true);

    if (automation == nullptr)
        return;

    automation->addAsyncContainerListener (this);
    setVisibleRange (0.0f, automation->length->floatValue());
    addExistingItemUIs();
}

AutomationUIKeys::~AutomationUIKeys()
{
    if (auto* automation = getAutomation(); automation != nullptr && ! automation->isBeingDestroyed)
        automation->removeAsyncContainerListener (this);

    for (auto* ui : getItemViewsCopy())
        onItemUIRemoving (ui);
}

//==============================================================================
Point<float> AutomationUIKeys::getViewRange() const
{
    if (auto* automation = getAutomation())
        return Easing::readPoint (automation->viewValueRange);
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
    visibleLength = end - start;
    resized();
    automationUI.requestRefresh (true, true);
}

void AutomationUIKeys::resized()
{
    refreshItemUIs();
    for (auto* ui : getItemViewsCopy())
        placeKeyUI (ui);
}

void AutomationUIKeys::refreshItemUIs()
{
    auto* automation = getAutomation();
    const auto views = getItemViewsCopy();
    if (automation == nullptr || views.isEmpty())
        return;

    auto indexFor = [this, automation, &views] (float position)
    {
        auto* key = automation->getKeyForPosition (position);
        return key != nullptr ? views.indexOf (getUIForItem (key)) : -1;
    };

    const int i0 = jmax (0, indexFor (visibleStart));
    const int i1 = indexFor (visibleEnd);
    const int last = jmax (i1 + 1, i0);

    for (int i = 0; i < views.size(); ++i)
        views.getUnchecked (i)->setVisible (i >= i0 && i <= last);
}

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
        const Rectangle<int> curve (jmin (p1.x, p2.x), jmin (p1.y, p2.y), std::abs (p2.x - p1.x) + 1, std::abs (p2.y - p1.y) + 1);
        if (curve.getWidth() > 0 && curve.getHeight() > 0)
            r = r.getUnion (curve);
    }

    auto strip = r.expanded (5).getIntersection (getLocalBounds());
    if (strip.isEmpty())
        strip = {};

    ui->setBounds (strip.getX(), 0, strip.getWidth(), getHeight());
    ui->setValueBounds (valueBoundsFor (ui->getBounds()));
}

void AutomationUIKeys::updateHandleVisibility (AutomationKeyUI* ui, bool alsoNeighbours)
{
    const auto views = getItemViewsCopy();
    const int i = views.indexOf (ui);
    if (i < 0)
        return;

    if (alsoNeighbours)
    {
        updateHandleVisibility (views[i - 1], false);
        updateHandleVisibility (views[i + 1], false);
    }

    auto* key = ui->getKey();
    if (key == nullptr)
        return;

    auto easingSelected = [] (AutomationKey* k) { return k != nullptr && k->easing != nullptr && k->easing->isSelected; };
    const bool hasNext = key->nextKey != nullptr;

    if (! key->isSelected && ! easingSelected (key))
    {
        auto* prev = i > 0 ? views.getUnchecked (i - 1)->getKey() : nullptr;
        auto* next = key->nextKey;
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
    auto* automation = getAutomation();
    const auto views = getItemViewsCopy();
    if (automation == nullptr || getWidth() == 0 || views.isEmpty())
        return;

    auto* first = views.getFirst()->getKey();
    auto* last = views.getLast()->getKey();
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
    if (getWidth() == 0)
        return;

    if (! backgroundTransparent)
        g.fillAll (backgroundColour);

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
    if (std::abs (y1 - y0) >= 1)
    {
        g.setColour (Colours::white.withAlpha (0.04f));
        g.fillRect (0, jmin (y0, y1), getWidth(), std::abs (y1 - y0));
    }

    if (! isDrawing || drawnPoints.isEmpty())
        return;

    Path stroke;
    g.setColour (Colours::yellow);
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

AutomationKey* AutomationUIKeys::addItemFromUI (AutomationKey* item, bool, Point<int> pixel)
{
    // A key is made where the user clicked, never from a template.
    delete item;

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
    const int i = result - firstId;
    if (isPositiveAndBelow (i, names.size()))
        changeAllEasings (names[i]);
}

void AutomationUIKeys::changeAllEasings (const String& easingName)
{
    auto* automation = getAutomation();
    if (automation == nullptr)
        return;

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
    ui->addMouseListener (this, true);
    ui->addKeyUIListener (this);
    if (auto* key = ui->getKey())
        key->keyNotifier.addListener (this);
    updateHandleVisibility (ui, true);
}

void AutomationUIKeys::onItemUIRemoving (AutomationKeyUI* ui)
{
    ui->removeMouseListener (this);
    ui->removeKeyUIListener (this);
    if (auto* key = ui->getKey(); key != nullptr && ! key->isBeingDestroyed)
        key->keyNotifier.removeListener (this);
}

//==============================================================================
void AutomationUIKeys::addDrawnPoint (Point<int> pixel)
{
    const Point<float> p (positionForX (pixel.x), valueForY (pixel.y));
    const float lo = jmin (lastDrawnPoint.x, p.x), hi = jmax (lastDrawnPoint.x, p.x);

    drawnPoints.removeIf ([this, lo, hi] (const Point<float>& d)
    {
        return d.x >= lo && d.x <= hi && d.x != lastDrawnPoint.x;
    });

    int index = 0;
    while (index < drawnPoints.size() && drawnPoints.getReference (index).x < p.x)
        ++index;

    drawnPoints.insert (index, p);
    lastDrawnPoint = p;
}

void AutomationUIKeys::moveKeyFromDrag (AutomationKeyUI* ui, const MouseEvent& e)
{
    auto* key = ui->getKey();
    if (key == nullptr || getWidth() == 0 || getHeight() == 0)
        return;

    const auto ev = e.getEventRelativeTo (this);
    const int dx = roundToInt ((float) ev.getDistanceFromDragStartX());
    const int dy = roundToInt ((float) ev.getDistanceFromDragStartY());
    const auto range = getViewRange();

    float p = (float) dx / (float) getWidth() * visibleLength;
    float q = -(float) dy / (float) getHeight() * (range.y - range.x);

    const float reference = key->movePositionReference.x;
    const auto views = getItemViewsCopy();
    const int i = views.indexOf (ui);
    if (auto* next = key->nextKey)
        p = jmin (p, next->position->floatValue() - reference);
    if (auto* prevUI = views[i - 1])
        if (auto* prev = prevUI->getKey())
            p = jmax (p, prev->position->floatValue() - reference);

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
    if (automation == nullptr || e.eventComponent != this)
    {
        ManagerUI::mouseDown (e);
        return;
    }

    if (e.mods.isAltDown())
    {
        rangeAtPress = getViewRange();
        return;
    }

    if (e.mods.isLeftButtonDown() && e.mods.isCtrlDown() && e.mods.isShiftDown())
    {
        isDrawing = true;
        drawnPoints.clearQuick();
        lastDrawnPoint = pointForPixel (e.getPosition());
        drawnPoints.add (lastDrawnPoint);
        return;
    }

    ManagerUI::mouseDown (e);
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
            const float grow = dy / 10.0f;
            if ((rangeAtPress.y - rangeAtPress.x) + grow <= 0.2f)
                return;

            const float a = 1.0f - (float) e.getMouseDownY() / h;
            automation->viewValueRange->setPoint (rangeAtPress.x - a * grow, rangeAtPress.y + (1.0f - a) * grow);
        }
        else
        {
            const auto range = getViewRange();
            const float s = dy / h * (range.y - range.x);
            automation->viewValueRange->setPoint (rangeAtPress.x + s, rangeAtPress.y + s);
        }
        return;
    }

    if (auto* ui = dynamic_cast<AutomationKeyUI*> (e.eventComponent->getParentComponent()); ui != nullptr && e.eventComponent == &ui->handle)
        moveKeyFromDrag (ui, e);
}

void AutomationUIKeys::mouseUp (const MouseEvent& e)
{
    auto* automation = getAutomation();
    if (automation == nullptr || e.eventComponent != this || ! isDrawing)
    {
        ManagerUI::mouseUp (e);
        return;
    }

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
        automationUI.requestRefresh (false, isDrawing && ! drawnPoints.isEmpty());
    }
    else if (c == automation->viewValueRange)
    {
        resized();
        automationUI.backgroundLayer.repaint();
        automationUI.requestRefresh (true, true);
    }
    else if (c == automation->length)
    {
        if (followsLength)
            setVisibleRange (0.0f, automation->length->floatValue());
    }
    else if (auto* parent = c->parentContainer.get(); parent != nullptr && automation->items.size() > 0)
    {
        if (parent == automation->getItemAt (0) || parent == automation->getItemAt (automation->items.size() - 1))
            automationUI.requestRefresh (true, false);
    }
}

void AutomationUIKeys::newMessage (const Automation::ManagerEvent& e)
{
    ManagerUI::newMessage (e);

    for (auto* ui : getItemViewsCopy())
        updateHandleVisibility (ui, false);
    automationUI.requestRefresh (true, false);
}

void AutomationUIKeys::newMessage (const AutomationKey::AutomationKeyEvent& e)
{
    auto* ui = getUIForItem (e.getKey());
    if (ui == nullptr)
        return;

    if (e.type == AutomationKey::AutomationKeyEvent::KEY_UPDATED)
        placeKeyUI (ui);
    else
        updateHandleVisibility (ui, true);
}

void AutomationUIKeys::easingAnchorChanged (AutomationKeyUI* keyUI, bool syncNeighbour, bool isFirstAnchor)
{
    if (! syncNeighbour)
        return;

    const auto views = getItemViewsCopy();
    const int i = views.indexOf (keyUI);
    auto* key = keyUI != nullptr ? keyUI->getKey() : nullptr;
    auto* cubic = key != nullptr ? dynamic_cast<CubicEasing*> (key->easing.get()) : nullptr;
    if (i < 0 || cubic == nullptr)
        return;

    auto bezierOf = [&views] (int index) -> CubicEasing*
    {
        auto* ui = views[index];
        auto* k = ui != nullptr ? ui->getKey() : nullptr;
        return k != nullptr ? dynamic_cast<CubicEasing*> (k->easing.get()) : nullptr;
    };

    Point2DParameter* target = nullptr;
    Point<float> source;

    if (isFirstAnchor)
    {
        if (auto* prev = i >= 1 ? bezierOf (i - 1) : nullptr)
        {
            target = prev->anchor2;
            source = Easing::readPoint (cubic->anchor1);
        }
    }
    else if (i < views.size() - 2)
    {
        if (auto* next = bezierOf (i + 1))
        {
            target = next->anchor1;
            source = Easing::readPoint (cubic->anchor2);
        }
    }

    if (target != nullptr)
        target->setPoint (-source.x, -source.y);
}

} // namespace juce
