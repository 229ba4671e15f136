#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Common/StructureLockedDestruction.h"
#include <atomic>

/** A numbered response curve over the positions 0 to 1 that effect rows of
    "Curve Type" "Preset" play by "ID". Effects evaluate it in the channel
    phase; its keys are guarded by the curve's own lock, and its deletion
    takes the Brain's structure lock first, so a lookup made under that lock
    never meets a half-destroyed preset. */
class CurvePreset : private StructureLockedDestruction,
                    public ConsoleItem
{
public:
    explicit CurvePreset (juce::var params = juce::var());
    ~CurvePreset() override;

    static const ConsoleItemKind kind;

    /** "Curve": the identity (0, 0) to (1, 1) until edited. */
    juce::Automation curve { "Automation" };

    /** "ID - Name", and the preset's place in its manager's ID order. */
    void updateName();

    /** Grows with every edit of the curve: effects playing it sample it again. */
    std::atomic<juce::uint32> curveEdits { 0 };

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    void onRenamedInternal() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurvePreset)
};
