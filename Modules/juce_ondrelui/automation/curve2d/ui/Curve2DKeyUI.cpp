/*
 * Shows one key in the curve's plane as a handle at its point, with the view of its easing behind
 * it. The curve area set from outside is kept here and passed to the easing view, and resized uses
 * it to turn the key's point into pixels. A new easing type rebuilds the easing view, while anchor
 * moves go to the key view's listeners together with the mirror setting. Presses on the handle
 * prepare a move of the key; presses on the segment can change its type.
 */
#include "Curve2DKeyUI.h"
#include "CubicEasing2DUI.h"

namespace juce
{

Curve2DKeyUI::Curve2DKeyUI (Curve2DKey* key)
    : BaseItemMinimalUI<Curve2DKey> (key), handle (key)
{
    addAndMakeVisible (handle);
    dragStartDistance = 5;
    emptyDragImage = true;
    hideWhileDragging = false;
    drawSelectionOutline = false;
    fadeWhenDisabled = false;
    rebuildEasingUI();
}

Curve2DKeyUI::~Curve2DKeyUI()
{
    if (easingUI != nullptr)
        removeChildComponent (easingUI.get());
    easingUI.reset();
}

void Curve2DKeyUI::rebuildEasingUI()
{
    if (easingUI != nullptr)
        removeChildComponent (easingUI.get());

    auto* k = getKey();
    if (k == nullptr || k->easing == nullptr)
    {
        easingUI.reset();
        return;
    }

    easingUI.reset (k->easing->createUI());
    // Index 0 puts the view at the back, so the handle stays on top and gets the mouse first.
    addAndMakeVisible (easingUI.get(), 0);
    easingUI->setBounds (getLocalBounds());
    // A rebuilt view knows nothing of the area set earlier, so it is handed over again.
    easingUI->setCurveArea (curveArea);
}

void Curve2DKeyUI::setCurveArea (Rectangle<float> area)
{
    curveArea = area;
    if (easingUI != nullptr)
        easingUI->setCurveArea (area);
    resized();
}

void Curve2DKeyUI::resized()
{
    auto* k = getKey();
    // An empty area, as before the first setCurveArea, would divide by zero below.
    if (k != nullptr && curveArea.getWidth() > 0.0f && curveArea.getHeight() > 0.0f)
    {
        const auto p = k->getPosition();
        // With an area from x -1 to 1 and a view 200 wide, a key at 0.5 lands at 1.5 / 2 * 200 =
        // 150, and its handle starts at 143.
        const int x = (int) ((p.x - curveArea.getX()) / curveArea.getWidth() * (float) getWidth());
        const int y = (int) ((p.y - curveArea.getY()) / curveArea.getHeight() * (float) getHeight());
        handle.setBounds (x - 7, y - 7, 14, 14);
    }

    if (easingUI != nullptr)
        easingUI->setBounds (getLocalBounds());
}

bool Curve2DKeyUI::hitTest (int x, int y)
{
    // Only the handle and the segment answer; a press elsewhere falls through to whatever lies
    // beneath this view.
    if (handle.getBounds().contains (x, y))
        return true;
    return easingUI != nullptr && easingUI->hitTest (x - easingUI->getX(), y - easingUI->getY());
}

void Curve2DKeyUI::applyFocus (float relativePosition, float range)
{
    // A range of 0 turns the fading off and shows everything fully; it would also be a zero
    // divisor below.
    if (range == 0.0f)
    {
        handle.setAlpha (1.0f);
        if (easingUI != nullptr)
            easingUI->applyFocus (0.0f, 0.0f);
        return;
    }

    // Fades to nothing at half the range on either side: with range 0.5, a relative position of
    // 0.125 gives alpha 0.5, and 0.25 or more gives 0.
    handle.setAlpha (jlimit (0.0f, 1.0f, 1.0f - std::abs (relativePosition) / (range * 0.5f)));
    if (easingUI != nullptr)
        easingUI->applyFocus (relativePosition, range);
}

void Curve2DKeyUI::setEasingHandlesVisible (bool first, bool last)
{
    auto* k = getKey();
    if (k == nullptr || easingUI == nullptr)
        return;
    // A key without a next key has no segment to bend, so its anchors stay hidden whatever is
    // asked.
    const bool linked = k->getNextKey() != nullptr;
    easingUI->setAnchorHandlesVisible (first && linked, last && linked);
}

void Curve2DKeyUI::itemParameterChanged (Controllable* c)
{
    BaseItemMinimalUI<Curve2DKey>::itemParameterChanged (c);

    auto* k = getKey();
    if (k == nullptr)
        return;

    // The old view was made by the easing that the type change replaces.
    if (c == k->easingType)
    {
        rebuildEasingUI();
        return;
    }

    auto* cubic = dynamic_cast<CubicEasing2D*> (k->easing.get());
    auto* cubicUI = dynamic_cast<CubicEasing2DUI*> (easingUI.get());
    if (cubic == nullptr || cubicUI == nullptr || (c != cubic->anchor1 && c != cubic->anchor2))
        return;

    const bool mirror = cubicUI->mirrorAnchors, first = c == cubic->anchor1;
    // JUCE's list links a local iterator into itself for the call and unlinks
    // it on return; g++ 12 takes that for a dangling pointer when inlined here.
   #pragma GCC diagnostic push
   #pragma GCC diagnostic ignored "-Wdangling-pointer"
    keyUIListeners.call ([this, mirror, first] (KeyUIListener& l) { l.anchorMovedInKeyUI (this, mirror, first); });
   #pragma GCC diagnostic pop
}

bool Curve2DKeyUI::isInterestedInDrag (const MouseEvent& e)
{
    // A drag that starts on the easing view is left out, as it bends the segment and must not move
    // the key.
    return e.eventComponent == this || e.eventComponent == &handle;
}

void Curve2DKeyUI::mouseDown (const MouseEvent& e)
{
    // The selection the press makes may delete this view.
    const BailOutChecker checker (this);
    BaseItemMinimalUI<Curve2DKey>::mouseDown (e);
    if (checker.shouldBailOut())
        return;

    auto* k = getKey();
    // The base takes the drag reference only for presses on the view itself;
    // keys are dragged by their handle.
    if (k != nullptr && e.eventComponent == &handle && e.mods.isLeftButtonDown() && ! k->locked->boolValue())
        k->setMovePositionReference (true);

    // From here on only presses on the segment count: the right button offers the types, Ctrl
    // steps to the next one.
    if (k == nullptr || easingUI == nullptr || e.eventComponent != easingUI.get())
        return;

    // Reads the easing when called, because the type change just before it may have put a new one
    // in place.
    auto selectEasing = [k] { if (k->easing != nullptr) k->easing->select(); };

    if (e.mods.isRightButtonDown())
    {
        PopupMenu menu;
        const auto keys = k->easingType->getAllKeys();
        // Ids start at 1 because the menu returns 0 when dismissed, so result 1 stands for
        // keys[0].
        for (int i = 0; i < keys.size(); ++i)
            menu.addItem (i + 1, keys[i], true, keys[i] == k->easingType->getValueKey());

        // The menu answers later, when the key may be gone, so the callback holds a weak reference
        // and its own copy of the names.
        WeakReference<Inspectable> safe (k);
        menu.showMenuAsync (PopupMenu::Options(), [safe, keys] (int result)
        {
            auto* key = dynamic_cast<Curve2DKey*> (safe.get());
            if (key == nullptr || result <= 0 || result > keys.size())
                return;
            key->easingType->setValueUndoable (key->easingType->getValue(), keys[result - 1]);
            if (key->easing != nullptr)
                key->easing->select();
        });
        return;
    }

    if (e.mods.isCtrlDown())
    {
        k->easingType->setNext (true, true);
        selectEasing();
    }
}

void Curve2DKeyUI::mouseDoubleClick (const MouseEvent& e)
{
    auto* k = getKey();
    // A double-click that comes from the easing view is ignored; the callout edits the key's
    // point.
    if (k == nullptr || (e.eventComponent != this && e.eventComponent != &handle))
        return;

    auto editor = std::make_unique<ParameterUI::ValueEditCalloutComponent> (k->viewUIPosition, nullptr);
    CallOutBox::launchAsynchronously (std::move (editor), getScreenBounds(), nullptr).setArrowSize (8.0f);
}

} // namespace juce
