#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/Common/StructureLockedDestruction.h"

class SubFixture;

/** One line of a selection: add or remove the fixtures or groups with these
    IDs, optionally only some of their sub-fixtures, after passing them through
    a filter. It computes nothing itself (CommandSelectionManager does); it
    shows only the parameters that matter for its target and filter, and is
    listed in the Brain so that a renumbered fixture or group follows into it.
    Its saved keys are the short names of its parameters. Computations read
    it on the engine thread too, so it is deleted under the structure lock. */
class CommandSelection : private StructureLockedDestruction,
                         public juce::BaseItem
{
public:
    explicit CommandSelection (juce::var params = juce::var());
    ~CommandSelection() override;

    juce::var params;
    juce::String objectType;

    // Only "ID" is made at once: a line of a large show is mostly one
    // fixture, and the rest is made when first set or edited. Readers on the
    // engine's paths (the computation) read them without making them.
    juce::LazyParameter<juce::EnumParameter> plusOrMinus { *this, spec (0) };
    juce::LazyParameter<juce::EnumParameter> targetType { *this, spec (1) };
    juce::IntParameter* valueFrom = nullptr;
    /** Its place in the Brain's list of all of its kind (-1: none). */
    int brainSlot = -1;
    juce::LazyParameter<juce::BoolParameter> thru { *this, spec (2) };
    juce::LazyParameter<juce::IntParameter> valueTo { *this, spec (3) };

    juce::LazyParameter<juce::BoolParameter> subSel { *this, spec (4) };
    juce::LazyParameter<juce::IntParameter> subFrom { *this, spec (5) };
    juce::LazyParameter<juce::BoolParameter> subThru { *this, spec (6) };
    juce::LazyParameter<juce::IntParameter> subTo { *this, spec (7) };

    juce::LazyParameter<juce::EnumParameter> filter { *this, spec (8) };
    juce::LazyParameter<juce::StringParameter> pattern { *this, spec (9) };
    juce::LazyParameter<juce::BoolParameter> symmetry { *this, spec (10) };
    juce::LazyParameter<juce::IntParameter> randomSeed { *this, spec (11) };
    juce::LazyParameter<juce::IntParameter> randomNumber { *this, spec (12) };
    juce::LazyParameter<juce::IntParameter> randomBuddy { *this, spec (13) };
    juce::LazyParameter<juce::IntParameter> randomBlock { *this, spec (14) };
    juce::LazyParameter<juce::IntParameter> randomWing { *this, spec (15) };

    juce::LazyParameter<juce::TargetParameter> conditionChannel { *this, spec (16) };
    juce::LazyParameter<juce::EnumParameter> conditionTest { *this, spec (17) };
    juce::LazyParameter<juce::FloatParameter> conditionValue { *this, spec (18) };

    juce::LazyParameter<juce::IntParameter> layoutId { *this, spec (19) };
    juce::LazyParameter<juce::FloatParameter> layoutDirection { *this, spec (20) };
    juce::LazyParameter<juce::Point2DParameter> layoutCircleOrigin { *this, spec (21) };
    juce::LazyParameter<juce::FloatParameter> layoutCircleStartAngle { *this, spec (22) };
    juce::LazyParameter<juce::BoolParameter> layoutCircleCompleteRevolution { *this, spec (23) };
    juce::LazyParameter<juce::BoolParameter> layoutCircleCCW { *this, spec (24) };
    juce::LazyParameter<juce::IntParameter> layoutPerlinSeed { *this, spec (25) };
    juce::LazyParameter<juce::FloatParameter> layoutPerlinScale { *this, spec (26) };
    juce::LazyParameter<juce::Point2DParameter> layoutWakeAnchor { *this, spec (27) };
    juce::LazyParameter<juce::FloatParameter> layoutWakeAngle { *this, spec (28) };

    /** The sub-fixtures the last "Pick Random" chose (not owned, not saved);
        read and written only by the computation, under its lock. */
    juce::Array<SubFixture*> lastPickedSubFixtures;

    /** Shows the parameters that the current target and filter use, hides
        the others (they keep their values) and asks an open editor to
        rebuild. */
    void updateDisplay();

    /** A renumbered fixture or group: a single-ID line of that target type
        naming oldId now names newId. Ranges are left alone. */
    void moveReference (const juce::String& type, int oldId, int newId);

    void afterLoad() override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    /** A member made late takes its place in the display at once. */
    void onControllableAdded (juce::Controllable* c) override;

private:
    /** The members' specs, in the order of the parameters. */
    static const juce::LazyControllableSlot::Spec& spec (int index);
    /** The flags of the made members; an editor asked to rebuild when notify. */
    void applyDisplay (bool notify);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandSelection)
};
