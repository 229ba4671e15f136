#pragma once

namespace juce
{

/** The "Outliner" panel: the whole object tree under the engine's root,
    containers before controllables under each node. Clicking a row selects
    its object; a selection made elsewhere selects its row. Structure changes
    are collected and rebuilt by a 500 ms timer, so a burst rebuilds once.
    The search field filters by name on commit; the eye beside it alternately
    restores every object's default remote visibility and hides everything. */
class Outliner : public ShapeShifterContentComponent,
                 public ControllableContainerListener,
                 public Label::Listener,
                 public Button::Listener,
                 public EngineListener,
                 private Timer
{
public:
    explicit Outliner (const String& contentName = "Outliner");
    ~Outliner() override;

    static constexpr int rebuildIntervalMs = 500;

    Label searchFilter { {}, {} };
    /** The search text is not empty. */
    bool isFiltering = false;
    std::unique_ptr<ImageButton> hideAllButton;
    /** What the next click of the panel eye does: true hides everything, false restores the defaults. */
    bool hideAllState = false;
    TreeView treeView;
    std::unique_ptr<OutlinerItem> rootItem;
    bool enabled = true;
    std::atomic<bool> needsRebuild { true };
    /** Rebuilds of the tree so far. */
    int rebuildCount = 0;

    // Filled by updateFilter and consumed by buildTree; only compared, never dereferenced.
    Array<ControllableContainer*> filterParents, filterMatchedContainers;
    Array<Inspectable*> filterDescendants;
    Array<Controllable*> filterMatchedControllables;

    virtual OutlinerItem* createControllableItem (WeakReference<Controllable> c, bool parentsHidden, bool isFiltered);
    virtual OutlinerItem* createContainerItem (WeakReference<ControllableContainer> cc, bool parentsHidden, bool isFiltered);

    void rebuildTree();
    void setEnabled (bool value);
    void clearTree();
    TreeViewItem* getItemForContainer (ControllableContainer* c);
    /** Finds the search matches (lower-case substring of nice names) and their ancestors. */
    void updateFilter();

    void paint (Graphics&) override {}
    void resized() override;

    /** Any change below the root: rebuilt on the next tick, unless loading or clearing. */
    void childStructureChanged (ControllableContainer*) override;
    void fileLoaded() override                  { needsRebuild = true; }
    void engineCleared() override               { needsRebuild = true; }

    /** The search field committed (Return or loss of focus): rebuilt at once. */
    void labelTextChanged (Label*) override;
    /** The panel eye. */
    void buttonClicked (Button*) override;

    // The engine's steps reach every open outliner.
    /** After the project's own part is loaded: enabled outliners follow the root again and rebuild. */
    static void reattachOpenOutliners();
    /** At the end of a load: disabled outliners let go of the tree and the root. */
    static void releaseDisabledOutliners();
    /** While the project is cleared: empty and deaf. */
    static void suspendOpenOutliners();
    static void resumeOpenOutliners();

private:
    void buildTree (OutlinerItem* parent, ControllableContainer* c, bool parentsHidden);
    void timerCallback() override;

    static Array<Outliner*>& openOutliners();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Outliner)
};

} // namespace juce
