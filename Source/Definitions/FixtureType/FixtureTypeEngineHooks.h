#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class FixtureTypeChannel;
class FixtureTypeLogicalChannel;
class FixtureTypeVirtualChannel;
class SubFixtureChannel;

/** Where fixture types reach the engine: the live pushes of their edits into
    the sub-fixture channels that fixtures already built from them, the
    deletion of those channels when their source goes, and the engine's
    flags. Message thread; each push holds the Brain's structure lock, so a
    cycle never reads a half-written channel. */
class FixtureTypeEngineHooks
{
public:
    /** The Brain's loading flag (false without a Brain). */
    static bool isProjectLoading();
    /** The Brain's loading or clearing flag. */
    static bool isProjectLoadingOrClearing();

    /** The main programmer drops its commands ("ClearAll"). */
    static void clearMainProgrammer();

    /** The layout view redraws its fixtures. */
    static void layoutChanged();

    /** Calls f on every built channel for which match is true, under the
        structure lock, then forces its next output and marks it dirty;
        nothing while a project loads. */
    static void updateBuiltChannels (std::function<bool (SubFixtureChannel&)> match,
                                     std::function<void (SubFixtureChannel&)> f);

    /** "Default value" and "Invert output" into the channels built from the
        channel (its logical channels' included). */
    static void channelDefaultsChanged (FixtureTypeChannel* c);
    /** The default (0 while switched off) and whether it is active. */
    static void logicalChannelDefaultChanged (FixtureTypeLogicalChannel* c);
    /** The range fractions, scaled by each built channel's resolution. */
    static void logicalChannelRangeChanged (FixtureTypeLogicalChannel* c);
    static void virtualChannelDefaultChanged (FixtureTypeVirtualChannel* c);
    /** The curve is read at output: the channels only send again. */
    static void outCurveChanged (FixtureTypeChannel* c);
    static void outCurveChanged (FixtureTypeLogicalChannel* c);

    /** Trackers turn angles into values through the physical ranges. */
    static void physicalRangeChanged();

    /** Deletes the sub-fixture channels built from the source, out of every
        sub-fixture, under the structure lock; then runs whileLocked (the
        source clears its weak references there, so the engine never reads
        a half-destroyed source). */
    static void deleteChannelsBuiltFrom (FixtureTypeChannel* c, std::function<void()> whileLocked);
    static void deleteChannelsBuiltFrom (FixtureTypeLogicalChannel* c, std::function<void()> whileLocked);
    static void deleteChannelsBuiltFrom (FixtureTypeVirtualChannel* c, std::function<void()> whileLocked);
};
