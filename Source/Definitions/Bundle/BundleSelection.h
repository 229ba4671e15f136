#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** One line of a bundle's recipe: adds ("+") or removes ("-") one ID, or with
    "Thru" the range "ID" to "Last ID" (either way round), of one kind of
    target; "Solo pool" covers every cuelist, effect and carousel whose
    "Solo pool" lies in the range. A disabled line counts for nothing. */
class BundleSelection : public juce::BaseItem
{
public:
    explicit BundleSelection (juce::var params = juce::var());
    ~BundleSelection() override;

    juce::EnumParameter* action = nullptr;
    juce::EnumParameter* targetType = nullptr;
    juce::IntParameter* firstId = nullptr;
    juce::BoolParameter* thru = nullptr;
    juce::IntParameter* lastId = nullptr;

    /** What the bundle reads of the line, copied at once. */
    struct Recipe
    {
        bool adds = true;
        juce::String kind;     // "cuelist" ... "solopool"
        int low = 0, high = 0; // low <= high
    };
    Recipe getRecipe();

    /** "Last ID" is shown exactly while "Thru" is on. */
    void updateVisibility();

    void afterLoad() override                       { updateVisibility(); }
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

private:
    juce::var params;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BundleSelection)
};
