#pragma once

#include "MapperStep.h"
#include "Definitions/Command/CommandSelectionManager.h"
#include <atomic>
#include <vector>

class Mapper;
class ChannelType;

/** One row of a mapper: a selection, the channel type it follows and its
    steps, which cut the followed channel's scale into consecutive stretches.
    Each step runs from the end values of the step before it (the first from
    the last's) to its own.

    Threads: computed by its mapper under the Brain's structure lock and the
    selection lock; deleted under the structure lock, after which the mapper
    drops what it took from the row. */
class MapperRow : private StructureLockedDestruction,
                  public juce::BaseItem
{
public:
    explicit MapperRow (juce::var params = juce::var());
    ~MapperRow() override;

    juce::TargetParameter* followedChannel = nullptr;
    CommandSelectionManager selection;
    juce::BaseManager<MapperStep> steps { "Steps" };

    /** The mapper that computed the row last; cleared by a mapper going first. */
    std::atomic<Mapper*> parentMapper { nullptr };

    /** What the row gives one channel: the followed channel of its sub-fixture
        (null when it has none) and, per laid-out step, its stretch and values. */
    struct Span
    {
        double start = 0.0, width = 0.0;
        float from = -1.0f, to = -1.0f;
    };
    struct ChannelResult
    {
        SubFixtureChannel* channel = nullptr;
        SubFixtureChannel* followed = nullptr;
        std::vector<Span> spans;
    };

    /** Computes the selection (the caller holds the selection lock), lays the
        enabled steps out in list order, computes and chains them; one result
        per channel in the order first met. Nothing for a disabled row. */
    std::vector<ChannelResult> computeValues (Mapper& owner);

    /** The row's mapper: the parent of its list, when that is a mapper. */
    Mapper* findMapper();

private:
    /** The enabled steps whose "Step value" keeps the order, placed on the scale. */
    std::vector<MapperStep*> layOutSteps();
    /** Every record gets its start from the previous step's end, cyclically. */
    static void chainSteps (const std::vector<MapperStep*>& laidOut, const std::vector<SubFixtureChannel*>& channels);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapperRow)
};
