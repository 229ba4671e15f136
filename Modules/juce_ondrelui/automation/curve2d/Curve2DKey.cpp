/*
 * Keeps the segment that leaves a key in step with the key's own point, the next key's point and
 * the chosen easing type. A move of either point ends in updateEasingKeys, which hands both points
 * to the easing and queues KEY_UPDATED. A type change goes through updateEasing, which replaces
 * the easing and then takes that same path. Once the key is in a curve, the easing pointer changes
 * only under the list lock, as another thread may be reading the curve.
 */
#include "Curve2DKey.h"
#include "LinearEasing2D.h"
#include "CubicEasing2D.h"

namespace juce
{

Curve2DKey::Curve2DKey()
    : BaseItem ("2DKey", false)
{
    saveAndLoadRecursiveData = true;
    showInspectorOnSelect = false;

    easingType = new EnumParameter (getUniqueNameForNewMember ("Easing Type"), "The type of interpolation to use");
    easingType->addOption ("Linear", (int) Easing2D::LINEAR, false);
    easingType->addOption ("Bezier", (int) Easing2D::BEZIER, false);
    addControllable (easingType);

    easingType->setValueWithData ((int) Easing2D::BEZIER);
    // Setting the value may already have reached updateEasing through the parameter callback; this
    // covers the case where it has not. A call from the constructor uses this class's
    // createEasing, not a subclass's override.
    if (easing == nullptr)
        updateEasing();
}

Curve2DKey::~Curve2DKey()
{
    // Set first, because postKeyEvent, updateEasingKeys and onInspectableGone return early on it
    // while the key is taken apart.
    isBeingDestroyed = true;
    stopListeningToNextKey();
    nextKey = nullptr;
    releaseEasing();
    masterReference.clear();
}

//==============================================================================
void Curve2DKey::postKeyEvent (Curve2DKeyEvent::Type t)
{
    if (isBeingDestroyed || keyNotifier.isBeingDestroyed())
        return;
    keyNotifier.addMessage (new Curve2DKeyEvent (t, this));
}

void Curve2DKey::stopListeningToNextKey()
{
    // Leaves nextKey set; the callers replace or clear it straight afterwards.
    if (auto* n = nextKey.get(); n != nullptr && ! n->isBeingDestroyed)
    {
        n->viewUIPosition->removeParameterListener (this);
        n->removeInspectableListener (this);
    }
}

void Curve2DKey::releaseEasing()
{
    if (easing == nullptr)
        return;

    if (! easing->isBeingDestroyed)
        easing->removeInspectableListener (this);
    removeChildContainer (easing.get());

    // Declared outside the locked block, so the easing's destructor runs after the lock is
    // released.
    std::unique_ptr<Easing2D> old;
    {
        // Readers of the curve hold this lock for their whole read.
        const ScopedLock sl (getListLock());
        old = std::move (easing);
    }
}

void Curve2DKey::setNextKey (Curve2DKey* key)
{
    // Returning here for the same key keeps the listeners from being added twice and avoids a
    // needless KEY_UPDATED.
    if (key == nextKey.get())
        return;

    stopListeningToNextKey();
    nextKey = key;

    if (key != nullptr)
    {
        key->viewUIPosition->addParameterListener (this);
        key->addInspectableListener (this);
    }

    updateEasingKeys();
}

void Curve2DKey::updateEasingKeys()
{
    if (isBeingDestroyed)
        return;

    if (easing != nullptr)
    {
        // Without a next key the segment shrinks to the key's own point: a last key at (2, 3)
        // gives its easing start and end (2, 3), which for a linear easing means length 0.
        const auto p = getPosition();
        auto* n = nextKey.get();
        easing->updateKeys (p, n != nullptr ? n->getPosition() : p, true);
    }

    postKeyEvent (Curve2DKeyEvent::KEY_UPDATED);
}

Easing2D* Curve2DKey::createEasing (int type)
{
    switch (type)
    {
        case Easing2D::LINEAR:  return new LinearEasing2D();
        case Easing2D::BEZIER:  return new CubicEasing2D();
        default:                return nullptr;
    }
}

void Curve2DKey::updateEasing()
{
    // A void value becomes -1, for which createEasing returns null, so the key is left without an
    // easing. An unchanged type returns early and keeps the present easing with its settings.
    const var data = easingType->getValueData();
    const int type = data.isVoid() ? -1 : (int) data;

    if (easing != nullptr && easing->type == type)
        return;

    std::unique_ptr<Easing2D> created (createEasing (type));
    std::unique_ptr<Easing2D> old;

    // The listener and the child container entry go while the key still owns the easing; after the
    // swap the pointer names the new one.
    if (easing != nullptr)
    {
        easing->removeInspectableListener (this);
        removeChildContainer (easing.get());
    }

    {
        // The curve may be read on an animation thread: the swap happens
        // under the lock that read holds, and the old easing goes after it.
        const ScopedLock sl (getListLock());
        old = std::move (easing);
        easing = std::move (created);
    }
    old.reset();

    if (easing != nullptr)
    {
        easing->addInspectableListener (this);
        addChildContainer (easing.get(), false, -1, true);
    }

    // The new easing starts with both ends at (0, 0), so it needs the two points before its length
    // means anything.
    updateEasingKeys();
}

float Curve2DKey::getEasingLength()
{
    return easing != nullptr ? easing->length.load() : 0.0f;
}

bool Curve2DKey::isThisOrEasingSelected()
{
    return isSelected || (easing != nullptr && easing->isSelected);
}

//==============================================================================
void Curve2DKey::onListenedParameterChanged (Parameter* p)
{
    BaseItem::onListenedParameterChanged (p);

    // The next key's point is this segment's end. The key's own point comes in through
    // onOwnParameterChangedInternal instead.
    if (auto* n = nextKey.get(); n != nullptr && p == n->viewUIPosition)
        updateEasingKeys();
}

void Curve2DKey::prepareForRemoval()
{
    // Unlinking comes before the easing is released, since setNextKey still updates the easing's
    // ends. The destructor later calls releaseEasing again and finds nothing to do.
    setNextKey (nullptr);
    releaseEasing();
    // A previous key's nextKey lets go of this key now.
    masterReference.clear();
    BaseItem::prepareForRemoval();
}

void Curve2DKey::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == easingType)
        updateEasing();
    else if (p == viewUIPosition)
        updateEasingKeys();
}

void Curve2DKey::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable*)
{
    if (easing != nullptr && cc == easing.get())
        postKeyEvent (Curve2DKeyEvent::KEY_UPDATED);
}

void Curve2DKey::onSelectionStateChanged (bool)
{
    if (Engine::mainEngine != nullptr && Engine::mainEngine->isClearing)
        return;
    postKeyEvent (Curve2DKeyEvent::SELECTION_CHANGED);
}

// Sent by the easing or the next key, as this key listens to both, and passed on as this key's own
// SELECTION_CHANGED.
void Curve2DKey::inspectableEvent1 (Inspectable*)
{
    if (Engine::mainEngine != nullptr && Engine::mainEngine->isClearing)
        return;
    postKeyEvent (Curve2DKeyEvent::SELECTION_CHANGED);
}

void Curve2DKey::onInspectableGone (Inspectable* i)
{
    // The going key's own weak references are cleared by now: a next key that
    // reads as null is the one going.
    if (isBeingDestroyed || i == nullptr || i == static_cast<Inspectable*> (easing.get()))
        return;
    if (auto* n = nextKey.get(); n == nullptr || i == static_cast<Inspectable*> (n))
    {
        nextKey = nullptr;
        updateEasingKeys();
    }
}

} // namespace juce
