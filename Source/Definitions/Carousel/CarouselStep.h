#pragma once

#include "Definitions/Common/StructureLockedDestruction.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/ChannelValue/ChannelValue.h"
#include <unordered_map>

class Carousel;
class SubFixture;
class SubFixtureChannel;

/** One step of a carousel row: the values it sets (command values over the
    row's selection), its relative duration and how it is reached from the
    step before ("Fade" share of its span, along "Automation").

    Threads: computeValues runs under the Brain's structure lock, on the
    thread that computes the carousel; the carousel copies what the channel
    phase needs, so the engine never reads a step. Destruction takes the
    structure lock first and has the carousel recompute without the step. */
class CarouselStep : private StructureLockedDestruction,
                     public juce::BaseItem
{
public:
    explicit CarouselStep (juce::var params = juce::var());
    ~CarouselStep() override;

    juce::String objectType;
    juce::var objectData;

    /** Where the step ends on the row's cycle of length 1; written by the row. */
    float endPosition = 0.0f;

    juce::FloatParameter* duration = nullptr;
    juce::FloatParameter* fade = nullptr;
    juce::Automation curve { "Automation" };
    CommandValueManager values { "CommandValue" };

    using ChannelValues = std::unordered_map<SubFixtureChannel*, ChannelValuePtr>;
    using StepLinks = std::unordered_map<SubFixtureChannel*, CarouselStep*>;
    /** Rebuilt by computeValues; the start values are written by the row. */
    ChannelValues computedValues;
    /** Per channel of the row: the nearest earlier step that sets it, and
        this step or the nearest later one that does; written by the row. */
    StepLinks previousStepForChannel, nextStepForChannel;

    juce::CriticalSection valuesLock;
    std::atomic<Carousel*> parentCarousel { nullptr };

    /** Each enabled command value's end value (and "HTP Override") for every
        channel of the selected sub-fixtures that it reaches, in selection order. */
    void computeValues (const juce::Array<SubFixture*>& subFixtures);

    /** The place of j among n for "Thru": plain, or mirrored around the middle. */
    static float thruPosition (int j, int n, bool symmetry);

protected:
    void onOwnParameterChangedInternal (juce::Parameter*) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarouselStep)
};
