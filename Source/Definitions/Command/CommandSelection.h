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

    juce::EnumParameter* plusOrMinus = nullptr;
    juce::EnumParameter* targetType = nullptr;
    juce::IntParameter* valueFrom = nullptr;
    juce::BoolParameter* thru = nullptr;
    juce::IntParameter* valueTo = nullptr;

    juce::BoolParameter* subSel = nullptr;
    juce::IntParameter* subFrom = nullptr;
    juce::BoolParameter* subThru = nullptr;
    juce::IntParameter* subTo = nullptr;

    juce::EnumParameter* filter = nullptr;
    juce::StringParameter* pattern = nullptr;
    juce::BoolParameter* symmetry = nullptr;
    juce::IntParameter* randomSeed = nullptr;
    juce::IntParameter* randomNumber = nullptr;
    juce::IntParameter* randomBuddy = nullptr;
    juce::IntParameter* randomBlock = nullptr;
    juce::IntParameter* randomWing = nullptr;

    juce::TargetParameter* conditionChannel = nullptr;
    juce::EnumParameter* conditionTest = nullptr;
    juce::FloatParameter* conditionValue = nullptr;

    juce::IntParameter* layoutId = nullptr;
    juce::FloatParameter* layoutDirection = nullptr;
    juce::Point2DParameter* layoutCircleOrigin = nullptr;
    juce::FloatParameter* layoutCircleStartAngle = nullptr;
    juce::BoolParameter* layoutCircleCompleteRevolution = nullptr;
    juce::BoolParameter* layoutCircleCCW = nullptr;
    juce::IntParameter* layoutPerlinSeed = nullptr;
    juce::FloatParameter* layoutPerlinScale = nullptr;
    juce::Point2DParameter* layoutWakeAnchor = nullptr;
    juce::FloatParameter* layoutWakeAngle = nullptr;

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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandSelection)
};
