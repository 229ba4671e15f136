#pragma once

#include "OSCFeedback.h"
#include "../../FeedbackLookupTable.h"

/** An OSC interface's "Feedbacks", with the table that finds the feedbacks
    of a report's key. */
class OSCFeedbackManager : public juce::BaseManager<OSCFeedback>
{
public:
    OSCFeedbackManager();
    ~OSCFeedbackManager() override;

    /** Any thread: every feedback answering the key sends, in list order. */
    void processFeedback (const juce::String& key, const juce::var& value, const juce::String& origin);
    void rebuildLookupTable();

    void afterLoad() override;
    void onItemAdded (OSCFeedback* item, juce::var data) override;
    void onItemsAdded (juce::Array<OSCFeedback*> newItems, juce::var data) override;
    void onItemRemoved (OSCFeedback* item) override;
    void onDescendantControllableChanged (juce::ControllableContainer* cc, juce::Controllable* c) override;

private:
    FeedbackLookupTable<OSCFeedback> lookup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCFeedbackManager)
};
