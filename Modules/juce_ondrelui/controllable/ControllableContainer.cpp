/*
 * Implements the nodes of a tree of controls: each container holds controllables and child
 * containers, keeps their names apart, resolves addresses such as "/a/b" and turns itself into
 * JSON and back. Changes climb the tree: a container listens to its children, so a rename or
 * structure change below is announced again by each parent, while address refreshes go down. Lazy
 * slots stand for members not yet made; a lookup makes them, a save writes their default form and
 * clear() resets them. The flags isClearing, isBeingDestroyed and isCurrentlyLoadingData silence
 * many of these notices. The undo actions at the end find their container by weak reference first,
 * then by address.
 */
namespace juce
{

namespace
{
    /** Containers a walk up the saved forms passes at most: a tree deeper
        than this is refused long before (SavedDepth). */
    constexpr int savedFormWalkBound = 4096;

    /** The pieces of an address after its leading "/"; a piece between double
        quotes may hold "/" and loses its quotes. */
    StringArray splitControlAddress (const String& address)
    {
        // Only one leading slash is dropped, so "/a/b" and "a/b" give the same two pieces, while
        // "/" and the empty string both give no piece at all.
        const String a = address.startsWith ("/") ? address.substring (1) : address;
        if (a.isEmpty())
            return {};

        StringArray pieces;
        // The quote character keeps a quoted piece whole: /folder/"a/b" splits into folder and
        // "a/b", and the loop below then strips the quotes, leaving a/b. The quotes are still on
        // the token after addTokens, which is why they are removed in a second step.
        pieces.addTokens (a, "/", "\"");

        for (int i = 0; i < pieces.size(); ++i)
        {
            const String& p = pieces[i];
            // At least two characters are needed, so that a lone quote, which both starts and ends
            // with the same character, is left as it is.
            if (p.length() >= 2 && p.startsWithChar ('"') && p.endsWithChar ('"'))
                pieces.set (i, p.substring (1, p.length() - 1));
        }

        return pieces;
    }

    /** The leading integer of a piece as the C library reads it, saturated
        instead of overflowing; whether the piece reads as a number at all. */
    bool readTrailingNumber (const String& piece, int64& number)
    {
        auto p = piece.getCharPointer();
        bool negative = false;
        if (*p == '-' || *p == '+')
            negative = (p.getAndAdvance() == '-');

        int64 n = 0;
        bool anyDigit = false;
        while (p.isDigit())
        {
            anyDigit = true;
            // The cap of 10^15 is applied after each digit, so n * 10 stays at 10^16 or less and
            // cannot overflow an int64, however many digits the piece has. Callers can add a
            // suffix to the result without overflow too.
            n = jmin ((int64) 1000000000000000, n * 10 + (int64) (p.getAndAdvance() - '0'));
        }

        number = negative ? -n : n;
        // Trailing text is tolerated after a non-zero number: "12b" reads as 12. A zero counts
        // only if the piece is nothing but zeros, so "00" is a number while "0x" and "-0" are not.
        // A piece without digits is refused by anyDigit.
        return anyDigit && (number != 0 || piece.containsOnly ("0"));
    }

