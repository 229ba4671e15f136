#include "Effect.h"
#include "EffectManager.h"
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/CurvePreset/CurvePreset.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Common/IdTitle.h"
#include <algorithm>
#include <cmath>
#include <numeric>

using namespace juce;
using namespace ParameterFactory;

namespace
{
    /** Flattens the built entries and their terms in the channels' creation
        order, the order the cycle computes them in: the channel phase then
        reads both arrays forward instead of missing the cache once or twice
        per channel. An entry's terms stay in row and parameter order. */
    template <class Built>
    void flattenEffectComputation (Built& c)
    {
        std::vector<int> order (c.termsOfEntry.size());
        std::iota (order.begin(), order.end(), 0);
        const auto created = [&c] (int e) -> juce::uint64
        {
            const auto* ch = c.entryChannels[(size_t) e];
            return ch != nullptr ? ch->creationOrder : 0;
        };
        std::stable_sort (order.begin(), order.end(), [&created] (int a, int b) { return created (a) < created (b); });

        c.entries.clear();
        c.terms.clear();
        c.entries.reserve (order.size());
        for (const int e : order)
        {
            const auto& terms = c.termsOfEntry[(size_t) e];
            c.entries.push_back ({ c.entryChannels[(size_t) e], (int) c.terms.size(), (int) terms.size() });
            c.terms.insert (c.terms.end(), terms.begin(), terms.end());
        }
    }
}

namespace
{
    /** A row's position u (its speed times the effect's, times a channel's
        speed factor) moved by the row's direction. */
    double directedPosition (double u, int dir, bool once) noexcept
    {
        // One subtraction instead of adding 1 |u| times (a negative speed shift).
        if (! (once && dir != EffectRow::bounce) && u < 0)
            u = u - std::floor (u);

        // Positions stay 64-bit: 32-bit steps visibly after about a million cycles.
        // u is not negative here, where u - 2 floor (u / 2) and u - floor (u)
        // are exact, as std::fmod is, and cost a fraction of it.
        if (dir == EffectRow::bounce)
        {
            u -= 2.0 * std::floor (u * 0.5);
            if (u > 1)
                u = 2 - u;
        }
        else if (dir == EffectRow::backward)
        {
            if (! once)
                u -= std::floor (u);
            u = 1 - u;
        }
        return u;
    }
}

const ConsoleItemKind Effect::kind { "Effect", "ID of this Effect", "Name of this effect", "New effect" };

const Effect::EngineLists Effect::engineLists {
    &Brain::registerEffect, &Brain::getEffectById, &Brain::unregisterEffect, &Brain::queueEffectUpdate, &Brain::removeFromPendingLists,
    &Brain::soloPoolEffectStarted, &Brain::addSwoppedEffect, &Brain::removeSwoppedEffect, &Brain::effectGridChanged,
    &SubFixtureChannel::addEffect, &SubFixtureChannel::removeEffect
};

Effect::Effect (var params)
    : RunningSource (params, kind)
{
    addRunParameters ({ "Enable or disable this effect", "Start this effect", "Stop this effect",
                        "Actual position of the effect", "Start and stop the effect when size is modified",
                        "Master of this Effect", "Flash master of this Effect",
                        "Speed of this effect in cycles/minutes" });
    updateNiceName();
    noLoop = addBoolParameter ("No loop", "Play this effect only once", false);
    addTimingParameters();
    addMultiplicatorsAndRows (rows, params);
    registerInEngine();
}

Effect::~Effect()
{
    const BrainStructureLock structure;
    leaveEngine();

    {
        // The rows and parameters go after the effect: they must leave its lists alone.
        const SpinLock::ScopedLockType sl (valuesLock);
        for (auto* row : rows.getItemsArray())
        {
            row->parentEffect = nullptr;
            for (auto* p : row->paramContainer.getItemsArray())
            {
                p->parentEffect = nullptr;
                p->parentEffectRow = nullptr;
            }
        }
        rowStates.clear();
        paramStates.clear();
        channelEntries.clear();
        channelTerms.clear();
    }

    leaveClockInterface();

    rows.clear();
}

//==============================================================================
void Effect::switchedOn()
{
    totalElapsed = 0;
    pendingClockCycles = 0;
    computeData();
}

//==============================================================================
void Effect::addClockCycles (double cycles)
{
    // Only the engine thread moves totalElapsed: the pulses are added at its next update.
    double expected = pendingClockCycles.load();
    while (! pendingClockCycles.compare_exchange_weak (expected, expected + cycles)) {}
}

//==============================================================================
void Effect::update (double now)
{
    if (! computed)
        computeData();

    if (! isOn)
    {
        mirrorParameters();
        currentPosition->setValue (0);
        return;
    }

    queueUpdate();

    double position = totalElapsed.load() + pendingClockCycles.exchange (0);
    position += advanceClock (now);
    mirrorParameters();

    totalElapsed = position;
    {
        const BrainStructureLock structure;
        takeRowPhases();
    }
    currentPosition->setValue (position - std::floor (position));

    killAtFadeOutEnd (now);

    if (noLoop->boolValue() && totalElapsed > runLength && fadeOutEnd == 0)
        stop (-1);
}

