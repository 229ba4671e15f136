/*
 * Holds the part of a manager that does not depend on the item type: look-up, saving and loading,
 * selection, script methods and an index of child names. Items are reached through
 * getNumItemsUnderLock and getItemUnderLock while getItemsLock() is held, and that lock is taken
 * again by nested calls. Saving yields either one complete form or a streamed one, where
 * holdNextSavedItemText reuses an item's text as long as its stamp still matches. Script calls
 * pass through one wrapper that checks the manager before the method runs. The name index stays
 * absent until the child list is long enough; from then on the child hooks keep it current and the
 * name queries read it under its own lock.
 */
#include "../helpers/MadeOnce.h"

namespace juce
{

BaseManagerCore::BaseManagerCore (const String& name)
    : EnablingControllableContainer (name, false)
{
    skipInTargetLabel = true;
    userCanRename = false;
}

BaseManagerCore::~BaseManagerCore()
{
    // The index is made lazily, so the pointer may still be null here, and deleting null does
    // nothing.
    delete nameIndexes.exchange (nullptr, std::memory_order_acq_rel);
}

//==============================================================================
int BaseManagerCore::getNumItems()
{
    // The count can be out of date as soon as the lock is released, so loops that also read items
    // hold the lock around both.
    const ScopedLock sl (getItemsLock());
    return getNumItemsUnderLock();
}

// Gives a snapshot that can be walked without the lock, as the selection methods do. It does not
// keep the items alive, and null entries are left out.
Array<BaseItem*> BaseManagerCore::getBaseItemsArray()
{
    const ScopedLock sl (getItemsLock());
    Array<BaseItem*> result;
    for (int i = 0; i < getNumItemsUnderLock(); ++i)
        if (auto* item = getItemUnderLock (i))
            result.add (item);
    return result;
}

int BaseManagerCore::indexOfBaseItem (const BaseItem* item)
{
    // The position is found by pointer, not by name, and is valid only until the list next
    // changes; -1 means the item is not in the list.
    const ScopedLock sl (getItemsLock());
    for (int i = 0; i < getNumItemsUnderLock(); ++i)
        if (getItemUnderLock (i) == item)
            return i;
    return -1;
}

// An exact match anywhere in the list beats a match that ignores case. With short names "Fade"
// then "fade", asking for "fade" returns the second item, though a single pass ignoring case would
// have stopped at the first. When several items match in the same pass, the earliest in the list
// is returned.
BaseItem* BaseManagerCore::findItemWithName (const String& name, bool searchNiceNameToo)
{
    const ScopedLock sl (getItemsLock());
    const int n = getNumItemsUnderLock();

    for (int i = 0; i < n; ++i)
    {
        auto* item = getItemUnderLock (i);
        if (item->shortName == name || (searchNiceNameToo && item->niceName == name))
            return item;
    }

    // Only short names are compared here: a nice name has to match exactly, even when
    // searchNiceNameToo is set.
    const String lower = name.toLowerCase();
    for (int i = 0; i < n; ++i)
    {
        auto* item = getItemUnderLock (i);
        if (item->shortName.toLowerCase() == lower)
            return item;
    }

    return nullptr;
}

BaseItem* BaseManagerCore::findItemForScriptObject (const var& object)
{
    // Objects are compared by address, so a script object that merely has the same properties as
    // an item's is not matched.
    auto* d = object.getDynamicObject();
    if (d == nullptr)
        return nullptr;

    const ScopedLock sl (getItemsLock());
    for (int i = 0; i < getNumItemsUnderLock(); ++i)
    {
        auto* item = getItemUnderLock (i);
        // Only an item whose script object exists can own it: asking the
        // others would make theirs.
        if (item->hasScriptObject() && item->scriptObject.getDynamicObject() == d)
            return item;
    }
    return nullptr;
}

// Reloads items in place: an entry that matches no item is skipped, and items without an entry
// keep their state. Nothing is added or removed here.
void BaseManagerCore::updateItemsByName (var data)
{
    if (data.isVoid())
        return;

    auto* list = data.getProperty ("items", var()).getArray();
    if (list == nullptr)
        return;

    // A copy is walked so that the loop stays valid if loading an item touches the source array.
    const Array<var> entries (*list);
    for (auto& entry : entries)
        if (auto* item = findItemWithName (entry.getProperty ("niceName", var()).toString(), true))
            item->loadJSONData (entry, false);
}

var BaseManagerCore::getSelectedItemsJSON()
{
    // Stays void when no item qualifies, because the first append is what turns it into an array.
    // Callers must not expect an empty array.
    var result;
    const ScopedLock sl (getItemsLock());
    for (int i = 0; i < getNumItemsUnderLock(); ++i)
    {
        auto* item = getItemUnderLock (i);
        if (item->savedWithManager && item->isSelected)
            result.append (item->getJSONData());
    }
    return result;
}

//==============================================================================
var BaseManagerCore::getJSONData (bool includeNonOverriden)
{
    var data = EnablingControllableContainer::getJSONData (includeNonOverriden);

    // The streamed form replaces the plain object only when at least one item is to be saved.
    // Otherwise no "items" entry is written, which matches the other branch leaving it out for an
    // empty list.
    if (savesStreamed())
    {
        bool anySaved = false;
        {
            const ScopedLock sl (getItemsLock());
            for (int i = 0; i < getNumItemsUnderLock() && ! anySaved; ++i)
                anySaved = getItemUnderLock (i)->savedWithManager;
        }
        if (anySaved)
            data = new StreamedItemsForm (data.getDynamicObject()->getProperties(), *this, includeNonOverriden);
    }
    else
    {
        // The whole form's items, made under one hold of the lock.
        const ScopedLock sl (getItemsLock());
        Array<var> itemsData;
        int index = 0;
        // The call moves index forward itself and ends the loop by returning false. It takes the
        // items lock again, which works because a CriticalSection can be re-entered by the thread
        // that holds it.
        for (var form; getNextSavedItemForm (index, includeNonOverriden, form);)
            itemsData.add (form);

        if (! itemsData.isEmpty())
            data.getDynamicObject()->setProperty ("items", itemsData);
    }

    // Fetched only now because the streamed branch may have put another object in data; a pointer
    // taken earlier would write the view settings into the discarded one.
    auto* d = data.getDynamicObject();
    d->setProperty ("viewOffset", Array<var> { viewOffset.x, viewOffset.y });
    d->setProperty ("viewZoom", (double) viewZoom);
    return data;
}

// Existing items are cleared first, so the loaded list replaces them instead of being merged in.
void BaseManagerCore::loadJSONDataInternal (var data)
{
    clear();

    // Anything but an array of two numbers leaves the offset as it was.
    if (auto* offset = data.getProperty ("viewOffset", var()).getArray())
        if (offset->size() >= 2)
            viewOffset = { (int) offset->getReference (0), (int) offset->getReference (1) };

    // A missing zoom goes back to 1.0, whereas a missing offset keeps its current value.
    viewZoom = (float) (double) data.getProperty ("viewZoom", 1.0);

    loadItemsList (data);
}

// index is a cursor that the caller starts at 0 and passes back unchanged. With three items of
// which the second is not saved, the calls return item 0 (index becomes 1), then item 2 (index
// becomes 3), then false. The cursor is a plain list position, so it does not follow items that
// move between calls.
bool BaseManagerCore::getNextSavedItemForm (int& index, bool includeNonOverriden, var& form)
{
    // Made under the lock, as the whole form's are.
    const ScopedLock sl (getItemsLock());
    for (; index < getNumItemsUnderLock(); ++index)
    {
        auto* item = getItemUnderLock (index);
        if (item->savedWithManager)
        {
            form = item->getJSONData (includeNonOverriden);
            ++index;
            return true;
        }
    }
    return false;
}

// Hands the text of the next saved item to out, using the same cursor as getNextSavedItemForm.
// False means only that no saved item remains. True also covers an item that was left out, so the
// caller goes on to the next one and learns of omissions from the assembly's count. The form is
// made under the items lock, but turning it into text, the longer part, happens after the lock is
// released.
bool BaseManagerCore::holdNextSavedItemText (int& index, SavedTextBuilder& out, const std::function<void()>& beforeItem)
{
    WeakReference<ControllableContainer> made;
    uint32 stamp = 0, addressGeneration = 0;
    std::vector<AddressStamp::Seen> addressesRead;
    bool remade = false;
    var form;
    {
        const ScopedLock sl (getItemsLock());
        BaseItem* item = nullptr;
        // The increment runs before the condition is tested again, so index is already past the
        // chosen item on exit. If item 0 is saved, the loop ends with index at 1.
        for (; index < getNumItemsUnderLock() && item == nullptr; ++index)
            if (auto* candidate = getItemUnderLock (index); candidate->savedWithManager)
                item = candidate;
        if (item == nullptr)
            return false;

        // Runs once a saved item is found and before its text is looked up, therefore also for an
        // item that is then left out.
        beforeItem();
        // Read before the form is made. Read afterwards, it could cover a change that the form
        // does not contain, and outdated text would then pass as current.
        stamp = item->getSavedFormStamp();
        if (auto kept = item->savedText.get (stamp))
        {
            out.hold (std::move (kept));
            out.assembly.noteReused();
            return true;
        }

        // Tells whether this item's text was already made in the current round; the assembly uses
        // it to decide on making it again, and noteMade receives it as well.
        remade = item->savedText.wasMadeInRound (out.assembly.round);
        if (! out.assembly.mayMake (remade))
        {
            out.assembly.noteLeftOut();
            return true;
        }

        // Made under the lock, as the whole form's items are. The addresses
        // its form reads are its own; its lists' items note theirs as they
        // are written.
        addressGeneration = AddressStamp::getGeneration();
        AddressStamp::Reading reading;
        form = item->getJSONData (false);
        addressesRead = reading.take();
        // The lock ends with this block and the item may be deleted while its text is written, so
        // only a weak reference goes further.
        made = item;
    }

    // The nested builder shares the assembly, so a higher count after writing shows that a list
    // inside this item is incomplete. With 4 before and 5 after, the text is dropped: it is
    // neither kept for reuse nor handed to out.
    const int leftOutBefore = out.assembly.getNumLeftOut();
    SavedTextBuilder own (out.assembly);
    JSON::writeToStream (own, form, true, SavedText::decimals);
    if (out.assembly.getNumLeftOut() != leftOutBefore)
        return true;   // an item of its lists waits for a later assembly, and so does this one

    own.noteReadsAddresses (std::move (addressesRead), addressGeneration);

    auto text = own.finish();
    // A change since the stamp was read (another thread's) makes it stale at once.
    if (auto* item = dynamic_cast<BaseItem*> (made.get()); item != nullptr && text->holdsCurrentAddresses())
        item->savedText.keep (text, stamp, out.assembly.round);
    out.assembly.noteMade (remade);
    // The text goes out even when it was not kept with the item; keeping it only spares work in a
    // later assembly. The move comes last because keep needs the text too.
    out.hold (std::move (text));
    return true;
}

var BaseManagerCore::getOSCQueryData()
{
    // While items are being cleared or loaded, the answer is an empty object, not a description of
    // a half-changed tree.
    if (isClearing || isCurrentlyLoadingData)
        return var (new DynamicObject());

    return EnablingControllableContainer::getOSCQueryData();
}

String BaseManagerCore::getScriptTargetString()
{
    return "[" + niceName + " : Manager(" + itemTypeName + ")]";
}

//==============================================================================
void BaseManagerCore::requestSelectAll (bool addToSelection)
{
    auto* selection = InspectableSelectionManager::mainSelectionManager;
    if (selection == nullptr)
        return;

    // Selecting works on a snapshot, so the items lock is not held while the selection manager
    // runs.
    const auto list = getBaseItemsArray();
    const int n = list.size();

    // The last argument is true only on the final call of the sequence. With three items the
    // clearing call passes false and the selections pass false, false, true; with no items the
    // clearing call is itself the final one. When adding, only the manager leaves the selection
    // and the rest of it stays.
    if (! addToSelection)
        selection->clearSelection (n == 0);
    else
        selection->deselectInspectable (this, n == 0);

    if (n > 1)
    {
        for (int i = 0; i < n; ++i)
            selection->selectInspectable (list.getUnchecked (i), false, i == n - 1);
    }
    else if (n == 1)
    {
        selection->selectInspectable (list.getFirst(), ! addToSelection, true);
    }
}

void BaseManagerCore::requestSelectPrevious (BaseItem* item, bool addToSelection)
{
    const auto list = getBaseItemsArray();
    const int index = list.indexOf (item);
    // Covers both the first item (0) and an item not in the list (-1): nothing happens, and the
    // selection does not wrap around to the end.
    if (index >= 1)
        selectOne (list.getUnchecked (index - 1), addToSelection);
}

void BaseManagerCore::requestSelectNext (BaseItem* item, bool addToSelection)
{
    const auto list = getBaseItemsArray();
    const int index = list.indexOf (item);
    // The lower bound matters: for an item not in the list, -1 + 1 would select the first item.
    if (index >= 0 && index < list.size() - 1)
        selectOne (list.getUnchecked (index + 1), addToSelection);
}

//==============================================================================
var BaseManagerCore::removeAllItemsFromScript (const var::NativeFunctionArgs&)
{
    clear();
    return var();
}

var BaseManagerCore::getItemsFromScript (const var::NativeFunctionArgs&)
{
    // As with the selected items' JSON, an empty manager gives void here and not an empty array.
    var result;
    const ScopedLock sl (getItemsLock());
    for (int i = 0; i < getNumItemsUnderLock(); ++i)
        result.append (getItemUnderLock (i)->getScriptObject());
    return result;
}

var BaseManagerCore::getItemWithNameFromScript (const var::NativeFunctionArgs& a)
{
    if (! ScriptTarget::checkNumArgs (niceName, a, 1))
        return var();

    auto* item = findItemWithName (a.arguments[0].toString(), true);
    return item != nullptr ? item->getScriptObject() : var();
}

var BaseManagerCore::getItemAtFromScript (const var::NativeFunctionArgs& a)
{
    if (! ScriptTarget::checkNumArgs (niceName, a, 1))
        return var();

    return getScriptObjectAt ((int) a.arguments[0]);
}

var BaseManagerCore::getItemIndexFromScript (const var::NativeFunctionArgs& a)
{
    // A script gets void for an unusable argument, but -1 for a script object that belongs to no
    // item of this manager.
    int index = -1;
    if (! getScriptItemIndex (a, index))
        return var();
    return index;
}

var BaseManagerCore::getItemBeforeFromScript (const var::NativeFunctionArgs& a)
{
    int index = -1;
    // Index 0 has nothing before it and -1 is not an item here, so both give void.
    if (! getScriptItemIndex (a, index) || index <= 0)
        return var();
    return getScriptObjectAt (index - 1);
}

var BaseManagerCore::getItemAfterFromScript (const var::NativeFunctionArgs& a)
{
    int index = -1;
    if (! getScriptItemIndex (a, index))
        return var();
    return getScriptObjectAt (index + 1);
}

var BaseManagerCore::reorderItemsFromScript (const var::NativeFunctionArgs&)
{
    reorderItems();
    return var();
}

// An index outside the list gives void, and getItemAfter relies on this for the last item: of
// three items, index 2 asks for 3 and gets void.
var BaseManagerCore::getScriptObjectAt (int index)
{
    const ScopedLock sl (getItemsLock());
    if (isPositiveAndBelow (index, getNumItemsUnderLock()))
        return getItemUnderLock (index)->getScriptObject();
    return var();
}

// The return value says whether the argument could be used, and index whether it was found. On
// false, index is left as the caller set it; on true, -1 means that no item here has that script
// object.
bool BaseManagerCore::getScriptItemIndex (const var::NativeFunctionArgs& a, int& index)
{
    if (! ScriptTarget::checkNumArgs (niceName, a, 1))
        return false;

    auto* d = a.arguments[0].getDynamicObject();
    if (d == nullptr || ! d->hasProperty ("_ptr"))
        return false;

    auto* item = findItemForScriptObject (a.arguments[0]);
    index = item != nullptr ? indexOfBaseItem (item) : -1;
    return true;
}

// Items are found by the identity of their script objects among this
// manager's items, and the manager through a reference held by the native
// function itself: nothing a script can write (such as a "_ptr" property)
// ever leads to a native object.
void BaseManagerCore::initScriptObject (DynamicObject& d)
{
    EnablingControllableContainer::initScriptObject (d);
    registerScriptFunctions (d);
}

void BaseManagerCore::registerScriptFunctions (DynamicObject& d)
{
    using ScriptMethod = var (BaseManagerCore::*) (const var::NativeFunctionArgs&);

    // The script functions hold a weak reference because a script may keep them longer than the
    // manager lives.
    WeakReference<ControllableContainer> self (this);

    // Methods that change the list run with the message thread held still.
    auto bind = [&d, self] (const char* name, ScriptMethod method, bool changesTree = false)
    {
        d.setMethod (name, [self, method, changesTree] (const var::NativeFunctionArgs& a) -> var
        {
            // Declared outside the condition so that the lock lasts until the method has returned.
            // It is gained before the manager is resolved, so a manager deleted during the wait is
            // seen as gone.
            std::optional<ScriptStructureLock> treeLock;
            if (changesTree && ! treeLock.emplace().lockWasGained())
                return var();
            auto* m = dynamic_cast<BaseManagerCore*> (self.get());
            // The function answers only when called on this manager's own script object; copied
            // onto another object, it returns void.
            if (m == nullptr || a.thisObject.getDynamicObject() != m->scriptObject.getDynamicObject())
                return var();
            return (m->*method) (a);
        });
    };

    bind ("addItem", &BaseManagerCore::addItemFromScript, true);
    bind ("removeItem", &BaseManagerCore::removeItemFromScript, true);
    bind ("removeAll", &BaseManagerCore::removeAllItemsFromScript, true);
    bind ("getItems", &BaseManagerCore::getItemsFromScript);
    bind ("getItemWithName", &BaseManagerCore::getItemWithNameFromScript);
    bind ("getItemAt", &BaseManagerCore::getItemAtFromScript);
    bind ("getItemIndex", &BaseManagerCore::getItemIndexFromScript);
    bind ("getItemBefore", &BaseManagerCore::getItemBeforeFromScript);
    bind ("getItemAfter", &BaseManagerCore::getItemAfterFromScript);
    bind ("reorderItems", &BaseManagerCore::reorderItemsFromScript, true);
}

//==============================================================================
void BaseManagerCore::addSnapGridParameters()
{
    // snapGridMode stands for all three parameters, so a second call adds nothing.
    if (snapGridMode != nullptr)
        return;

    snapGridMode = addBoolParameter ("Snap Grid Mode", "If enabled, this will force moving objects snap to grid", false);
    showSnapGrid = addBoolParameter ("Show Snap Grid", "If checked, this will show the snap grid", false);
    snapGridSize = new IntParameter (getUniqueNameForNewMember ("Snap Grid Size"), "The size of the grid cells to snap to", 20, 4, 1000);
    addControllable (snapGridSize);
}

bool BaseManagerCore::checksSavedDepth() const
{
    // Depth is not checked item by item during a load.
    if (mainEngineIsLoadingFile() || isCurrentlyLoadingData)
        return false;
    // An action's first perform does what its maker checked; an undo or a
    // redo brings back what was checked where it stood then, which may since
    // lie deeper: they are checked again.
    auto* um = UndoMaster::getInstanceWithoutCreating();
    // With no undo history, or outside any action, the check applies. Undo and redo are tested
    // before isPerformingAction, so they are checked even if both are reported at once. The
    // history is not created just to answer this question.
    return um == nullptr || um->isPerformingUndoRedo() || ! um->isPerformingAction();
}

// True means refused, with the reason already logged, so the caller only has to stop. Whether a
// check is due at all is a separate question, answered by checksSavedDepth.
bool BaseManagerCore::refusesItemsAtDepth (int itemDepth, const String& refusal)
{
    const auto r = SavedDepth::checkChild (*this, itemDepth);
    if (r.wasOk())
        return false;

    NLOGWARNING (niceName, refusal << ": " << r.getErrorMessage());
    return true;
}

bool BaseManagerCore::refusesPastedItems (const var& entries)
{
    // There is one verdict for the whole paste, not one for each entry.
    const auto r = LoadCheck::asNewItems (*this, entries);
    if (r.wasOk())
        return false;

    NLOGWARNING (niceName, "Not pasted: " << r.getErrorMessage());
    return true;
}

//==============================================================================
String BaseManagerCore::whyNotASavedList (const var& items)
{
    // No list at all is acceptable, since getJSONData writes no "items" entry when nothing is to
    // be saved. An empty result means no objection, while a single entry that is not an object,
    // such as the 5 in [{}, 5], rejects the whole list.
    if (items.isVoid())
        return {};
    auto* list = items.getArray();
    if (list == nullptr)
        return "saved items are not a list, none loaded";
    for (auto& entry : *list)
        if (entry.getDynamicObject() == nullptr)
            return "saved items are not a list of objects, none loaded";
    return {};
}

//==============================================================================
bool BaseManagerCore::mainEngineIsLoadingFile()
{
    return Engine::mainEngine != nullptr && Engine::mainEngine->isLoadingFile;
}

bool BaseManagerCore::readsDocument()
{
    auto* engine = Engine::mainEngine;
    // Narrower than mainEngineIsLoadingFile: the engine must also hold loading data that is not
    // void.
    return engine != nullptr && engine->isLoadingFile && ! engine->loadingData.isVoid();
}

// Null tells the caller to make the edit directly. This is the case while a file loads or the
// engine clears, and while an action, undo or redo runs, so that edits made by an action are not
// recorded as further actions.
UndoMaster* BaseManagerCore::getUndoMasterForUndoableForm()
{
    auto* root = Engine::mainEngine;
    if (root == nullptr || root->isLoadingFile || root->isClearing)
        return nullptr;

    auto* um = UndoMaster::getInstance();
    if (um == nullptr || um->isPerformingAction() || um->isPerformingUndoRedo())
        return nullptr;

    return um;
}

bool BaseManagerCore::isMessageThreadOrLocked()
{
    auto* mm = MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && (mm->isThisTheMessageThread() || mm->currentThreadHasLockedMessageManager());
}

// Takes the actions over: they go either to the undo master or are performed here in order and
// deleted, so the caller must not use them afterwards. Null entries are skipped, and the result of
// perform is ignored.
void BaseManagerCore::performOrDiscard (const String& name, Array<UndoableAction*> actions)
{
    if (auto* um = getUndoMasterForUndoableForm())
    {
        um->performActions (name, actions);
        return;
    }

    // No history to keep them: perform them as direct edits.
    for (auto* a : actions)
    {
        if (a != nullptr)
            a->perform();
        delete a;
    }
}

int BaseManagerCore::indexOfChild (ControllableContainer* c)
{
    for (int i = 0; i < controllableContainers.size(); ++i)
        if (controllableContainers.getReference (i).get() == c)
            return i;
    return -1;
}

void BaseManagerCore::selectOne (BaseItem* item, bool addToSelection)
{
    if (auto* selection = InspectableSelectionManager::mainSelectionManager)
        selection->selectInspectable (item, ! addToSelection, true);
}

//==============================================================================
// The same questions as ControllableContainer's, answered from the index for
// the children: a member clashes with a candidate equal to its short or nice
// name, or to its short name ignoring case.
bool BaseManagerCore::childNameClashes (const String& candidate)
{
    {
        // Controllables are not in the index and are scanned on every call. The enclosing block
        // releases their lock before the names lock is taken, so the two are not held together.
        const ScopedLock sl (controllables.getLock());
        for (auto* c : controllables)
            if (c->shortName == candidate || c->niceName == candidate || c->shortName.equalsIgnoreCase (candidate))
                return true;
    }

    // Null or not yet built means the child list is still short, and the base answers by its own
    // means. Once built, the index decides alone: a child with short name "myCue" clashes with
    // "MYCUE" through the key "mycue".
    if (auto* index = nameIndexes.load (std::memory_order_acquire))
    {
        const ScopedLock sl (index->lock);
        if (index->built)
            return hasLiveEntry (index->byShortName, candidate, nullptr, this) || hasLiveEntry (index->byNiceName, candidate, nullptr, this)
                || hasLiveEntry (index->byLowerShortName, candidate.toLowerCase(), nullptr, this);
    }

    return EnablingControllableContainer::childNameClashes (candidate);
}

// Unlike childNameClashes, this compares one kind of name, with case, and leaves out the two given
// members, so that a member does not clash with itself.
bool BaseManagerCore::hasOtherChildNamed (const String& name, bool isNiceName, Controllable* exceptControllable,
                                          ControllableContainer* exceptContainer)
{
    {
        const ScopedLock sl (controllables.getLock());
        for (auto* c : controllables)
            if (c != exceptControllable && (isNiceName ? c->niceName : c->shortName) == name)
                return true;
    }

    if (auto* index = nameIndexes.load (std::memory_order_acquire))
    {
        const ScopedLock sl (index->lock);
        if (index->built)
            return hasLiveEntry (isNiceName ? index->byNiceName : index->byShortName, name, exceptContainer, this);
    }

    return EnablingControllableContainer::hasOtherChildNamed (name, isNiceName, exceptControllable, exceptContainer);
}

ControllableContainer* BaseManagerCore::getControllableContainerByName (const String& name, bool searchNiceNameToo,
                                                                        bool searchLowerCaseToo)
{
    if (auto* index = nameIndexes.load (std::memory_order_acquire))
    {
        const ScopedLock sl (index->lock);
        if (index->built)
        {
            ControllableContainer* found = nullptr;
            bool several = false;

            // Gathers matches from up to three maps. A child found again under another key counts
            // once, because it equals found. If one child has the short name "fade" and another
            // the nice name "fade", several becomes true and the base search picks by list order.
            // With no match at all, null is returned without a further search.
            auto collect = [&] (const NameIndex& index, const String& key)
            {
                const auto range = index.equal_range (key);
                for (auto entry = range.first; entry != range.second; ++entry)
                {
                    auto* c = entry->second.get();
                    if (c == nullptr || c == found || c->parentContainer.get() != this)
                        continue;
                    several = several || found != nullptr;
                    found = c;
                }
            };

            collect (index->byShortName, name);
            if (searchNiceNameToo)
                collect (index->byNiceName, name);
            if (searchLowerCaseToo)
                collect (index->byLowerShortName, name.toLowerCase());

            // The only match is the first one; of several, the list order decides.
            if (! several)
                return found;
        }
    }

    return EnablingControllableContainer::getControllableContainerByName (name, searchNiceNameToo, searchLowerCaseToo);
}

bool BaseManagerCore::hasLiveEntry (const NameIndex& index, const String& name, const ControllableContainer* except,
                                    const ControllableContainer* owner)
{
    // Several children can share a key, so the whole range is searched. An entry counts only if
    // its child still exists and still has this owner, since a deleted or moved child can remain
    // filed for a while. The caller holds the names lock.
    const auto range = index.equal_range (name);
    for (auto entry = range.first; entry != range.second; ++entry)
        if (auto* c = entry->second.get(); c != nullptr && c != except && c->parentContainer.get() == owner)
            return true;

    return false;
}

// Files a child under its three names or takes it out again. For removal, childNames must be the
// names it was filed under: after a rename from "a" to "b" the entries are still under "a", and
// the new name would not find them.
void BaseManagerCore::indexNames (NameIndexes& indexes, ControllableContainer* child, const ChildNames& childNames, bool add)
{
    auto file = [child, add] (NameIndex& index, const String& key)
    {
        if (add)
        {
            index.emplace (key, child);
            return;
        }

        // erase returns the next entry, which keeps the loop valid while it removes. Entries under
        // this key whose child is gone are dropped along the way.
        const auto range = index.equal_range (key);
        for (auto entry = range.first; entry != range.second;)
        {
            auto* c = entry->second.get();
            entry = (c == child || c == nullptr) ? index.erase (entry) : std::next (entry);
        }
    };

    file (indexes.byShortName, childNames.shortName);
    file (indexes.byNiceName, childNames.niceName);
    file (indexes.byLowerShortName, childNames.lowerShortName);
}

void BaseManagerCore::indexAllChildren (NameIndexes& indexes, const Array<ControllableContainer*>& children)
{
    // Set before the children are filed, which no reader can notice because the caller holds the
    // names lock throughout. A child listed twice is filed once.
    indexes.built = true;
    for (auto* c : children)
    {
        if (indexes.childNames.find (c) != indexes.childNames.end())
            continue;

        ChildNames childNames { c->shortName, c->niceName, c->shortName.toLowerCase() };
        indexes.childNames.emplace (c, childNames);
        indexNames (indexes, c, childNames, true);
    }
}

// Keeps the index in step with one child. Below childrenToIndex nothing is recorded; the new child
// that reaches it causes all children to be filed. After that, a new child is added and a renamed
// one is moved to its new keys. A rename alone never starts the index, however long the list is.
void BaseManagerCore::recordChildNames (ControllableContainer* child, bool isNewChild)
{
    bool startIndex = false;
    {
        auto* index = nameIndexes.load (std::memory_order_acquire);
        const bool built = index != nullptr && [index] { const ScopedLock sl (index->lock); return index->built; }();
        if (! built && ! (isNewChild && controllableContainers.size() >= childrenToIndex))
            return;
        startIndex = ! built;
    }

    // The list grew long enough: every child is filed, taken from the list
    // before the (leaf) names lock is held again.
    Array<ControllableContainer*> children;
    if (startIndex)
    {
        const ScopedLock cl (controllableContainers.getLock());
        for (auto& ref : controllableContainers)
            if (auto* c = ref.get())
                children.add (c);
    }

    auto& index = madeOnce (nameIndexes, [] { return std::make_unique<NameIndexes>(); });
    const ScopedLock sl (index.lock);
    // Tested again because another thread may have built the index since the first look. In that
    // case only this child is brought up to date below, and the gathered list is not used.
    if (! index.built)
    {
        indexAllChildren (index, children);
        return;
    }

    ChildNames current { child->shortName, child->niceName, child->shortName.toLowerCase() };
    auto found = index.childNames.find (child);
    if (found == index.childNames.end())
    {
        // A rename reported by a descendant, or by a child already removed.
        if (! isNewChild)
            return;

        index.childNames.emplace (child, current);
    }
    else
    {
        auto& old = found->second;
        // The lower-case name derives from the short name, so comparing these two is enough to see
        // that nothing changed.
        if (old.shortName == current.shortName && old.niceName == current.niceName)
            return;

        // Must come before old is overwritten: old refers to the stored names, which are the only
        // way to find the entries to remove.
        indexNames (index, child, old, false);
        old = current;
    }

    indexNames (index, child, current, true);
}

void BaseManagerCore::onChildContainerAdded (ControllableContainer* child)
{
    // Filed before the base reacts, so name queries made from there can already find the new
    // child.
    recordChildNames (child, true);
    EnablingControllableContainer::onChildContainerAdded (child);
}

void BaseManagerCore::onChildContainerRemoved (ControllableContainer* child)
{
    if (auto* index = nameIndexes.load (std::memory_order_acquire))
    {
        const ScopedLock sl (index->lock);
        auto found = index->childNames.find (child);
        if (found != index->childNames.end())
        {
            // The names are used first and erased second, as found->second is gone after the
            // erase. The record must go too: it is keyed by address, and a later child at the same
            // address would be taken for this one.
            indexNames (*index, child, found->second, false);
            index->childNames.erase (found);
        }
    }

    EnablingControllableContainer::onChildContainerRemoved (child);
}

void BaseManagerCore::childAddressChanged (ControllableContainer* child)
{
    // A null child has no names to record, but the base is still told of the change.
    if (child != nullptr)
        recordChildNames (child, false);

    EnablingControllableContainer::childAddressChanged (child);
}

void BaseManagerCore::containerNiceNameChanged (ControllableContainer* child)
{
    // Before the base keeps names unique: its check must see the new name.
    if (child != nullptr)
        recordChildNames (child, false);

    EnablingControllableContainer::containerNiceNameChanged (child);
}

} // namespace juce
