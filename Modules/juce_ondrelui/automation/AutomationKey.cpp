/*
 * Holds one key's position and value and owns the easing that shapes the curve up to the following
 * key. Changes to the key, to its type or to the follower it listens to lead to updateEasing,
 * which hands the easing its new end points and queues an event for listeners. Evaluation may read
 * the easing from another thread, so the pointer is swapped under the list's lock, while building,
 * deleting and attaching easings happen outside it. The follower is not owned and may go first,
 * which the key learns through onInspectableGone.
 */
namespace juce
{

std::atomic<int> AutomationKey::defaultEasingType { Easing::BEZIER };

AutomationKey::AutomationKey (const float& initialPosition, const float& initialValue)
    : BaseItem ("Key", false)
{
    dataType = "AutomationKey";
    saveAndLoadRecursiveData = true;

    position = new FloatParameter (getUniqueNameForNewMember ("Position"), "The position of the key", initialPosition);
    position->defaultUI = FloatParameter::TIME;
    // A loaded key starts at (0, 0): both are saved even when they equal the constructor's.
    position->alwaysSaveValue = true;
    addControllable (position);

    value = new FloatParameter (getUniqueNameForNewMember ("Value"), "The value of the key", initialValue);
    value->alwaysSaveValue = true;
    addControllable (value);

    easingType = new EnumParameter (getUniqueNameForNewMember ("Easing Type"), "The type of interpolation to use");
    const auto& names = Easing::getTypeNames();
    // The option's data is its index in the names, and that number is later passed to setEasing as
    // the type. The names must therefore stay in the order of the Easing types.
    for (int i = 0; i < names.size(); ++i)
        easingType->addOption (names[i], i);
    addControllable (easingType);

    int wanted = defaultEasingType.load();
    // The default is a shared setting that can hold any number; one outside the known types falls
    // back to Bezier.
    if (! isPositiveAndBelow (wanted, (int) Easing::TYPE_MAX))
        wanted = Easing::BEZIER;

    // The option change builds the easing, except for the first option, which is already chosen.
    easingType->setValueWithData (wanted);
    if (easing == nullptr)
        setEasing (wanted);
}

AutomationKey::~AutomationKey()
{
    // Set first, so updateEasing does nothing from here on and a key linked to this one no longer
    // tries to remove its listeners from it.
    isBeingDestroyed = true;
    stopListeningToNextKey();
    nextKey = nullptr;

    if (easing != nullptr)
    {
        // The easing leaves the container tree before it is deleted, so the tree keeps no pointer
        // to it.
        removeChildContainer (easing.get());
        easing.reset();
    }
}

//==============================================================================
const CriticalSection& AutomationKey::getListLock()
{
    // Until the automation adopts the key, no evaluation can reach it through a list, and its own
    // lock is enough.
    return listLock != nullptr ? *listLock : ownLock;
}

void AutomationKey::setEasing (int type)
{
    if (easing != nullptr && easing->type == type)
        return;

    // Built before the lock is taken, so evaluation waits only for two pointer moves. An unknown
    // type gives null, and the key then has no easing.
    std::unique_ptr<Easing> newEasing (Easing::create (type));
    std::unique_ptr<Easing> oldEasing;

    if (easing != nullptr)
        removeChildContainer (easing.get());

    {
        // Evaluation holds this lock for its whole read of the list and the easings.
        const ScopedLock sl (getListLock());
        oldEasing = std::move (easing);
        easing = std::move (newEasing);
    }

    // Deleted after the lock is released: evaluation can no longer reach it, and its destructor
    // does not hold up readers.
    oldEasing.reset();

    if (easing != nullptr)
        addChildContainer (easing.get());

    updateEasing();
}

void AutomationKey::updateEasing()
{
    if (isBeingDestroyed)
        return;

    if (easing != nullptr)
    {
        const Point<float> start (position->floatValue(), value->floatValue());
        // The last key has no follower, so its segment shrinks to a point with equal start and
        // end.
        const Point<float> end = nextKey != nullptr ? Point<float> (nextKey->position->floatValue(), nextKey->value->floatValue())
                                                    : start;
        easing->updateKeys (start, end, false);
    }

    keyNotifier.addMessage (new AutomationKeyEvent (AutomationKeyEvent::KEY_UPDATED, this));
}

void AutomationKey::setValueRange (float min, float max, bool proportional)
{
    if (proportional && value->hasRange())
    {
        float oldMin, oldMax;
        {
            // Both limits are read under one lock, so they belong to the same range even if
            // another thread is changing it.
            const SpinLock::ScopedLockType sl (value->valueLock);
            oldMin = (float) (double) value->minimumValue;
            oldMax = (float) (double) value->maximumValue;
        }
        // The relative place is taken before the range changes. A value of 5 in 0 to 10 gives 0.5,
        // and in a new range of 20 to 40 it becomes 20 + 0.5 * 20 = 30. An old range of zero width
        // gives the new minimum.
        const float rel = oldMax != oldMin ? (value->floatValue() - oldMin) / (oldMax - oldMin) : 0.0f;
        value->setRange (min, max);
        value->setValue (min + rel * (max - min));
        return;
    }

    value->setRange (min, max);
}

void AutomationKey::setPositionAndValue (Point<float> p)
{
    position->setValue (p.x);
    value->setValue (p.y);
}

void AutomationKey::stopListeningToNextKey()
{
    // A follower that is already being destroyed is left alone; only the stored pointer to it is
    // cleared.
    if (nextKey != nullptr && ! nextKey->isBeingDestroyed)
    {
        nextKey->position->removeParameterListener (this);
        nextKey->value->removeParameterListener (this);
        nextKey->removeInspectableListener (this);
    }
    nextKeyInspectable = nullptr;
}

void AutomationKey::setNextKey (AutomationKey* next)
{
    if (next == nextKey)
        return;

    // The old follower is released before the pointer changes, since the listeners are removed
    // through nextKey.
    stopListeningToNextKey();
    nextKey = next;

    if (nextKey != nullptr)
    {
        nextKey->position->addParameterListener (this);
        nextKey->value->addParameterListener (this);
        nextKey->addInspectableListener (this);
        nextKeyInspectable = nextKey;
    }

    updateEasing();
}

//==============================================================================
void AutomationKey::onListenedParameterChanged (Parameter* p)
{
    BaseItem::onListenedParameterChanged (p);

    // The follower's position and value are the end point of this key's segment, so moving it
    // reshapes this easing too.
    if (nextKey != nullptr && (p == nextKey->position || p == nextKey->value))
        updateEasing();
}

void AutomationKey::onInspectableGone (Inspectable* i)
{
    // Compared through the stored base pointer, so the dying key itself is not touched. Its
    // listeners are not removed either; the link is just dropped and the segment shrinks to a
    // point.
    if (i != nullptr && i == nextKeyInspectable)
    {
        nextKey = nullptr;
        nextKeyInspectable = nullptr;
        updateEasing();
    }
}

void AutomationKey::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == position || p == value)
        updateEasing();
    else if (p == easingType)
    {
        const var data = easingType->getValueData();
        // No chosen option gives -1, which matches no type and leaves the key without an easing.
        setEasing (data.isVoid() ? -1 : (int) data);
    }
}

void AutomationKey::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable*)
{
    // A change inside the easing leaves the segment's end points where they are, so listeners are
    // told without calling updateEasing.
    if (easing != nullptr && cc == easing.get())
        keyNotifier.addMessage (new AutomationKeyEvent (AutomationKeyEvent::KEY_UPDATED, this));
}

//==============================================================================
void AutomationKey::storeViewUIPosition()
{
    movePositionReference = { position->floatValue(), value->floatValue() };
}

void AutomationKey::setViewUIPosition (Point<float> p)
{
    setPositionAndValue (p);
}

Point<float> AutomationKey::getViewUIPosition()
{
    return { position->floatValue(), value->floatValue() };
}

void AutomationKey::addViewUIPositionUndoAction (Array<UndoableAction*>& actions)
{
    // Goes from the position saved by storeViewUIPosition to the present one, so that must have
    // been called before the move began. An axis that yields no action is left out.
    if (auto* a = position->setValueUndoable (movePositionReference.x, position->floatValue(), true))
        actions.add (a);
    if (auto* a = value->setValueUndoable (movePositionReference.y, value->floatValue(), true))
        actions.add (a);
}

} // namespace juce
