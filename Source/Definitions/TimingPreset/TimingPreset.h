#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Common/StructureLockedDestruction.h"
#include "Definitions/Command/TimingFields.h"

/** A numbered delay-and-fade recipe that timings of type "Preset" name by
    "ID". Commands read it while they compute, on any thread, under the
    Brain's structure lock, which its destruction takes first; they copy its
    curves (ResolvedTiming), so an edit or a deletion never reaches a fade
    that is already running. */
class TimingPreset : private StructureLockedDestruction,
                     public ConsoleItem
{
public:
    explicit TimingPreset (juce::var params = juce::var());
    ~TimingPreset() override;

    static const ConsoleItemKind kind;

    /** "Delay" to "Fade random", the curves and the multiplicator lists. */
    TimingFields fields;

    /** "ID - Name", and the preset's place in its manager's ID order. */
    void updateName();
    /** The thru switches show or hide what only they use. */
    void updateDisplay();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onRenamedInternal() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimingPreset)
};
