/*
 * Keeps the playback state per slot and a pool of timings that slots refer to by index. install
 * finds or makes a timing through timingFor, which counts its users; when the last one leaves, the
 * index goes to a free list. The threaded route splits this: shareTiming counts the users up
 * front, installShared touches only its slot and its drop list, and dropTimingUsers settles the
 * counts afterwards. prepare works out the live timings' moments for one time, which momentOf and
 * summaryOfTimings read back.
 */
#include "CuelistPlayback.h"

using namespace juce;

namespace
{
    // Beyond this many timings (every value of a spread on a time of its
    // own) the phase works each value's moment out as it comes.
    constexpr int maxPreparedTimings = 4096;
}

void CuelistPlayback::install (int s, const ChannelValue& v, bool same)
{
    ++changes;
    if (s >= size())
        slots.resize ((size_t) s + 1);
    auto& p = slots[(size_t) s];
    // The new timing is taken before the old one is dropped: a sole user installed again with the
    // same times goes from 1 user to 2 and back, and the timing is never freed in between.
    const int timing = timingFor (v);
    if (p.timing >= 0)
        dropTimingUser (p.timing);
    p.timing = timing;
    fill (p, v, same);
}

void CuelistPlayback::installShared (int s, const ChannelValue& v, bool same, int timing, TimingDrops& drops)
{
    auto& p = slots[(size_t) s];
    if (p.timing >= 0)
        drops.add (p.timing);
    p.timing = timing;
    fill (p, v, same);
}

void CuelistPlayback::dropTimingUsers (TimingDrops& drops)
{
    // The last run is still held in the object, not in the list. The list is not emptied here, so
    // drops needs a clear() before its next use.
    drops.closeRun();
    for (auto [timing, users] : drops.runs)
        dropTimingUser (timing, users);
}

void CuelistPlayback::fill (Slot& p, const ChannelValue& v, bool same)
{
    // Read before the flags are overwritten below.
    const bool keepsStack = same && p.is (onStack);
    p.command = v.parentCommand;
    p.current = v.currentValue;
    p.progress = v.progress;
    p.start = v.getStartValue();
    p.end = v.getEndValue();
    p.flags = held;
    p.set (release, v.isRelease);
    p.set (noStops, v.values.isEmpty());
    p.set (path, ! v.values.isEmpty() && v.values.size() != 2);
    p.set (htpOverride, v.htpOverride);
    p.set (ended, v.endReached);
    p.set (overwritten, v.overridden);
    p.set (onStack, keepsStack);
}

void CuelistPlayback::clear (int s)
{
    if (s < 0 || s >= size())
        return;
    ++changes;
    auto& p = slots[(size_t) s];
    if (p.timing >= 0)
        dropTimingUser (p.timing);
    p = Slot();
}

void CuelistPlayback::clearAll()
{
    ++changes;
    slots.clear();
    timings.clear();
    freeTimings.clear();
    timingIndex.clear();
    lastTiming = -1;
    numLiveTimings = 0;
}

CuelistPlayback::Moment CuelistPlayback::momentAt (const Timing& tm, double t) noexcept
{
    Moment m;
    // With start 0, fadeStart 1000 and fadeEnd 3000, t = 2000 gives progress 0.67 but w 0.5, as w
    // leaves the delay out. A timing of no length counts as complete, which also avoids a division
    // by zero.
    m.progress = tm.fadeEnd > tm.start ? (float) jlimit (0.0, 1.0, (t - tm.start) / (tm.fadeEnd - tm.start)) : 1.0f;
    if (t < tm.fadeStart)
    {
        m.kind = Moment::delay;
        m.w = 0;
    }
    else if (t >= tm.fadeEnd)
    {
        m.kind = Moment::ended;
        m.w = 1;
    }
    else
    {
        m.kind = Moment::fading;
        // Here fadeStart <= t < fadeEnd, so the divisor is above zero.
        m.w = (float) ((t - tm.fadeStart) / (tm.fadeEnd - tm.fadeStart));
        if (tm.curve != nullptr)
            m.w = (float) tm.curve->getValueAtPosition (m.w);
    }
    return m;
}

