#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/Common/StructureLockedDestruction.h"
#include "Definitions/Command/CommandValue.h"
#include <unordered_map>
#include <vector>

class SubFixture;
class SubFixtureChannel;

/** One step of a mapper row: where its stretch of the followed channel's
    scale ends ("Step value") and the values its command values give the
    row's channels there.

    Threads: computed by its row under the Brain's structure lock (and the
    selection lock), on the thread that recomputes the mapper; deleted under
    the structure lock, so a computation never reads a step half gone. */
class MapperStep : private StructureLockedDestruction,
                   public juce::BaseItem
{
public:
    explicit MapperStep (juce::var params = juce::var());
    ~MapperStep() override;

    /** A channel's value across the step: -1 stands for the incoming value. */
    struct Record
    {
        float start = -1.0f, end = -1.0f;
    };

    juce::FloatParameter* stepValue = nullptr;
    CommandValueManager values { "CommandValue" };

    /** Set by the row's layout. */
    double rangeStart = 0.0, rangeWidth = 0.0;

    /** The records of the last computation, and their channels in the order met. */
    std::unordered_map<SubFixtureChannel*, Record> records;
    std::vector<SubFixtureChannel*> recordOrder;

    /** Rebuilds the records' end values from the command values for the
        selection, in selection order. */
    void computeValues (const juce::Array<SubFixture*>& selection);

    /** The record of c, made (-1, -1) when missing. */
    Record& recordFor (SubFixtureChannel* c);

private:
    void addCommandValue (CommandValue& cv, const juce::Array<SubFixture*>& selection);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapperStep)
};
