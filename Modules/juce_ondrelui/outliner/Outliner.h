#pragma once

namespace juce
{

/** The "Outliner" panel: the whole object tree under the engine's root,
    containers before controllables under each node. Clicking a row selects
    its object; a selection made elsewhere selects its row. Structure changes
    are collected and rebuilt by a 500 ms timer, so a burst rebuilds once. */
class Outliner : public ShapeShifterContentComponent,
                 public ControllableContainerListener,
                 public EngineListener,
                 private Timer
{
public:
    explicit Outliner (const String& contentName = "Outliner");
    ~Outliner() override;

    static constexpr int rebuildIntervalMs = 500;

    TreeView treeView;
    std::unique_ptr<OutlinerItem> rootItem;
    bool enabled = true;
    std::atomic<bool> needsRebuild { true };
    /** Rebuilds of the tree so far. */
    int rebuildCount = 0;

    virtual OutlinerItem* createControllableItem (WeakReference<Controllable> c, bool parentsHidden, bool isFiltered);
    virtual OutlinerItem* createContainerItem (WeakReference<ControllableContainer> cc, bool parentsHidden, bool isFiltered);

    void rebuildTree();
    void setEnabled (bool value);
    void clearTree();
    TreeViewItem* getItemForContainer (ControllableContainer* c);

    void paint (Graphics&) override {}
    void resized() override;

    /** Any change below the root: rebuilt on the next tick, unless loading or clearing. */
    void childStructureChanged (ControllableContainer*) override;
    void fileLoaded() override                  { needsRebuild = true; }
    void engineCleared() override               { needsRebuild = true; }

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
