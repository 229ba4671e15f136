#pragma once

#include "ChannelValue.h"

class Command;
class SubFixture;
class SubFixtureChannel;

/** Anything that keeps data keyed by sub-fixture channel (playbacks,
    commands): told, on the message thread and under nothing but the
    holders' registry lock, when a channel is deleted, so that it drops its
    entries under its own lock. */
class ChannelDataHolder
{
public:
    ChannelDataHolder();
    virtual ~ChannelDataHolder();

    virtual void channelDeleted (SubFixtureChannel*) {}
    /** Layouts and paths keep positions keyed by sub-fixture. */
    virtual void subFixtureDeleted (SubFixture*) {}

    /** Call the hook on every live holder. */
    static void notifyChannelDeleted (SubFixtureChannel* channel);
    static void notifySubFixtureDeleted (SubFixture* subFixture);

private:
    /** Its place in the list of holders, which it leaves in O(1). */
    int holderIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (ChannelDataHolder)
};

/** What the channel computation needs of every object that feeds channels.
    The playback classes (cuelists, programmers, effects...) derive from the
    interface of their kind below and register on the channels they feed. */
class ChannelSource : public ChannelDataHolder
{
public:

    /** "Layer": higher layers are applied later, over lower ones. */
    virtual int getLayer() = 0;
};

/** What a cuelist's value did to a channel in one computation. */
struct CuelistApplication
{
    /** The value drives the channel (on an HTP channel: it is not below what came in). */
    bool active = false;
    /** It keeps moving (a delay, a fade, a flash release): the channel is computed again next cycle. */
    bool again = false;
    /** It has reached its end. */
    bool ended = false;
    /** The command it comes from. */
    Command* command = nullptr;
    /** The cuelist leaves the grand master out (isExcludedFromGrandMaster),
        told with the value so the channel asks no more of it. */
    bool excludedFromGrandMaster = false;
};

/** Cuelists: merged first within a layer. */
class CuelistChannelSource : public ChannelSource
{
public:
    /** The value after the cuelist's own value for the channel; active is
        whether that value drives the channel. Unchanged, inactive when it
        holds none. A value that keeps moving marks the channel dirty. */
    virtual float applyToChannel (SubFixtureChannel* channel, float value, double now, bool& active) = 0;
    /** The cuelist's value for the channel, null when it holds none. */
    virtual ChannelValuePtr getChannelValueForChannel (SubFixtureChannel* channel) = 0;
    /** The channel phase's application, with the slot the cuelist gave the
        channel when it registered on it (-1: none), found without a lookup;
        a moving value says so in applied.again instead of marking the channel. */
    virtual float applyToChannelAt (SubFixtureChannel* channel, int slot, float value, double now, CuelistApplication& applied);
    /** The same for a channel that this cuelist alone drives: nothing else
        writes its stack of values, which the cuelist may then keep itself. */
    virtual float applyAloneAt (SubFixtureChannel* channel, int slot, float value, double now, CuelistApplication& applied)
    {
        return applyToChannelAt (channel, slot, value, now, applied);
    }
    /** A later cuelist of the layer completed its fade on the channel: the
        value held there is overwritten. False when it already was, or none is held. */
    virtual bool markOverwrittenAt (SubFixtureChannel* channel, int slot);
    /** Puts the cuelist on the Brain's pending cuelist list (once). */
    virtual void queueUpdate() = 0;

    virtual bool isFlashing()                   { return false; }
    virtual bool isSwopping()                   { return false; }
    virtual bool isExcludedFromGrandMaster()    { return false; }
    virtual bool isExcludedFromSwop()           { return false; }
};

/** Programmers: after the cuelists of their layer. */
class ProgrammerChannelSource : public ChannelSource
{
public:
    virtual float applyToChannel (SubFixtureChannel* channel, float value, double now, bool& active) = 0;
    /** The same with the slot the programmer gave the channel when it joined it (-1: none). */
    virtual float applyToChannelAt (SubFixtureChannel* channel, int /*slot*/, float value, double now, bool& active)
    {
        return applyToChannel (channel, value, now, active);
    }
};

/** Mappers: value from the followed channel's output, no time. */
class MapperChannelSource : public ChannelSource
{
public:
    virtual float applyToChannel (SubFixtureChannel* channel, float value) = 0;
    /** The channel phase's application, with the slot the mapper gave the
        channel when it joined it (-1: none), where it keeps the channel's
        rows without a lookup; a mapper that keeps following says so in
        again instead of marking the channel. */
    virtual float applyToChannelAt (SubFixtureChannel* channel, int /*slot*/, float value, bool& /*again*/)
    {
        return applyToChannel (channel, value);
    }
};

/** Trackers: the channel moves towards the tracker's target by its "Size". */
class TrackerChannelSource : public ChannelSource
{
public:
    /** False when the tracker holds no target for the channel. */
    virtual bool getTargetForChannel (SubFixtureChannel* channel, float& target) = 0;
    /** The same with the slot the tracker gave the channel when it joined it (-1: none). */
    virtual bool getTargetForChannelAt (SubFixtureChannel* channel, int /*slot*/, float& target)
    {
        return getTargetForChannel (channel, target);
    }
    virtual float getSize() = 0;
    virtual bool isComputing()      { return false; }
};

/** Carousels, stamps and effects: time-driven, keep their channels dirty while running. */
class RunningChannelSource : public ChannelSource
{
public:
    virtual float applyToChannel (SubFixtureChannel* channel, float value, double now) = 0;
    /** The same from the channel phase, with the slot the source gave the
        channel when it registered on it (-1: none): where the source keeps
        the channel's state, found without a lookup. */
    virtual float applyToChannelAt (SubFixtureChannel* channel, int /*slot*/, float value, double now)
    {
        return applyToChannel (channel, value, now);
    }
    virtual bool isRunning() = 0;
    virtual bool isSwopping()       { return false; }
};

/** Selection masters: scale, inhibit or offset the channels of their list, last in a layer. */
class SelectionMasterChannelSource : public ChannelSource
{
public:
    enum MasterMode { SCALE = 0, INHIBIT = 1, OFFSET = 2 };

    /** Whether the master holds the channel, asked with the slot the master
        gave it when it joined (-1: none), answered without a lookup. */
    virtual bool containsChannelAt (SubFixtureChannel* channel, int slot) = 0;
    virtual int getMasterMode() = 0;
    virtual float getSize() = 0;
    virtual bool isComputing()      { return false; }
};
