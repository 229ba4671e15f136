#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The console element a feedback item mirrors ("Source type" and its
    page, column, row and number), shared by the OSC and MIDI feedbacks: it
    adds the parameters to its item and builds the key the element reports
    under. */
class FeedbackSource
{
public:
    enum Kind
    {
        virtualFader = 0, virtualRotary, virtualFaderAbove, virtualFaderBelow, virtualButton,
        encoder, grandMaster, blackOut, midiLock, blind, highlight
    };

    /** Adds the seven source parameters to item, in their order; called
        once, from the item's constructor. */
    void addParameters (juce::ControllableContainer& item);

    juce::EnumParameter* sourceType = nullptr;
    juce::IntParameter* sourceId = nullptr;
    juce::IntParameter* sourcePage = nullptr;
    juce::BoolParameter* onlyIfCurrentPage = nullptr;
    juce::IntParameter* sourceCol = nullptr;
    juce::IntParameter* sourceRow = nullptr;
    juce::IntParameter* sourceNumber = nullptr;

    Kind getKind();
    static bool isButtonKind (Kind k) noexcept
    {
        return k == virtualFaderAbove || k == virtualFaderBelow || k == virtualButton;
    }

    /** "/virtfader/2/5", "/encoder/4", "/grandmaster" ... */
    juce::String getLookupKey();

    /** Whether p is one of the parameters that change the visibility. */
    bool changesVisibility (juce::Parameter* p) const noexcept   { return p == sourceType || p == sourcePage; }

    /** Hides the source parameters the current kind does not use (inspector only). */
    void refreshVisibility();

    /** The interface a feedback item reports to: the parent of its list, found once and kept in cache
        (any thread; the item never changes list). */
    template <class InterfaceType>
    static InterfaceType* owningInterface (juce::ControllableContainer& item, std::atomic<InterfaceType*>& cache)
    {
        if (auto* cached = cache.load())
            return cached;

        if (auto* list = item.parentContainer.get())
            if (auto* found = dynamic_cast<InterfaceType*> (list->parentContainer.get()))
                cache = found;

        return cache.load();
    }
};