void CuelistPlayback::prepare (double t)
{
    busiestTiming = -1;
    // NaN equals no time, so after a skipped prepare summaryOfTimings returns false.
    preparedAt = std::numeric_limits<double>::quiet_NaN();
    if (numLiveTimings > maxPreparedTimings)
        return;
    preparedAt = t;
    int mostUsers = 0;
    for (size_t i = 0; i < timings.size(); ++i)
    {
        auto& tm = timings[i];
        if (tm.users <= 0)
            continue;
        // A second prepare at the same time works out only the timings made since the first.
        if (tm.preparedAt != t)
        {
            tm.prepared = momentAt (tm, t);
            tm.preparedAt = t;
        }
        if (tm.users > mostUsers)
        {
            mostUsers = tm.users;
            busiestTiming = (int) i;
        }
    }
}

bool CuelistPlayback::summaryOfTimings (double t, float& minProgress, bool& allEnded, int& users) const noexcept
{
    if (t != preparedAt)
        return false;
    minProgress = 1.0f;
    allEnded = true;
    users = 0;
    for (const auto& tm : timings)
    {
        if (tm.users <= 0)
            continue;
        // A timing made after the prepare has no moment for t yet, so no summary can be given.
        if (tm.preparedAt != t)
            return false;
        minProgress = jmin (minProgress, tm.prepared.progress);
        allEnded = allEnded && tm.prepared.kind == Moment::ended;
        users += tm.users;
    }
    return true;
}

int CuelistPlayback::timingFor (const ChannelValue& v)
{
    return timingFor ({ v.startTime, v.fadeStartTime, v.fadeEndTime, v.curve.get() }, v.curve, 1);
}

int CuelistPlayback::shareTiming (int64 start, int64 fadeStart, int64 fadeEnd, const FadeCurvePtr& curve, int users)
{
    return timingFor ({ start, fadeStart, fadeEnd, curve.get() }, curve, users);
}

int CuelistPlayback::timingFor (const Key& key, const FadeCurvePtr& curve, int users)
{
    // Neighbouring values mostly share their times: the last one first.
    if (lastTiming >= 0)
    {
        const auto& tm = timings[(size_t) lastTiming];
        if (tm.users > 0 && tm.startTime == key.start && tm.fadeStartTime == key.fadeStart
            && tm.fadeEndTime == key.fadeEnd && tm.curve.get() == key.curve)
        {
            timings[(size_t) lastTiming].users += users;
            return lastTiming;
        }
    }

    int index;
    if (auto it = timingIndex.find (key); it != timingIndex.end())
    {
        index = it->second;
    }
    else
    {
        if (! freeTimings.empty())
        {
            index = freeTimings.back();
            freeTimings.pop_back();
        }
        else
        {
            index = (int) timings.size();
            timings.emplace_back();
        }
        auto& tm = timings[(size_t) index];
        // A reused index must lose its former prepared moment; the reset puts preparedAt back to
        // NaN and users to 0.
        tm = Timing();
        tm.startTime = key.start;
        tm.fadeStartTime = key.fadeStart;
        tm.fadeEndTime = key.fadeEnd;
        tm.start = (double) key.start;
        tm.fadeStart = (double) key.fadeStart;
        tm.fadeEnd = (double) key.fadeEnd;
        tm.curve = curve;
        timingIndex.emplace (key, index);
        ++numLiveTimings;
    }
    timings[(size_t) index].users += users;
    lastTiming = index;
    return index;
}

void CuelistPlayback::dropTimingUser (int timing, int users)
{
    auto& tm = timings[(size_t) timing];
    tm.users -= users;
    if (tm.users > 0)
        return;
    // The key is rebuilt from the curve pointer, so the entry has to go before the curve is
    // released. The timing keeps its place in the vector, since other slots hold indices into it.
    timingIndex.erase ({ tm.startTime, tm.fadeStartTime, tm.fadeEndTime, tm.curve.get() });
    tm.curve = nullptr;
    freeTimings.push_back (timing);
    --numLiveTimings;
    // The index may be handed out again with other times, so the shortcut in timingFor must forget
    // it.
    if (lastTiming == timing)
        lastTiming = -1;
}