void Effect::computeData()
{
    // Selections compute under the structure lock; the channels they give stay alive
    // until the effect is attached to them.
    const BrainStructureLock structure;
    const ScopedLock cl (computeDataLock);

    Computation built;
    double length = 0;
    for (auto* row : rows.getItemsArray())
    {
        std::vector<EffectRow::ParamResult> params;
        if (row->computeData (*this, params))
            addRowToComputation (built, *row, params);

        double d = row->maxOffset.load() + 1.0;
        const double rowSpeed = row->speed->floatValue();
        if (rowSpeed > 0)
            d /= rowSpeed;
        length = jmax (length, d);
    }
    flattenEffectComputation (built);

    {
        // The engine never waits for a computation: only the results change hands here.
        const SpinLock::ScopedLockType sl (valuesLock);
        rowStates.swap (built.rows);
        paramStates.swap (built.params);
        channelEntries.swap (built.entries);
        channelTerms.swap (built.terms);
        runLength = length;
        computed = true;
    }
    // The replaced arrays are freed here, outside the lock.
    built = {};

    mirrorParameters();

    if (! isOn)
        return;

    attachToEntries();
    queueUpdate();
}

void Effect::addRowToComputation (Computation& c, EffectRow& row, std::vector<EffectRow::ParamResult>& params)
{
    const int rowIndex = (int) c.rows.size();
    c.rows.emplace_back();
    auto& rs = c.rows.back();
    rs.row = &row;
    sampleCurve (row.curve, row.curveEdits, rs.ownCurve, rs.ownCurveEnd, rs.ownCurveEdits);

    for (auto& pr : params)
    {
        // Recorded now, so a parameter deleted before any other use still leaves the effect.
        pr.param->parentEffectRow = &row;
        pr.param->parentEffect = this;

        const int paramIndex = (int) c.params.size();
        c.params.push_back ({ pr.param, rowIndex });
        for (int i = 0; i < pr.channels.size(); ++i)
        {
            auto* ch = pr.channels.getUnchecked (i);
            auto [it, isNew] = c.entryOf.try_emplace (ch, (int) c.termsOfEntry.size());
            if (isNew)
            {
                c.termsOfEntry.emplace_back();
                c.entryChannels.push_back (ch);
            }
            const auto& phase = pr.phases[(size_t) i];
            c.termsOfEntry[(size_t) it->second].push_back ({ phase.offset, phase.speedFactor, paramIndex, phase.inWing, phase.centered });
        }
    }
}

void Effect::rowDeleted (EffectRow* row)
{
    const SpinLock::ScopedLockType sl (valuesLock);
    for (int r = 0; r < (int) rowStates.size(); ++r)
        if (rowStates[(size_t) r].row == row)
        {
            rowStates[(size_t) r].row = nullptr;
            for (auto& ps : paramStates)
                if (ps.row == r)
                    ps = {};
        }
}

void Effect::paramDeleted (EffectParam* param)
{
    const SpinLock::ScopedLockType sl (valuesLock);
    for (auto& ps : paramStates)
        if (ps.param == param)
            ps = {};
}

std::vector<Effect::ChannelTermInfo> Effect::getChannelTerms (SubFixtureChannel* channel)
{
    const SpinLock::ScopedLockType sl (valuesLock);
    std::vector<ChannelTermInfo> result;
    for (auto& entry : channelEntries)
        if (entry.channel == channel && channel != nullptr)
            for (int t = entry.firstTerm; t < entry.firstTerm + entry.numTerms; ++t)
            {
                const auto& term = channelTerms[(size_t) t];
                if (auto* param = paramStates[(size_t) term.param].param)
                    result.push_back ({ param, term.offset, term.speedFactor, term.inWing, term.centered });
            }
    return result;
}

//==============================================================================
void Effect::sampleCurve (Automation& curve, const std::atomic<uint32>& editCount, std::vector<float>& samples, double& end, uint32& edits)
{
    // The count first: an edit while sampling gives a new count, and new samples next time.
    edits = editCount.load (std::memory_order_acquire);
    end = 1.0;
    {
        const ScopedLock sl (curve.items.getLock());
        if (auto* last = curve.items.getLast())
            end = jmax (1.0, last->position->doubleValue());
    }
    samples.resize ((size_t) curveSegments + 1);
    for (int i = 0; i <= curveSegments; ++i)
        samples[(size_t) i] = (float) curve.getValueAtPosition (end * (double) i / (double) curveSegments);
}

