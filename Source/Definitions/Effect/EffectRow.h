#pragma once

#include "EffectParam.h"
#include "Definitions/Command/CommandSelectionManager.h"
#include <memory>
#include <vector>

class Effect;
class SubFixtureChannel;

/** One line of an effect: a selection, one curve (drawn, curve preset,
    chaser or Perlin noise) played forward, backward or bouncing at a speed
    relative to the effect's, and the parameters that spread it over the
    channels of their channel types.

    Threads: computeData runs under the Brain's structure lock and the
    row's computeLock, on the thread that starts or updates the effect; it
    fills staged results that the effect installs under its values lock.
    The channel phase reads the curve, the noise table and the mirrored
    enumerations. Destruction takes the structure lock first. */
class EffectRow : private StructureLockedDestruction,
                  public juce::BaseItem
{
public:
    explicit EffectRow (juce::var params = juce::var());
    ~EffectRow() override;

    enum CurveKind { drawed = 0, preset, chaser, perlinCurve, unknownCurve };
    enum DirectionKind { forward = 0, backward, bounce, unknownDirection };

    juce::String objectType;
    juce::var objectData;

    juce::ControllableContainer curveContainer { "Curve" };
    juce::BaseManager<EffectParam> paramContainer { "Parameters" };

    juce::EnumParameter* curveType = nullptr;
    juce::Automation curve { "Curve" };
    juce::FloatParameter* curveOrigin = nullptr;
    juce::IntParameter* curvePresetId = nullptr;
    juce::FloatParameter* chaserFade = nullptr;
    juce::IntParameter* chaserBuddying = nullptr;
    juce::FloatParameter* speed = nullptr;
    juce::EnumParameter* direction = nullptr;

    CommandSelectionManager selection;
    juce::CriticalSection computeLock;
    juce::PerlinNoise perlin;

    /** The largest offset of the last computation of the enabled row. */
    std::atomic<double> maxOffset { 0.0 };
    std::atomic<Effect*> parentEffect { nullptr };

    /** The enumerations' data and the selection's size, mirrored for the
        channel phase (which must not read the selection being recomputed). */
    std::atomic<int> curveKind { drawed }, directionKind { forward };
    std::atomic<int> chaserCount { 0 };
    /** Grows with every edit of the curve's keys: the effect samples it again. */
    std::atomic<juce::uint32> curveEdits { 0 };

    /** Where one element of a parameter plays the curve: phase offset (minus
        the element's position), speed factor, mirrored-wing and centre flags. */
    struct ChannelPhase
    {
        double offset = 0.0, speedFactor = 1.0;
        bool inWing = false, centered = false;
    };

    /** What one computation gives a parameter, installed by the effect. */
    struct ParamResult
    {
        EffectParam* param = nullptr;
        juce::Array<SubFixtureChannel*> channels;   // in selection order
        std::vector<ChannelPhase> phases;           // one per channel
    };

    /** Computes the selection and each enabled parameter's per-channel
        results into out for the effect that owns the row; false (out
        untouched, maxOffset kept) when the row is disabled. */
    bool computeData (Effect& owner, std::vector<ParamResult>& out);

    void checkParentEffect();
    void updateDisplay();

    /** The phase element i of count gets along the curve (0..1 before the
        start and spread), and its wing flags: the index path. */
    static double indexPosition (int i, int count, int buddying, int blocks, int wings, bool& inWing, bool& centered);
    /** The same for a position a selection filter gave the element. */
    static double positionPath (double position, int blocks, int wings, bool& inWing);

protected:
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectRow)
};
