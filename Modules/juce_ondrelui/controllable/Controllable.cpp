/*
 * Implements the base behaviour shared by triggers and parameters: naming, control address, script
 * access, saving and loading, attributes, editors and undo. Setters store the new state first,
 * mark the saved form as changed, then tell direct listeners and post a queued event, so a
 * listener reads the new value. The address is never stored: it is built on demand from the parent
 * chain and the short name, which is why a rename or a change of parent goes through
 * updateControlAddress. Edits meant to be undone are wrapped in actions that find their
 * controllable again by weak reference or by address. While the engine loads a file, such edits
 * are applied at once and leave no undo step.
 */
namespace juce
{

namespace
{
    /** The shared short name of a nice name, computed once per text: every
        parameter of a kind gets the same one, and the computation and the
        lookup in the shared texts cost more than this one lookup. Bounded,
        so names users type cannot grow it without end. */
    String sharedAutoShortName (const String& niceName, bool replaceSlashes)
    {
        // One table for each value of replaceSlashes, because the same nice name can give a
        // different short name in each mode.
        struct Memo
        {
            // Guards both tables. It is held for the lookup and for the insertion but not while
            // the short name is computed, so other threads spin only briefly.
            SpinLock lock;
            std::unordered_map<String, String> byName[2];
        };
        static auto* memo = new Memo();   // never destroyed, as the shared texts
        // The limit applies to each table by itself. Once a table is full, further names are still
        // computed and returned correctly but are not remembered.
        constexpr size_t maxEntries = 8192;

        // Only picks which map to use; the map's contents are not read until the lock is held.
        auto& table = memo->byName[replaceSlashes ? 1 : 0];
        {
            const SpinLock::ScopedLockType sl (memo->lock);
            if (auto found = table.find (niceName); found != table.end())
                return found->second;
        }

        // Runs without the lock, so two threads may compute the same name at once. Both get the
        // same text, and emplace leaves the entry of whichever came first.
        const String shortName = SharedStrings::share (toShortName (niceName, replaceSlashes));
        const SpinLock::ScopedLockType sl (memo->lock);
        if (table.size() < maxEntries)
            table.emplace (niceName, shortName);
        return shortName;
    }
}

// Indexed by the numeric value of Type, so the order must follow the enum, and a new kind needs an
// entry here and in oscTypeTags at the same position.
const StringArray Controllable::typeNames { "Custom", "Trigger", "Float", "Integer", "Boolean", "String",
                                            "Enum", "Point2D", "Point3D", "Target", "Color" };

String Controllable::getTypeName (int typeCode)
{
    // Codes 0 to 10 are valid: 2 gives "Float", while -1 or 11 gives an empty string instead of
    // reading outside the array.
    return isPositiveAndBelow (typeCode, typeNames.size()) ? typeNames[typeCode] : String();
}

// Runs parallel to typeNames. Tags have one letter per component, so index 7, Point2D, is "ff" and
// index 8, Point3D, is "fff". Enum and Target are sent as strings.
const StringArray Controllable::oscTypeTags { "?", "N", "f", "i", "T", "s", "s", "ff", "fff", "s", "r" };

String Controllable::getOSCTypeTag (int typeCode)
{
    return isPositiveAndBelow (typeCode, oscTypeTags.size()) ? oscTypeTags[typeCode] : String();
}

namespace
{
    const String& controllableTypeName()
    {
        // Made on the first call rather than during static initialisation, so it is ready whenever
        // a constructor asks for it, and then shared by all controllables.
        static const String name = SharedStrings::share ("Controllable");
        return name;
    }
}

// Sets the state that naming relies on before naming the object. The first setNiceName also
// derives the short name and the address, but sends no remote rename, because there was no earlier
// name to announce.
Controllable::Controllable (Type t, const String& name, const String& desc, bool isEnabled)
    : ScriptTarget ({}, this, controllableTypeName()), type (t), description (SharedStrings::share (desc))
{
    if (! isEnabled)
    {
        enabled = false;
        notifyStateChanged();
    }

    // setNiceName returns early when the new name equals the current one, so an empty name leaves
    // the short name unset. The check that follows then lets useAutoShortName supply its "***"
    // fallback.
    setNiceName (SharedStrings::share (name));
    if (shortName.isEmpty() && ! hasCustomShortName)
        useAutoShortName();

}

// Adds the methods common to all controllables on top of those from ScriptTarget. Type and
// description are written once here, while the names, which can change later, are written by
// fillScriptObject.
void Controllable::initScriptObject (DynamicObject& d)
{
    ScriptTarget::initScriptObject (d);
    d.setProperty ("type", getTypeName (type));
    d.setProperty ("description", description);

    using Args = const var::NativeFunctionArgs&;
    // Finds the controllable from the call's own arguments each time. The methods capture no
    // pointer to this object, and each one checks for null before using the result.
    auto self = [] (Args a) { return getObjectFromJS<Controllable> (a); };

    // Everything except a trigger counts as a parameter here, including the CUSTOM kind.
    d.setMethod ("isParameter", [self] (Args a) -> var
    {
        auto* c = self (a);
        return c != nullptr && c->type != TRIGGER;
    });
    // The search starts at the direct container, which is level 1: getParent(1) gives that
    // container and getParent(2) the one around it.
    d.setMethod ("getParent", [self] (Args a) -> var
    {
        auto* c = self (a);
        return c != nullptr ? ContainerScriptInterface::getAncestorScriptObject (c->parentContainer.get(), a) : var();
    });
    // Renames under the structure lock and does nothing if the lock is not gained. A second
    // argument becomes the custom short name. Without one, an earlier custom short name is dropped
    // and derived again, even when the nice name itself stays the same.
    d.setMethod ("setName", [self] (Args a) -> var
    {
        auto* c = self (a);
        if (c == nullptr || a.numArguments < 1)
            return {};
        const ScriptStructureLock treeLock;
        if (! treeLock.lockWasGained())
            return {};
        c->setNiceName (a.arguments[0].toString());
        if (a.numArguments >= 2)
            c->setCustomShortName (a.arguments[1].toString());
        else
            c->useAutoShortName();
        return {};
    });
    // Gives the script no result, so an unknown attribute name passes silently: setAttribute
    // ignores names it does not recognise.
    d.setMethod ("setAttribute", [self] (Args a) -> var
    {
        if (auto* c = self (a); c != nullptr && a.numArguments >= 2)
            c->setAttribute (a.arguments[0].toString(), a.arguments[1]);
        return {};
    });
    d.setMethod ("getAttribute", [self] (Args a) -> var
    {
        auto* c = self (a);
        return c != nullptr && a.numArguments >= 1 ? c->getAttribute (a.arguments[0].toString()) : var();
    });
    d.setMethod ("getControlAddress", [self] (Args a) -> var
    {
        auto* c = self (a);
        if (c == nullptr)
            return {};
        // Only a container's script object names a container; anything else counts as none.
        auto* relative = a.numArguments >= 1 ? dynamic_cast<ControllableContainer*> (findTarget (a.arguments[0])) : nullptr;
        return c->getControlAddress (relative);
    });
    d.setMethod ("getScriptControlAdress", [self] (Args a) -> var
    {
        auto* c = self (a);
        return c != nullptr ? var (toScriptControlAddress (c->getControlAddress())) : var();
    });
    d.setMethod ("getJSONData", [self] (Args a) -> var
    {
        auto* c = self (a);
        return c != nullptr ? c->getJSONData() : var();
    });
    // Returns true only when the data was handed on for loading. The lock is taken before the
    // check, so the check and the load see the same tree.
    d.setMethod ("loadJSONData", [self] (Args a) -> var
    {
        auto* c = self (a);
        if (c == nullptr || a.numArguments < 1)
            return false;
        const ScriptStructureLock treeLock;
        if (! treeLock.lockWasGained())
            return false;
        // Checked whole first: an automation's keys are a list like any other.
        if (const auto r = LoadCheck::intoControllable (*c, a.arguments[0]); r.failed())
        {
            NLOGWARNING (c->niceName, "Nothing loaded: " << r.getErrorMessage());
            return false;
        }
        c->loadJSONData (a.arguments[0]);
        return true;
    });
}

namespace
{
    // Booleans are deliberately not numbers here: callers that accept them test isBool separately.
    bool controllableScriptIsNumber (const var& v)  { return v.isInt() || v.isInt64() || v.isDouble(); }

