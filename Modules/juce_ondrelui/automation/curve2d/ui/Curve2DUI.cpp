/*
 * Shows a Curve2D as a plane of key views and turns mouse gestures on it into new keys.
 * managerUIHook31 wires a view to this component, so that its mouse events, its key's events and
 * its anchor moves arrive here; managerUIHook33 and the destructor undo that wiring. Changes in
 * the model come back as messages, which place views again, refresh anchor handles or repaint. Key
 * positions and drawn points are held in curve units and become pixels only for placing and
 * painting. Neighbours are looked up by view index, so the views have to stand in the order of the
 * keys.
 */
#include "Curve2DUI.h"
#include "CubicEasing2DUI.h"

namespace juce
{

Curve2DUI::Curve2DUI (Curve2D* curve)
    : BaseManagerViewUI<Curve2D, Curve2DKey, Curve2DKeyUI> (curve != nullptr ? curve->niceName : String(), curve)
{
    // These settings come before the loop below, so that they already hold when the views of the
    // existing keys are created.
    useCheckersAsUnits = true;
    checkerSize = 128;
    minZoom = 0.1f;
    maxZoom = 10.0f;
    updatePositionOnDragMove = true;
    // Key views cover their segment; their size does not scale around a corner.
    zoomAffectsItemSize = false;
    animateNewItems = false;
    setShowAddButton (false);

    // A null curve is accepted and gives an empty plane; a curve that is being destroyed takes no
    // new listener.
    if (curve != nullptr && ! curve->isBeingDestroyed)
        curve->addAsyncContainerListener (this);

    setSize (100, 300);

    if (curve != nullptr)
        for (auto* k : curve->getItemsArray())
            addItemUI (k, false, true);
}

Curve2DUI::~Curve2DUI()
{
    if (isManagerAlive() && ! manager->isBeingDestroyed)
        manager->removeAsyncContainerListener (this);

    // The views are unhooked by hand because a virtual call made from the base destructor would no
    // longer reach managerUIHook33. getKey() gives null once a key is gone, in which case only the
    // view's own two registrations are left to remove.
    for (auto* ui : getItemViewsCopy())
    {
        if (ui == nullptr)
            continue;
        if (auto* k = ui->getKey(); k != nullptr && ! k->keyNotifier.isBeingDestroyed())
            k->keyNotifier.removeListener (this);
        ui->removeKeyUIListener (this);
        ui->removeMouseListener (this);
    }
}

//==============================================================================
void Curve2DUI::managerUIHook31 (Curve2DKeyUI* ui)
{
    if (ui == nullptr)
        return;

    // Zoom and bounds are set before the listeners are added, so the first events already meet a
    // placed view.
    ui->viewZoom = getZoom();
    placeItemUIInView (ui);
    // The true argument also forwards events from nested children. The mouse methods below
    // therefore have to compare e.eventComponent with this to tell the empty plane from a handle
    // or a segment.
    ui->addMouseListener (this, true);
    if (auto* k = ui->getKey(); k != nullptr && ! k->keyNotifier.isBeingDestroyed())
        k->keyNotifier.addListener (this);
    ui->removeKeyUIListener (this);
    ui->addKeyUIListener (this);
}

// Mirrors the registrations of managerUIHook31; a listener added there needs its removal here and
// in the destructor.
void Curve2DUI::managerUIHook33 (Curve2DKeyUI* ui)
{
    if (ui == nullptr)
        return;

    ui->removeMouseListener (this);
    if (auto* k = ui->getKey(); k != nullptr && ! k->keyNotifier.isBeingDestroyed())
        k->keyNotifier.removeListener (this);
    ui->removeKeyUIListener (this);
}

Component* Curve2DUI::getItemUIComponent (Curve2DKeyUI* ui)
{
    // The handle stands for the item, not the whole view, whose rectangle also spans the segment
    // to the next key.
    return ui != nullptr ? &ui->handle : nullptr;
}

Curve2DKeyUI* Curve2DUI::getUIForKey (Curve2DKey* key)
{
    // Without this test a null key would match a view whose own key is gone, since getKey()
    // returns null for it as well.
    if (key == nullptr)
        return nullptr;
    for (auto* ui : getItemViewsCopy())
        if (ui != nullptr && ui->getKey() == key)
            return ui;
    return nullptr;
}

bool Curve2DUI::isOwnHandle (Component* c)
{
    for (auto* ui : getItemViewsCopy())
        if (ui != nullptr && c == &ui->handle)
            return true;
    return false;
}

//==============================================================================
void Curve2DUI::placeItemUIInView (Curve2DKeyUI* ui)
{
    auto* k = ui != nullptr ? ui->getKey() : nullptr;
    if (k == nullptr)
        return;

    const auto geometry = getGeometry();
    // The handle gets a 20 by 20 square centred on the key: a key at pixel (100, 100) gives (90,
    // 90, 20, 20), and (85, 85, 30, 30) after the last expansion if there is no easing.
    const auto c = geometry.toPixel (k->getPosition());
    Rectangle<int> r (c.x - 10, c.y - 10, 20, 20);

    if (k->easing != nullptr)
    {
        // Growing by 5 pixels comes before the emptiness test, so a level or upright segment,
        // whose bounds have no height or no width, still counts.
        const auto b = geometry.toPixel (k->easing->getBounds (true)).expanded (5);
        if (! b.isEmpty())
            r = r.getUnion (b);
    }

    r = r.expanded (5);
    // Bounds and curve area have to describe the same rectangle, because the segment view maps
    // curve units to its pixels by their ratio. Setting one without the other would shift or
    // stretch the drawn segment.
    ui->setBounds (r);
    ui->setCurveArea (geometry.toView (r));
}

bool Curve2DUI::isItemUIAllowed (Curve2DKeyUI* ui)
{
    auto* k = ui != nullptr ? ui->getKey() : nullptr;
    if (k == nullptr || ! isManagerAlive())
        return false;

    // A range of 0 turns the focus off: each live key is allowed and its segment is drawn without
    // fading.
    const float range = manager->focusRange->floatValue();
    if (range == 0.0f)
    {
        ui->applyFocus (0.0f, 0.0f);
        return true;
    }

    // The focus window reaches half the range to either side of position times length. With
    // position 0.5, length 10 and range 2 it runs from 4 to 6.
    const float p = manager->position->floatValue() * manager->length->floatValue();
    const float h = range * 0.5f;
    auto* next = k->getNextKey();
    const float kp = k->curvePosition.load();

    // The segment is shown if it overlaps the window. For a window of 4 to 6, a key at 2 whose
    // next key is at 4.5 passes and gets the relative position 5 - 2 = 3; a key at 6.5 does not. A
    // key without a next key has no segment to overlap and is refused while a focus range is set.
    if (next != nullptr && next->curvePosition.load() >= p - h && kp <= p + h)
    {
        ui->applyFocus (p - kp, range);
        return true;
    }

    if (ui->easingUI != nullptr)
        ui->easingUI->setAnchorHandlesVisible (false, false);
    return false;
}

void Curve2DUI::refreshAnchorHandles (Curve2DKeyUI* ui, bool checkSideItems)
{
    if (ui == nullptr)
        return;

    const auto views = getItemViewsCopy();
    const int i = views.indexOf (ui);

    // The neighbours are refreshed with false, which ends the recursion after one step to each
    // side.
    if (checkSideItems)
    {
        if (i > 0)
            refreshAnchorHandles (views[i - 1], false);
        if (i >= 0 && i < views.size() - 1)
            refreshAnchorHandles (views[i + 1], false);
    }

    auto* k = ui->getKey();
    if (k == nullptr)
        return;

    // An unselected key may still show anchors for the sake of its neighbours: the first one if
    // only the previous key's easing is selected, the last one if the next key or its easing is.
    if (! k->isThisOrEasingSelected())
    {
        auto* prev = i > 0 ? views[i - 1]->getKey() : nullptr;
        auto* next = i >= 0 && i < views.size() - 1 ? views[i + 1]->getKey() : nullptr;
        const bool prevFlag = prev != nullptr && ! prev->isSelected && prev->easing != nullptr && prev->easing->isSelected;
        const bool nextFlag = next != nullptr && next->isThisOrEasingSelected();
        ui->setEasingHandlesVisible (prevFlag, nextFlag);
        return;
    }

    if (ui->easingUI != nullptr)
    {
        // The first anchor shows whenever there is a next key. The last one shows only if the
        // selection is on the easing and not on the key itself, as it belongs to the far end.
        const bool linked = k->getNextKey() != nullptr;
        ui->easingUI->setAnchorHandlesVisible (linked, linked && ! k->isSelected);
    }
}

// Keeps the curve smooth across a key by copying the moved anchor, negated, to the segment on the
// other side. Anchors are offsets from their own end of the segment, so (3, 1) on one side becomes
// (-3, -1) on the other and both lie on one line through the key. Nothing happens unless both
// segments are Bezier.
void Curve2DUI::anchorMovedInKeyUI (Curve2DKeyUI* ui, bool mirrorAnchors, bool isFirst)
{
    if (! mirrorAnchors || ui == nullptr)
        return;

    const auto views = getItemViewsCopy();
    const int i = views.indexOf (ui);
    auto* cubic = ui->getKey() != nullptr ? dynamic_cast<CubicEasing2D*> (ui->getKey()->easing.get()) : nullptr;
    if (i < 0 || cubic == nullptr)
        return;

    auto isBezier = [] (Curve2DKey* k) { return k != nullptr && (int) k->easingType->getValueData() == (int) Easing2D::BEZIER; };

    if (isFirst)
    {
        // The first anchor sits at this view's key, where the previous segment ends, so its
        // partner is that segment's second anchor.
        auto* prev = i >= 1 ? views[i - 1]->getKey() : nullptr;
        if (! isBezier (prev))
            return;
        if (auto* pc = dynamic_cast<CubicEasing2D*> (prev->easing.get()))
        {
            const auto a = cubic->getAnchor1();
            pc->anchor2->setPoint (-a.x, -a.y);
        }
        return;
    }

    // The limit is size - 2 because the next key has to own a segment too, and the last key has
    // none after it. With 4 views, index 1 may mirror into view 2, but index 2 may not mirror into
    // view 3.
    auto* next = i < views.size() - 2 ? views[i + 1]->getKey() : nullptr;
    if (! isBezier (next))
        return;
    if (auto* nc = dynamic_cast<CubicEasing2D*> (next->easing.get()))
    {
        const auto a = cubic->getAnchor2();
        nc->anchor1->setPoint (-a.x, -a.y);
    }
}

//==============================================================================
void Curve2DUI::paintOverChildren (Graphics& g)
{
    if (! isManagerAlive())
        return;

    // The marker is an 8-pixel circle centred on the curve's value, drawn over the key views.
    const auto v = Easing::readPoint (manager->value);
    const auto c = getPosInView (v);
    g.setColour (Colour::fromFloatRGBA (0.6f, 1.0f, 0.4f, 1.0f));
    g.drawEllipse ((float) (c.x - 4), (float) (c.y - 4), 8.0f, 8.0f, 2.0f);

    if (! isDrawingPath || drawnPoints.isEmpty())
        return;

    Path path;
    for (int i = 0; i < drawnPoints.size(); ++i)
    {
        // The points are stored in curve units and converted at each paint, so the preview follows
        // the current view of the plane.
        const auto p = getPosInView (drawnPoints[i]).toFloat();
        g.setColour (Colours::yellow);
        g.fillEllipse (p.x - 1.0f, p.y - 1.0f, 2.0f, 2.0f);
        if (i == 0)
            path.startNewSubPath (p);
        path.lineTo (p);
    }
    g.setColour (Colours::yellow.withAlpha (0.5f));
    g.strokePath (path, PathStrokeType (1.0f));
}

//==============================================================================
void Curve2DUI::mouseDown (const MouseEvent& e)
{
    // Only a press on the plane itself starts a drawing; returning here keeps the base class from
    // handling the same press as another gesture.
    if (e.eventComponent == this && e.mods.isLeftButtonDown() && e.mods.isCtrlDown() && e.mods.isShiftDown())
    {
        isDrawingPath = true;
        drawnPoints.clearQuick();
        drawnPoints.add (getViewPos (e.getPosition()));
        return;
    }

    BaseManagerViewUI::mouseDown (e);
}

void Curve2DUI::mouseDrag (const MouseEvent& e)
{
    if (isDrawingPath)
    {
        // Drags are swallowed for as long as a drawing runs, and only those of the plane add
        // points.
        if (e.eventComponent == this)
        {
            drawnPoints.add (getViewPos (e.getPosition()));
            repaint();
        }
        return;
    }

    // Segments drag their own anchors; key views move by drag and drop.
    if (e.eventComponent != this && ! isOwnHandle (e.eventComponent))
        return;

    BaseManagerViewUI::mouseDrag (e);
}

void Curve2DUI::mouseUp (const MouseEvent& e)
{
    if (isDrawingPath)
    {
        // The state is reset and the points are copied out before keys are made, so whatever
        // adding them sets off finds no drawing in progress.
        isDrawingPath = false;
        const auto points = drawnPoints;
        drawnPoints.clear();
        if (isManagerAlive())
            manager->addKeysFromPoints (points, false);
        repaint();
        return;
    }

    BaseManagerViewUI::mouseUp (e);
}

void Curve2DUI::mouseDoubleClick (const MouseEvent& e)
{
    if (! isManagerAlive())
        return;

    // The event may come from a nested component, so its position is first made relative to this
    // one.
    const auto p = getViewPos (e.getEventRelativeTo (this).getPosition());

    if (e.eventComponent == this)
    {
        auto* k = manager->createItem();
        if (k == nullptr)
            return;
        k->setViewUIPosition (p);
        manager->addItem (k, var(), true, true);
        return;
    }

    // A double-click on a key handle is neither the plane nor a segment and adds nothing here.
    if (auto* easingUI = dynamic_cast<Easing2DUI*> (e.eventComponent))
        insertKeyOnSegment (easingUI, p);
}

// Splits the segment at the point of its curve closest to p. For a cubic from (0, 0) to (10, 0)
// with control points (0, 4) and (10, 4), halved at (5, 3), the split points are (0, 2), (2.5, 3),
// (7.5, 3) and (10, 2). The clicked half then gets the anchors (0, 2) and (-2.5, 0), the new key's
// half (2.5, 0) and (0, 2). Returns null if no key was added.
Curve2DKey* Curve2DUI::insertKeyOnSegment (Easing2DUI* easingUI, Point<float> p)
{
    auto* easing = easingUI != nullptr ? easingUI->getEasing() : nullptr;
    if (easing == nullptr || ! isManagerAlive())
        return nullptr;

    Curve2DKeyUI* owner = nullptr;
    for (auto* ui : getItemViewsCopy())
        if (ui != nullptr && ui->easingUI.get() == easingUI)
            owner = ui;
    auto* segmentKey = owner != nullptr ? owner->getKey() : nullptr;
    const int index = getItemViewsCopy().indexOf (owner);

    const auto q = easing->getClosestPointForPos (p);
    auto* cubic = dynamic_cast<CubicEasing2D*> (easing);
    Array<Point<float>> split;
    if (cubic != nullptr)
        split = cubic->getSplitControlPoints (q);

    auto* k = manager->createItem();
    if (k == nullptr)
        return nullptr;
    k->setViewUIPosition (q);
    // The easing kind is copied before k->easing is read below, as the cast to CubicEasing2D
    // depends on it.
    if (segmentKey != nullptr)
        k->easingType->setValueWithData (segmentKey->easingType->getValueData());

    // Both halves keep the segment's shape: the new key's own segment takes
    // the second half before it is added, the clicked one the first half in
    // the same undo step, so that undo gives back the exact former curve.
    const auto start = easing->getStart(), end = easing->getEnd();
    auto* added = dynamic_cast<CubicEasing2D*> (k->easing.get());
    if (split.size() == 4 && added != nullptr)
    {
        added->anchor1->setPoint ((split[2] - q).x, (split[2] - q).y);
        added->anchor2->setPoint ((split[3] - end).x, (split[3] - end).y);
    }

    auto* data = new DynamicObject();
    // The new key goes right behind the segment's owner: an owner at index 2 gives index 3. The
    // var holds a reference to the DynamicObject and frees it.
    data->setProperty ("index", index + 1);
    const var keyData (data);

    const bool reshape = split.size() == 4 && cubic != nullptr;
    const Point<float> a1 = reshape ? split[0] - start : Point<float>(), a2 = reshape ? split[1] - q : Point<float>();

    auto* um = UndoMaster::getInstance();
    // No undo step is recorded during loading or clearing, or from inside another action, undo or
    // redo; the change is then applied directly.
    const bool undoable = um != nullptr && Engine::mainEngine != nullptr && ! Engine::mainEngine->isLoadingFile
                       && ! Engine::mainEngine->isClearing && ! um->isPerformingAction() && ! um->isPerformingUndoRedo();

    if (! undoable)
    {
        // A refused key is deleted by the list, and the segment keeps its shape.
        if (manager->addItem (k, keyData, false, true) == nullptr)
            return nullptr;
        if (reshape)
        {
            cubic->anchor1->setPoint (a1.x, a1.y);
            cubic->anchor2->setPoint (a2.x, a2.y);
        }
        return k;
    }

    auto* add = manager->makeAddItemAction (k, keyData);
    if (add == nullptr)
    {
        // Without an action nothing has taken over the new key, so it is deleted here.
        delete k;
        return nullptr;
    }

    // Performing the actions may delete the key, so a weak reference is tested afterwards, before
    // the raw pointer is used again.
    WeakReference<Inspectable> ref (k);
    Array<UndoableAction*> actions;
    actions.add (add);
    if (reshape)
    {
        // The old anchors are read before anything is performed, as they are the values that undo
        // restores.
        const auto o1 = cubic->getAnchor1(), o2 = cubic->getAnchor2();
        if (auto* a = cubic->anchor1->setValueUndoable (Array<var> { o1.x, o1.y }, Array<var> { a1.x, a1.y }, true))
            actions.add (a);
        if (auto* a = cubic->anchor2->setValueUndoable (Array<var> { o2.x, o2.y }, Array<var> { a2.x, a2.y }, true))
            actions.add (a);
    }
    um->performActions ("Add " + k->niceName, actions);

    if (ref.get() == nullptr || ! manager->containsItem (k))
        return nullptr;
    return k;
}

//==============================================================================
void Curve2DUI::newMessage (const Curve2DKey::Curve2DKeyEvent& e)
{
    // Messages arrive asynchronously, so the key or its view may be gone by now.
    auto* ui = getUIForKey (e.key.get());
    if (ui == nullptr)
        return;

    if (e.type == Curve2DKey::Curve2DKeyEvent::KEY_UPDATED)
    {
        // A moved key changes its segment's place and may bring it into or out of the focus
        // window, so visibility is worked out again.
        placeItemUIInView (ui);
        updateItemsVisibility();
    }
    else
    {
        refreshAnchorHandles (ui, true);
        // Keys inserted or removed since may have left another view's handles
        // shown for a neighbour it no longer has.
        for (auto* other : getItemViewsCopy())
            if (other != nullptr && other != ui)
                refreshAnchorHandles (other, false);
    }
}

void Curve2DUI::newMessage (const ContainerAsyncEvent& e)
{
    if (e.type != ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE || ! isManagerAlive())
        return;

    auto* c = e.targetControllable.get();
    if (c == nullptr)
        return;

    // A new value moves only the marker, so a repaint is enough; focus range and position also
    // decide which views are shown.
    if (c == manager->value)
    {
        repaint();
    }
    else if (c == manager->focusRange || c == manager->position)
    {
        updateItemsVisibility();
        repaint();
    }
}

} // namespace juce
