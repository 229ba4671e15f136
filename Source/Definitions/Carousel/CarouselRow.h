#pragma once

#include "CarouselStep.h"
#include "Definitions/Command/CommandSelectionManager.h"
#include <unordered_map>
#include <vector>

class Carousel;
class SubFixtureChannel;

/** One line of a carousel: a selection, its steps laid out on one cycle by
    their "Step duration", and how the selected sub-fixtures are spread over
    that cycle (offsets) and how fast each runs it (speed factors).

    Threads: computeValues runs under the Brain's structure lock on the
    thread that computes the carousel; the carousel copies the results for
    the channel phase, which never reads the row. Destruction takes the
    structure lock first. */
class CarouselRow : private StructureLockedDestruction,
                    public juce::BaseItem
{
public:
    explicit CarouselRow (juce::var params = juce::var());
    ~CarouselRow() override;

    juce::String objectType;
    juce::var objectData;

    juce::BaseManager<CarouselStep> steps { "Steps" };

    juce::FloatParameter* elementsStart = nullptr;
    juce::FloatParameter* elementsSpread = nullptr;
    juce::IntParameter* buddying = nullptr;
    juce::IntParameter* blocks = nullptr;
    juce::IntParameter* wings = nullptr;
    juce::BoolParameter* invertWingsSelection = nullptr;
    juce::FloatParameter* speedShift = nullptr;
    juce::BoolParameter* randomizeSpeedShift = nullptr;
    juce::BoolParameter* randomizeOffsets = nullptr;

    CommandSelectionManager selection;

    /** Each channel's offset on the row's cycle and speed factor (valuesLock). */
    juce::CriticalSection valuesLock;
    std::unordered_map<SubFixtureChannel*, double> channelOffsets, channelSpeedFactors;
    float totalDuration = 0.0f;
    std::atomic<Carousel*> parentCarousel { nullptr };

    /** What one computation gives the carousel: the steps as laid out, and
        the channels that some step sets, in selection order. */
    struct Result
    {
        juce::Array<CarouselStep*> steps;
        std::vector<SubFixtureChannel*> channels;
    };

    /** Lays out the steps, computes their values, links them per channel and
        spreads the channels; false (out empty, maps empty) when the row gives
        no channel a value: disabled, no steps, durations adding up to 0. */
    bool computeValues (Carousel& owner, Result& out);

    void findParentCarousel();

    /** The phase offset (not yet negated) and speed position of sub-fixture
        index i of n, or of the position a selection order gave it. */
    struct Spread
    {
        int count = 1, buddying = 1, blocks = 1, wings = 1;
        bool randomizeOffsets = false, randomizeSpeed = false;
    };
    static void spreadPosition (const Spread& s, int index, const double* selectionPosition, double& p, double& speedPosition);
    /** Offsets mirrored within their range (which always reaches 0 and 1). */
    static void invertOffsets (std::unordered_map<SubFixtureChannel*, double>& offsets);

private:
    void linkSteps (const juce::Array<CarouselStep*>& list, const std::vector<SubFixtureChannel*>& channels);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarouselRow)
};
