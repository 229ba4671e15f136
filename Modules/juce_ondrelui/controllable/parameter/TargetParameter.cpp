/*
 * Keeps a stored address linked to the live controllable or container it names. Storing a text
 * raises a flag, afterValueStored moves the work to the message thread, and resolveValue finds the
 * node and hands it to linkTo, which swaps references, listeners and the remembered address. When
 * the node goes, the value is emptied but ghostValue keeps the address. A listener on the root, or
 * on the engine during a load, then leads to relinkFromGhost, which sets the address again once it
 * is found. Link references are swapped under linkLock, since other threads may read them.
 */
namespace juce
{

TargetParameter::TargetParameter (const String& name, const String& desc, const String& initialValue,
                                  WeakReference<ControllableContainer> root, bool isEnabled)
    : StringParameter (TARGET, name, desc, initialValue, isEnabled)
{
    showWarningInUI = true;

    if (root == nullptr)
        root = Engine::mainEngine;

    // Sets the initial text again now that there is a root to resolve it against; the base
    // constructor ran before one existed.
    setRootContainer (root, true, true);

    {
        // The default is empty whatever initialValue was, so a reset means no target. The inner
        // scope releases the lock before the hint is looked up.
        const SpinLock::ScopedLockType sl (valueLock);
        defaultValue = String();
    }

    {
        static const String hint = SharedStrings::share ("target");   // one lookup, not one per parameter
        valueHint = hint;
    }
}

void TargetParameter::initScriptObject (DynamicObject& d)
{
    StringParameter::initScriptObject (d);
    d.setMethod ("getTarget", &TargetParameter::getTargetFromScript);
}

TargetParameter::~TargetParameter()
{
    // Raised first: resolveValue is then no longer called from a queued link, and linkTo neither
    // warns nor starts looking for a lost node.
    isBeingDestroyed = true;

    if (auto* r = rootContainer.get())
        r->removeControllableContainerListener (this);

    // Passing false for the engine fallback leaves the root null, so the steps below cannot attach
    // this object to a tree again.
    setRootContainer (nullptr, false, false);
    // Emptied before the links are dropped, since linkTo treats a remembered address as a broken
    // link to report.
    ghostValue = {};
    Parameter::setValue (String(), true, false, true);
    // Both kinds are unlinked whatever targetType says, because it may have been changed after a
    // link was made. Each call takes this object off its node's listener lists.
    linkTargetContainer (nullptr);
    linkTarget (nullptr);
    // Weak references to this object turn null here, after the listeners above have been removed.
    masterReference.clear();
}

//==============================================================================
bool TargetParameter::engineIsLoading()
{
    auto* e = Engine::mainEngine;
    return e != nullptr && e->isLoadingFile;
}

bool TargetParameter::engineIsClearing()
{
    auto* e = Engine::mainEngine;
    return e != nullptr && e->isClearing;
}

bool TargetParameter::hasLiveTarget() const
{
    // targetType picks the link that counts; one left over from the other kind is ignored.
    return targetType == CONTAINER ? getLinkedContainer() != nullptr : getLinkedTarget() != nullptr;
}

Controllable* TargetParameter::getLinkedTarget() const
{
    // Guards reading the reference against a swap in linkTo. It does not keep the node alive, so
    // the returned pointer is good only while the node exists.
    const SpinLock::ScopedLockType sl (linkLock);
    return target.get();
}

ControllableContainer* TargetParameter::getLinkedContainer() const
{
    const SpinLock::ScopedLockType sl (linkLock);
    return targetContainer.get();
}

Controllable* TargetParameter::findControllable (const String& address) const
{
    auto* r = rootContainer.get();
    // An empty address means no target and is never searched for.
    if (r == nullptr || address.isEmpty())
        return nullptr;

    return r->getControllableForAddress (address, true);
}

ControllableContainer* TargetParameter::findContainer (const String& address) const
{
    auto* r = rootContainer.get();
    if (r == nullptr || address.isEmpty())
        return nullptr;

    return r->getContainerForAddress (address, true, false, true);
}

bool TargetParameter::isUnderRoot (Controllable* c) const
{
    auto* r = rootContainer.get();
    // A controllable is placed by its parent container: one directly in the root counts, one
    // without a parent does not.
    auto* parent = c != nullptr ? c->parentContainer.get() : nullptr;
    return r != nullptr && parent != nullptr && (parent == r || r->isAncestorOf (parent));
}

bool TargetParameter::isUnderRoot (ControllableContainer* cc) const
{
    auto* r = rootContainer.get();
    // The root itself counts as under the root, so it can be a container target.
    return r != nullptr && cc != nullptr && (cc == r || r->isAncestorOf (cc));
}

// Returns the linked node if it still answers to the address, otherwise null. This saves a tree
// search when the text is set again and keeps the existing link. With a link to "/a/x", the text
// "/a/x" returns that node, while "/a/y" gives null and makes the caller search.
template <class Node>
Node* TargetParameter::linkAnswering (const WeakReference<Node>& link, const String& address) const
{
    Node* linked = nullptr;
    {
        // Covers just the copy of the pointer; the tree calls below run without the spin lock.
        const SpinLock::ScopedLockType sl (linkLock);
        linked = link.get();
    }

    if (linked == nullptr || address.isEmpty() || ! isUnderRoot (linked))
        return nullptr;
    // Addresses are compared relative to the current root, so a changed root can make the same
    // node answer to another text.
    return linked->getControlAddress (rootContainer.get()) == address ? linked : nullptr;
}

//==============================================================================
void TargetParameter::setRootContainer (WeakReference<ControllableContainer> newRoot, bool engineIfNull, bool doResetValue)
{
    // The same root returns at once, without setting the value again even if doResetValue is true.
    // Two null roots do not count as the same, so the fallback to the engine can still run.
    if (newRoot.get() == rootContainer.get() && rootContainer != nullptr)
        return;

    // Done before the reference is replaced, or the old root would go on notifying this object.
    if (auto* old = rootContainer.get())
        old->removeControllableContainerListener (this);

    if (newRoot == nullptr && engineIfNull)
        newRoot = Engine::mainEngine;

    rootContainer = newRoot;

    // std::exchange runs first in the condition, so the remembered address is dropped even when
    // the value is not empty. It belonged to the old root.
    if (doResetValue)
    {
        // A lost address is saved while the value is empty, which a set of
        // the same value leaves unmarked.
        if (std::exchange (ghostValue, {}).isNotEmpty() && getValue().toString().isEmpty())
            noteSavedFormChangedOnAnyThread();
        // The text stays the same, but it has to be resolved against the new root.
        setValue (getValue(), false, true, true);
    }
}

//==============================================================================
void TargetParameter::storeValue (var v)
{
    StringParameter::storeValue (v);
    // Raised after the text is in place, so whoever takes the flag finds the new text.
    valueNeedsLink = true;
}

void TargetParameter::afterValueStored()
{
    // Taking and clearing the flag is one atomic step, so a store leads to one resolve, and
    // several stores before this point share it.
    if (! valueNeedsLink.exchange (false))
        return;

    // The tree belongs to the message thread: resolve there, with the text
    // current by then.
    callOnMessageThread (WeakReference<TargetParameter> (this), [this]
    {
        // Checked when the call runs, not when it was queued, as destruction may have begun in
        // between.
        if (! isBeingDestroyed)
            resolveValue();
    });
}

void TargetParameter::resolveValue()
{
    const String text = getValue().toString();

    if (targetType == CONTAINER)
    {
        auto* found = linkAnswering (targetContainer, text);
        // The existing link is kept if it still answers; an empty text unlinks; anything else is
        // searched for. A failed search passes null, which linkTo treats as a lost target.
        linkTargetContainer (found != nullptr || text.isEmpty() ? found : findContainer (text));
        return;
    }

    Controllable* found = linkAnswering (target, text);
    if (found == nullptr && text.isNotEmpty())
        found = findControllable (text);
    // Tested after the search because a typed or loaded text can name this very parameter. The
    // text stays in the value, but no link is made.
    if (found == this)
    {
        NLOGERROR ("TargetParameter", niceName << " : a target parameter cannot target itself (" << text << ")");
        found = nullptr;
    }

    // Called with null too, so the old node loses its listeners and the loss is handled.
    linkTarget (found);
}

//==============================================================================
void TargetParameter::linkTarget (WeakReference<Controllable> newTarget)
{
    linkTo (target, previousTarget, newTarget);
}

void TargetParameter::linkTargetContainer (WeakReference<ControllableContainer> newTarget)
{
    linkTo (targetContainer, previousTargetContainer, newTarget);
}

// This overload and the next let linkTo use one call for both node types, which register listeners
// under different names.
void TargetParameter::listenTo (Controllable* node, bool listen)
{
    if (listen)
        node->addControllableListener (this);
    else
        node->removeControllableListener (this);
}

void TargetParameter::listenTo (ControllableContainer* node, bool listen)
{
    if (listen)
        node->addControllableContainerListener (this);
    else
        node->removeControllableContainerListener (this);
}

// Makes newTarget the current link, with three outcomes. The same node just refreshes ghostValue.
// A new node gets the listeners and clears the warning. Null keeps the lost address and arranges
// for a retry, after the load or when the tree changes. References change before listeners are
// added, so a callback from the new node already sees the new link.
template <class Node>
void TargetParameter::linkTo (WeakReference<Node>& current, WeakReference<Node>& previous, WeakReference<Node> newTarget)
{
    constexpr bool isContainer = std::is_same<Node, ControllableContainer>::value;

    if (auto* old = current.get())
    {
        if (old == newTarget.get())
        {
            // Same node under a new address (a rename): the ghost must follow,
            // or a later loss would warn about and look for the old address.
            ghostValue = old->getControlAddress (rootContainer.get());
            return;
        }

        // Two registrations go together: the inspectable one reports that the node is gone, the
        // other reports address changes.
        old->removeInspectableListener (this);
        listenTo (old, false);
    }

    {
        // The old reference's holder may be freed by this assignment while
        // another thread reads it.
        const SpinLock::ScopedLockType sl (linkLock);
        // previous is updated under the same lock, so the pair moves in one step for a reader that
        // holds it.
        previous = current;
        current = newTarget;
    }

    if (auto* t = current.get())
    {
        t->addInspectableListener (this);
        listenTo (t, true);
        // Remembered while the node lives, since its address can no longer be asked for once it
        // has gone.
        ghostValue = t->getControlAddress (rootContainer.get());

        // Only a controllable's recovered link is logged; a container's
        // relinks quietly.
        if constexpr (! isContainer)
            if (getWarningText ("*").isNotEmpty() && ! isBeingDestroyed && ! engineIsLoading() && ! engineIsClearing())
                NLOG ("TargetParameter", "Link is recovered " << ghostValue);

        // A live link leaves nothing to warn about, whether or not the recovery was logged.
        clearWarningText();

        // A root that is itself the target keeps the listener the link needs.
        if (auto* r = rootContainer.get())
        {
            if constexpr (isContainer)
                if (r == t)
                    return;

            // The root is watched to find a lost target; with a live link the node's own listeners
            // do the work.
            r->removeControllableContainerListener (this);
        }
        return;
    }

    // A text that found nothing becomes the address to look for. An empty text leaves the old one:
    // after "/a/b" is removed the value is "" and ghostValue still says "/a/b".
    const String text = getValue().toString();
    if (text.isNotEmpty())
        ghostValue = text;

    // With no address there is nothing lost, just no target chosen. During destruction no new
    // listener may be added, so this return must come before the retries below.
    if (ghostValue.isEmpty() || isBeingDestroyed)
    {
        clearWarningText();
        return;
    }

    if (engineIsLoading())
    {
        // Retried once the load has finished: the target may come later in the file.
        Engine::mainEngine->addEngineListener (this);
        return;
    }

    auto* r = rootContainer.get();
    // Relinking needs a root to search, and it stops during clearing, when nodes are going away.
    const bool canRelink = r != nullptr && ! engineIsClearing();

    // A lost container is reported even without a live root or while clearing;
    // a lost controllable only where the tree can still bring it back.
    if (! isResetting && (isContainer || canRelink))
        setWarningText ("Link is broken : " + ghostValue);

    // From here a structure change under the root calls relinkFromGhost.
    if (canRelink)
        r->addControllableContainerListener (this);
}

void TargetParameter::relinkFromGhost()
{
    if (engineIsClearing())
        return;

    if (targetType == CONTROLLABLE)
    {
        // With a live target there is nothing to search for. The call brings the text up to the
        // node's present address and returns early if it already matches.
        if (auto* t = target.get())
        {
            setTargetControllable (t, false, false);
            return;
        }

        if (ghostValue.isEmpty() || rootContainer == nullptr)
            return;

        // Success sets the found node's address as the value, and the usual store and resolve make
        // the link. Failure goes to linkTarget, which renews the warning and the watch on the
        // root. This parameter is skipped because it must not target itself.
        if (auto* found = findControllable (ghostValue); found != nullptr && found != this)
            setTargetControllable (found, false, false);
        else
            linkTarget (nullptr);
        return;
    }

    // The same steps for a container; no self test is needed, as a parameter is not a container.
    if (auto* t = targetContainer.get())
    {
        setTargetContainer (t, false, false);
        return;
    }

    if (ghostValue.isEmpty() || rootContainer == nullptr)
        return;

    if (auto* found = findContainer (ghostValue))
        setTargetContainer (found, false, false);
    else
        linkTargetContainer (nullptr);
}

//==============================================================================
void TargetParameter::setTargetControllable (Controllable* c, bool addToUndo, bool onSelection)
{
    if (c == this)
    {
        NLOGERROR ("TargetParameter", niceName << " : a target parameter cannot target itself");
        return;
    }

    // Read before the change, because an undoable set needs the old text as well as the new one.
    const String current = getValue().toString();

    // The linked node under a new address keeps its link: only a rename or a
    // move within the root changes the text; a removal is told by its gone notice.
    if (c != nullptr && c == target.get())
        if (c->getControlAddress (rootContainer.get()) == current || ! isUnderRoot (c))
            return;

    // A controllable with a negative type code is never taken as a target; the value stays as it
    // was.
    if (c != nullptr && (int) c->type < 0)
        return;

    // Null gives an empty text, and the separate flag marks this as a choice of nothing rather
    // than a node without an address.
    applyChosenAddress (current, c != nullptr ? c->getControlAddress (rootContainer.get()) : String(),
                        c == nullptr, addToUndo, onSelection);
}

void TargetParameter::setTargetContainer (ControllableContainer* cc, bool addToUndo, bool onSelection)
{
    const String current = getValue().toString();

    // A container that is already linked is set again only if its address changed and it is still
    // under the root.
    if (cc != nullptr && cc == targetContainer.get())
        if (cc->getControlAddress (rootContainer.get()) == current || ! isUnderRoot (cc))
            return;

    applyChosenAddress (current, cc != nullptr ? cc->getControlAddress (rootContainer.get()) : String(),
                        cc == nullptr, addToUndo, onSelection);
}

// Shared last step for both kinds of target. isResetting stays up during the set, so linkTo gives
// no broken-link warning for a link dropped on purpose.
void TargetParameter::applyChosenAddress (const String& current, const String& newValue, bool choseNothing,
                                          bool addToUndo, bool onSelection)
{
    if (choseNothing)
    {
        // Choosing nothing is deliberate: forget the lost address too.
        isResetting = true;
        if (ghostValue.isNotEmpty())
        {
            ghostValue = {};
            // Saved while the value is empty, which it may already be.
            noteSavedFormChanged();
        }
    }

    // Undoable sets receive both texts so that they can go back; direct sets receive just the new
    // one. onSelection picks the variant for the current selection in either case.
    if (addToUndo)
    {
        if (onSelection)
            setUndoableValueOnSelection (current, newValue);
        else
            setValueUndoable (current, newValue);
    }
    else
    {
        if (onSelection)
            setValueOnSelection (newValue, true);
        else
            setValue (newValue, false, true, true);
    }

    // Lowered after all four ways of setting, or later losses would go unreported.
    isResetting = false;
}

void TargetParameter::copySettingsFrom (const TargetParameter& other)
{
    targetType = other.targetType;
    searchLevel = other.searchLevel;
    targetLabelLevel = other.targetLabelLevel;
    showFullAddress = other.showFullAddress;
    showParentName = other.showParentName;
    allowedTypes = other.allowedTypes;
    excludedTypes = other.excludedTypes;
    controllableFilter = other.controllableFilter;
    customControllableChooser = other.customControllableChooser;
    customControllableLabel = other.customControllableLabel;
    controllableCheck = other.controllableCheck;
    containerFilter = other.containerFilter;
    customContainerLabel = other.customContainerLabel;
    customContainerChooser = other.customContainerChooser;
    // Comes last because it may set the value again, which must be resolved with the targetType
    // copied above. The other parameter's value is not copied.
    setRootContainer (other.rootContainer, true, true);
}

//==============================================================================
var TargetParameter::clampToRange (var v)
{
    // An address is text, so a number such as 42 becomes the empty text, not "42".
    return v.isString() ? v : var (String());
}

void TargetParameter::resetValue (bool silentSet)
{
    // Keeps linkTo from warning about the link dropped below, and restores the flag on leaving.
    const ScopedValueSetter<bool> resetting (isResetting, true);

    // Unlinking must come before ghostValue is emptied: the old text is still the value here, and
    // linkTo copies it into ghostValue. In the reverse order the reset would leave a remembered
    // address to look for.
    if (targetType == CONTAINER)
        linkTargetContainer (nullptr);
    else
        linkTarget (nullptr);

    // A lost address is saved while the value is empty, which it may already be.
    if (std::exchange (ghostValue, {}).isNotEmpty())
        noteSavedFormChangedOnAnyThread();

    // Direct, as for every parameter: clearing, loading and settings resets
    // leave no undo step. The user's reset goes through resetValueUndoable,
    // whose action lands here.
    setValue (String(), silentSet, true, true);

    // Posted whatever silentSet says, with the value read after the reset.
    postParameterEvent (ParameterEvent::VALUE_CHANGED, getValue());
    clearWarningText();
}

//==============================================================================
var TargetParameter::getJSONDataInternal()
{
    var data = Parameter::getJSONDataInternal();

    // Saved only while the value is empty, since otherwise the value is itself the address. A lost
    // "/a/b" is thus saved as ghostValue and can be looked for after loading.
    if (getValue().toString().isEmpty() && ghostValue.isNotEmpty())
        if (auto* d = data.getDynamicObject())
            d->setProperty ("ghostValue", ghostValue);

    return data;
}

void TargetParameter::loadJSONDataInternal (var data)
{
    static const Identifier ghostValueKey ("ghostValue"), valueKey ("value");

    // An explicit ghostValue wins over the value, and with neither the old address is dropped.
    // This runs before the base class loads, because a link made or lost for the loaded value
    // updates ghostValue in turn.
    if (data.hasProperty (ghostValueKey))
        ghostValue = data.getProperty (ghostValueKey, "").toString();
    else if (data.hasProperty (valueKey))
        ghostValue = data.getProperty (valueKey, "").toString();
    else
        ghostValue = {};

    Parameter::loadJSONDataInternal (data);

    // An empty value has no text to resolve, so the lost link is started here by linking null.
    // During a load that registers for fileLoaded; otherwise it warns and watches the root.
    if (getValue().toString().isEmpty() && ghostValue.isNotEmpty())
    {
        if (targetType == CONTAINER)
            linkTargetContainer (nullptr);
        else
            linkTarget (nullptr);
    }
}

Controllable* TargetParameter::getControllableSavingThis() const
{
    // An owner that is being destroyed is treated as no owner.
    return referenceOwner != nullptr && ! referenceOwner->isBeingDestroyed ? referenceOwner : nullptr;
}

//==============================================================================
bool TargetParameter::setAttributeInternal (const String& name, var v)
{
    auto readTypes = [] (StringArray& list, const var& value)
    {
        // Cleared first, so a value that is neither text nor array leaves the list empty. The text
        // "a" gives one entry, the array ["a", "b"] two.
        list.clear();
        if (value.isString())
            list.add (value.toString());
        else if (auto* a = value.getArray())
            for (auto& e : *a)
                list.add (e.toString());
    };

    if (name == "targetType")
    {
        // Any text other than "container", in any letter case, selects controllables.
        targetType = v.toString().equalsIgnoreCase ("container") ? CONTAINER : CONTROLLABLE;
    }
    else if (name == "searchLevel")
    {
        // Values below -1 are raised to -1: -5 is stored as -1.
        searchLevel = jmax (-1, (int) v);
    }
    else if (name == "allowedTypes")
    {
        readTypes (allowedTypes, v);
    }
    else if (name == "excludedTypes")
    {
        readTypes (excludedTypes, v);
    }
    else if (name == "root")
    {
        // Only a container of the live tree is accepted: the pointer a script
        // object carries is matched against the tree, never followed blindly.
        if (auto* d = v.getDynamicObject())
        {
            if (d->hasProperty ("_ptr"))
            {
                const auto ptr = (pointer_sized_int) (int64) d->getProperty ("_ptr");
                if (auto* e = Engine::mainEngine; e != nullptr && ptr != 0)
                {
                    // Both sides are compared as ControllableContainer addresses. The cast matters
                    // because a base class part may lie at a different address from the whole
                    // object. The engine is tested by itself, then the containers it lists.
                    ControllableContainer* match = (pointer_sized_int) (void*) (ControllableContainer*) e == ptr ? e : nullptr;
                    if (match == nullptr)
                        for (auto& c : e->getAllContainers (true))
                            if (c != nullptr && (pointer_sized_int) (void*) c.get() == ptr)
                                match = c.get();

                    // No match leaves the present root as it is.
                    if (match != nullptr)
                        setRootContainer (match, true, true);
                }
            }
        }
    }
    else if (name == "labelLevel")
    {
        // Zero and negative levels become 1.
        targetLabelLevel = jmax (1, (int) v);
    }
    else
    {
        return Parameter::setAttributeInternal (name, v);
    }

    return true;
}

var TargetParameter::getAttributeInternal (const String& name)
{
    if (name == "targetType")
        return targetType == CONTAINER ? "container" : "controllable";
    if (name == "searchLevel")
        return searchLevel;
    if (name == "allowedTypes" || name == "excludedTypes")
    {
        // Always an array, even for a single type, though the setter also takes a plain text.
        Array<var> list;
        for (auto& s : (name == "allowedTypes" ? allowedTypes : excludedTypes))
            list.add (s);
        return list;
    }
    if (name == "root")
        return rootContainer != nullptr ? rootContainer->getScriptObject() : var();
    if (name == "labelLevel")
        return targetLabelLevel;

    return Parameter::getAttributeInternal (name);
}

StringArray TargetParameter::getValidAttributes() const
{
    auto names = StringParameter::getValidAttributes();
    names.addArray ({ "targetType", "searchLevel", "allowedTypes", "excludedTypes", "root", "labelLevel" });
    return names;
}

//==============================================================================
void TargetParameter::childStructureChanged (ControllableContainer*)
{
    // Reached through the root while a target is lost, or through a linked container. A live
    // target makes this a cheap check of its address.
    relinkFromGhost();
}

void TargetParameter::childAddressChanged (ControllableContainer* cc)
{
    // Other containers report here as well; just the linked one changes the text.
    if (cc != nullptr && cc == targetContainer.get())
        setTargetContainer (cc, false, false);
}

void TargetParameter::containerControlAddressChanged (ControllableContainer* cc)
{
    childAddressChanged (cc);
}

void TargetParameter::controllableControlAddressChanged (Controllable* c)
{
    // Renaming the target from "/a/x" to "/a/y" updates the value to "/a/y" and keeps the same
    // node linked.
    if (c != nullptr && c == target.get())
        setTargetControllable (c, false, false);
}

void TargetParameter::onInspectableGone (Inspectable*)
{
    // If a live target is already linked, the notice concerns an earlier node and the value must
    // stay.
    if (hasLiveTarget())
        return;

    // Empties the value but not ghostValue, so the address can still be saved and looked for.
    setValue (String(), false, false, true);
}

void TargetParameter::fileLoaded()
{
    // Listens for one load: linkTo registers again if another load finds the target missing.
    if (auto* e = Engine::mainEngine)
        e->removeEngineListener (this);

    if (hasLiveTarget())
        return;

    // By now the tree is complete, so an address that came later in the file can be found.
    relinkFromGhost();
}

//==============================================================================
var TargetParameter::getTargetFromScript (const var::NativeFunctionArgs& a)
{
    // The cast also turns a null object or another kind of controllable into null, and the script
    // then gets undefined.
    auto* t = dynamic_cast<TargetParameter*> (getObjectFromJS<Controllable> (a));
    if (t == nullptr)
        return var::undefined();

    // An unlinked parameter gives undefined as well, so scripts can test for a missing target.
    if (t->targetType == CONTAINER)
        return t->targetContainer != nullptr ? t->targetContainer->getScriptObject() : var::undefined();

    return t->target != nullptr ? t->target->getScriptObject() : var::undefined();
}

TargetParameterUI* TargetParameter::createTargetUI (Array<TargetParameter*> parameters)
{
    // With no list given, the widget edits this parameter alone; otherwise this one is not added
    // to the list.
    if (parameters.isEmpty())
        parameters.add (this);
    return new TargetParameterUI (parameters, "[Click to select an element]");
}

} // namespace juce
