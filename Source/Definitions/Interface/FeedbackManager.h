#pragma once

#include "FeedbackLookupTable.h"

/** An interface's "Feedbacks": the list and the table that finds the
    feedbacks of a report's key, kept current as items are added, removed,
    loaded or edited. The OSC and MIDI lists differ only in their items. */
template <class Item>
class FeedbackManager : public juce::BaseManager<Item>
{
public:
    explicit FeedbackManager (const juce::String& itemType)
        : juce::BaseManager<Item> ("Feedbacks")
    {
        this->itemTypeName = itemType;
    }

    ~FeedbackManager() override
    {
        // Reports must find nothing while the items go.
        lookup.rebuild ({});
        this->clear();
    }

    /** Any thread: every feedback answering the key, in list order. */
    template <typename... Extra>
    void processFeedback (const juce::String& key, const juce::var& value, const juce::String& origin, Extra... extra)
    {
        lookup.dispatch (key, value, origin, extra...);
    }

    void rebuildLookupTable()     { lookup.rebuild (this->getItemsArray()); }

    void afterLoad() override
    {
        juce::BaseManager<Item>::afterLoad();
        rebuildLookupTable();
    }

    // A new feedback answers at once, as an operator expects of an item just added.
    void onItemAdded (Item*, juce::var) override                   { rebuildLookupTable(); }
    void onItemsAdded (juce::Array<Item*>, juce::var) override     { rebuildLookupTable(); }
    void onItemRemoved (Item* item) override                       { lookup.remove (item); }

    void onDescendantControllableChanged (juce::ControllableContainer*, juce::Controllable*) override
    {
        if (! this->isCurrentlyLoadingData)
            rebuildLookupTable();
    }

private:
    FeedbackLookupTable<Item> lookup;
};
