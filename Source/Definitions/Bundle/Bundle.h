#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Common/StructureLockedDestruction.h"
#include "BundleSelectionManager.h"
#include <atomic>
#include <functional>

class Brain;

/** Drives several playback objects as one: its "Selections" give five member
    lists (cuelists, effects, carousels, mappers, trackers, each by "ID", in
    selection order), and its operations act on every member in turn.

    Threads: the operations come from the message thread, the MIDI and OSC
    receiving threads and the cue-task runner. The member lists, the last
    applied values and the tap state sit under membersLock, a leaf: they are
    copied under it and the members are called after it is released, while
    the caller holds the Brain's structure lock (members are deleted only
    under it, so an ID found stays valid for the call). */
class Bundle : private StructureLockedDestruction,
               public ConsoleItem
{
public:
    explicit Bundle (juce::var params = juce::var());
    ~Bundle() override;

    static const ConsoleItemKind kind;

    BundleSelectionManager selections;

    /** The "ID"s of the bundle's members per kind, in its selection order. */
    struct Members
    {
        juce::Array<int> cuelists, effects, carousels, mappers, trackers;
        bool operator== (const Members& o) const
        {
            return cuelists == o.cuelists && effects == o.effects && carousels == o.carousels
                && mappers == o.mappers && trackers == o.trackers;
        }
    };

    /** Recomputes the member lists when an object of a member kind was
        (un)registered, renumbered or moved to another solo pool, or a
        selection changed, since the last computation. Any thread. */
    void refreshTargets();

    /** A copy of the member lists as last computed; any thread. */
    Members getMembers() const;

    //==============================================================================
    // Operations: each refreshes the members first. Times in seconds; a fade of
    // -1 leaves each member its own.
    void start (float fadeTime);
    void stop (float fadeTime);
    void flash (bool on, bool useTimings, bool swop);
    void setSize (float value, bool size, bool htp, bool ltp, bool flash);
    void addSize (float delta, bool size, bool htp, bool ltp, bool flash);
    /** perBeat: s in beats per minute, turned into each member's own rate. */
    void setSpeed (float speed, bool perBeat);
    void addSpeed (float delta, bool perBeat);
    void multiplySpeed (float factor);
    void setInFade (float seconds);
    void setOutFade (float seconds);
    void setSpeedMultiplier (float multiplier);
    void setSizeMultiplier (float multiplier);
    /** Every cuelist, effect and carousel taps; the bundle's own speed
        follows the mean interval of its own taps. */
    void tapTempo();

    /** The values the operations last applied (the bundle actions' feedback). */
    struct Applied
    {
        float htp = 0, ltp = 0, size = 0, flash = 0, speed = 0, inFade = 0, outFade = 0;
        float speedMultiplier = 1, sizeMultiplier = 1;
    };
    Applied getApplied() const;

    /** The tap clock in milliseconds; tests set their own. */
    std::function<double()> tapClock;

    /** "ID - Name", and the bundle's place in its list's ID order. */
    void updateName();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer*, juce::Controllable*) override;
    void onRenamedInternal() override;

private:
    static Members computeMembers (const juce::Array<BundleSelection::Recipe>& recipes, Brain& brain);
    /** Calls fn with every member (Cuelist*, Effect*, Carousel*, Mapper*,
        Tracker*), kind by kind in list order, under the structure lock. */
    template <typename Fn> void forEachMember (Fn&& fn);
    /** Writes the last applied values under the lock. */
    template <typename Fn> void updateApplied (Fn&& fn);
    void requestFaderRefresh();

    mutable juce::CriticalSection membersLock;   // a leaf
    Members members;
    Applied applied;
    double lastTapTime = 0;
    juce::Array<double> tapHistory;

    /** Start time of the last computation (ms); 0: never. */
    std::atomic<double> computedAt { 0.0 };
    std::atomic<bool> selectionsChanged { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Bundle)
};