    // One matching rule shared by the lookups and the clash test. The short name is compared
    // exactly first; the nice name, if asked for, must match exactly too, and ignoring case
    // applies to the short name alone.
    bool nameMatches (const String& candidateShort, const String& candidateNice, const String& name,
                      bool searchNiceNameToo, bool searchLowerCaseToo)
    {
        return candidateShort == name
            || (searchNiceNameToo && candidateNice == name)
            || (searchLowerCaseToo && candidateShort.equalsIgnoreCase (name));
    }
}

namespace
{
    const String& containerTypeName()
    {
        // A function-local static is built on the first call, so the name is ready even for a
        // container constructed before this file's own globals would be.
        static const String name = SharedStrings::share ("Container");
        return name;
    }
}

ControllableContainer::ControllableContainer (const String& name)
    : ScriptTarget ({}, this, containerTypeName())
{
    // The names code gives are the same in every object of a kind; later
    // (user) names are not shared.
    setNiceName (SharedStrings::share (name));
    // setNiceName has just derived the short name, so it is swapped for the shared copy here.
    // scriptTargetName is assigned again so that it refers to the same shared text and does not
    // keep the private one.
    if (! hasCustomShortName)
    {
        shortName = SharedStrings::share (shortName);
        scriptTargetName = shortName;
    }
}

ControllableContainer::~ControllableContainer()
{
    // Set before anything is torn down: the callbacks below test this flag and return, so a member
    // that notifies while it is being deleted does not run hooks on a half-destroyed container.
    isBeingDestroyed = true;
    OffThreadSavedChanges::remove (*this);
    ControllableContainer::clear();
    // clear() ends by setting isClearing back to false, so it is raised again here for whatever
    // still calls in during the rest of the destruction.
    isClearing = true;
    // From here on weak references to this container read as null. It comes after clear(), since
    // the members deleted there may still look at their parent through such a reference.
    masterReference.clear();
}

//==============================================================================
void ControllableContainer::setNiceName (const String& name)
{
    // Empty on both sides only happens on construction, which must still end named.
    if (name == niceName && name.isNotEmpty())
        return;

    if (name.isEmpty())
    {
        // An empty name is refused. A container that already has a name keeps it; one that has
        // none yet, as during construction, falls back to a placeholder through one nested call,
        // which cannot come back here because the placeholder is not empty.
        NLOGWARNING ("ControllableContainer", "Container cannot have an empty name");
        if (niceName.isEmpty())
            setNiceName ("[NoName]");
        return;
    }

    // Taken before the rename, because the address is built from the short names and
    // useAutoShortName below may change this container's own.
    const String oldAddress = getControlAddress();
    niceName = name;
    noteSavedFormChanged();

    if (! hasCustomShortName)
        useAutoShortName();

    markScriptObjectDirty();
    // The parent is among these listeners and may answer by renaming this container again to keep
    // names unique. After this call niceName can therefore differ from the argument, which is why
    // the new address is read again below and not kept from earlier.
    controllableContainerListeners.call ([this] (ControllableContainerListener& l) { l.containerNiceNameChanged (this); });

    if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
        if (isEngineOrChildOfEngine (this))
            remote->sendPathRenamedFeedback (oldAddress, getControlAddress());

    onRenamed();
    onRenamedInternal();
}

// Derives the short name from the nice name and lets later nice name changes update it again. The
// flag is cleared even if it was already false, so calling this on an automatic name just
// recomputes it and tells the listeners once more.
void ControllableContainer::useAutoShortName()
{
    hasCustomShortName = false;
    shortName = toShortName (niceName, true);
    afterShortNameChanged();
}

void ControllableContainer::setCustomShortName (const String& name)
{
    if (name.isEmpty())
    {
        NLOGWARNING ("ControllableContainer", "Container cannot have an empty shortName");
        if (shortName.isEmpty())
            setCustomShortName ("NoName");
        return;
    }

    // From now on setNiceName leaves the short name alone, since it calls useAutoShortName only
    // while hasCustomShortName is false. The name is taken as given: nothing here converts it or
    // compares it with the siblings.
    shortName = name;
    hasCustomShortName = true;
    afterShortNameChanged();
}

// Common end of both ways to set a short name. The subtree's addresses are refreshed before the
// listeners are called, so that a listener asking for an address gets the new one. The parent
// hears childAddressChanged and announces a structure change in turn.
void ControllableContainer::afterShortNameChanged()
{
    noteSavedFormChanged();
    // A container that has never been placed in a tree has no address anyone could have kept, so
    // its stamp stays put while it is being built. hadParent stays true after a removal, so later
    // renames still count.
    if (hadParent)
        addressStamp.move();
    scriptTargetName = shortName;
    markScriptObjectDirty();
    refreshControlAddresses();
    onShortNameChanged();
    controllableContainerListeners.call ([this] (ControllableContainerListener& l) { l.childAddressChanged (this); });
    postContainerEvent (ContainerAsyncEvent::CHILD_ADDRESS_CHANGED);
}

// Tells whether a candidate would collide with any member, made or not yet made. This is stricter
// than hasOtherChildNamed: the short name is compared ignoring case and the nice name exactly,
// whichever kind of name is being sought. It leaves out nobody, so a member that is already listed
// clashes with its own name.
bool ControllableContainer::childNameClashes (const String& candidate)
{
    {
        const ScopedLock sl (controllables.getLock());
        for (auto* c : controllables)
            if (c->shortName == candidate || c->niceName == candidate || c->shortName.equalsIgnoreCase (candidate))
                return true;
    }

    // Names of unmade members are taken as well: otherwise a new member could get a name that a
    // lazy slot would claim as soon as it is made.
    if (unmadeLazyControllableAnswersTo (candidate, true, true) || unmadeLazyContainerAnswersTo (candidate, true, true))
        return true;

    // The children only: a lookup by name would make (or, while it is being
    // added, find) the lazily made member that asks.
    const ScopedLock sl (controllableContainers.getLock());
    for (auto& ref : controllableContainers)
        if (auto* cc = ref.get())
            if (nameMatches (cc->shortName, cc->niceName, candidate, true, true))
                return true;
    return false;
}

// Counts s upwards until a candidate is free. For "Layer 2" the tries are "Layer 2", "Layer 3",
// "Layer 4"; for "Layer" they are "Layer", "Layer 1", "Layer 2". Short names use "_" in place of
// the space, so "layer" leads to "layer_1". A start suffix above 0 skips the plain name.
String ControllableContainer::makeUniqueChildName (const String& baseName, bool isNiceName, int suffix)
{
    const String separator = isNiceName ? " " : "_";

    for (int s = jmax (0, suffix);; ++s)
    {
        String candidate = baseName;

        if (s > 0)
        {
            // The pieces are taken from baseName in each round, not from the last candidate, so s
            // is added to the original number: "Cue 5" with s = 3 gives "Cue 8". The empty quote
            // set keeps quotes in a name from hiding a separator.
            StringArray pieces;
            pieces.addTokens (baseName, separator, {});

            int64 number = 0;
            // At least two pieces are needed, so a name that is only a number, such as "7", is not
            // counted up but gets a suffix: "7 1".
            if (pieces.size() >= 2 && readTrailingNumber (pieces[pieces.size() - 1], number))
            {
                pieces.set (pieces.size() - 1, String (number + s));
                candidate = pieces.joinIntoString (separator);
            }
            else
            {
                candidate = baseName + separator + String (s);
            }
        }

        if (! childNameClashes (candidate))
            return candidate;
    }
}

// Exact test of one kind of name, nice or short, against the other members. The member being
// checked is passed as an exception, since it is usually in the list already and would otherwise
// always find itself. Pass null for the kind that is not being checked.
bool ControllableContainer::hasOtherChildNamed (const String& name, bool isNiceName,
                                                Controllable* exceptControllable,
                                                ControllableContainer* exceptContainer)
{
    {
        const ScopedLock sl (controllables.getLock());
        for (auto* c : controllables)
            if (c != exceptControllable && (isNiceName ? c->niceName : c->shortName) == name)
                return true;
    }

    if (unmadeLazyControllableAnswersTo (name, isNiceName, false) || unmadeLazyContainerAnswersTo (name, isNiceName, false))
        return true;

    for (auto& ref : controllableContainers)
        if (auto* cc = ref.get())
            if (cc != exceptContainer && (isNiceName ? cc->niceName : cc->shortName) == name)
                return true;

    return false;
}

// Called after a controllable was renamed. Normally a repeated nice name is changed to a free one.
// With allowDuplicateNiceNames, nice names may repeat and the short names must differ instead: two
// members called "Gain" with the short name "gain" end as "gain" and "gain_1".
void ControllableContainer::keepChildNamesUnique (Controllable* c)
{
    if (allowDuplicateNiceNames)
    {
        if (! hasOtherChildNamed (c->niceName, true, c))
        {
            // Only a custom short name goes back to the automatic one: the
            // automatic rename notifies again and would otherwise never end.
            if (c->hasCustomShortName)
                c->useAutoShortName();
        }
        else if (hasOtherChildNamed (c->shortName, false, c))
        {
            c->setCustomShortName (makeUniqueChildName (c->shortName, false));
        }
    }
    else if (hasOtherChildNamed (c->niceName, true, c))
    {
        // Setting the name notifies again and leads back here, but the new name is free by then,
        // so the second pass finds no other member with it and the recursion ends.
        c->setNiceName (makeUniqueChildName (c->niceName, true));
    }
}

// The same rule for child containers, reached through containerNiceNameChanged. The automatic
// short name can be restored without a guard, because a container announces that with
// childAddressChanged, which here leads to a structure notice and not back to this method.
void ControllableContainer::keepChildNamesUnique (ControllableContainer* child)
{
    if (allowDuplicateNiceNames)
    {
        if (! hasOtherChildNamed (child->niceName, true, nullptr, child))
            child->useAutoShortName();
        else if (hasOtherChildNamed (child->shortName, false, nullptr, child))
            child->setCustomShortName (makeUniqueChildName (child->shortName, false));
    }
    else if (hasOtherChildNamed (child->niceName, true, nullptr, child))
    {
        child->setNiceName (makeUniqueChildName (child->niceName, true));
    }
}

//==============================================================================
Controllable* ControllableContainer::getControllableByName (const String& name, bool searchNiceNameToo, bool searchLowerCaseToo)
{
    {
        // The lock covers only the search of the made members and is released before the lazy
        // lookup, which may have to construct one. The name of a made member therefore wins over
        // that of a slot.
        const ScopedLock sl (controllables.getLock());
        for (auto* c : controllables)
            if (nameMatches (c->shortName, c->niceName, name, searchNiceNameToo, searchLowerCaseToo))
                return c;
    }

    return makeLazyControllableNamed (name, searchNiceNameToo, searchLowerCaseToo);
}

// Finds the slot that answers to the name and makes its member, so an ordinary lookup is enough to
// bring a lazy member into being. Code that only wants to know whether a name is taken must use
// unmadeLazyControllableAnswersTo instead.
Controllable* ControllableContainer::makeLazyControllableNamed (const String& name, bool searchNiceNameToo, bool searchLowerCaseToo)
{
    LazyControllableSlot* found = nullptr;
    {
        const ScopedLock sl (controllables.getLock());
        // Made ones too: one made by another thread may not be in the list yet.
        for (auto* s = lazySlots; s != nullptr && found == nullptr; s = s->next)
            if (s->answersTo (name, searchNiceNameToo, searchLowerCaseToo))
                found = s;
    }

    // Made outside the list's lock: adding tells listeners.
    return found != nullptr ? found->make() : nullptr;
}

// Asks the slots about a name without making anything. In nice name mode the nice name must match
// exactly; with lowerCaseToo the short name, ignoring case, counts as well, which is the rule
// childNameClashes applies to made members.
bool ControllableContainer::unmadeLazyControllableAnswersTo (const String& name, bool isNiceName, bool lowerCaseToo) const
{
    const ScopedLock sl (controllables.getLock());
    for (auto* s = lazySlots; s != nullptr; s = s->next)
        if (s->getIfMade() == nullptr
            && (isNiceName ? (name == s->getNiceName() || (lowerCaseToo && s->answersTo (name, false, true)))
                           : s->answersTo (name, false, lowerCaseToo)))
            return true;

    return false;
}

// Makes the lazy members that are still missing, controllables first and then containers. Editors
// and the remote description pass false and leave hidden ones unmade; the script object passes
// true.
void ControllableContainer::makeLazyControllables (bool hiddenToo)
{
    // Without the list's lock: editors are made on the message thread, which
    // must not wait for a worker that holds it. The slots change only while
    // the container is built or destroyed.
    for (auto* s = lazySlots; s != nullptr; s = s->next)
        if (s->getIfMade() == nullptr && (hiddenToo || ! s->isHidden()))
            s->make();

    for (auto* s = lazyContainerSlots; s != nullptr; s = s->next)
        if (s->getIfMade() == nullptr && (hiddenToo || ! s->isHiddenInEditor()))
            s->make();
}

// Container counterpart of makeLazyControllableNamed: the slot is found under the list's lock, and
// the container is made after the lock is released, since adding it calls listeners and takes the
// same lists again.
ControllableContainer* ControllableContainer::makeLazyContainerNamed (const String& name, bool searchNiceNameToo, bool searchLowerCaseToo)
{
    LazyContainerSlot* found = nullptr;
    {
        const ScopedLock sl (controllableContainers.getLock());
        for (auto* s = lazyContainerSlots; s != nullptr && found == nullptr; s = s->next)
            if (s->answersTo (name, searchNiceNameToo, searchLowerCaseToo))
                found = s;
    }

    return found != nullptr ? found->make() : nullptr;
}

bool ControllableContainer::unmadeLazyContainerAnswersTo (const String& name, bool isNiceName, bool lowerCaseToo) const
{
    const ScopedLock sl (controllableContainers.getLock());
    for (auto* s = lazyContainerSlots; s != nullptr; s = s->next)
        if (s->getIfMade() == nullptr
            && (isNiceName ? (name == s->getNiceName() || (lowerCaseToo && s->answersTo (name, false, true)))
                           : s->answersTo (name, false, lowerCaseToo)))
            return true;

    return false;
}

// Tells the loader that a saved entry equals the defaults of a member that is still unmade, so
// that it can skip the entry and leave the member unmade. Only addresses of one level can qualify:
// "/gain" may, "/a/gain" and "gain" may not.
bool ControllableContainer::unmadeLazyControllableLoadsAs (const String& controlAddress, const var& data) const
{
    if (lazySlots == nullptr || ! controlAddress.startsWithChar ('/') || controlAddress.indexOfChar (1, '/') >= 0)
        return false;

    const String name = controlAddress.substring (1);
    const ScopedLock sl (controllables.getLock());
    // A listed member with that name is the one the entry is meant for, so the entry must be
    // loaded in the normal way and not compared with a slot.
    for (auto* c : controllables)
        if (c->shortName == name)
            return false;
    // The first slot that answers decides. If its member has been made, or the data differs from
    // the default form, the result is false and the loader goes on to look up the member, which
    // makes it.
    for (auto* s = lazySlots; s != nullptr; s = s->next)
        if (s->answersTo (name, false, false))
            return s->getIfMade() == nullptr && LazyMemberDefaults::sameForm (s->getDefaults().savedForm[0], data);
    return false;
}

// Container version of the test above, with one side effect: on success the slot's namesKept can
// be left changed, so that its unmade form stays the one that matched the file. Keys are compared
// ignoring case, as the loader's own lookup does.
bool ControllableContainer::unmadeLazyContainerLoadsAs (const String& key, const var& data)
{
    if (lazyContainerSlots == nullptr)
        return false;

    const ScopedLock sl (controllableContainers.getLock());
    for (auto& ref : controllableContainers)
        if (auto* cc = ref.get(); cc != nullptr && cc->shortName.equalsIgnoreCase (key))
            return false;
    for (auto* s = lazyContainerSlots; s != nullptr; s = s->next)
    {
        if (! s->answersTo (key, false, true))
            continue;
        if (s->getIfMade() != nullptr)
            return false;

        // The form an unmade container would save depends on namesKept, so both settings are
        // tried, the slot's current one first. If neither gives the saved data, the original
        // setting is put back and the caller loads the container as usual.
        const bool bornKept = s->namesKept;
        for (bool kept : { bornKept, ! bornKept })
        {
            s->namesKept = kept;
            if (LazyMemberDefaults::sameForm (s->getSavedFormIfUnmade(), data))
                return true;
        }
        s->namesKept = bornKept;
        return false;
    }
    return false;
}

// Lists the unmade members that would be saved, each paired with the listed member it should be
// written after; null means before the first. Saved order thus stays the declared one. getJSONData
// calls this with the list's lock held, and the pointers are only good while that lock is kept.
std::vector<std::pair<Controllable*, LazyControllableSlot*>> ControllableContainer::getUnmadeSavingControllables() const
{
    std::vector<std::pair<Controllable*, LazyControllableSlot*>> unmade;
    for (auto* s = lazySlots; s != nullptr; s = s->next)
    {
        // A void saved form means that the member in its default state has nothing to write, so it
        // takes no place in the saved list.
        if (s->getIfMade() != nullptr || s->getDefaults().savedForm[0].isVoid())
            continue;

        // After the last member made before it at its place, else its anchor.
        Controllable* after = s->anchor;
        // Example: slots s1 and s2 both have the anchor A. If s1 has been made as m1, s2 is placed
        // after m1. If neither is made, both are placed after A and keep their order in the slot
        // list. Only earlier slots are looked at, as the loop stops at s.
        for (auto* t = lazySlots; t != s; t = t->next)
            if (auto* m = t->getIfMade(); m != nullptr && t->anchor == s->anchor && controllables.contains (m))
                after = m;
        unmade.push_back ({ after, s });
    }
    return unmade;
}

// The same placing for child containers. The list holds weak references, so membership is tested
// by comparing the pointers one by one. getJSONData holds the list's lock during the call.
std::vector<std::pair<ControllableContainer*, LazyContainerSlot*>> ControllableContainer::getUnmadeSavingContainers() const
{
    std::vector<std::pair<ControllableContainer*, LazyContainerSlot*>> unmade;
    auto isChild = [this] (ControllableContainer* c)
    {
        for (auto& ref : controllableContainers)
            if (ref.get() == c)
                return true;
        return false;
    };

    for (auto* s = lazyContainerSlots; s != nullptr; s = s->next)
    {
        if (s->getIfMade() != nullptr || s->getSavedFormIfUnmade().isVoid())
            continue;

        ControllableContainer* after = s->anchor;
        for (auto* t = lazyContainerSlots; t != s; t = t->next)
            if (auto* m = t->getIfMade(); m != nullptr && t->anchor == s->anchor && isChild (m))
                after = m;
        unmade.push_back ({ after, s });
    }
    return unmade;
}

// Detaches a controllable from the slots before it leaves the list. It must run while c is still
// listed, because the new anchor is found from c's index; removeControllable therefore calls it
// just before taking c out.
void ControllableContainer::forgetLazyControllable (Controllable* c)
{
    const ScopedLock sl (controllables.getLock());
    for (auto* s = lazySlots; s != nullptr; s = s->next)
    {
        // The slot goes back to unmade, so a later lookup by name can make a fresh member and does
        // not return a pointer to one that may have been deleted.
        if (s->getIfMade() == c)
            s->made.store (nullptr, std::memory_order_release);

        // Slots placed after it now follow what stood before it.
        if (s->anchor == c)
        {
            // With the list A, B, C, removing B moves slots anchored at B to A. Removing A moves
            // its slots to null, which stands for the beginning of the list.
            const int index = controllables.indexOf (c);
            s->anchor = index > 0 ? controllables.getUnchecked (index - 1) : nullptr;
        }
    }
}

// Looks for a child in three rounds: made children by current name, lazy ones, then made children
// that once had the name. The last round keeps old addresses and older saved keys working after a
// rename, without letting a former name hide a child that bears it now.
ControllableContainer* ControllableContainer::getControllableContainerByName (const String& name, bool searchNiceNameToo, bool searchLowerCaseToo)
{
    {
        const ScopedLock sl (controllableContainers.getLock());
        for (auto& ref : controllableContainers)
            if (auto* cc = ref.get())
                if (nameMatches (cc->shortName, cc->niceName, name, searchNiceNameToo, searchLowerCaseToo))
                    return cc;
    }

    // A current name, made or not yet made, always wins over a former one.
    if (auto* lazy = makeLazyContainerNamed (name, searchNiceNameToo, searchLowerCaseToo))
        return lazy;

    // Taken a second time rather than held throughout, because the lazy round in between may
    // construct and add a container.
    const ScopedLock sl (controllableContainers.getLock());
    for (auto& ref : controllableContainers)
        if (auto* cc = ref.get())
            if (cc->hadShortName (name))
                return cc;

    return nullptr;
}

Controllable* ControllableContainer::getControllableForAddress (const String& address, bool recursive)
{
    return getControllableForAddressSplit (splitControlAddress (address), recursive);
}

// Walks one piece per level: all but the last name containers, the last names a controllable.
// Container pieces ignore case, while the last must equal the short name exactly. The array is
// passed by value, so taking off the first piece does not affect the caller. No pieces gives null.
Controllable* ControllableContainer::getControllableForAddressSplit (StringArray addressSplit, bool recursive)
{
    if (addressSplit.isEmpty())
        return nullptr;

    if (addressSplit.size() == 1)
    {
        {
            const ScopedLock sl (controllables.getLock());
            for (auto* c : controllables)
                if (c->shortName == addressSplit[0])
                    return c;
        }

        return makeLazyControllableNamed (addressSplit[0], false, false);
    }

    // The first child that answers to the piece is followed and no other is tried, unlike in
    // getContainerForAddressSplit. The lookup may make a lazy container on the way, so asking for
    // an address can add to the tree.
    auto* child = getControllableContainerByName (addressSplit[0], false, true);
    if (child == nullptr)
        return nullptr;

    addressSplit.remove (0);
    return child->getControllableForAddressSplit (addressSplit, recursive);
}

ControllableContainer* ControllableContainer::getContainerForAddress (const String& address, bool recursive,
                                                                      bool searchNiceNameToo, bool searchLowerCaseToo)
{
    return getContainerForAddressSplit (splitControlAddress (address), recursive, searchNiceNameToo, searchLowerCaseToo);
}

ControllableContainer* ControllableContainer::getContainerForAddressSplit (StringArray addressSplit, bool recursive,
                                                                          bool searchNiceNameToo, bool searchLowerCaseToo)
{
    // An empty address is the container itself, as its own relative address is empty.
    if (addressSplit.isEmpty())
        return this;

    // For the last piece the lookup by name already covers made, lazy and former names in that
    // order, so the search over the children below is needed only when more pieces follow.
    if (addressSplit.size() == 1)
        return getControllableContainerByName (addressSplit[0], searchNiceNameToo, searchLowerCaseToo);

    const String first = addressSplit[0];
    addressSplit.remove (0);

    // Tries the children that answer to the first piece one after another and goes on to the next
    // if the rest of the address is not found below one. This matters when several children match,
    // for instance by former name. The lock stays held while the search goes down into a child.
    auto searchChildren = [&] (bool formerName) -> ControllableContainer*
    {
        const ScopedLock sl (controllableContainers.getLock());
        for (auto& ref : controllableContainers)
        {
            auto* cc = ref.get();
            if (cc == nullptr || ! (formerName ? cc->hadShortName (first)
                                               : nameMatches (cc->shortName, cc->niceName, first, searchNiceNameToo, searchLowerCaseToo)))
                continue;

            if (auto* result = cc->getContainerForAddressSplit (addressSplit, recursive, searchNiceNameToo, searchLowerCaseToo))
                return result;
        }
        return nullptr;
    };

    // The children of the current name first (made, then not yet made), then those that had it.
    if (auto* result = searchChildren (false))
        return result;
    // Reached only if no made child led to a result. The lazy container is made even if the rest
    // of the address turns out not to exist in it.
    if (auto* lazy = makeLazyContainerNamed (first, searchNiceNameToo, searchLowerCaseToo))
        if (auto* result = lazy->getContainerForAddressSplit (addressSplit, recursive, searchNiceNameToo, searchLowerCaseToo))
            return result;
    return searchChildren (true);
}

// Builds the address from the short names on the way up, stopping at the engine, at relativeTo or
// where the parents end. For b inside a under the engine the result is "/a/b", and relative to a
// it is "/b". The engine's own address is empty. If relativeTo is not an ancestor, the full
// address comes back.
String ControllableContainer::getControlAddress (ControllableContainer* relativeTo) const
{
    if (this == relativeTo)
        return {};

    const ControllableContainer* root = Engine::mainEngine;
    StringArray names;

    for (auto* c = this; c != nullptr && c != root && c != relativeTo; c = c->parentContainer.get())
        names.insert (0, c->shortName);

    return names.isEmpty() ? String() : "/" + names.joinIntoString ("/");
}

bool ControllableContainer::isEngineOrChildOfEngine (ControllableContainer* container)
{
    if (container == nullptr)
        return false;

    ControllableContainer* root = Engine::mainEngine;
    // The walk begins at the parent, so passing a main engine that has no parent gives false.
    // loadJSONData therefore tests for the engine separately.
    auto* c = container->parentContainer.get();
    while (c != nullptr && c != root)
        c = c->parentContainer.get();

    return c == root;
}

// Begins at the other's parent, so a container is not its own ancestor; addChildContainer checks
// for that case apart. Used there to keep a container from being placed inside its own subtree.
bool ControllableContainer::isAncestorOf (ControllableContainer* other) const
{
    if (other == nullptr)
        return false;

    for (auto* c = other->parentContainer.get(); c != nullptr; c = c->parentContainer.get())
        if (c == this)
            return true;

    return false;
}

//==============================================================================
Array<WeakReference<Controllable>> ControllableContainer::getAllControllables (bool recursive)
{
    // Collects weak references, so a caller may keep the result while members are deleted and test
    // each one before use. Only members that exist are listed: unlike a lookup by name, this does
    // not make the lazy ones.
    Array<WeakReference<Controllable>> result;
    {
        const ScopedLock sl (controllables.getLock());
        for (auto* c : controllables)
            result.add (c);
    }

    // Done after the lock on this container's own controllables is released, so the locks of the
    // levels are not held one inside the other.
    if (recursive)
        for (auto& ref : controllableContainers)
            if (auto* cc = ref.get())
                result.addArray (cc->getAllControllables (true));

    return result;
}

Array<WeakReference<Parameter>> ControllableContainer::getAllParameters (bool recursive)
{
    // Same collection narrowed to parameters. The type is compared first so that triggers are left
    // out without a cast; the cast then drops whatever else is not a Parameter.
    Array<WeakReference<Parameter>> result;
    {
        const ScopedLock sl (controllables.getLock());
        for (auto* c : controllables)
            if (c->type != Controllable::TRIGGER)
                if (auto* p = dynamic_cast<Parameter*> (c))
                    result.add (p);
    }

    if (recursive)
        for (auto& ref : controllableContainers)
            if (auto* cc = ref.get())
                result.addArray (cc->getAllParameters (true));

    return result;
}

Array<WeakReference<ControllableContainer>> ControllableContainer::getAllContainers (bool recursive)
{
    // Depth first: each child is followed directly by its own descendants, so a parent comes
    // before what it contains.
    Array<WeakReference<ControllableContainer>> result;
    for (auto& ref : controllableContainers)
    {
        if (auto* cc = ref.get())
        {
            result.add (cc);
            if (recursive)
                result.addArray (cc->getAllContainers (true));
        }
    }

    return result;
}

//==============================================================================
void ControllableContainer::setParentContainer (ControllableContainer* container)
{
    // Null means the container is taken out of its tree. hadParent records that it was ever
    // placed, so the address stamp moves on removal as well, while a container that has never had
    // a parent leaves it alone.
    parentContainer = container;
    hadParent = hadParent || container != nullptr;
    if (hadParent)
        addressStamp.move();
    refreshControlAddresses();
}

// Brings the addresses of the whole subtree up to date after a rename or move: own controllables
// first, then the listeners, then each child in turn. While the engine is clearing the listeners
// are left out, but the controllables are still updated.
void ControllableContainer::refreshControlAddresses()
{
    {
        const ScopedLock sl (controllables.getLock());
        for (auto* c : controllables)
            c->updateControlAddress();
    }

    // As a controllable tells its listeners: what holds this container's
    // address (a target, a dashboard item) follows a rename above it too.
    if (auto* root = Engine::mainEngine; root != nullptr && ! root->isClearing)
        controllableContainerListeners.call ([this] (ControllableContainerListener& l) { l.containerControlAddressChanged (this); });

    for (auto& ref : controllableContainers)
        if (auto* cc = ref.get())
            cc->refreshControlAddresses();
}

// Optional hook for the whole program. It is called at a container without a parent: with null for
// a structure change, with the controllable for a feedback update. Those notices climb the tree,
// so one change below reaches it at the top.
void (*ControllableContainer::treeChangeObserver) (Controllable*) = nullptr;

// Tells that members were added, removed or renamed. The parent is a listener and answers by
// calling the same method on itself, so the notice reaches the top level by level. The saved form
// is noted before the early returns, since those only silence the notice.
void ControllableContainer::announceStructureChange()
{
    // Whether or not anyone is told: a load's members are saved all the same.
    // A lazy member coming into being is no change: its defaults were saved.
    if (! LazySlotList::isMakingOnThisThread())
        noteSavedFormChanged();

    // While this container loads, each member added would cause a notice of its own. These are
    // held back unless the container asks for them; listeners get containerLoaded at the end of
    // the load instead.
    if (isCurrentlyLoadingData && ! notifyStructureChangeWhenLoadingData)
        return;

    if (auto* root = Engine::mainEngine)
        if (root->isClearing)
            return;

    markScriptObjectDirty();

    // A listener that changes the structure in answer to the notice comes back here. The guard
    // stops that inner call before it notifies again; the saved form and the script object have
    // already been marked by then.
    if (isNotifyingStructureChange)
        return;

    if (parentContainer == nullptr && treeChangeObserver != nullptr)
        treeChangeObserver (nullptr);

    isNotifyingStructureChange = true;
    controllableContainerListeners.call ([this] (ControllableContainerListener& l) { l.childStructureChanged (this); });
    postContainerEvent (ContainerAsyncEvent::STRUCTURE_CHANGED);
    isNotifyingStructureChange = false;
}

// Empties the container and leaves it usable. The order matters: listeners are detached first,
// slots forget their pointers next, and only then are the members deleted. Containers that are
// only referenced survive and merely lose their link to this one as a listener.
void ControllableContainer::clear()
{
    isClearing.exchange (true);
    // Events queued earlier could speak of members that are about to be deleted, so they are
    // dropped before the first deletion.
    controllableContainerListeners.notifier.discardPendingMessages();

    for (auto* c : controllables)
    {
        if (c->isBeingDestroyed)
            continue;

        c->removeControllableListener (this);
        if (auto* p = dynamic_cast<Parameter*> (c))
            p->removeParameterListener (this);
    }

    {
        const ScopedLock sl (controllables.getLock());
        // The slots are reset under the same lock as the list and before it is emptied, so another
        // thread that waits for the lock finds neither a slot nor a list entry pointing to a
        // deleted member.
        for (auto* s = lazySlots; s != nullptr; s = s->next)
        {
            s->made.store (nullptr, std::memory_order_release);
            s->anchor = nullptr;
        }
        // True makes the list delete its objects: from addControllable on, a controllable belongs
        // to the container that lists it.
        controllables.clear (true);
    }

    for (auto& ref : controllableContainers)
    {
        if (auto* cc = ref.get())
        {
            if (cc->isBeingDestroyed)
                continue;

            cc->removeControllableContainerListener (this);
            // A child that is only referenced outlives this container: it must
            // not keep this container in its warning notifier.
            cc->removeAsyncWarningTargetListener (this);
        }
    }

    // This list holds weak references and deletes nothing. Emptying it before ownedContainers
    // means that a lookup during those deletions no longer meets a child that is going away.
    controllableContainers.clear();

    // Made again, as new, by their next use.
    for (auto* s = lazyContainerSlots; s != nullptr; s = s->next)
    {
        s->forget();
        s->anchor = nullptr;
    }

    {
        const ScopedLock sl (ownedContainers.getLock());
        // Deletes the children that were added as owned. Those added with owned set to false are
        // not in this list and stay with whoever holds them.
        ownedContainers.clear (true);
    }

    // Lowered only when everything is gone, so notices caused by the deletions were ignored. The
    // destructor raises the flag again afterwards.
    isClearing.exchange (false);
    noteSavedFormChanged();

    if (notifyRemoteControlOnClear && ! isCurrentlyLoadingData && isEngineOrChildOfEngine (this))
        if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
            remote->sendPathChangedFeedback (getControlAddress());
}

//==============================================================================
namespace
{
    // One counter for all containers. Comparing it with a value read earlier shows whether any
    // saved form may have changed since, without looking at a tree. It is atomic because notices
    // can come from several threads.
    std::atomic<uint32> savedFormChangeCount { 1 };
}

uint32 ControllableContainer::getSavedFormChangeCount() noexcept
{
    return savedFormChangeCount.load (std::memory_order_acquire);
}

// Moves the common counter alone, for a change that belongs to no container's stamp.
// noteSavedFormChanged does this as well and also marks the containers concerned.
void ControllableContainer::countSavedFormChangeElsewhere() noexcept
{
    savedFormChangeCount.fetch_add (1, std::memory_order_acq_rel);
}

// Marks this container and each one whose saved data includes it. A container whose stamp has not
// moved has had no change reported in what it saves. The walk ends after 4096 levels, so it stops
// even if the links between containers should form a ring.
void ControllableContainer::noteSavedFormChanged() noexcept
{
    savedFormChangeCount.fetch_add (1, std::memory_order_acq_rel);

    auto* cc = this;
    for (int level = 0; cc != nullptr && level < savedFormWalkBound; ++level)
    {
        cc->savedFormStamp.fetch_add (1, std::memory_order_acq_rel);
        cc = cc->getContainerSavingThis();
    }
}

// Finds the container whose saved data includes this one, in three steps: the parent, then a list
// that saves it, then the container of the controllable that saves it. Null means it is the top.
// This can lead further than parentContainer, which is null for containers kept outside the child
// lists.
ControllableContainer* ControllableContainer::getContainerSavingThis() const
{
    if (auto* parent = parentContainer.get())
        return parent;
    if (auto* list = getListSavingThis())
        return list;

    // A container kept apart is saved by its controllable (a curve by its parameter).
    auto* owner = getControllableSavingThis();
    return owner != nullptr ? owner->getContainerSavingThis() : nullptr;
}

// Follows the same path as noteSavedFormChanged, so it is true exactly for the containers whose
// stamp a change here would move, this one included.
bool ControllableContainer::isSavedWith (const ControllableContainer& root) const
{
    auto* cc = this;
    for (int level = 0; cc != nullptr && level < savedFormWalkBound; ++level)
    {
        if (cc == &root)
            return true;
        cc = cc->getContainerSavingThis();
    }
    return false;
}

void ControllableContainer::noteSavedFormChangedOnAnyThread()
{
    // Entry point for callers that may not be on the usual thread. The destructor withdraws this
    // container from the same helper before anything else is torn down.
    OffThreadSavedChanges::noteOnAnyThread (*this);
}

// Passes a change of value or a firing to the listeners of this container and then of each one
// above it. The climb ends at an ancestor that is clearing or being destroyed, and then
// treeChangeObserver is not called either.
void ControllableContainer::propagateControllableFeedbackUpdate (Controllable* c)
{
    if (isClearing || isBeingDestroyed)
        return;

    controllableContainerListeners.call ([this, c] (ControllableContainerListener& l) { l.controllableFeedbackUpdate (this, c); });
    postContainerEvent (ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE, nullptr, c);

    if (auto* parent = parentContainer.get())
        parent->propagateControllableFeedbackUpdate (c);
    else if (treeChangeObserver != nullptr)
        treeChangeObserver (c);
}

// State changes climb in the same way as feedback, but each level also runs its
// onControllableStateChanged hook before its listeners are told, and the tree observer is not
// involved.
void ControllableContainer::propagateControllableStateUpdate (Controllable* c)
{
    if (isClearing || isBeingDestroyed)
        return;

    onControllableStateChanged (c);
    controllableContainerListeners.call ([this, c] (ControllableContainerListener& l) { l.controllableStateUpdate (this, c); });
    postContainerEvent (ContainerAsyncEvent::CONTROLLABLE_STATE_UPDATE, nullptr, c);

    if (auto* parent = parentContainer.get())
        parent->propagateControllableStateUpdate (c);
}

// A container's warning text includes those of its descendants, so a change below alters the text
// of each ancestor. Walks up in a loop and passes the original source along unchanged at every
// level.
void ControllableContainer::propagateWarningChange (WarningTarget* source)
{
    for (auto* cc = this; cc != nullptr && ! cc->isBeingDestroyed; cc = cc->parentContainer.get())
    {
        cc->notifyWarningChanged();
        cc->onWarningChanged (source);
    }
}

// Finds the containers an edit should apply to when several items are selected. This container is
// the first entry even if it is not selected itself, and the only one when the selection has fewer
// than two items.
Array<ControllableContainer*> ControllableContainer::getSelectedEquivalents()
{
    Array<ControllableContainer*> result { this };

    auto* selection = InspectableSelectionManager::mainSelectionManager;
    if (selection == nullptr || selection->getNumSelected() <= 1)
        return result;

    const auto selected = selection->getSelectedContainers();

    if (selected.contains (this))
        for (auto* other : selected)
            if (isSameKind (this, other))
                result.addIfNotAlreadyThere (other);

    // For a container inside a selected one: if items A and B are selected and this is A's child
    // "/color", the container at "/color" in B is added when it is of the same kind. Only the
    // nearest selected ancestor is used, hence the break.
    for (auto* ancestor = parentContainer.get(); ancestor != nullptr; ancestor = ancestor->parentContainer.get())
    {
        if (! selected.contains (ancestor))
            continue;

        const String relativeAddress = getControlAddress (ancestor);
        for (auto* other : selected)
        {
            if (other == ancestor)
                continue;

            // The lookup ignores case and may make a lazy container in the other item. A null
            // result needs no test here, as isSameKind answers false for null.
            auto* found = other->getContainerForAddress (relativeAddress, false, false, true);
            if (isSameKind (this, found))
                result.addIfNotAlreadyThere (found);
        }
        break;
    }

    return result;
}

bool ControllableContainer::isSameKind (ControllableContainer* a, ControllableContainer* b)
{
    if (a == nullptr || b == nullptr)
        return false;

    // Compares the dynamic types exactly: a subclass and its base count as different kinds, so an
    // edit is not carried over between them.
    return typeid (*a) == typeid (*b);
}

//==============================================================================
Controllable* ControllableContainer::addControllable (Controllable* c, int index)
{
    // Takes ownership of c and returns it; clear() will delete it. The name is not compared with
    // those of the siblings here, so code that builds a member picks a free one first through
    // getUniqueNameForNewMember. A negative index appends.
    if (c == nullptr)
        return nullptr;

    if (controllables.contains (c))
    {
        // Listing it twice would delete it twice.
        NLOGWARNING ("ControllableContainer", niceName << " already holds " << c->niceName << ", not added again");
        return c;
    }

    if (c->type == Controllable::TRIGGER)
    {
        {
            const ScopedLock sl (controllables.getLock());
            controllables.insert (index, c);
        }
        c->setParentContainer (this);
        if (auto* t = dynamic_cast<Trigger*> (c))
            t->addTriggerListener (this);
    }
    else
    {
        c->setParentContainer (this);
        {
            const ScopedLock sl (controllables.getLock());
            controllables.insert (index, c);
        }
        if (auto* p = dynamic_cast<Parameter*> (c))
            p->addParameterListener (this);
    }

    onControllableAdded (c);
    controllableContainerListeners.call ([c] (ControllableContainerListener& l) { l.controllableAdded (c); });
    postContainerEvent (ContainerAsyncEvent::CONTROLLABLE_ADDED, nullptr, c);
    announceStructureChange();

    // Attached after the hooks and notices above, so a rename made by one of them does not come
    // back here through controllableNameChanged while the member is still being added.
    c->addControllableListener (this);
    c->addAsyncWarningTargetListener (this);
    c->warningResolveInspectable = this;

    // The member has its parent by now, so the address sent is the complete one.
    if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
        if (isEngineOrChildOfEngine (this))
            remote->sendPathAddedFeedback (c->getControlAddress());

    return c;
}

// Takes a controllable out and deletes it on request. The weak reference makes a call for an
// object that has already been deleted do nothing. With deleteObject set to false the caller is
// responsible for the object afterwards.
void ControllableContainer::removeControllable (WeakReference<Controllable> ref, bool deleteObject)
{
    auto* c = ref.get();
    if (c == nullptr)
        return;

    // The remote side is told first, while the member is still in place and its address is the one
    // clients know.
    if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
        if (isEngineOrChildOfEngine (this))
            remote->sendPathRemovedFeedback (c->getControlAddress());

    c->removeAsyncWarningTargetListener (this);
    c->removeControllableListener (this);
    if (auto* p = dynamic_cast<Parameter*> (c))
        p->removeParameterListener (this);
    else if (auto* t = dynamic_cast<Trigger*> (c))
    {
        t->removeTriggerListener (this);
    }

    // Membership is read in the same locked section that removes the object. An object that was
    // not listed here does not belong to this container, so it is not deleted even if deleteObject
    // is set. The slots are released before the removal because they need the member's index.
    bool wasMember = false;
    {
        const ScopedLock sl (controllables.getLock());
        wasMember = controllables.contains (c);
        forgetLazyControllable (c);
        controllables.removeObject (c, false);
    }

    onControllableRemoved (c);
    controllableContainerListeners.call ([c] (ControllableContainerListener& l) { l.controllableRemoved (c); });
    postContainerEvent (ContainerAsyncEvent::CONTROLLABLE_REMOVED, nullptr, c);

    // Deleted after the hook and the listeners, which receive the bare pointer, and outside the
    // lock. The structure notice follows, so whoever reads the tree in answer to it no longer
    // finds the member.
    if (deleteObject && wasMember)
        delete c;

    announceStructureChange();
}

// Places a child in the tree. With owned set, this container deletes it on removal or clear();
// otherwise it is only referenced and must be kept by someone else. A refused child, null, already
// present or enclosing this container, is not taken over, whatever owned says.
void ControllableContainer::addChildContainer (ControllableContainer* c, bool owned, int index, bool notify)
{
    if (c == nullptr)
        return;

    // A ring of parents would make the walks up the tree, such as getControlAddress, run forever.
    if (c == this || c->isAncestorOf (this))
    {
        NLOGERROR ("ControllableContainer", "Cannot add " << c->niceName << " inside " << niceName << ": it would contain itself");
        return;
    }

    // A child that has never been here is refused without a walk of the siblings.
    if (c->parentContainer == this && controllableContainers.contains (c))
    {
        NLOGWARNING ("ControllableContainer", niceName << " already holds " << c->niceName << ", not added again");
        return;
    }

    auto* root = Engine::mainEngine;
    // The name is settled before the child is listed and before this container listens to it.
    // Otherwise makeUniqueChildName would meet the child itself and count it as a clash, and the
    // rename would come back here as a notice.
    const String name = keepsGivenNames() ? c->niceName : makeUniqueChildName (c->niceName, true);
    c->setNiceName (name);

    {
        const ScopedLock sl (controllableContainers.getLock());
        controllableContainers.insert (index, c);
    }

    if (owned)
    {
        const ScopedLock sl (ownedContainers.getLock());
        ownedContainers.add (c);
    }

    c->addControllableContainerListener (this);
    c->addAsyncWarningTargetListener (this);
    c->setParentContainer (this);
    // Noted here and not left to announceStructureChange, which is skipped when notify is false. A
    // lazy child coming into being is excepted, because its default form was already part of what
    // is saved.
    if (! LazySlotList::isMakingOnThisThread())
        noteSavedFormChanged();

    // A child can bring warnings with it, which change the text of the containers above. During a
    // file load this step is left out.
    if (root != nullptr && ! root->isLoadingFile && c->getWarningText ("*").isNotEmpty())
        propagateWarningChange (c);

    onChildContainerAdded (c);
    controllableContainerListeners.call ([c] (ControllableContainerListener& l) { l.controllableContainerAdded (c); });
    postContainerEvent (ContainerAsyncEvent::CONTAINER_ADDED, c);

    if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
        if (! isCurrentlyLoadingData && isEngineOrChildOfEngine (this))
            remote->sendPathAddedFeedback (c->getControlAddress());

    if (notify)
        announceStructureChange();
}

// Undoes addChildContainer. An owned child is deleted at the end, so the pointer must not be used
// after the call; one that was only referenced stays alive without a parent as long as the engine
// is active.
void ControllableContainer::removeChildContainer (ControllableContainer* c)
{
    if (c == nullptr)
        return;

    {
        // A child is listed once; searched from both ends, the first and the
        // last (how managers clear and undo) are found at once.
        const ScopedLock sl (controllableContainers.getLock());
        // With five children the pairs looked at are 0 and 4, 1 and 3, then 2 alone. The loop
        // breaks right after a removal, since the indices are no longer valid then. If the child
        // is not listed, the loop simply ends and the rest still runs.
        for (int front = 0, back = controllableContainers.size() - 1; front <= back; ++front, --back)
        {
            if (controllableContainers.getReference (front).get() == c)
            {
                controllableContainers.remove (front);
                break;
            }
            if (controllableContainers.getReference (back).get() == c)
            {
                controllableContainers.remove (back);
                break;
            }
        }
    }

    c->removeControllableContainerListener (this);
    // A child that is already in its own destruction may have lost its notifier, so this is
    // skipped then.
    if (! c->warningNotifier.isBeingDestroyed())
        c->removeAsyncWarningTargetListener (this);
    noteSavedFormChanged();

    auto* root = Engine::mainEngine;
    // Without an engine, or while it clears, the whole tree is going away: listeners, remote and
    // structure notices are left out, and just the hook, the bookkeeping and the deletion remain.
    const bool engineActive = root != nullptr && ! root->isClearing;

    if (engineActive && c->getWarningText ("*").isNotEmpty())
        propagateWarningChange (c);

    onChildContainerRemoved (c);

    if (engineActive)
    {
        controllableContainerListeners.call ([c] (ControllableContainerListener& l) { l.controllableContainerRemoved (c); });
        postContainerEvent (ContainerAsyncEvent::CONTAINER_REMOVED, c);

        if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
            if (! isClearing && isEngineOrChildOfEngine (this))
                remote->sendPathRemovedFeedback (c->getControlAddress());

        announceStructureChange();
        // Done last among the notices, because the address sent to the remote above is built
        // through the parent.
        c->setParentContainer (nullptr);
    }

    bool wasOwned = false;
    {
        const ScopedLock sl (ownedContainers.getLock());
        wasOwned = ownedContainers.contains (c);
        // False takes the child out of the list without deleting it, so that its destructor runs
        // after the lock has been released.
        ownedContainers.removeObject (c, false);
    }

    if (wasOwned)
        delete c;
}

// Gives the name under which a new member should be constructed. While names are being kept, a
// repeated name comes back unchanged; otherwise "Speed" becomes "Speed 1" if a "Speed" exists.
String ControllableContainer::getUniqueNameForNewMember (const String& name)
{
    if (keepsGivenNames())
        return name;

    return makeUniqueChildName (name, true, 0);
}

namespace
{
    // 0: as the main engine says; 1: kept; -1: made unique.
    thread_local int containerNamingOverride = 0;
}

// Decides whether names are taken as given. An override on this thread goes first. Otherwise they
// are kept while the engine loads a file, where changing a name would break the addresses saved
// with it, and also when there is no engine.
bool ControllableContainer::keepsGivenNames()
{
    if (containerNamingOverride != 0)
        return containerNamingOverride > 0;
    auto* root = Engine::mainEngine;
    return root == nullptr || root->isLoadingFile;
}

// Sets the naming rule for the current thread as long as the object lives. The earlier value is
// remembered rather than reset to 0, so these scopes can be nested: an inner one restores what the
// outer one had set.
ControllableContainer::ScopedNaming::ScopedNaming (bool keepGivenNames)
    : previous (containerNamingOverride)
{
    containerNamingOverride = keepGivenNames ? 1 : -1;
}

ControllableContainer::ScopedNaming::~ScopedNaming()
{
    containerNamingOverride = previous;
}

namespace
{
    // Separate for each thread, so a save running on one thread does not change what
    // savesStreamed() answers on another.
    thread_local bool streamedSaveRunning = false;
}

// Marks saves on this thread as streamed, or not, until the scope ends. As with ScopedNaming the
// earlier value is restored, so a plain save nested in a streamed one does not end the streamed
// state for the rest.
ControllableContainer::ScopedStreamedSave::ScopedStreamedSave (bool streamed)
    : previous (streamedSaveRunning)
{
    streamedSaveRunning = streamed;
}

ControllableContainer::ScopedStreamedSave::~ScopedStreamedSave()
{
    streamedSaveRunning = previous;
}

bool ControllableContainer::savesStreamed()
{
    return streamedSaveRunning;
}

// Builds the trigger under a free name and hands it to this container. The returned pointer is for
// use only: the container owns the object and deletes it in clear() or on removal.
Trigger* ControllableContainer::addTrigger (const String& name, const String& description, bool enabled)
{
    auto* t = new Trigger (getUniqueNameForNewMember (name), description, enabled);
    addControllable (t);
    return t;
}

BoolParameter* ControllableContainer::addBoolParameter (const String& name, const String& description, bool initialValue, bool enabled)
{
    auto* p = new BoolParameter (getUniqueNameForNewMember (name), description, initialValue, enabled);
    addControllable (p);
    return p;
}

//==============================================================================
void ControllableContainer::postContainerEvent (ContainerAsyncEvent::EventType t, ControllableContainer* target, Controllable* c)
{
    // Asynchronous counterpart of the direct listener calls. The event object is not even created
    // when nobody is listening, which keeps frequent value changes cheap.
    if (controllableContainerListeners.notifier.hasListeners())
        controllableContainerListeners.notifier.addMessage (new ContainerAsyncEvent (t, this, target, c));
}

//==============================================================================
void ControllableContainer::onParameterValueChanged (Parameter* p)
{
    // A container may also listen to parameters that live elsewhere. Only its own ones affect its
    // saved form and climb the tree as feedback; the others go to a separate hook.
    if (isClearing || isBeingDestroyed)
        return;

    if (p->parentContainer.get() == this)
    {
        // Not every notice of a value means a different saved form, so the stamps move only if the
        // parameter saves its value and says that this notice concerns it.
        if (p->savesItsValue() && p->isTellingASavedFormChange())
            noteSavedFormChanged();
        onOwnParameterChanged (p);
        propagateControllableFeedbackUpdate (p);
    }
    else
    {
        onListenedParameterChanged (p);
    }
}

void ControllableContainer::onParameterRangeChanged (Parameter* p)
{
    if (isClearing || isBeingDestroyed)
        return;

    // A range change of a foreign parameter goes to its hook and stops here. For an own parameter
    // it alters the saved form as well as the description given to remote clients, so both are
    // told.
    if (p->parentContainer.get() != this)
    {
        onListenedParameterRangeChanged (p);
        return;
    }

    noteSavedFormChanged();
    propagateControllableFeedbackUpdate (p);

    if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
        if (isEngineOrChildOfEngine (this))
            remote->sendPathChangedFeedback (p->getControlAddress());
}

void ControllableContainer::onTriggerFired (Trigger* t)
{
    if (isClearing || isBeingDestroyed)
        return;

    if (t->parentContainer.get() == this)
        onOwnTriggerFired (t);
    else
        onListenedTriggerFired (t);

    // Runs for own and listened triggers alike, unlike the parameter handler, which passes on
    // feedback for its own parameters only.
    propagateControllableFeedbackUpdate (t);
}

void ControllableContainer::controllableStateChanged (Controllable* c)
{
    if (isClearing || isBeingDestroyed)
        return;

    if (c->parentContainer.get() == this)
    {
        noteSavedFormChanged();
        propagateControllableStateUpdate (c);
    }
}

void ControllableContainer::controllableNameChanged (Controllable* c)
{
    if (isClearing || isBeingDestroyed)
        return;

    // Names are settled before the structure is announced, so listeners that read the tree find
    // the final ones. If a rename is needed, it enters this handler again and the inner call
    // finishes first.
    keepChildNamesUnique (c);
    announceStructureChange();
}

void ControllableContainer::controllableRemoveRequested (Controllable* c, bool /*addToUndo*/)
{
    if (isBeingDestroyed)
        return;

    // A request removes the controllable at once, without an undo step.
    removeControllable (c, true);
}

void ControllableContainer::newMessage (const WarningTarget::WarningTargetEvent& e)
{
    // Warnings arrive asynchronously, so the target may have been deleted since the event was
    // sent. Its weak reference is tested before the warning is passed on.
    if (e.type != WarningTarget::WarningTargetEvent::WARNING_CHANGED || e.target.wasObjectDeleted())
        return;

    propagateWarningChange (e.target.get());
}

void ControllableContainer::controllableFeedbackUpdate (ControllableContainer* source, Controllable* c)
{
    if (isClearing || isBeingDestroyed)
        return;

    // Only the hook is run here. The climb to the parents is done by
    // propagateControllableFeedbackUpdate itself, so passing the change on again would deliver it
    // twice.
    onDescendantControllableChanged (source, c);
}

void ControllableContainer::childStructureChanged (ControllableContainer*)
{
    announceStructureChange();
}

void ControllableContainer::childAddressChanged (ControllableContainer*)
{
    announceStructureChange();
}

void ControllableContainer::containerNiceNameChanged (ControllableContainer* child)
{
    keepChildNamesUnique (child);
}

//==============================================================================
String ControllableContainer::getWarningText (const String& id)
{
    // Joins the warnings of the container itself, its controllables and its children, one per
    // line, for example "Layer > Gain : no target". Children answer with the same method, so the
    // whole subtree is covered. No warnings gives an empty string, which the callers use as the
    // test.
    StringArray lines;

    const String own = WarningTarget::getWarningText (id);
    if (own.isNotEmpty())
        lines.add (own);

    {
        // Never block the message thread on a list another thread is changing.
        const ScopedTryLock tl (controllables.getLock());
        // If another thread holds the list, the controllables' lines are missing from this answer;
        // the text is then incomplete, not wrong, and a later call can include them.
        if (tl.isLocked())
        {
            for (auto* c : controllables)
            {
                const String w = c->getWarningText (id);
                if (w.isEmpty())
                    continue;

                auto* parent = c->parentContainer.get();
                lines.add ((parent != nullptr ? parent->niceName : String()) + " > " + c->niceName + " : " + w);
            }
        }
    }

    {
        const ScopedLock sl (controllableContainers.getLock());
        for (auto& ref : controllableContainers)
        {
            if (auto* cc = ref.get())
            {
                const String w = cc->getWarningText (id);
                if (w.isNotEmpty())
                    lines.add (w);
            }
        }
    }

    return lines.joinIntoString ("\n");
}

void ControllableContainer::initScriptObject (DynamicObject& d)
{
    ScriptTarget::initScriptObject (d);
    ContainerScriptInterface::registerMethods (d);
}

void ControllableContainer::setEditorCollapsed (bool collapsed)
{
    // std::exchange returns the old value, so the saved form is marked only on a real change,
    // while the event is posted in either case.
    if (std::exchange (editorIsCollapsed, collapsed) != collapsed)
        noteSavedFormChanged();
    postContainerEvent (ContainerAsyncEvent::EDITOR_COLLAPSE_CHANGED);
}

void ControllableContainer::fillScriptObject (var target)
{
    // Scripts see every member by name, as before it was made lazily.
    makeLazyControllables (true);

    // With no target given, the container's own script object is filled. Children are written
    // before controllables, so if both had the same short name, the controllable would be the one
    // a script sees.
    const var dest = target.isVoid() ? (var) scriptObject : target;
    if (auto* d = dest.getDynamicObject())
    {
        // Expression threads fill too: the lists are read under their locks.
        {
            const ScopedLock sl (controllableContainers.getLock());
            for (auto& ref : controllableContainers)
                if (auto* cc = ref.get())
                    if (cc->shortName.isNotEmpty() && cc->includeInScriptObject)
                        d->setProperty (cc->shortName, cc->getScriptObject());
        }

        const ScopedLock sl (controllables.getLock());
        for (auto* c : controllables)
            if (c->shortName.isNotEmpty() && c->includeInScriptObject)
                d->setProperty (c->shortName, c->getScriptObject());
    }

    if (auto* own = scriptObject.getDynamicObject())
    {
        // Written to the container's own object whatever the target is, and last, so these two
        // names win over members that happen to be called the same.
        own->setProperty ("name", shortName);
        own->setProperty ("niceName", niceName);
    }
}

InspectableEditor* ControllableContainer::createEditor (bool isRoot, Array<Inspectable*> inspectables)
{
    // Entries that are not containers are ignored. If none is left, the editor shows this
    // container alone, so the list handed on is not empty.
    Array<ControllableContainer*> containers;
    for (auto* i : inspectables)
        if (auto* cc = dynamic_cast<ControllableContainer*> (i))
            containers.add (cc);

    if (containers.isEmpty())
        containers.add (this);

    // An editor shows the members that exist, so the visible lazy ones of each edited container
    // are made before it is built.
    for (auto* c : containers)
        c->makeLazyControllables (false);

    if (! customEditorMaker)
    {
        if (auto* enabling = dynamic_cast<EnablingControllableContainer*> (this))
        {
            Array<EnablingControllableContainer*> list;
            for (auto* c : containers)
                if (auto* e = dynamic_cast<EnablingControllableContainer*> (c))
                    list.add (e);
            // This container can be of the enabling kind without being among the inspected ones,
            // so the filtered list may be empty although containers is not.
            if (list.isEmpty())
                list.add (enabling);
            return new EnablingControllableContainerEditor (list, isRoot);
        }
        return new GenericControllableContainerEditor (containers, isRoot);
    }

    return customEditorMaker (isRoot, containers);
}

//==============================================================================
var ControllableContainer::getJSONData (bool)
{
    // Builds the saved form: the controllables as a list under "parameters", the container's own
    // settings, then the children by short name under "containers". Settings mostly appear only
    // when they differ from the default, which keeps the data small; loadJSONData relies on the
    // same rule for missing keys.
    var data (new DynamicObject());
    auto* d = data.getDynamicObject();

    Array<var> parameters;
    {
        const ScopedLock sl (controllables.getLock());
        // An unmade member saves its kind's default entry where it was declared.
        const auto unmade = getUnmadeSavingControllables();
        // Cloned because the default form is shared by the members of a kind: a change to the
        // returned data must not reach it.
        auto addUnmadeAfter = [&parameters, &unmade] (Controllable* after)
        {
            for (auto& [a, slot] : unmade)
                if (a == after)
                    parameters.add (slot->getDefaults().savedForm[0].clone());
        };

        addUnmadeAfter (nullptr);
        for (auto* c : controllables)
        {
            const bool skipped = (c->type == Controllable::TRIGGER && ! includeTriggersInSaveLoad
                                  && c->hideInRemoteControl != c->defaultHideInRemoteControl)
                                 || ! c->hasDataToSave();
            if (! skipped)
                parameters.add (c->getJSONData (this));
            // Called for a skipped controllable too, since unmade members anchored to it would
            // otherwise be lost from the saved list.
            addUnmadeAfter (c);
        }
    }

    if (! parameters.isEmpty())
        d->setProperty ("parameters", parameters);

    if (saveAndLoadName)
    {
        d->setProperty ("niceName", niceName);
        if (hasCustomShortName)
            d->setProperty ("shortName", shortName);
    }

    if (editorIsCollapsed)
        d->setProperty ("editorIsCollapsed", true);
    if (hideInEditor)
        d->setProperty ("hideInEditor", true);
    if (hideInRemoteControl != defaultHideInRemoteControl)
        d->setProperty ("hideInRemoteControl", hideInRemoteControl);
    if (saveCustomData && hasCustomData())
        d->setProperty ("customData", getCustomData());

    if (auto* parent = parentContainer.get())
    {
        bool ownedByParent = false;
        {
            const ScopedLock sl (parent->ownedContainers.getLock());
            ownedByParent = parent->ownedContainers.contains (this);
        }

        if (ownedByParent)
        {
            if (removable)
                d->setProperty ("removable", true);
            if (includeTriggersInSaveLoad)
                d->setProperty ("includeTriggers", true);
        }
    }

    if (saveAndLoadRecursiveData)
    {
        // The children are copied under the lock and saved after it is released, because saving a
        // child goes through its whole subtree and takes further locks.
        Array<ControllableContainer*> children;
        std::vector<std::pair<ControllableContainer*, LazyContainerSlot*>> unmade;
        {
            const ScopedLock sl (controllableContainers.getLock());
            for (auto& ref : controllableContainers)
                if (auto* cc = ref.get())
                    children.add (cc);
            unmade = getUnmadeSavingContainers();
        }

        var containers (new DynamicObject());
        auto addUnmadeAfter = [&containers, &unmade] (ControllableContainer* after)
        {
            for (auto& [a, slot] : unmade)
                if (a == after)
                    containers.getDynamicObject()->setProperty (toShortName (slot->getNiceName(), true),
                                                                slot->getSavedFormIfUnmade().clone());
        };

        addUnmadeAfter (nullptr);
        for (auto* cc : children)
        {
            if (! savesAsChild (*cc))
            {
                // A child that is not saved here can still be the anchor of unmade ones, which
                // must be written all the same.
                addUnmadeAfter (cc);
                continue;
            }

            var childData = cc->getJSONData (false);
            if (auto* cd = childData.getDynamicObject())
            {
                bool owned = false;
                {
                    const ScopedLock sl (ownedContainers.getLock());
                    owned = ownedContainers.contains (cc);
                }

                if (owned)
                {
                    // Read back by loadJSONData: a child marked as owned is created if it is
                    // missing, even when the caller did not ask for missing members to be created.
                    cd->setProperty ("owned", true);
                    if (! saveAndLoadName)
                        cd->setProperty ("niceName", cc->niceName);
                }
            }

            // The key is the short name, which the loader uses to find the child again, so two
            // children with the same short name would share one entry.
            containers.getDynamicObject()->setProperty (cc->shortName, childData);
            addUnmadeAfter (cc);
        }

        if (containers.getDynamicObject()->getProperties().size() > 0)
            d->setProperty ("containers", containers);
    }

    return data;
}

void ControllableContainer::loadJSONData (var data, bool createIfMissing)
{
    // Applies saved data in a fixed order: names, settings, controllables, children, then the
    // subclass hook. createIfMissing lets members that the file has and the container lacks be
    // created. Data that is not an object changes nothing.
    auto* d = data.getDynamicObject();
    if (d == nullptr)
    {
        // Void is the usual "nothing saved"; anything else is a damaged file.
        if (! data.isVoid())
        {
            NLOGWARNING ("ControllableContainer", niceName << " : saved data is not an object, nothing loaded");
            if (auto* engine = Engine::mainEngine)
                engine->noteLoadLoss (niceName + "'s data");
        }
        return;
    }

    // Made once: a key written as text is looked up in the global string pool,
    // under its lock, on every read of every loaded object.
    static const Identifier niceNameKey ("niceName"), shortNameKey ("shortName"), editorIsCollapsedKey ("editorIsCollapsed"),
        removableKey ("removable"), includeTriggersKey ("includeTriggers"), hideInEditorKey ("hideInEditor"),
        hideInRemoteControlKey ("hideInRemoteControl"), parametersKey ("parameters"), controlAddressKey ("controlAddress"),
        typeKey ("type"), containersKey ("containers"), ownedKey ("owned"), customDataKey ("customData");

    // Listeners and hooks called near the end may delete this container. The weak reference is how
    // the code notices that before it touches a member again.
    WeakReference<ControllableContainer> self (this);
    // Holds back structure notices and remote feedback about added children until the load is
    // over. It is lowered again after the subclass hook, so that hook still counts as part of the
    // load.
    isCurrentlyLoadingData = true;

    // The nice name goes first. Setting it may make the parent restore the automatic short name,
    // which would undo a custom one if that had been applied before.
    if (d->hasProperty (niceNameKey))
        setNiceName (d->getProperty (niceNameKey).toString());
    if (d->hasProperty (shortNameKey))
        setCustomShortName (d->getProperty (shortNameKey).toString());

    editorIsCollapsed = data.getProperty (editorIsCollapsedKey, editorIsCollapsed);
    removable = data.getProperty (removableKey, removable);
    includeTriggersInSaveLoad = data.getProperty (includeTriggersKey, includeTriggersInSaveLoad);
    hideInEditor = data.getProperty (hideInEditorKey, hideInEditor);
    // Saved only when it differs from the default, so a missing key means the default and not the
    // current value, as it does for the settings above.
    hideInRemoteControl = data.getProperty (hideInRemoteControlKey, defaultHideInRemoteControl);
    // Saved with the container, so read back with it; kept when absent, as a
    // controllable keeps its own.
    if (d->hasProperty (customDataKey))
        setCustomData (d->getProperty (customDataKey));

    if (auto* elements = d->getProperty (parametersKey).getArray())
    {
        // A copy: loading may run code that touches the caller's data.
        const Array<var> saved (*elements);

        for (auto& element : saved)
        {
            if (element.getDynamicObject() == nullptr)
            {
                NLOGWARNING ("ControllableContainer", niceName << " : skipped a saved parameter that is not an object");
                continue;
            }

            const String address = element.getProperty (controlAddressKey, {}).toString();
            if (unmadeLazyControllableLoadsAs (address, element))
                continue;

            // Finds the member by its saved address and makes a lazy one if needed. The entry is
            // then loaded into the existing object, so pointers that code holds to its members
            // stay valid.
            auto* c = getControllableForAddress (address, false);

            if (c != nullptr)
            {
                if (c->type == Controllable::TRIGGER)
                    c->loadJSONData (element);
                else if (auto* p = dynamic_cast<Parameter*> (c))
                    if (p->savable)
                        p->loadJSONData (element);

                continue;
            }

            // Unknown entries are dropped quietly unless the caller asked for creation or users
            // may add controls here, in which case the entry can be one a user added.
            if (! (createIfMissing || userCanAddControllables))
                continue;

            const String type = element.getProperty (typeKey, {}).toString();
            auto* factory = ControllableFactory::getInstance();
            if (type.isEmpty() || factory == nullptr)
                continue;

            auto* created = factory->createControllable (type);
            if (created == nullptr)
            {
                NLOGWARNING ("ControllableContainer", niceName << " : cannot create "
                             << element.getProperty (controlAddressKey, {}).toString() << ", unknown type " << type);
                continue;
            }

            // No code will create this member next time, so it must be saved in full, with its
            // type and settings, and not just its value. It is loaded before it is added, so
            // listeners first see it with its saved name and state.
            created->saveValueOnly = false;
            created->loadJSONData (element);
            addControllable (created, -1);
        }
    }

    if (d->hasProperty (containersKey))
    {
        // A file with children turns this on, so that the next save writes them again and does not
        // drop them.
        saveAndLoadRecursiveData = true;

        const var childrenVar = d->getProperty (containersKey);
        if (childrenVar.getDynamicObject() == nullptr)
            NLOGWARNING ("ControllableContainer", niceName << " : saved children are not an object, none loaded");

        if (auto* childrenData = childrenVar.getDynamicObject())
        {
            // Iterated from a copy, as with the parameters: loading a child can run code that
            // changes the object the members came from.
            const NamedValueSet members (childrenData->getProperties());
            const SavedItemCopies itemCopies (data);

            for (auto& member : members)
            {
                if (itemCopies.isCopy (member.name))
                    continue;

                const var& childData = member.value;
                if (childData.getDynamicObject() == nullptr)
                {
                    NLOGWARNING ("ControllableContainer", niceName << " : skipped saved child " << member.name.toString()
                                 << ", its data is not an object");
                    continue;
                }

                const String key = member.name.toString();
                if (unmadeLazyContainerLoadsAs (key, childData))
                    continue;

                // The lookup ignores case and also knows former names, so data saved under a
                // child's earlier short name still reaches it.
                auto* child = getControllableContainerByName (key, false, true);

                if (child == nullptr && (createIfMissing || (bool) childData.getProperty (ownedKey, false)))
                {
                    // A missing child is created as a plain container, named by its saved nice
                    // name or, without one, by its key. Its contents come from the load below.
                    child = new ControllableContainer (childData.getProperty (niceNameKey, key).toString());
                    addChildContainer (child, true, -1, true);
                }

                // True from the first level down: whatever is missing inside a child is created,
                // even if the caller passed false for this container.
                if (child != nullptr)
                    child->loadJSONData (childData, true);
            }
        }
    }

    loadJSONDataInternal (data);

    // Lowered before containerLoaded is sent, so listeners meet a container in its normal state
    // and changes they make are announced as usual.
    isCurrentlyLoadingData = false;
    // Whatever the load set, members' own notices or not.
    noteSavedFormChanged();

    controllableContainerListeners.call ([this] (ControllableContainerListener& l) { l.containerLoaded (this); });
    if (self == nullptr)
        return;

    postContainerEvent (ContainerAsyncEvent::CONTAINER_LOADED);
    afterLoad();

    if (self == nullptr || ! notifyRemoteControlOnLoad)
        return;

    // The engine is tested on its own because isEngineOrChildOfEngine starts at the parent and
    // does not count it.
    if (this == Engine::mainEngine || isEngineOrChildOfEngine (this))
        if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
            remote->sendPathChangedFeedback (getControlAddress());
}

//==============================================================================
var ControllableContainer::getOSCQueryData()
{
    // Describes the container as an OSCQuery node for remote clients. During a load or clear the
    // answer is an empty object, because the lists are in the middle of changing.
    var node (new DynamicObject());

    if (isCurrentlyLoadingData || isClearing)
        return node;

    if (auto* root = Engine::mainEngine)
        if (root->isClearing)
            return node;

    auto* d = node.getDynamicObject();
    d->setProperty ("DESCRIPTION", niceName);
    d->setProperty ("FULL_PATH", getControlAddress());
    // In OSCQuery an access of 0 marks a node without a value of its own, which is what a
    // container is: it only groups the nodes under CONTENTS.
    d->setProperty ("ACCESS", 0);

    // Clients can list only what exists, so the visible lazy members are made first. It is done
    // before the locks below are taken, since making a member adds to the same lists.
    makeLazyControllables (false);

    var contents (new DynamicObject());
    auto* cd = contents.getDynamicObject();
    {
        const ScopedLock sl (controllables.getLock());
        for (auto* c : controllables)
            if (! c->hideInRemoteControl)
                cd->setProperty (c->shortName, c->getOSCQueryData());
    }
    {
        const ScopedLock sl (controllableContainers.getLock());
        for (auto& ref : controllableContainers)
            if (auto* cc = ref.get())
                if (! cc->hideInRemoteControl)
                    cd->setProperty (cc->shortName, cc->getOSCQueryData());
    }

    d->setProperty ("CONTENTS", contents);
    d->setProperty ("TYPE", "Container");

    // Called last, so a subclass can add to the finished node or replace what was written above.
    fillOSCQueryData (node);
    return node;
}

//==============================================================================
static bool mainEngineIsLoadingFile()
{
    return Engine::mainEngine != nullptr && Engine::mainEngine->isLoadingFile;
}

// Renames with an undo step. With onlyReturnAction the action is returned unperformed, for a
// caller that groups several into one step. Null means that the rename has been carried out;
// during a file load that happens directly, without leaving an undo step.
ControllableContainer::ControllableContainerChangeNameAction* ControllableContainer::setUndoableNiceName (const String& name, bool onlyReturnAction)
{
    if (mainEngineIsLoadingFile())
    {
        setNiceName (name);
        return nullptr;
    }

    auto* a = new ControllableContainerChangeNameAction (this, niceName, name);
    if (onlyReturnAction)
        return a;

    UndoMaster::getInstance()->performAction ("Rename " + niceName, a);
    return nullptr;
}

ControllableContainer::RemoveControllableAction* ControllableContainer::removeControllableUndoable (Controllable* c, bool onlyReturnAction)
{
    if (c == nullptr)
        return nullptr;

    if (mainEngineIsLoadingFile())
    {
        removeControllable (c, true);
        return nullptr;
    }

    // Built while c still exists, as the constructor stores its full saved form and position. The
    // title below also reads c's name before the action runs, since performing it deletes the
    // object.
    auto* a = new RemoveControllableAction (this, c);
    if (onlyReturnAction)
        return a;

    UndoMaster::getInstance()->performAction ("Remove " + c->niceName, a);
    return nullptr;
}

// Unlike the two methods above this does not perform the action but returns it, so c is in the
// container only after the caller has run it. During a file load c is added at once and null is
// returned.
ControllableContainer::AddControllableAction* ControllableContainer::addControllableUndoable (Controllable* c)
{
    if (c == nullptr)
        return nullptr;

    if (mainEngineIsLoadingFile())
    {
        addControllable (c, -1);
        return nullptr;
    }

    return new AddControllableAction (this, c);
}

// Adds c here and a copy of it to the equivalent selected containers, as one undo step. The call
// takes over c: it goes to this container, or is deleted at the end if this one does not accept
// it.
void ControllableContainer::addControllableUndoableOnSelection (Controllable* c)
{
    if (c == nullptr)
        return;

    // Read before c is handed over, so the copies start from c's state as it was passed in,
    // whatever happens to it when it is added.
    const var data = c->getJSONData();
    const String typeString = c->getTypeString();
    std::unique_ptr<Controllable> unused (c);

    Array<UndoableAction*> actions;
    for (auto* t : getSelectedEquivalents())
    {
        if (! t->userCanAddControllables)
            continue;
        if (! t->userAddableTypes.isEmpty() && ! t->userAddableTypes.contains (typeString))
            continue;

        Controllable* member = nullptr;
        if (t == this)
        {
            member = unused.release();
        }
        else
        {
            auto* factory = ControllableFactory::getInstance();
            member = factory != nullptr ? factory->createControllable (typeString) : nullptr;
            if (member == nullptr)
                continue;

            // The form alone does not settle these three flags, so they are copied from c by hand.
            // c is still alive here, even after release(), as deletion happens only after the
            // loop.
            member->loadJSONData (data);
            member->userCanRename = c->userCanRename;
            member->canBeDisabled = c->canBeDisabled;
            member->userCanSetReadOnly = c->userCanSetReadOnly;
        }

        if (mainEngineIsLoadingFile())
            t->addControllable (member, -1);
        else
            actions.add (new AddControllableAction (t, member));
    }

    // Copies were made from c; it is only dropped when this container took none of it.
    unused.reset();

    UndoMaster::getInstance()->performActions ("Add controls to selected containers", actions);
}

void ControllableContainer::setUndoableNiceNameOnSelection (const String& name)
{
    // Collects the renames and performs them as one undo step. Containers that cannot be renamed
    // or already have the name are left out. During a file load setUndoableNiceName renames
    // directly and returns null, so nothing is collected.
    Array<UndoableAction*> actions;
    for (auto* cc : getSelectedEquivalents())
        if (cc->userCanRename && cc->niceName != name)
            if (auto* a = cc->setUndoableNiceName (name, true))
                actions.add (a);

    UndoMaster::getInstance()->performActions ("Rename selected items", actions);
}

//==============================================================================
ControllableContainer::ControllableContainerAction::ControllableContainerAction (ControllableContainer* cc)
    : containerRef (cc), containerAddress (cc != nullptr ? cc->getControlAddress() : String())
{
}

// An undo step can outlive its container: removing and restoring something higher up creates a new
// object at the same place. The weak reference is tried first, then the stored address is looked
// up from the engine, ignoring case.
ControllableContainer* ControllableContainer::ControllableContainerAction::getContainer()
{
    if (auto* cc = containerRef.get())
        return cc;

    if (auto* root = Engine::mainEngine)
    {
        // The root itself has the empty address.
        if (containerAddress.isEmpty() || containerAddress == "/")
            return root;

        return root->getContainerForAddress (containerAddress, true, false, true);
    }

    return nullptr;
}

void ControllableContainer::ControllableContainerAction::warnNotFound (const String& what, const String& name) const
{
    NLOGWARNING ("ControllableContainer", what << " : not found " << containerAddress
                                               << (name.isNotEmpty() ? "/" + name : String()));
}

ControllableContainer::ControllableContainerChangeNameAction::ControllableContainerChangeNameAction (ControllableContainer* cc, const String& o, const String& n)
    : ControllableContainerAction (cc), oldName (o), newName (n)
{
}

bool ControllableContainer::ControllableContainerChangeNameAction::perform()
{
    if (auto* cc = getContainer())
    {
        cc->setNiceName (newName);
        // Updated after each rename, so that a later lookup by address searches for the name the
        // container has now and not the one it had when the action was built.
        containerAddress = cc->getControlAddress();
    }
    else
    {
        warnNotFound ("Rename");
    }
    // True even if the container was not found: the missing target is logged and the step counts
    // as done.
    return true;
}

bool ControllableContainer::ControllableContainerChangeNameAction::undo()
{
    if (auto* cc = getContainer())
    {
        cc->setNiceName (oldName);
        // A later undo step looks the container up by its address before the rename.
        containerAddress = cc->getControlAddress();
    }
    else
    {
        warnNotFound ("Undo rename");
    }
    return true;
}

// Base of the add and remove actions. Stores what is needed to build the controllable again after
// it was deleted: type, flags, saved form, names and place in the list.
ControllableContainer::ControllableContainerControllableAction::ControllableContainerControllableAction (ControllableContainer* cc, Controllable* c)
    : ControllableContainerAction (cc), controllableRef (c)
{
    if (c == nullptr)
        return;

    controllableShortName = c->shortName;
    controllableType = c->getTypeString();
    userCanRename = c->userCanRename;
    canBeDisabled = c->canBeDisabled;
    userCanSetReadOnly = c->userCanSetReadOnly;
    takeState (c);

    if (cc != nullptr)
    {
        const ScopedLock sl (cc->controllables.getLock());
        // For a member that is not in the list yet, as before an add, this is -1, and recreate()
        // then appends it. For a member about to be removed it is the real position, so undo puts
        // it back at the same index.
        controllableIndex = cc->controllables.indexOf (c);
    }
}

// Stores the current state. Called in the constructor and again before an add is undone, so that
// redo brings back the values edited in between and not those from the time of adding.
void ControllableContainer::ControllableContainerControllableAction::takeState (Controllable* c)
{
    controllableData = takeSavedForm (c);
    saveValueOnly = c->saveValueOnly;
    if (auto* p = dynamic_cast<Parameter*> (c))
        valueOverridden = p->valueOverridden;
}

var ControllableContainer::ControllableContainerControllableAction::takeSavedForm (Controllable* c)
{
    // The full form, so a member re-created from it gets back its range,
    // flags and description, not only its value.
    const bool valueOnly = c->saveValueOnly;
    // Switched off only for this one call and put back right after, so the member's own later
    // saves are not affected.
    c->saveValueOnly = false;
    var data = c->getJSONData();
    c->saveValueOnly = valueOnly;

    if (auto* d = data.getDynamicObject())
    {
        // A form without a nice name would leave the re-created member without the one it had, so
        // the name is added here if the controllable did not write it itself.
        if (! d->hasProperty ("niceName"))
            d->setProperty ("niceName", c->niceName);
        if (c->hasCustomShortName && ! d->hasProperty ("shortName"))
            d->setProperty ("shortName", c->shortName);
    }
    return data;
}

Controllable* ControllableContainer::ControllableContainerControllableAction::getControllable()
{
    // The remembered object may be gone, for instance after its container was rebuilt. Then the
    // member with the same short name in the container stands in for it, found ignoring case.
    if (auto* c = dynamic_cast<Controllable*> (controllableRef.get()))
        return c;

    if (auto* cc = getContainer())
        return cc->getControllableByName (controllableShortName, false, true);

    return nullptr;
}

// Builds the controllable again from the stored type and form and adds it at the stored index. It
// is loaded before it is added, so listeners see it complete. Returns null, after a log message,
// if the type cannot be created.
Controllable* ControllableContainer::ControllableContainerControllableAction::recreate (ControllableContainer* cc)
{
    auto* factory = ControllableFactory::getInstance();
    auto* c = factory != nullptr ? factory->createControllable (controllableType) : nullptr;
    if (c == nullptr)
    {
        NLOGWARNING ("ControllableContainer", "Cannot re-create " << controllableShortName << " in "
                                                                  << containerAddress << " : unknown type " << controllableType);
        return nullptr;
    }

    c->loadJSONData (controllableData);
    c->userCanRename = userCanRename;
    c->canBeDisabled = canBeDisabled;
    c->userCanSetReadOnly = userCanSetReadOnly;
    // Loading marks the member as fully saved and its value as overridden; give back what they were.
    c->saveValueOnly = saveValueOnly;
    if (auto* p = dynamic_cast<Parameter*> (c))
        p->valueOverridden = valueOverridden;

    cc->addControllable (c, controllableIndex);
    // Points the action at the new object, so the next undo or redo finds it directly and not by
    // name.
    controllableRef = c;
    return c;
}

ControllableContainer::AddControllableAction::AddControllableAction (ControllableContainer* cc, Controllable* c)
    : ControllableContainerControllableAction (cc, c)
{
}

bool ControllableContainer::AddControllableAction::perform()
{
    auto* cc = getContainer();
    if (cc == nullptr)
    {
        warnNotFound ("Add", controllableShortName);
        return true;
    }

    auto* c = dynamic_cast<Controllable*> (controllableRef.get());
    // On the first run the original object, which has no parent yet, is added itself, so pointers
    // to it stay valid. On redo it has been deleted by undo(), the reference is null, and a new
    // one is built from the stored state.
    if (c != nullptr && c->parentContainer == nullptr)
        cc->addControllable (c, -1);
    else
        c = recreate (cc);

    if (c != nullptr)
        controllableShortName = c->shortName;
    return true;
}

bool ControllableContainer::AddControllableAction::undo()
{
    auto* c = getControllable();
    auto* cc = getContainer();
    if (c == nullptr || cc == nullptr)
    {
        warnNotFound ("Undo add", controllableShortName);
        return true;
    }

    // Must come before the removal, which deletes the controllable; the stored form is all that
    // redo has to build it again.
    takeState (c);
    cc->removeControllable (c, true);
    controllableRef = nullptr;
    return true;
}

ControllableContainer::RemoveControllableAction::RemoveControllableAction (ControllableContainer* cc, Controllable* c)
    : ControllableContainerControllableAction (cc, c)
{
}

bool ControllableContainer::RemoveControllableAction::perform()
{
    auto* c = getControllable();
    auto* cc = getContainer();
    if (c == nullptr || cc == nullptr)
    {
        warnNotFound ("Remove", controllableShortName);
        return true;
    }

    // Deletes the object; what undo needs was stored when the action was built. The reference is
    // then reset, so that a redo after an undo works with the object recreate() has set.
    cc->removeControllable (c, true);
    controllableRef = nullptr;
    return true;
}

bool ControllableContainer::RemoveControllableAction::undo()
{
    auto* cc = getContainer();
    if (cc == nullptr)
    {
        warnNotFound ("Undo remove", controllableShortName);
        return true;
    }

    // If the type cannot be created, recreate() has already logged it, so the result is not
    // checked and the step still counts as done.
    recreate (cc);
    return true;
}

} // namespace juce