    // Limits a colour component to 0..1: -0.2 gives 0, 0.4 stays, 1.7 gives 1. NaN fails the
    // comparison and also gives 0, so it never reaches the colour.
    float controllableScriptUnit (const var& v)
    {
        const float f = (float) v;
        return f > 0.0f ? jmin (1.0f, f) : 0.0f;
    }

    // Accepts a script object or an address string and sets a container or a controllable,
    // depending on the parameter's targetType. If nothing fits, or the thing found is of the other
    // sort, the present target stays and a warning is logged.
    void controllableScriptSetTarget (TargetParameter& t, const var& v)
    {
        const bool wantsContainer = t.targetType == TargetParameter::CONTAINER;

        if (v.isObject())
        {
            auto* found = ScriptTarget::findTarget (v);
            auto* asContainer = dynamic_cast<ControllableContainer*> (found);
            auto* asControllable = dynamic_cast<Controllable*> (found);
            if (wantsContainer && asContainer != nullptr)
                t.setTargetContainer (asContainer, false, false);
            else if (! wantsContainer && asControllable != nullptr)
                t.setTargetControllable (asControllable, false, false);
            else
                NLOGWARNING ("Controllable", "Set target from script, Target not found");
            return;
        }

        if (v.isString())
        {
            // May be null when no engine exists; both lookups then give null and end in the "not
            // found" warning.
            auto* root = Engine::mainEngine;
            const String address = v.toString();
            if (wantsContainer)
            {
                if (auto* cc = root != nullptr ? root->getContainerForAddress (address) : nullptr)
                    { t.setTargetContainer (cc, false, false); return; }
            }
            else if (auto* c = root != nullptr ? root->getControllableForAddress (address, true) : nullptr)
            {
                t.setTargetControllable (c, false, false);
                return;
            }
            NLOGWARNING ("Controllable", "Set target from script, Target not found : " << address);
            return;
        }

        NLOGWARNING ("Controllable", "Set target from script, value is bad format : " << v.toString());
    }
}

// Interprets script arguments according to the controllable's type. True means the call was
// handled, not that the value was accepted: a string given to a FLOAT is ignored and still returns
// true. False is returned when the controllable is gone or its kind cannot be set this way.
var Controllable::setValueFromScript (const var::NativeFunctionArgs& a)
{
    auto* c = getObjectFromJS<Controllable> (a);
    if (c == nullptr)
        return false;

    // Calling without a value fires a trigger. For a parameter it changes nothing and logs a
    // warning.
    if (a.numArguments == 0)
    {
        if (auto* t = dynamic_cast<Trigger*> (c))
            t->trigger (true);
        else
            NLOGWARNING ("Controllable", "setValue needs 1 argument for parameters");
        return true;
    }

    const var& v = a.arguments[0];
    auto* p = dynamic_cast<Parameter*> (c);
    // p is null for a trigger, so the helper checks it before each use.
    auto set = [p] (const var& value) { if (p != nullptr) p->setValue (value, false, false, true); };

    switch (c->type)
    {
        // Fires on true or on a number of at least 1, so 1 fires while 0.9, 0 and false do
        // nothing. This suits sources that send 1 on press and 0 on release.
        case TRIGGER:
            if (auto* t = dynamic_cast<Trigger*> (c))
                if ((v.isBool() && (bool) v) || (controllableScriptIsNumber (v) && (float) v >= 1.0f))
                    t->trigger (true);
            break;

        // Numbers switch at one half, exclusive: 0.5 gives false and 0.51 gives true. Other kinds
        // of value are ignored.
        case BOOLEAN:
            if (v.isBool())
                set (v);
            else if (controllableScriptIsNumber (v))
                set ((float) v > 0.5f);
            break;

        // Numbers are not turned into text; anything but a string leaves the value as it was.
        case STRING:
            if (v.isString())
                set (v);
            break;

        // Whatever is passed is read as text and used as the option's key, so the number 3 selects
        // by the key "3", not by the position 3.
        case ENUM:
            if (auto* e = dynamic_cast<EnumParameter*> (c))
                e->setValueWithKey (v.toString());
            break;

        // Takes the components as one array or as separate arguments: setValue([1, 2]) and
        // setValue(1, 2) set the same point. Elements beyond the second are ignored, and with too
        // few components the point stays unchanged.
        case POINT2D:
            if (auto* pt = dynamic_cast<Point2DParameter*> (c))
            {
                if (v.isArray() && v.size() >= 2)
                    pt->setPoint ((float) v[0], (float) v[1]);
                else if (a.numArguments >= 2)
                    pt->setPoint ((float) v, (float) a.arguments[1]);
            }
            break;

        case POINT3D:
            if (auto* pt = dynamic_cast<Point3DParameter*> (c))
            {
                if (v.isArray() && v.size() >= 3)
                    pt->setVector ((float) v[0], (float) v[1], (float) v[2]);
                else if (a.numArguments >= 3)
                    pt->setVector ((float) v, (float) a.arguments[1], (float) a.arguments[2]);
            }
            break;

        case TARGET:
            if (auto* t = dynamic_cast<TargetParameter*> (c))
                controllableScriptSetTarget (*t, v);
            break;

        case COLOR:
            if (auto* col = dynamic_cast<ColorParameter*> (c))
            {
                // Components are in 0..1, as an array or as separate arguments. Alpha may be left
                // out and is then fully opaque.
                if (v.isArray() && v.size() >= 3)
                    col->setColor (controllableScriptUnit (v[0]), controllableScriptUnit (v[1]), controllableScriptUnit (v[2]),
                                   v.size() >= 4 ? controllableScriptUnit (v[3]) : 1.0f);
                else if (a.numArguments >= 3)
                    col->setColor (controllableScriptUnit (v), controllableScriptUnit (a.arguments[1]), controllableScriptUnit (a.arguments[2]),
                                   a.numArguments >= 4 ? controllableScriptUnit (a.arguments[3]) : 1.0f);
                else if (a.numArguments == 1 && controllableScriptIsNumber (v))
                {
                    // A lone number is packed as alpha, red, green, blue from the top byte down.
                    // -65536 has the bits ffff0000 and gives opaque red; 255 gives blue with alpha
                    // 0, because the top byte is always read as alpha.
                    const auto argb = (uint32) (int) v;
                    col->setColor (((argb >> 16) & 0xff) / 255.0f, ((argb >> 8) & 0xff) / 255.0f,
                                   (argb & 0xff) / 255.0f, ((argb >> 24) & 0xff) / 255.0f);
                }
            }
            break;

        // Booleans are passed on as well as numbers; strings are ignored rather than parsed.
        case FLOAT:
        case INTEGER:
            if (v.isBool() || controllableScriptIsNumber (v))
                set (v);
            break;

        case CUSTOM:
        default:
            return false;
    }

    return true;
}

Controllable::~Controllable()
{
    isBeingDestroyed = true;
    // What read its address (a dashboard item's saved form) reads nothing
    // now: addressStamp moves as it goes.
    listeners.notifier.discardPendingMessages();
    // From here on weak references to this object read null, which is what remove() and the undo
    // actions test before they use it.
    masterReference.clear();
}

//==============================================================================
void Controllable::setNiceName (const String& newName)
{
    // The same name again is a no-op, so nothing is announced and the saved form is not marked as
    // changed.
    if (newName == niceName)
        return;

    // False only while the object gets its first name. That separates a rename, which others must
    // hear about, from the initial naming. The old address has to be read now, since it is built
    // from the short name that is about to change.
    const bool hadName = niceName.isNotEmpty();
    // Only a rename is announced with the old address.
    const String oldAddress = hadName ? getControlAddress() : String();

    niceName = newName;
    noteSavedFormChanged();

    // useAutoShortName announces the name change itself. With a custom short name it is not
    // called, so the other branch has to send the same notice, and the address stays as it was.
    if (! hasCustomShortName)
    {
        useAutoShortName();
    }
    else if (hadName)
    {
        listeners.call ([this] (ControllableListener& l) { l.controllableNameChanged (this); });
        postControllableEvent (ControllableEvent::NAME_CHANGED);
    }

    // Remote clients are told only about renames inside the engine's tree. The remote control is
    // looked up without being created, so a rename never starts it.
    if (hadName && isAttachedToRoot())
    {
        if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
        {
            remote->sendPathRenamedFeedback (oldAddress, getControlAddress());
            remote->sendPathChangedFeedback (getControlAddress());
        }
    }
}

// Returns to a short name derived from the nice name and drops any custom one. The new short name
// is stored before the address update, so listeners to either notice read the final address.
void Controllable::useAutoShortName()
{
    hasCustomShortName = false;
    // Shared: a parameter's short name is the same in every object of its kind.
    shortName = sharedAutoShortName (niceName, slashToUnderscore);
    if (shortName.isEmpty())
        shortName = "***";

    scriptTargetName = shortName;
    updateControlAddress();
    noteSavedFormChanged();

    listeners.call ([this] (ControllableListener& l) { l.controllableNameChanged (this); });
    postControllableEvent (ControllableEvent::NAME_CHANGED);
}

// Takes the name exactly as given, without the conversion applied to automatic names. From then on
// a change of nice name leaves the short name and the address alone, until useAutoShortName is
// called.
void Controllable::setCustomShortName (const String& name)
{
    shortName = name;
    hasCustomShortName = true;
    scriptTargetName = shortName;
    updateControlAddress();
    noteSavedFormChanged();

    listeners.call ([this] (ControllableListener& l) { l.controllableNameChanged (this); });
    postControllableEvent (ControllableEvent::NAME_CHANGED);
}

// Asks the parent for its part and appends the short name: a parent at "/a/b" and the short name
// "c" give "/a/b/c". Without a parent the result is just "/c". relativeTo is passed up the chain,
// where the containers apply it.
String Controllable::getControlAddress (ControllableContainer* relativeTo) const
{
    String parentAddress;
    if (auto* p = parentContainer.get())
        parentAddress = p->getControlAddress (relativeTo);

    return parentAddress + "/" + shortName;
}

// Call this after changing anything the address is built from. It stores no address; it marks what
// depends on it as outdated and tells listeners.
void Controllable::updateControlAddress()
{
    markScriptObjectDirty();
    // An object that has never been in a container has no address others could have read, so
    // naming during construction does not move the stamp.
    if (hadParent)
        addressStamp.move();

    auto* root = Engine::mainEngine;
    // With no engine, or while it is being cleared, the address notices are skipped. The script
    // object and the stamp have already been updated by then.
    if (root == nullptr || root->isClearing)
        return;

    listeners.call ([this] (ControllableListener& l) { l.controllableControlAddressChanged (this); });
    postControllableEvent (ControllableEvent::CONTROL_ADDRESS_CHANGED);
}

// Finds the container whose saved data includes this controllable. Normally that is its parent; a
// controllable without a parent is followed through the one that saves it, for up to eight steps.
// Null means that no container saves it.
ControllableContainer* Controllable::getContainerSavingThis() const
{
    // Bounded: a reference target's own mode is locked, so its owner has a container or nothing.
    const Controllable* c = this;
    for (int level = 0; c != nullptr && level < 8; ++level)
    {
        if (auto* parent = c->parentContainer.get())
            return parent;
        c = c->getControllableSavingThis();
    }
    return nullptr;
}

// Passes the change on to the container that saves this object. Without one there is nothing to
// mark, as happens during construction.
void Controllable::noteSavedFormChanged() noexcept
{
    if (auto* container = getContainerSavingThis())
        container->noteSavedFormChanged();
}

bool Controllable::isSavedWith (const ControllableContainer& root) const
{
    auto* container = getContainerSavingThis();
    return container != nullptr && container->isSavedWith (root);
}

void Controllable::setParentContainer (ControllableContainer* container)
{
    if (container == parentContainer.get())
        return;

    // The old container drops this controllable while parentContainer still points to it. The call
    // must leave this object alive, since its members are written straight afterwards.
    if (auto* oldParent = parentContainer.get())
        oldParent->removeControllable (this, false);

    parentContainer = container;
    // Set before updateControlAddress, so the first attachment already moves the stamp. It stays
    // true after the parent is removed, so detaching moves the stamp too.
    hadParent = hadParent || container != nullptr;
    updateControlAddress();
}

bool Controllable::isAttachedToRoot() const
{
    ControllableContainer* root = Engine::mainEngine;
    auto* c = parentContainer.get();
    while (c != nullptr && c != root)
        c = c->parentContainer.get();

    return c == root;
}

//==============================================================================
void Controllable::setEnabled (bool value, bool silentSet, bool force)
{
    // force repeats the store and the notice even when the value is unchanged. silentSet
    // suppresses only the notices; the saved form is still marked as changed.
    if (! force && value == enabled)
        return;

    enabled = value;
    noteSavedFormChanged();
    if (! silentSet)
        notifyStateChanged();
}

// Tells direct listeners at once and queues an event for the others. The constructor uses it too
// when an object starts disabled.
void Controllable::notifyStateChanged()
{
    listeners.call ([this] (ControllableListener& l) { l.controllableStateChanged (this); });
    postControllableEvent (ControllableEvent::STATE_CHANGED);
}

void Controllable::setFeedbackOnly (bool value)
{
    if (value == feedbackOnly)
        return;

    feedbackOnly = value;
    noteSavedFormChanged();
    listeners.call ([this] (ControllableListener& l) { l.controllableFeedbackOnlyChanged (this); });
    postControllableEvent (ControllableEvent::FEEDBACK_ONLY_CHANGED);
}

void Controllable::remove (bool addToUndo)
{
    // The container answering the request deletes this controllable, so the
    // listener list cannot be walked in place: call a snapshot and stop as
    // soon as this object is gone.
    WeakReference<Controllable> self (this);

    // An earlier listener may delete this object or remove another listener. The weak reference is
    // tested first, because the listener list belongs to this object; the contains check then
    // skips listeners that have left since the snapshot.
    const auto snapshot = listeners.getListeners();
    for (auto* l : snapshot)
    {
        if (self == nullptr)
            return;

        if (listeners.contains (l))
            l->controllableRemoveRequested (this, addToUndo);
    }
}

//==============================================================================
String Controllable::getDisplayName() const
{
    // Level 0 shows the own name, level 1 the parent's and level 2 the grandparent's. For "Speed"
    // in "Motor" in "Robot", level 2 shows "Robot", or "Robot : Speed" when labelWithOwnName is
    // set. If the result is empty, the own name is used.
    if (labelLevel <= 0)
        return niceName;

    auto* c = parentContainer.get();
    for (int i = 1; i < labelLevel && c != nullptr; ++i)
        c = c->parentContainer.get();

    String result = c != nullptr ? c->niceName : String();
    if (labelWithOwnName)
        result += " : " + niceName;

    return result.isEmpty() ? niceName : result;
}

String Controllable::getWarningSourceName() const
{
    if (auto* cc = dynamic_cast<ControllableContainer*> (warningResolveInspectable.get()))
        return cc->niceName + " > " + niceName;

    return niceName;
}

String Controllable::getScriptTargetString()
{
    return "[" + niceName + " : " + getTypeString() + "]";
}

// Writes the values that can change with a rename. Note that a script's "name" is the short name;
// the displayed one is "niceName".
void Controllable::fillScriptObject (var)
{
    if (auto* d = scriptObject.getDynamicObject())
    {
        d->setProperty ("name", shortName);
        d->setProperty ("niceName", niceName);
    }
}

// Collects the controllables that an edit of this one should also reach. It always contains this
// object, first and without duplicates. Others come from two sources: controls selected along with
// this one, and controls at the same relative address inside other selected containers.
Array<Controllable*> Controllable::getSelectedEquivalents()
{
    Array<Controllable*> result { this };

    auto* selection = InspectableSelectionManager::mainSelectionManager;
    if (selection == nullptr || selection->getNumSelected() <= 1)
        return result;

    auto isEquivalent = [this] (Controllable* other)
    {
        // Both tests are needed, because controllables with the same type value can still report
        // different type strings. Null is rejected here, so lookup results can be passed in
        // directly.
        return other != nullptr && other->type == type && other->getTypeString() == getTypeString();
    };

    if (isSelected)
        for (auto* other : selection->getInspectablesAs<Controllable>())
            if (isEquivalent (other))
                result.addIfNotAlreadyThere (other);

    const auto selectedContainers = selection->getSelectedContainers();

    // Climbs to the nearest selected container around this control. With A and B selected and this
    // control at "/x/speed" within A, the control at "/x/speed" within B is added if it is of the
    // same kind.
    for (auto* ancestor = parentContainer.get(); ancestor != nullptr; ancestor = ancestor->parentContainer.get())
    {
        if (! selectedContainers.contains (ancestor))
            continue;

        const String relativeAddress = getControlAddress (ancestor);
        for (auto* other : selectedContainers)
        {
            if (other == ancestor)
                continue;

            auto* found = other->getControllableForAddress (relativeAddress, true);
            if (isEquivalent (found))
                result.addIfNotAlreadyThere (found);
        }
        // Only the nearest selected ancestor counts; selected containers further out are not used
        // as a base.
        break;
    }

    return result;
}

namespace
{
    // Converts the list to the type the widget expects and drops entries of other types. An empty
    // list stands for the single controllable that was asked for its widget.
    template <class T>
    Array<T*> castAll (Controllable* first, const Array<Controllable*>& list)
    {
        Array<T*> result;
        for (auto* c : list.isEmpty() ? Array<Controllable*> { first } : list)
            if (auto* t = dynamic_cast<T*> (c))
                result.add (t);
        return result;
    }
}

// Returns a new widget that belongs to the caller, or null for kinds without one, so callers must
// handle null. The list allows one widget to edit several controllables at once.
ControllableUI* Controllable::createWidget (Array<Controllable*> list)
{
    // The kinds without a widget of their own get a row without one.
    switch (type)
    {
        case TRIGGER:   return new TriggerButtonUI (castAll<Trigger> (this, list));
        case BOOLEAN:   return new BoolToggleUI (castAll<BoolParameter> (this, list));
        case FLOAT:
        {
            auto* fp = dynamic_cast<FloatParameter*> (this);
            // A custom choice of widget takes precedence over the parameter's default one.
            const auto kind = fp == nullptr ? FloatParameter::NONE : (fp->customUI != FloatParameter::NONE ? fp->customUI : fp->defaultUI);
            if (kind == FloatParameter::LABEL)
                return new FloatParameterLabelUI (castAll<Parameter> (this, list));
            if (kind == FloatParameter::TIME)
                return new TimeLabel (castAll<Parameter> (this, list));
            // A slider needs two ends, so a float without a range gets a stepper instead. LABEL
            // and TIME are checked earlier and apply with or without a range.
            if (kind == FloatParameter::STEPPER || (fp != nullptr && ! fp->hasRange()))
                return new FloatStepperUI (castAll<Parameter> (this, list));
            return new FloatSliderUI (castAll<Parameter> (this, list));
        }
        case INTEGER:   return new IntStepperUI (castAll<Parameter> (this, list));
        case STRING:
        {
            auto* sp = dynamic_cast<StringParameter*> (this);
            if (sp != nullptr && sp->widgetKind == StringParameter::FILE)
                return new StringParameterFileUI (castAll<Parameter> (this, list));
            // The multiline setting has an effect only for the TEXT kind; every remaining case
            // gets the single-line widget.
            if (sp != nullptr && sp->widgetKind == StringParameter::TEXT && sp->multiline)
                return new StringParameterTextUI (castAll<Parameter> (this, list));
            return new StringParameterUI (castAll<Parameter> (this, list));
        }
        case ENUM:      return new EnumParameterUI (castAll<Parameter> (this, list));
        case COLOR:     return new ColorParameterUI (castAll<ColorParameter> (this, list));
        case POINT2D:   return new DoubleSliderUI (castAll<Point2DParameter> (this, list));
        case POINT3D:   return new TripleSliderUI (castAll<Point3DParameter> (this, list));
        case TARGET:
            if (auto* tp = dynamic_cast<TargetParameter*> (this))
                return tp->createTargetUI (castAll<TargetParameter> (this, list));
            return nullptr;
        case CUSTOM:
        default:        return nullptr;
    }
}

// Builds one editor for all the controllables in the inspected list, or for this object alone if
// the list holds none.
InspectableEditor* Controllable::createEditor (bool isRoot, Array<Inspectable*> inspectables)
{
    Array<Controllable*> list;
    for (auto* i : inspectables)
        if (auto* c = dynamic_cast<Controllable*> (i))
            list.add (c);
    if (list.isEmpty())
        list.add (this);

    // When this object is a parameter, the list is narrowed to parameters, because ParameterEditor
    // takes only those. Triggers inspected along with it are left out.
    if (auto* p = dynamic_cast<Parameter*> (this))
    {
        Array<Parameter*> parameters;
        for (auto* c : list)
            if (auto* q = dynamic_cast<Parameter*> (c))
                parameters.add (q);
        if (parameters.isEmpty())
            parameters.add (p);
        return new ParameterEditor (parameters, isRoot);
    }

    return new ControllableEditor (list, isRoot);
}

//==============================================================================
bool Controllable::hasDataToSave()
{
    // The order matters: a changed remote visibility or a user-set read-only state is worth saving
    // even when savable is false, so both are tested before it.
    if (hideInRemoteControl != defaultHideInRemoteControl)
        return true;
    if (userCanSetReadOnly && feedbackOnly)
        return true;
    if (! savable)
        return false;
    if (! saveValueOnly)
        return true;
    if (saveCustomData)
        return hasCustomData();
    return false;
}

// Adds the shared fields to whatever getJSONDataInternal returns, replacing a result that is not
// an object with an empty one. Optional fields are written only when they apply, and loadJSONData
// relies on that when a key is absent.
var Controllable::getJSONData (ControllableContainer* relativeTo)
{
    var data = getJSONDataInternal();
    if (data.getDynamicObject() == nullptr)
        data = new DynamicObject();

    auto* d = data.getDynamicObject();
    d->setProperty ("controlAddress", getControlAddress (relativeTo));

    if (canBeDisabled)
        d->setProperty ("enabled", enabled);
    if (hideInRemoteControl != defaultHideInRemoteControl)
        d->setProperty ("hideInRemoteControl", hideInRemoteControl);
    if (userCanSetReadOnly)
        d->setProperty ("feedbackOnly", feedbackOnly);
    if (saveCustomData && hasCustomData())
        d->setProperty ("customData", getCustomData());

    // The full definition is written only for controllables that must be described completely, not
    // just given a value.
    if (! saveValueOnly)
    {
        d->setProperty ("type", getTypeString());
        d->setProperty ("niceName", niceName);
        if (canBeDisabled)
            d->setProperty ("enabled", enabled);
        d->setProperty ("customizable", customizable);
        d->setProperty ("removable", removable);
        d->setProperty ("description", description);
        d->setProperty ("hideInEditor", hideInEditor);
        d->setProperty ("feedbackOnly", feedbackOnly);
        // An automatic short name is left out, because loading the nice name derives it again.
        if (hasCustomShortName)
            d->setProperty ("shortName", shortName);
    }

    return data;
}

var Controllable::getJSONDataInternal()
{
    return new DynamicObject();
}

void Controllable::loadJSONData (var data)
{
    auto* d = data.getDynamicObject();
    if (d == nullptr)
        return;

    // Made once: a key written as text is looked up in the global string pool,
    // under its lock, on every read of every loaded object.
    static const Identifier typeKey ("type"), niceNameKey ("niceName"), shortNameKey ("shortName"),
        enabledKey ("enabled"), customizableKey ("customizable"), removableKey ("removable"),
        descriptionKey ("description"), hideInEditorKey ("hideInEditor"), hideInRemoteControlKey ("hideInRemoteControl"),
        feedbackOnlyKey ("feedbackOnly"), customDataKey ("customData");

    // Stays set until all fields, including those read by loadJSONDataInternal, have been applied.
    // Code called by the setters in between can see that a load is running.
    isCurrentlyLoadingData = true;

    // getJSONData writes the type only with the full definition. Finding it means the object was
    // saved in full, and clearing saveValueOnly makes it save in full again.
    if (d->hasProperty (typeKey))
        saveValueOnly = false;
    if (d->hasProperty (niceNameKey))
        setNiceName (d->getProperty (niceNameKey).toString());
    // Present only for a custom short name, so loading it also restores the custom state.
    if (d->hasProperty (shortNameKey))
        setCustomShortName (d->getProperty (shortNameKey).toString());
    if (d->hasProperty (enabledKey))
        setEnabled ((bool) d->getProperty (enabledKey), false, false);

    // A missing key keeps the current value for this field and for removable and hideInEditor.
    customizable = data.getProperty (customizableKey, customizable);
    removable = data.getProperty (removableKey, removable);
    if (d->hasProperty (descriptionKey))
        description = d->getProperty (descriptionKey).toString();
    hideInEditor = data.getProperty (hideInEditorKey, hideInEditor);
    // A missing key means the default here, not the current value, since getJSONData leaves this
    // field out when it equals the default. Keeping the current value would let an earlier setting
    // survive the load.
    hideInRemoteControl = data.getProperty (hideInRemoteControlKey, defaultHideInRemoteControl);

    if (d->hasProperty (feedbackOnlyKey))
        setFeedbackOnly ((bool) d->getProperty (feedbackOnlyKey));

    if (d->hasProperty (customDataKey))
        setCustomData (d->getProperty (customDataKey));

    // Runs after the shared fields, so code for a specific kind sees names, flags and custom data
    // already restored.
    loadJSONDataInternal (data);

    isCurrentlyLoadingData = false;
    noteSavedFormChanged();
}

void Controllable::loadJSONDataInternal (var)
{
}

// Applies the optional keys of a definition to an existing controllable; absent keys change
// nothing. When both "readOnly" and "feedbackOnly" are present, "readOnly" wins.
void Controllable::applyDefinition (var definition)
{
    auto* d = definition.getDynamicObject();
    if (d == nullptr)
        return;

    if (d->hasProperty ("shortName"))
        setCustomShortName (d->getProperty ("shortName").toString());
    if (d->hasProperty ("description"))
        description = d->getProperty ("description").toString();

    if (d->hasProperty ("readOnly"))
        setFeedbackOnly ((bool) d->getProperty ("readOnly"));
    else if (d->hasProperty ("feedbackOnly"))
        setFeedbackOnly ((bool) d->getProperty ("feedbackOnly"));

    // Only names from getValidAttributes are taken over, so unrelated keys in the definition are
    // ignored.
    for (auto& name : getValidAttributes())
        if (d->hasProperty (name))
            setAttribute (name, d->getProperty (name));
    noteSavedFormChanged();
}

// Announces the change whenever the name is recognised, even if the value is the same as before.
// An unknown name changes nothing and sends nothing.
void Controllable::setAttribute (const String& name, var value)
{
    if (! setAttributeInternal (name, value))
        return;

    noteSavedFormChanged();
    listeners.call ([this, &name] (ControllableListener& l) { l.controllableAttributeChanged (this, name); });
    postControllableEvent (ControllableEvent::ATTRIBUTE_CHANGED);
}

// The result says whether the name is known, not whether the value changed. A name added here also
// needs a line in getAttribute, or setUndoableAttribute will refuse it.
bool Controllable::setAttributeInternal (const String& name, var value)
{
    if (name == "description")
    {
        description = value.toString();
    }
    else if (name == "readonly" || name == "readOnly")
    {
        setFeedbackOnly ((bool) value);
    }
    else if (name == "enabled")
    {
        setEnabled ((bool) value, false, false);
    }
    else if (name == "canBeDisabled")
    {
        canBeDisabled = (int) value != 0;
    }
    else if (name == "saveValueOnly")
    {
        saveValueOnly = (bool) value;
    }
    else if (name == "labelLevel")
    {
        // Accepts an integer or text: "2" gives 2, while "abc" and "-3" both end as 0. Other
        // types, such as a double, keep the present level.
        if (value.isInt() || value.isInt64())
            labelLevel = (int) value;
        else if (value.isString())
            labelLevel = std::atoi (value.toString().toRawUTF8());

        labelLevel = jmax (0, labelLevel);
    }
    else
    {
        return false;
    }

    return true;
}

var Controllable::getAttribute (const String& name)
{
    if (name == "description")                      return description;
    if (name == "readonly" || name == "readOnly")   return feedbackOnly;
    if (name == "enabled")                          return enabled;
    if (name == "canBeDisabled")                    return canBeDisabled;
    if (name == "saveValueOnly")                    return saveValueOnly;
    if (name == "labelLevel")                       return labelLevel;

    // Names not handled above go to the hook, whose version here returns void.
    // setUndoableAttribute takes void to mean that there is no such attribute.
    return getAttributeInternal (name);
}

var Controllable::getAttributeInternal (const String&)
{
    return {};
}

StringArray Controllable::getValidAttributes() const
{
    // Decides which keys applyDefinition passes to setAttribute. The description and the read-only
    // state are missing because applyDefinition reads those itself.
    return { "enabled", "canBeDisabled", "targetType", "searchLevel", "allowedTypes",
             "excludedTypes", "root", "labelLevel", "saveValueOnly" };
}

//==============================================================================
var Controllable::getOSCQueryData()
{
    var node (new DynamicObject());
    auto* d = node.getDynamicObject();

    d->setProperty ("DESCRIPTION", niceName);
    d->setProperty ("FULL_PATH", getControlAddress());
    // In OSCQuery, 1 means the value can only be read and 3 that it can be read and written.
    d->setProperty ("ACCESS", feedbackOnly ? 1 : 3);
    d->setProperty ("TYPE", getOSCTypeTag (type));

    if (canBeDisabled)
    {
        var attributes (new DynamicObject());
        attributes.getDynamicObject()->setProperty ("enabled", enabled);
        d->setProperty ("ATTRIBUTES", attributes);
    }

    // Called last, so the shared fields are already in the node when the details of the kind are
    // added.
    fillOSCQueryData (node);
    return node;
}

//==============================================================================
void Controllable::postControllableEvent (ControllableEvent::Type eventType)
{
    // The event is created only if someone listens to the queue, which saves an allocation on each
    // change otherwise.
    if (listeners.notifier.hasListeners())
        listeners.notifier.addMessage (new ControllableEvent (eventType, this));
}

//==============================================================================
Controllable::ControllableAction::ControllableAction (Controllable* c)
    : controllableRef (c), controlAddress (c != nullptr ? c->getControlAddress() : String())
{
}

// Tries the weak reference first, then the stored address. The address matters when the object was
// deleted and made again by other undo steps: the new object is a different one at the same place.
// The result can be null.
Controllable* Controllable::ControllableAction::getControllable()
{
    if (auto* c = controllableRef.get())
        return c;

    if (auto* root = Engine::mainEngine)
        return root->getControllableForAddress (controlAddress, true);

    return nullptr;
}

Controllable::ControllableChangeNameAction::ControllableChangeNameAction (Controllable* c, const String& oldN, const String& newN)
    : ControllableAction (c), oldName (oldN), newName (newN)
{
}

// Undo steps keep their transaction whole when their object is gone, but say so.
static void warnNotFound (const String& what, const String& address)
{
    NLOGWARNING ("Controllable", what << " : controllable not found " << address);
}

bool Controllable::ControllableChangeNameAction::perform()
{
    if (auto* c = getControllable())
    {
        c->setNiceName (newName);
        // The rename changes the address, so it is stored again. If "/a/x" became "/a/y" and the
        // object were later recreated, an undo looking for "/a/x" would miss it.
        controlAddress = c->getControlAddress();
    }
    else
    {
        warnNotFound ("Rename", controlAddress);
    }
    return true;
}

bool Controllable::ControllableChangeNameAction::undo()
{
    if (auto* c = getControllable())
    {
        c->setNiceName (oldName);
        // Back under the old name, the address is refreshed again so that a redo can find the
        // object.
        controlAddress = c->getControlAddress();
    }
    else
    {
        warnNotFound ("Undo rename", controlAddress);
    }
    return true;
}

Controllable::ControllableSetAttributeAction::ControllableSetAttributeAction (Controllable* c, const String& name, var oldV, var newV)
    : ControllableAction (c), attributeName (name), oldValue (oldV), newValue (newV)
{
}

bool Controllable::ControllableSetAttributeAction::perform()
{
    if (auto* c = getControllable())
        c->setAttribute (attributeName, newValue);
    else
        warnNotFound ("Set attribute", controlAddress);
    return true;
}

bool Controllable::ControllableSetAttributeAction::undo()
{
    if (auto* c = getControllable())
        c->setAttribute (attributeName, oldValue);
    else
        warnNotFound ("Undo set attribute", controlAddress);
    return true;
}

// Returns an action that has not run yet, for the caller to perform. During a file load the rename
// happens at once and the result is null, so null does not mean failure.
Controllable::ControllableChangeNameAction* Controllable::makeChangeNameAction (const String& newName)
{
    if (auto* root = Engine::mainEngine)
    {
        if (root->isLoadingFile)
        {
            setNiceName (newName);
            return nullptr;
        }
    }

    return new ControllableChangeNameAction (this, niceName, newName);
}

//==============================================================================
static bool rootIsLoadingFile()
{
    return Engine::mainEngine != nullptr && Engine::mainEngine->isLoadingFile;
}

// Null covers three cases: there is nothing to change, the value was set directly during a load,
// or the action was already performed. An action is returned only when onlyReturnAction is set,
// and then the caller has to perform it.
Controllable::ControllableSetAttributeAction* Controllable::setUndoableAttribute (const String& name, var newValue, bool onlyReturnAction)
{
    const var old = getAttribute (name);
    // A void old value means the attribute is unknown. An equal value would only add an undo step
    // that does nothing.
    if (old.isVoid() || old == newValue)
        return nullptr;

    if (rootIsLoadingFile())
    {
        setAttribute (name, newValue);
        return nullptr;
    }

    // The old value is read before anything is changed and kept in the action, so undo can restore
    // it.
    auto* a = new ControllableSetAttributeAction (this, name, old, newValue);
    if (onlyReturnAction)
        return a;

    UndoMaster::getInstance()->performAction ("Set " + niceName + " " + name, a);
    return nullptr;
}

// Applies one attribute to c and its selected equivalents as a single undo step. Controls that do
// not allow the change, because they cannot be disabled or their read-only state is not the user's
// to set, are skipped one by one.
void Controllable::setAttributeOnSelected (Controllable* c, const String& name, var newValue)
{
    if (c == nullptr)
        return;

    Array<UndoableAction*> actions;
    for (auto* e : c->getSelectedEquivalents())
    {
        if (name == "enabled" && ! e->canBeDisabled)
            continue;
        if ((name == "readOnly" || name == "readonly") && ! e->userCanSetReadOnly)
            continue;

        // Null entries are left out. During a load the list stays empty, because each value has
        // already been set directly.
        if (auto* a = e->setUndoableAttribute (name, newValue, true))
            actions.add (a);
    }

    UndoMaster::getInstance()->performActions ("Set " + name + " on selected controls", actions);
}

void Controllable::renameSelected (const String& newName)
{
    Array<UndoableAction*> actions;
    for (auto* e : getSelectedEquivalents())
    {
        if (! e->userCanRename || e->niceName == newName)
            continue;

        // Each action keeps the old name of its own control, so undo gives back the different
        // names they had before.
        if (rootIsLoadingFile())
            e->setNiceName (newName);
        else
            actions.add (new ControllableChangeNameAction (e, e->niceName, newName));
    }

    UndoMaster::getInstance()->performActions ("Rename selected controls", actions);
}

// Orders controls for removal: grouped by parent, and within a parent from the last to the first.
// Removing index 3 before index 1 leaves index 1 valid, whereas the reverse would shift 3 down to
// 2. Controls without a parent come last.
bool Controllable::removalOrderLess (Controllable* a, Controllable* b)
{
    auto* pa = a->parentContainer.get();
    auto* pb = b->parentContainer.get();

    if (pa == nullptr || pb == nullptr)
        return pa != nullptr && pb == nullptr;

    // std::less gives a consistent order for pointers to unrelated objects, which the plain <
    // operator does not guarantee and the sort needs.
    if (pa != pb)
        return std::less<ControllableContainer*>() (pa, pb);

    return pa->controllables.indexOf (a) > pb->controllables.indexOf (b);
}

void Controllable::removeSelectedControls()
{
    // A copy without duplicates, so no control is removed twice, and removing one does not disturb
    // the loop over the rest.
    auto list = getSelectedEquivalents();
    std::stable_sort (list.begin(), list.end(), removalOrderLess);

    Array<UndoableAction*> actions;
    for (auto* e : list)
    {
        auto* parent = e->parentContainer.get();
        // Controls that are locked against removal or are in no container are passed over; the
        // others are still removed.
        if (! e->removable || parent == nullptr)
            continue;

        if (rootIsLoadingFile())
            parent->removeControllable (e, true);
        else
            actions.add (new ControllableContainer::RemoveControllableAction (parent, e));
    }

    UndoMaster::getInstance()->performActions ("Remove selected controls", actions);
}

} // namespace juce