void Effect::mirrorParameters()
{
    // Rows and parameters stay and no computation is installed meanwhile; the
    // channel phase, which runs under the same lock, never sees a half-written state.
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();

    mirrorLevels();
    playOnce = noLoop->boolValue();

    for (auto& rs : rowStates)
    {
        auto* row = rs.row;
        if (row == nullptr)
            continue;
        rs.speed = (double) row->speed->floatValue();
        rs.direction = row->directionKind;
        rs.curveKind = row->curveKind;
        rs.origin = row->curveOrigin->floatValue();
        const int n = jmax (1, row->chaserCount.load());
        const float step = (float) (1.0 / (double) n);
        rs.chaserOn = (float) row->chaserBuddying->intValue() * step;
        rs.chaserFadeWidth = row->chaserFade->floatValue() * rs.chaserOn;

        if (rs.curveKind != EffectRow::drawed && rs.curveKind != EffectRow::preset)
            continue;
        if (row->curveEdits.load (std::memory_order_acquire) != rs.ownCurveEdits || rs.ownCurve.empty())
            sampleCurve (row->curve, row->curveEdits, rs.ownCurve, rs.ownCurveEnd, rs.ownCurveEdits);

        CurvePreset* preset = nullptr;
        if (rs.curveKind == EffectRow::preset && brain != nullptr)
            preset = brain->getCurvePresetById (row->curvePresetId->intValue());
        if (preset != nullptr && (preset != rs.preset || preset->curveEdits.load (std::memory_order_acquire) != rs.presetEdits || rs.presetCurve.empty()))
            sampleCurve (preset->curve, preset->curveEdits, rs.presetCurve, rs.presetCurveEnd, rs.presetEdits);
        rs.preset = preset;
    }

    for (auto& ps : paramStates)
    {
        auto* param = ps.param;
        if (param == nullptr)
            continue;
        ps.mode = param->mode.load();
        ps.size = param->effectSize->floatValue();
        ps.base = param->baseValue->floatValue();
        ps.invertWingsValue = param->invertWingsValue->boolValue();
        ps.disableCentred = param->disableWingsCenteredSolo->boolValue();
    }

    takeRowPhases();
}

void Effect::takeRowPhases() noexcept
{
    // The channel phase checks phaseElapsed against the totalElapsed it
    // reads, so a position moved since (a restart) is never misread.
    const double elapsed = totalElapsed.load (std::memory_order_relaxed);
    const bool once = playOnce;
    for (auto& rs : rowStates)
    {
        rs.phase = rs.speed * elapsed;
        rs.phaseElapsed = elapsed;
        // A speed factor of 1 multiplies nothing away: rs.phase * 1.0 is rs.phase.
        rs.directedPhase = directedPosition (rs.phase * 1.0, rs.direction, once);
        rs.directedOnce = once;
    }
}

//==============================================================================
void Effect::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    requestCompute();
}

inline float Effect::curveValue (const RowState& rs, double u) const noexcept
{
    if (rs.curveKind == EffectRow::chaser)
    {
        const float on = rs.chaserOn, fadeW = rs.chaserFadeWidth;
        const float uf = (float) u;
        // An element not yet started ("No loop") stays dark; a zero fade switches hard.
        if (uf < 0)
            return 0.0f;
        if (uf < on)
            return (fadeW > 0 && uf < fadeW) ? uf / fadeW : 1.0f;
        if (fadeW > 0 && uf < on + fadeW)
            return 1.0f - (uf - on) / fadeW;
        return 0.0f;
    }

    if (rs.curveKind == EffectRow::perlinCurve)
        return (float) rs.row->perlin.octaveNoise3D (u, 0, 0) - rs.origin;

    if (rs.preset != nullptr)
        return readSampled (rs.presetCurve, rs.presetCurveEnd, u) - rs.origin;
    return readSampled (rs.ownCurve, rs.ownCurveEnd, u) - rs.origin;
}

float Effect::applyEntry (const ChannelEntry& entry, float incoming, double now) const
{
    // The channel keeps itself dirty while the effect runs (isRunning): no second mark here.
    const bool once = playOnce;
    const double elapsed = totalElapsed.load (std::memory_order_relaxed);
    const float master = masterLevel() * fadeFrom (1.0f, now);
    float out = incoming;

    for (int t = entry.firstTerm; t < entry.firstTerm + entry.numTerms; ++t)
    {
        const auto& term = channelTerms[(size_t) t];
        const auto& ps = paramStates[(size_t) term.param];
        if (ps.row < 0)
            continue;
        const auto& rs = rowStates[(size_t) ps.row];
        const int dir = rs.direction;

        // The row's position for the cycle, taken once (takeRowPhases) for
        // the channels without a speed factor of their own, most of them.
        const bool cycleTaken = rs.phaseElapsed == elapsed;
        double u = cycleTaken && term.speedFactor == 1.0 && rs.directedOnce == once
                     ? rs.directedPhase
                     : directedPosition ((cycleTaken ? rs.phase : rs.speed * elapsed) * term.speedFactor, dir, once);

        u += term.offset;

        if (! once && rs.curveKind != EffectRow::perlinCurve)
            u = u - std::floor (u);

        float v = curveValue (rs, u);
        if (rs.curveKind != EffectRow::chaser)
        {
            if (ps.invertWingsValue && term.inWing)
                v = -v;
            if (ps.disableCentred && term.centered)
                v = 0;
        }

        switch (ps.mode)
        {
            case EffectParam::relative:     out = out + master * v * ps.size; break;
            case EffectParam::absolute:     out = ps.base + master * v * ps.size; break;
            case EffectParam::attracted:    out = out + (ps.base + v * ps.size - out) * master; break;
            default: break;
        }
    }

    return out;
}
