/*
 * Gives tests value sources with directly settable answers to attach to a SubFixtureChannel. Each
 * source reports a layer and answers from plain public fields, which a test sets before the
 * channel is computed. FakeCuelist and FakeProgrammer keep a value per channel and attach
 * themselves to it in set; the other sources do not attach themselves, so the test has to. Some
 * calls are also counted or recorded for the test to check.
 */
#pragma once

#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include <map>

namespace lumivar::test
{

/** A cuelist that holds one end value per channel: HTP channels take the
    larger value, LTP channels its value. */
struct FakeCuelist : public CuelistChannelSource
{
    explicit FakeCuelist (int l = 1) : layer (l) {}

    ChannelValuePtr set (SubFixtureChannel* c, float value)
    {
        // The caller gets the same object that values holds, so a later change to it is seen by
        // applyToChannel. A second set for a channel replaces the object.
        auto v = std::make_shared<ChannelValue>();
        v->values = { -1.0f, value };
        values[c] = v;
        c->addCuelist (this);
        return v;
    }

    int getLayer() override     { return layer; }

    float applyToChannel (SubFixtureChannel* c, float value, double, bool& active) override
    {
        auto it = values.find (c);
        active = it != values.end();
        if (! active)
            return value;
        const float target = it->second->getEndValue();
        if (c->isHTP)
        {
            // With an incoming 0.6, a target of 0.4 returns 0.6 and reports inactive, while an
            // equal 0.6 counts as active. An LTP channel takes its target even when it is lower.
            active = target >= value;
            return juce::jmax (value, target);
        }
        return target;
    }

    ChannelValuePtr getChannelValueForChannel (SubFixtureChannel* c) override
    {
        auto it = values.find (c);
        return it != values.end() ? it->second : nullptr;
    }

    void queueUpdate() override                 { ++queued; }
    bool isFlashing() override                  { return flashing; }
    bool isSwopping() override                  { return swopping; }
    bool isExcludedFromGrandMaster() override   { return excludedFromGrandMaster; }
    bool isExcludedFromSwop() override          { return false; }

    // Erasing the entry keeps no pointer to a deleted channel in the map. The count rises even for
    // a channel that held no value.
    void channelDeleted (SubFixtureChannel* c) override     { values.erase (c); ++deletedChannels; }

    int layer;
    std::map<SubFixtureChannel*, ChannelValuePtr> values;
    int queued = 0, deletedChannels = 0;
    bool flashing = false, swopping = false, excludedFromGrandMaster = false;
};

/** A programmer that replaces the value of the channels it holds. */
struct FakeProgrammer : public ProgrammerChannelSource
{
    explicit FakeProgrammer (int l = 1) : layer (l) {}
    void set (SubFixtureChannel* c, float v)    { values[c] = v; c->addProgrammer (this); }
    int getLayer() override                     { return layer; }

    // HTP is not looked at: a held 0.2 replaces an incoming 0.9. A channel without an entry gets
    // its value back unchanged, as inactive.
    float applyToChannel (SubFixtureChannel* c, float value, double, bool& active) override
    {
        auto it = values.find (c);
        active = it != values.end();
        return active ? it->second : value;
    }

    int layer;
    std::map<SubFixtureChannel*, float> values;
};

/** Mapper, effect-like and tracker sources with fixed behaviour. */
struct FakeMapper : public MapperChannelSource
{
    int getLayer() override                                       { return layer; }
    float applyToChannel (SubFixtureChannel*, float) override     { return mapped; }
    int layer = 1;
    float mapped = 0;
};

struct FakeRunning : public RunningChannelSource
{
    int getLayer() override                                               { return layer; }
    // Adds without a clamp, so 0.8 with an offset of 0.5 gives 1.3, and does not check running.
    float applyToChannel (SubFixtureChannel*, float v, double) override   { return v + offset; }
    bool isRunning() override                                             { return running; }
    bool isSwopping() override                                            { return swopping; }
    int layer = 1;
    float offset = 0;
    bool running = false, swopping = false;
};

struct FakeTracker : public TrackerChannelSource
{
    int getLayer() override     { return layer; }
    // The target is written even when hasTarget is false; the return value alone tells the two
    // cases apart.
    bool getTargetForChannel (SubFixtureChannel*, float& t) override     { t = target; return hasTarget; }
    float getSize() override    { return size; }
    bool isComputing() override { return computing; }
    int layer = 1;
    float target = 0, size = 1;
    bool hasTarget = true, computing = false;
};

struct FakeSelectionMaster : public SelectionMasterChannelSource
{
    int getLayer() override                                 { return layer; }
    bool containsChannelAt (SubFixtureChannel* c, int slot) override
    {
        // Recorded before the lookup, so slots asked for channels outside the list are kept too.
        askedSlots.add (slot);
        return channels.contains (c);
    }
    int getMasterMode() override                            { return mode; }
    float getSize() override                                { return size; }
    bool isComputing() override                             { return computing; }
    int layer = 1, mode = SCALE;
    float size = 1;
    bool computing = false;
    juce::Array<SubFixtureChannel*> channels;
    /** The slots the channel phase asked with, in order. */
    juce::Array<int> askedSlots;
};

} // namespace lumivar::test
