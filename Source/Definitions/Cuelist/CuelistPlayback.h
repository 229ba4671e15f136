#pragma once

#include "Definitions/ChannelValue/CacheLine.h"
#include "Definitions/ChannelValue/ChannelValue.h"
#include <limits>
#include <unordered_map>
#include <vector>

class Command;

/** What a cuelist's channel phase reads and writes, by the slots of its
    values (ChannelValueSlots): each held value's stops, flags and command,
    resolved when the value was installed, its timing, and the value's state
    since. Values installed with the same times and curve (a cue's values,
    usually) share one timing, whose moment (in the delay, fading, ended) is
    worked out once per cycle rather than once per value.
    Guarded by the cuelist's values lock; the channel phase, which holds it,
    writes only the slots of the channels it computes, and reads the
    timings. */
class CuelistPlayback
{
public:
    enum Flag : juce::uint8
    {
        held = 1,           // the slot holds a value
        release = 2,        // the value fades the cuelist out of the channel
        path = 4,           // stops other than two: read through the value
        noStops = 8,        // no stop at all: the value gives what lies beneath
        htpOverride = 16,   // an HTP channel computed as LTP
        ended = 32,         // reached its end
        overwritten = 64,   // a later cuelist of its layer completed its fade over it
        onStack = 128       // wrote the channel in its last computation (the channel's LTP stack)
    };

    struct Slot
    {
        float start = -1, end = -1;   // the first and last stops, -1: what lies beneath
        float current = 0;            // the value's current value, before levels
        float progress = 0;           // of its delay and fade together, at its last computation
        int timing = -1;
        juce::uint8 flags = 0;
        Command* command = nullptr;

        bool is (Flag f) const noexcept     { return (flags & f) != 0; }
        void set (Flag f, bool on) noexcept { flags = (juce::uint8) (on ? (flags | f) : (flags & ~f)); }
    };

    /** Where a timing stands at a time. */
    struct Moment
    {
        enum Kind : juce::uint8 { delay, fading, ended };
        Kind kind = delay;
        float w = 0;          // the fade's position through the curve (1 once ended)
        float progress = 0;   // of delay and fade together
    };

    CuelistPlayback() = default;

    /** Valid for a slot below size() (the cuelist grows it with its slots). */
    Slot& slot (int s) noexcept                 { return slots[(size_t) s]; }
    const Slot& slot (int s) const noexcept     { return slots[(size_t) s]; }
    int size() const noexcept                   { return (int) slots.size(); }
    const std::vector<Slot>& getSlots() const noexcept  { return slots; }
    /** Starts fetching the slot (below size()). */
    void prefetch (int s) const noexcept        { cache_line::fetch (slots.data() + s); }

    /** v goes into the slot: its stops, flags, command and times; its state
        (current value, progress, ended, overwritten) is v's own. A slot not
        yet made is made. same: the slot held v already (the channel's stack
        holds values, not slots: v stays on it). */
    void install (int s, const ChannelValue& v, bool same);

    /** The timings a run of installs left, each with how many slots left it.
        The run being counted is kept in the object, not in its list: a
        step counts one per slot, on several threads, and the lists' small
        blocks may share cache lines (give each thread's object a line of
        its own too). */
    class TimingDrops
    {
    public:
        void add (int timing)
        {
            if (timing == runTiming)
            {
                ++runUsers;
                return;
            }
            closeRun();
            runTiming = timing;
            runUsers = 1;
        }
        void clear() noexcept           { runs.clear(); runTiming = -1; runUsers = 0; }

