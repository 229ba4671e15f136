/*
 * Shows one key and its easing inside a strip whose place and value range are given from outside
 * through setValueBounds. The handle and the easing view are both laid out from that range, so
 * they line up with the timeline. Parameter changes come in through itemParameterChanged, which
 * rebuilds the easing view when the type changes and otherwise passes anchor changes on to the
 * listeners. Mouse presses are told apart by the component they hit: the handle starts a move, the
 * easing view offers the type menu or steps to the next type.
 */
#include "AutomationKeyUI.h"
#include "CubicEasingUI.h"

namespace juce
{

AutomationKeyUI::AutomationKeyUI (AutomationKey* key)
    : BaseItemMinimalUI<AutomationKey> (key),
      handle (key)
{
    dragEnabled = false;
    drawSelectionOutline = false;
    bringToFrontOnSelect = false;
    selectInspectableOnMouseDown = false;
    fadeWhenDisabled = false;

    addAndMakeVisible (handle);
    rebuildEasingUI();
}

AutomationKeyUI::~AutomationKeyUI()
{
    // The easing may outlive this view, so the registration is taken back here.
    listenToEasing (false);
}

//==============================================================================
void AutomationKeyUI::setValueBounds (Rectangle<float> bounds)
{
    valueBounds = bounds;
    if (easingUI != nullptr)
        easingUI->setValueBounds (bounds);
    // The value range can change while the strip keeps its size. Component::setBounds would then
    // not call resized, and the handle would stay at its old place.
    resized();
}

void AutomationKeyUI::setShowEasingHandles (bool showFirst, bool showLast)
{
    auto* key = getKey();
    if (easingUI == nullptr || key == nullptr)
        return;

    // The easing describes the segment to the next key, so the last key shows no handles whatever
    // is asked for.
    const bool hasNext = key->nextKey != nullptr;
    easingUI->setShowEasingHandles (showFirst && hasNext, showLast && hasNext);
}

void AutomationKeyUI::rebuildEasingUI()
{
    // The old easing is released first, so the early returns below leave no listener behind.
    listenToEasing (false);

    if (easingUI != nullptr)
    {
        removeChildComponent (easingUI.get());
        easingUI.reset();
    }

    auto* key = getKey();
    if (key == nullptr || key->easing == nullptr)
        return;

    easingUI = EasingUI::create (key->easing.get());
    if (easingUI == nullptr)
        return;

    // Index 0 puts the new view behind the handle, which was added in the constructor and must
    // stay clickable on top of the curve.
    addAndMakeVisible (easingUI.get(), 0);
    easingUI->setBounds (getLocalBounds());
    // A new view has not seen the earlier setValueBounds call, so the stored range is handed over
    // here.
    easingUI->setValueBounds (valueBounds);
    listenToEasing (true);
}

void AutomationKeyUI::listenToEasing (bool listen)
{
    // Detaches from the easing that was registered, not from key->easing, which may already be a
    // new object after a type change. The weak reference turns null if the old one was deleted.
    if (auto* e = listenedEasing.get(); e != nullptr && ! e->isBeingDestroyed)
        e->removeAsyncInspectableListener (this);
    listenedEasing = nullptr;

    if (! listen)
        return;

    if (auto* key = getKey(); key != nullptr && key->easing != nullptr)
    {
        listenedEasing = key->easing.get();
        key->easing->addAsyncInspectableListener (this);
    }
}

void AutomationKeyUI::itemParameterChanged (Controllable* c)
{
    BaseItemMinimalUI<AutomationKey>::itemParameterChanged (c);

    auto* key = getKey();
    if (key == nullptr || c == nullptr)
        return;

    if (c == key->easingType)
    {
        // The old easing view no longer matches the type, so it is replaced and no anchor change
        // is reported.
        rebuildEasingUI();
        return;
    }

    auto* cubic = dynamic_cast<CubicEasing*> (key->easing.get());
    auto* cubicUI = dynamic_cast<CubicEasingUI*> (easingUI.get());
    // A change of the key's own position or value ends here, as does one from an easing that the
    // current view does not show.
    if (cubic == nullptr || cubicUI == nullptr || c->parentContainer.get() != cubic)
        return;

    const bool sync = cubicUI->syncHandles;
    const bool first = c == cubic->anchor1;
    keyUIListeners.call ([this, sync, first] (KeyUIListener& l) { l.easingAnchorChanged (this, sync, first); });
}

//==============================================================================
PopupMenu AutomationKeyUI::createEasingMenu()
{
    PopupMenu menu;
    auto* key = getKey();
    if (key == nullptr)
        return menu;

    const auto names = key->easingType->getAllKeys();
    const auto current = key->easingType->getValueKey();
    // Ids start at 1 because a PopupMenu returns 0 when it is dismissed.
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i], true, names[i] == current);
    return menu;
}

void AutomationKeyUI::handleEasingMenuResult (int id)
{
    auto* key = getKey();
    if (key == nullptr || id <= 0)
        return;

    // The names are read again when the result arrives. Id 2 picks names[1], and an id past the
    // end is ignored.
    const auto names = key->easingType->getAllKeys();
    if (id > names.size())
        return;

    setEasingTypeUndoable (names[id - 1]);
}

