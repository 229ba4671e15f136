#pragma once

#include "Definitions/Common/LoopingPlaybackItem.h"
#include "Definitions/Common/RunningSource.h"
#include "EffectRow.h"
#include <atomic>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

class SubFixtureChannel;
class CurvePreset;

/** A numbered playback that adds a periodic curve to the channels of its
    rows' selections. Its clock, masters and fades are those of every
    LoopingPlaybackItem, its place in the engine that of every RunningSource;
    computeData takes the structure lock first.

    The channel phase works from flat arrays: one entry per driven channel
    (its slot, handed to the channel when the effect registers on it), its
    terms (one per parameter driving it) and, per row and parameter, what the
    cycle reads of their parameters, mirrored once per cycle by update. They
    are only replaced under valuesLock, which the cycle holds
    around the channel phase, where applyToChannelAt reads them without a
    lock. */
class Effect : public RunningSource<Effect, LoopingPlaybackItem>
{
public:
    explicit Effect (juce::var params = juce::var());
    ~Effect() override;

    static const ConsoleItemKind kind;
    static const EngineLists engineLists;

    juce::BoolParameter* noLoop = nullptr;

    juce::BaseManager<EffectRow> rows { "Curves" };

    /** The position in cycles since the effect was switched on. */
    std::atomic<double> totalElapsed { 0 };
    std::atomic<double> runLength { 0 };

    /** What the last computation gives one channel from one parameter. */
    struct ChannelTermInfo
    {
        EffectParam* param = nullptr;
        double offset = 0.0, speedFactor = 1.0;
        bool inWing = false, centered = false;
    };
    /** The channel's terms in row and parameter order, empty when the effect
        does not drive it (a linear search: for views and tests). */
    std::vector<ChannelTermInfo> getChannelTerms (SubFixtureChannel* channel);

    //==============================================================================
    /** The per-cycle work (Brain thread): recompute when asked, advance, end fades and "No loop". */
    void update (double now);
    void computeData();
    /** The position reached by MIDI clock pulses and not yet added to totalElapsed. */
    double getPendingClockCycles() const    { return pendingClockCycles.load(); }

    /** Called by a row or parameter going away before the effect: its
        entries stop playing until the next computation (structure lock). */
    void rowDeleted (EffectRow* row);
    void paramDeleted (EffectParam* param);

    /** A curve sampled once for the channel phase (carousels too), and read
        back by position in its own units, held at its ends. */
    static void sampleCurve (juce::Automation& curve, const std::atomic<juce::uint32>& editCount,
                             std::vector<float>& samples, double& end, juce::uint32& edits);
    static float readSampled (const std::vector<float>& samples, double end, double u) noexcept
    {
        if (samples.empty())
            return 0.0f;
        // Before the first and after the last key the curve holds its end
        // values. Most curves end at 1, where u / end is u: no division.
        const double x = juce::jlimit (0.0, 1.0, end == 1.0 ? u : u / end) * (double) curveSegments;
        const int i = juce::jmin ((int) x, curveSegments - 1);
        const float a = samples[(size_t) i], b = samples[(size_t) i + 1];
        return a + (b - a) * (float) (x - (double) i);
    }

protected:
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

    void switchedOn() override;
    /** Only what the flash itself started fades out. */
    void flashEnded() override                  { stop (-1); }
    void addClockCycles (double cycles) override;

private:
    friend class RunningSource<Effect, LoopingPlaybackItem>;

    /** Number of segments of a sampled curve: a drawn or preset curve is
        read from its samples in the channel phase. */
    static constexpr int curveSegments = 4096;

    /** One row as the channel phase plays it. */
    struct RowState
    {
        EffectRow* row = nullptr;
        /** The row's own curve, sampled over 0..curveEnd when computed. */
        std::vector<float> ownCurve;
        double ownCurveEnd = 1.0;
        juce::uint32 ownCurveEdits = 0;
        /** The curve preset of "Preset" rows, sampled when it or its keys change. */
        std::vector<float> presetCurve;
        double presetCurveEnd = 1.0;
        CurvePreset* preset = nullptr;
        juce::uint32 presetEdits = 0;
        // Mirrored each cycle.
        double speed = 1.0;
        /** speed * phaseElapsed, taken once per cycle for every channel of
            the row; phaseElapsed is the totalElapsed it was taken at (not a
            number until then: the channels multiply themselves). */
        double phase = 0.0, phaseElapsed = std::numeric_limits<double>::quiet_NaN();
        /** phase moved by the direction, for the channels of speed factor 1,
            with "No loop" as it was then. */
        double directedPhase = 0.0;
        bool directedOnce = false;
        int direction = EffectRow::forward, curveKind = EffectRow::drawed;
        float origin = 0.0f, chaserOn = 1.0f, chaserFadeWidth = 0.0f;
        bool usePreset = false;
    };

    /** One parameter as the channel phase plays it; row < 0 once it is gone. */
    struct ParamState
    {
        EffectParam* param = nullptr;
        int row = -1;
        // Mirrored each cycle.
        int mode = EffectParam::relative;
        float size = 1.0f, base = 0.0f;
        bool invertWingsValue = false, disableCentred = false;
    };

    struct ChannelTerm
    {
        double offset = 0.0, speedFactor = 1.0;
        int param = 0;
        bool inWing = false, centered = false;
    };

    struct ChannelEntry
    {
        SubFixtureChannel* channel = nullptr;   // null once deleted
        int firstTerm = 0, numTerms = 0;
    };

    /** The installed computation (valuesLock). */
    std::vector<RowState> rowStates;
    std::vector<ParamState> paramStates;
    std::vector<ChannelEntry> channelEntries;
    std::vector<ChannelTerm> channelTerms;

    /** "No loop", mirrored each cycle. */
    bool playOnce = false;

    /** A computation built aside, then installed at once. */
    struct Computation
    {
        std::vector<RowState> rows;
        std::vector<ParamState> params;
        std::vector<ChannelEntry> entries;
        std::vector<ChannelTerm> terms;
        // Only while building.
        std::unordered_map<SubFixtureChannel*, int> entryOf;
        std::vector<SubFixtureChannel*> entryChannels;
        std::vector<std::vector<ChannelTerm>> termsOfEntry;
    };
    void addRowToComputation (Computation& c, EffectRow& row, std::vector<EffectRow::ParamResult>& params);

    /** Reads, once, what the channel phase needs of the parameters. */
    void mirrorParameters();
    /** Each row's phase at the present totalElapsed (structure lock). */
    void takeRowPhases() noexcept;
    float curveValue (const RowState& rs, double u) const noexcept;
    float applyEntry (const ChannelEntry& entry, float incoming, double now) const;

    /** Held for a whole computeData (inside the structure lock): two threads
        never build and install results at once. */
    juce::CriticalSection computeDataLock;

    std::atomic<double> pendingClockCycles { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Effect)
};
