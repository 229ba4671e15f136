#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** One recording of a Parrot: per target, the keys (time in seconds, value)
    in the order they were recorded, and the length of the recording.

    Keys are recorded on whatever thread changes a target while the message
    thread may save or clear the record, so every access to the tracks and
    to totalTime goes through the record's own lock.

    A saved address that does not resolve while the record loads (its target
    lies in an object loaded later, such as a dashboard) is kept as text with
    its keys: it is saved again as it was and is linked by resolvePending,
    which its Parrot calls once the project has loaded. */
class ParrotRecord : public BaseItem
{
public:
    ParrotRecord();
    ~ParrotRecord() override;

    struct Key
    {
        double time = 0.0;
        var value;
    };

    /** The keys a kept text of a track's saved keys holds (ParrotRecordKeysForm). */
    static constexpr int keyRunLength = 512;

    /** Appends the key to the target's list; raises the total time to the key's time. */
    void addKey (Controllable* target, double time, const var& value);
    /** Empties every list, unresolved ones included, and sets the total time to 0. */
    void clearKeys();

    double getTotalTime() const;
    void setTotalTime (double seconds);

    /** A copy of the target's keys; empty when the record holds none for it. */
    Array<Key> getKeys (Controllable* target) const;
    int getNumKeys (Controllable* target) const;
    /** Whether any list holds a key. */
    bool hasKeys() const;

    /** Calls fn with the target's keys under the record's lock (no copy): for
        the playback thread. fn must not record into this record. */
    template <class Fn>
    void withKeys (Controllable* target, Fn&& fn) const
    {
        const ScopedLock sl (lock);
        static const Array<Key> none;
        auto* track = findTrack (target);
        fn (track != nullptr ? track->keys : none);
    }

    /** Links the saved addresses that did not resolve at load time, where they now do. */
    void resolvePending();
    /** The saved addresses still waiting for their target. */
    StringArray getPendingAddresses() const;

    var getJSONData (bool includeNonOverriden = false) override;
    void loadItemData (var data) override;
    String getTypeString() const override   { return "Record"; }

private:
    struct Track
    {
        WeakReference<Controllable> target;
        /** The saved address while target is unresolved; empty once linked. */
        String pendingAddress;
        Array<Key> keys;
        /** The texts of its first full runs of keys: keys are only added at
            the end, so a run's text holds until the track goes. */
        std::vector<SavedText::Ptr> runs;
    };

    const Track* findTrack (Controllable* target) const;
    Track& trackFor (Controllable* target);
    static Controllable* resolveAddress (const String& address);
    static void readKeys (const var& saved, Array<Key>& into, double& totalTime);
    /** Under lock: makes the texts of the full runs that have none. */
    static void keepRunsOf (Track& track);
    /** A change of the keys or length, counted while the lock is held. */
    static void countChange() noexcept;

    /** Under lock. A vector, not a map: a record holds a handful of targets. */
    std::vector<Track> tracks;
    double totalTime = 0.0;
    CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParrotRecord)
};

} // namespace juce
