#pragma once

#include "BundleSelection.h"
#include <functional>

/** A bundle's ordered selections ("Selections"), read first to last. Items
    copy and paste as "BundleSelection"; new ones are not selected. Every
    addition, removal and move is told to onListChanged (the owning bundle's
    members go stale). */
class BundleSelectionManager : public juce::BaseManager<BundleSelection>
{
public:
    BundleSelectionManager();
    ~BundleSelectionManager() override;

    std::function<void()> onListChanged;

    /** Each enabled line's recipe, in list order, under the items lock. */
    juce::Array<BundleSelection::Recipe> getEnabledRecipes();

    void onItemAdded (BundleSelection*, juce::var) override         { listChanged(); }
    void onItemsAdded (juce::Array<BundleSelection*>, juce::var) override { listChanged(); }
    void onItemRemoved (BundleSelection*) override                  { listChanged(); }
    void onItemsRemoved (juce::Array<BundleSelection*>) override    { listChanged(); }
    void moveItemToIndex (BundleSelection* item, int index, bool addToUndo = true) override;

private:
    void listChanged()                                              { if (onListChanged) onListChanged(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BundleSelectionManager)
};
