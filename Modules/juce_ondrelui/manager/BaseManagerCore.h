#pragma once

namespace juce
{

/** The part of every BaseManager that does not depend on its item type: the
    view and editing flags, the saved form around the items, selection
    requests, the script functions that only read the list, the undo-master
    checks, and a hashed index of the children's names that keeps the
    unique-name checks and name lookups of a long list from comparing with
    every sibling.

    BaseManager<T> owns the typed list and answers the few questions this
    class asks about it (its lock, its size, an item by position). */
class BaseManagerCore : public EnablingControllableContainer,
                        public BaseItemListener
{
public:
    explicit BaseManagerCore (const String& name);
    ~BaseManagerCore() override;

    //==============================================================================
    String itemTypeName;

    bool userCanAdd = true;
    bool selectItemOnAdd = true;
    bool sortOnAdd = true;
    bool handlingSeveralItems = false;
    Point<float> pasteOffset;
    Point<int> viewOffset;
    float viewZoom = 1.0f;
    bool editorShowsItems = true;

    BoolParameter* snapGridMode = nullptr;
    BoolParameter* showSnapGrid = nullptr;
    IntParameter* snapGridSize = nullptr;

    //==============================================================================
    // The list seen without its type
    int getNumItems();
    Array<BaseItem*> getBaseItemsArray();

    /** Exact short name (or nice name when asked), then short name ignoring case. */
    BaseItem* findItemWithName (const String& name, bool searchNiceNameToo = false);

    /** The item of this manager whose script object this is; null for any
        other value, whatever properties it carries. */
    BaseItem* findItemForScriptObject (const var& object);

    /** Sorts by the manager's order, if it has one, and tells the listeners. */
    virtual void reorderItems() = 0;

    /** Adds the items of a saved form's "items" list. */
    virtual void loadItemsList (var data) = 0;

    /** Loads entries into the existing items of the same name; creates,
        removes and moves nothing. */
    virtual void updateItemsByName (var data);

    /** The selected, savable items' objects in list order; void when none. */
    virtual var getSelectedItemsJSON();

    /** Adds items made from a list of saved forms (each may hold "index") as
        one change; the items added. */
    virtual Array<BaseItem*> addBaseItemsFromJSON (var entries, bool addToUndo) = 0;

    /** Pastes parsed clipboard data as the manager's paste does; the items pasted. */
    virtual Array<BaseItem*> pasteBaseItemsFromData (var data, bool showWarning) = 0;

    /** Whether items whose saved forms nest that deep (SafeJSON::depthOf),
        brought into this list, would nest the project past what a file can
        be opened with (SavedDepth); logs why after the refusal ("Not added").
        Never while the project or this list loads, nor in an action's first
        perform, which its maker checked; an undo or a redo is checked, as
        what it brings back may since lie deeper. The depth is asked for only
        when the check applies: a load's lists are not walked. */
    template <class DepthOfItems>
    bool refusesItemsOfDepth (DepthOfItems&& depthOfItems, const String& refusal)
    {
        return checksSavedDepth() && refusesItemsAtDepth (depthOfItems(), refusal);
    }
    bool checksSavedDepth() const;
    bool refusesItemsAtDepth (int itemDepth, const String& refusal);

    /** Whether a paste of entries, the new items' data, is refused whole
        (LoadCheck::asNewItems), as an ADD or a script's addItem is; logs
        "Not pasted" and why when it is. Checked before any item is made. */
    bool refusesPastedItems (const var& entries);

    //==============================================================================
    // The saved form of a list, as a load from outside must give it
    /** Why items, the "items" of a saved form, are no list in its saved form
        (absent, or a list of objects): the line a load logs under the list's
        name; empty when they are. */
    static String whyNotASavedList (const var& items);

    // (LoadCheck checks every list of data from outside before it loads.)

    //==============================================================================
    // Saved form and OSCQuery
    var getJSONData (bool includeNonOverriden = false) override;
    void loadJSONDataInternal (var data) override;
    /** The saved form of the first item saved with the list from index on,
        index then past it; false when there is none left. */
    bool getNextSavedItemForm (int& index, bool includeNonOverriden, var& form);
    /** The same as text: holds in out the text the first item saved with the
        list from index on keeps, or makes it (kept by the item when nothing
        in it was left out) when its assembly allows, or leaves it out; index
        then past it. beforeItem writes what comes before the item's text.
        False when there is none left. */
    bool holdNextSavedItemText (int& index, SavedTextBuilder& out, const std::function<void()>& beforeItem);
    var getOSCQueryData() override;
    String getScriptTargetString() override;

    //==============================================================================
    // Requests of the items
    void requestSelectAll (bool addToSelection) override;
    void requestSelectPrevious (BaseItem* item, bool addToSelection) override;
    void requestSelectNext (BaseItem* item, bool addToSelection) override;

    //==============================================================================
    // Script functions; the manager behind a call is the one whose script
    // object the call was made on (see registerScriptFunctions).
    virtual var addItemFromScript (const var::NativeFunctionArgs& a) = 0;
    virtual var removeItemFromScript (const var::NativeFunctionArgs& a) = 0;
    var removeAllItemsFromScript (const var::NativeFunctionArgs&);
    var getItemsFromScript (const var::NativeFunctionArgs&);
    var getItemWithNameFromScript (const var::NativeFunctionArgs& a);
    var getItemAtFromScript (const var::NativeFunctionArgs& a);
    var getItemIndexFromScript (const var::NativeFunctionArgs& a);
    var getItemBeforeFromScript (const var::NativeFunctionArgs& a);
    var getItemAfterFromScript (const var::NativeFunctionArgs& a);
    var reorderItemsFromScript (const var::NativeFunctionArgs&);

protected:
    /** The typed list's lock; getNumItemsUnderLock and getItemUnderLock are
        called with it held. */
    virtual const CriticalSection& getItemsLock() = 0;
    virtual int getNumItemsUnderLock() = 0;
    virtual BaseItem* getItemUnderLock (int index) = 0;

    /** Creates the three snap-grid parameters, for managers with a free view. */
    void addSnapGridParameters();

    static bool mainEngineIsLoadingFile();

    /** While the main engine reads a document: the entries a list is given
        then are the document's, read once, each let go of as soon as its
        item has loaded. */
    static bool readsDocument();

    /** The undo master when an undoable form can be recorded now, else null. */
    static UndoMaster* getUndoMasterForUndoableForm();

    static bool isMessageThreadOrLocked();

    /** Hands the actions over, or performs and deletes them when nothing can
        be recorded. */
    static void performOrDiscard (const String& name, Array<UndoableAction*> actions);

    /** With the child list's lock held. */
    int indexOfChild (ControllableContainer* c);

    void selectOne (BaseItem* item, bool addToSelection);

    /** The list's script functions, added when the script object is first made. */
    void initScriptObject (DynamicObject& d) override;

    //==============================================================================
    // Once the list is long, the name index follows every child from its
    // addition to its removal, and every rename in between.
    bool childNameClashes (const String& candidate) override;
    bool hasOtherChildNamed (const String& name, bool isNiceName, Controllable* exceptControllable,
                             ControllableContainer* exceptContainer) override;
    ControllableContainer* getControllableContainerByName (const String& name, bool searchNiceNameToo,
                                                           bool searchLowerCaseToo) override;
    void onChildContainerAdded (ControllableContainer* child) override;
    void onChildContainerRemoved (ControllableContainer* child) override;
    void childAddressChanged (ControllableContainer* child) override;
    void containerNiceNameChanged (ControllableContainer* child) override;

private:
    var getScriptObjectAt (int index);

    /** False (void result) without argument or for a value that is no script
        object; otherwise the item's position, -1 when it is not one of ours. */
    bool getScriptItemIndex (const var::NativeFunctionArgs& a, int& index);
    int indexOfBaseItem (const BaseItem* item);

    void registerScriptFunctions (DynamicObject& d);

    struct ChildNames
    {
        String shortName, niceName, lowerShortName;
    };

    /** The children under each name, in no particular order. */
    using NameIndex = std::unordered_multimap<String, WeakReference<ControllableContainer>>;

    /** A list this short is searched faster than it is indexed: the index is
        built when the list first reaches it (most managers, such as a
        fixture's patches, never do). */
    static constexpr int childrenToIndex = 16;

    struct NameIndexes;

    /** Files the child under its names, or takes it out. Under the index's lock. */
    static void indexNames (NameIndexes& index, ControllableContainer* child, const ChildNames& childNames, bool add);
    void recordChildNames (ControllableContainer* child, bool isNewChild);
    /** Files every child of the list: it just grew long enough. Under the index's lock. */
    static void indexAllChildren (NameIndexes& index, const Array<ControllableContainer*>& children);

    /** Whether a live child of owner other than except is filed under the name. Under its lock. */
    static bool hasLiveEntry (const NameIndex& index, const String& name, const ControllableContainer* except,
                              const ControllableContainer* owner);

    struct NameIndexes
    {
        /** A leaf lock: guards what follows. */
        CriticalSection lock;
        /** Whether the index is kept (else the lookups walk the list, as the base does). */
        bool built = false;
        std::unordered_map<const ControllableContainer*, ChildNames> childNames;
        NameIndex byShortName, byNiceName, byLowerShortName;
    };

    /** Made, from any thread, when the list first grows long enough to be
        indexed, and kept until the manager goes; null while the lookups walk
        the list (most managers, such as a fixture's patches, never make it). */
    std::atomic<NameIndexes*> nameIndexes { nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseManagerCore)
};

} // namespace juce