void AutomationKeyUI::cycleEasingType()
{
    auto* key = getKey();
    if (key == nullptr)
        return;

    const auto names = key->easingType->getAllKeys();
    if (names.isEmpty())
        return;

    // The remainder loops the list: with 9 names, index 8 gives 9 % 9 = 0. A current name that is
    // not found has index -1 and also leads to 0. The empty list was ruled out above, as it would
    // divide by zero.
    const int next = (names.indexOf (key->easingType->getValueKey()) + 1) % names.size();
    setEasingTypeUndoable (names[next]);
}

// Needs a live key, which both callers have checked.
void AutomationKeyUI::setEasingTypeUndoable (const String& name)
{
    auto* key = getKey();
    const auto current = key->easingType->getValueKey();
    // Choosing the type already set adds no undo step, yet the easing is still selected below.
    if (name != current)
        key->easingType->setValueUndoable (current, name);
    selectEasing();
}

void AutomationKeyUI::selectEasing()
{
    if (auto* key = getKey(); key != nullptr && key->easing != nullptr)
        key->easing->select (false, true);
}

void AutomationKeyUI::showKeyEditCallout()
{
    auto* key = getKey();
    if (key == nullptr)
        return;

    // With a null parent the call-out opens on the desktop, which is why the area it points to is
    // in screen coordinates.
    auto& box = CallOutBox::launchAsynchronously (std::make_unique<KeyEditCalloutComponent> (key), getScreenBounds(), nullptr);
    box.setArrowSize (8.0f);
}

//==============================================================================
void AutomationKeyUI::resized()
{
    auto* key = getKey();
    if (key == nullptr)
        return;

    const auto mapping = ValuePixelMapping (valueBounds, getWidth(), getHeight());
    // The key's position and value become a pixel inside this strip. Half the handle size is then
    // taken off: a centre at x = 50 puts the 14 pixel handle at 43.
    const auto centre = mapping.pixelForPoint ({ key->position->floatValue(), key->value->floatValue() });
    handle.setBounds (centre.x - AutomationKeyHandle::size / 2, centre.y - AutomationKeyHandle::size / 2,
                      AutomationKeyHandle::size, AutomationKeyHandle::size);

    if (easingUI != nullptr)
        easingUI->setBounds (getLocalBounds());
}

bool AutomationKeyUI::hitTest (int x, int y)
{
    if (handle.getBounds().contains (x, y))
        return true;

    // The easing view tests in its own coordinates, so its offset is subtracted.
    return easingUI != nullptr && easingUI->hitTest (x - easingUI->getX(), y - easingUI->getY());
}

void AutomationKeyUI::mouseDown (const MouseEvent& e)
{
    // The selection the press makes may delete this view.
    const BailOutChecker checker (this);
    BaseItemMinimalUI<AutomationKey>::mouseDown (e);
    if (checker.shouldBailOut())
        return;

    auto* key = getKey();
    if (key == nullptr)
        return;

    if (e.eventComponent == &handle)
    {
        // An Alt press does not select, yet the drag moves the key: selected,
        // its move becomes an undo step like any other.
        if (e.mods.isLeftButtonDown() && e.mods.isAltDown() && ! key->isSelected)
            key->select (false, true);

        // Stores the starting point of the move. The key area reads movePositionReference during
        // the drag to keep the key between its neighbours.
        key->setMovePositionReference (true);
        return;
    }

    if (easingUI == nullptr || e.eventComponent != easingUI.get())
        return;

    if (e.mods.isRightButtonDown())
    {
        createEasingMenu().showMenuAsync (PopupMenu::Options(),
                                          [safe = Component::SafePointer<AutomationKeyUI> (this)] (int result)
                                          {
                                              if (safe != nullptr)
                                                  safe->handleEasingMenuResult (result);
                                          });
    }
    else if (e.mods.isLeftButtonDown() && e.mods.isCtrlDown())
    {
        cycleEasingType();
    }
}

void AutomationKeyUI::mouseUp (const MouseEvent&)
{
    BaseItem::commitSelectionMoveUndo();
}

void AutomationKeyUI::mouseDoubleClick (const MouseEvent& e)
{
    if (e.eventComponent == &handle)
        showKeyEditCallout();
}

//==============================================================================
void AutomationKeyUI::newMessage (const Inspectable::InspectableEvent& e)
{
    InspectableContentComponent::newMessage (e);

    // This view listens to the easing as well as to the key, so selecting either one lets the key
    // area update the anchor handles.
    if (e.type == Inspectable::InspectableEvent::selectionChanged)
        keyUIListeners.call ([this] (KeyUIListener& l) { l.keySelectionChanged (this); });
}

//==============================================================================
AutomationKeyUI::KeyEditCalloutComponent::KeyEditCalloutComponent (AutomationKey* key)
    : positionEditor (key->position->getEditor (false)),
      valueEditor (key->value->getEditor (false))
{
    addAndMakeVisible (positionEditor.get());
    addAndMakeVisible (valueEditor.get());
    setSize (160, 50);
}

AutomationKeyUI::KeyEditCalloutComponent::~KeyEditCalloutComponent() = default;

void AutomationKeyUI::KeyEditCalloutComponent::resized()
{
    // At the default height of 50 each row is 25: the editors start at y = 2 and y = 27 and are 21
    // high. The jmax calls keep the sizes from going negative when the box is very small.
    const int r = jmin (getHeight(), 25);
    const int w = jmax (0, getWidth() - 4);
    positionEditor->setBounds (2, 2, w, jmax (0, r - 4));
    valueEditor->setBounds (2, r + 2, w, jmax (0, getHeight() - r - 4));
}

} // namespace juce