    private:
        friend class CuelistPlayback;
        void closeRun()                 { if (runUsers > 0) runs.emplace_back (runTiming, runUsers); runUsers = 0; }
        std::vector<std::pair<int, int>> runs;
        int runTiming = -1, runUsers = 0;
    };
    /** The timing of these times and curve, given users more slots (made
        when none has them), for installShared. */
    int shareTiming (juce::int64 start, juce::int64 fadeStart, juce::int64 fadeEnd, const FadeCurvePtr& curve, int users);
    /** install with a timing shareTiming counted the slot in, its old timing
        added to drops instead of left: slots apart may be installed on
        threads at once, once every slot exists (reserve), then dropTimingUsers. */
    void installShared (int s, const ChannelValue& v, bool same, int timing, TimingDrops& drops);
    void dropTimingUsers (TimingDrops& drops);
    /** Makes the slots below n. */
    void reserve (int n)                        { if (n > size()) { slots.resize ((size_t) n); ++changes; } }
    /** The slot holds nothing any more. */
    void clear (int s);
    void clearAll();

    /** Counts the changes of which slots hold values: install, clear,
        clearAll and reserve count themselves; installShared, which runs on
        several threads, and a slot written directly leave it to the caller. */
    juce::uint64 getChanges() const noexcept    { return changes; }
    void noteChange() noexcept                  { ++changes; }

    /** The moment of the slot's timing at time t. */
    Moment momentOf (int timing, double t) const noexcept
    {
        const auto& tm = timings[(size_t) timing];
        return t == tm.preparedAt ? tm.prepared : momentAt (tm, t);
    }

    /** Every timing's moment at t, for the channel phase that follows (the
        values of a manual fade run on times of their own, and are computed
        as they come). Skipped when there are more timings than values share
        usefully. */
    void prepare (double t);
    /** The timing the most values held at the last prepare (-1: none, or
        none prepared). */
    int getBusiestTiming() const noexcept       { return busiestTiming; }

    /** What the held slots' timings were at t, the time of the last prepare
        (none skipped): the least progress, whether all had ended, and how
        many slots hold them. False when that prepare was skipped or at
        another time. */
    bool summaryOfTimings (double t, float& minProgress, bool& allEnded, int& users) const noexcept;

    /** How many timings values hold now (tests). */
    int getNumTimings() const noexcept          { return numLiveTimings; }

private:
    juce::uint64 changes = 0;
    struct Timing
    {
        juce::int64 startTime = 0, fadeStartTime = 0, fadeEndTime = 0;
        double start = 0, fadeStart = 0, fadeEnd = 0;
        FadeCurvePtr curve;
        int users = 0;
        /** The moment at preparedAt (NaN: none). */
        double preparedAt = std::numeric_limits<double>::quiet_NaN();
        Moment prepared;
    };

    struct Key
    {
        juce::int64 start, fadeStart, fadeEnd;
        const FadeCurve* curve;
        bool operator== (const Key& o) const noexcept
        {
            return start == o.start && fadeStart == o.fadeStart && fadeEnd == o.fadeEnd && curve == o.curve;
        }
    };
    struct KeyHash
    {
        size_t operator() (const Key& k) const noexcept
        {
            auto h = std::hash<juce::int64>() (k.fadeEnd);
            h = h * 31 + std::hash<juce::int64>() (k.fadeStart);
            h = h * 31 + std::hash<juce::int64>() (k.start);
            return h * 31 + std::hash<const void*>() (k.curve);
        }
    };

    static Moment momentAt (const Timing& tm, double t) noexcept;
    int timingFor (const ChannelValue& v);
    int timingFor (const Key& key, const FadeCurvePtr& curve, int users);
    void dropTimingUser (int timing, int users = 1);
    /** The slot's stops, flags, command and state from v, its timing aside. */
    static void fill (Slot& p, const ChannelValue& v, bool same);

    std::vector<Slot> slots;
    std::vector<Timing> timings;
    std::vector<int> freeTimings;
    std::unordered_map<Key, int, KeyHash> timingIndex;
    int lastTiming = -1;
    int numLiveTimings = 0;
    int busiestTiming = -1;
    double preparedAt = std::numeric_limits<double>::quiet_NaN();

    JUCE_DECLARE_NON_COPYABLE (CuelistPlayback)
};
