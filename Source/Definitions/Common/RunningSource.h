#pragma once

#include "FadingPlaybackItem.h"
#include "ChannelRegistration.h"
#include "Brain.h"

/** A kind of running source (effects, carousels, stamps) as the engine sees
    it: FadingPlaybackItem's hooks and RunningChannelSource's channel
    lookups, written once over what the kind names.

    The kind (Kind derives from RunningSource<Kind, Base>) gives:
    - `static const EngineLists engineLists`: the Brain's and the channel's
      lists of the kind;
    - `channelEntries`: its flat entries, one per driven channel (a struct
      with a `channel` field), the entry's index being the channel's slot,
      replaced only under valuesLock;
    - `applyEntry (entry, value, now)`: the channel phase's computation of one
      entry, and `update (now)`: the per-cycle work;
    and calls registerInEngine last in its constructor and leaveEngine first
    in its destructor, under the structure lock.

    Base is FadingPlaybackItem or LoopingPlaybackItem. */
template <class Kind, class Base = FadingPlaybackItem>
class RunningSource : public Base
{
public:
    using Channels = ChannelRegistration<RunningChannelSource>;

    /** The member functions of the Brain and of the channel that keep the kind. */
    struct EngineLists
    {
        void (Brain::*registerIn) (Kind*, int, bool);
        Kind* (Brain::*findById) (int);
        void (Brain::*unregisterFrom) (Kind*);
        void (Brain::*queueUpdate) (Kind*);
        void (Brain::*leavePending) (Kind*);
        void (Brain::*soloPoolStarted) (int, Kind*);
        void (Brain::*addSwopped) (Kind*);
        void (Brain::*removeSwopped) (Kind*);
        /** The flag of the kind's pool grid; null when it has none. */
        std::atomic<bool> Brain::* gridChanged;
        Channels::Add addToChannel;
        Channels::Remove removeFromChannel;
    };

    RunningSource (juce::var params, const ConsoleItemKind& itemKind) : Base (params, itemKind) {}

    /** When running: stale, recomputed at the next cycle. */
    void requestCompute()
    {
        if (! this->isOn)
            return;
        this->computed = false;
        queueUpdate();
    }

    /** How many live channels the last computation drives (views and tests). */
    int getNumDrivenChannels()
    {
        const juce::SpinLock::ScopedLockType sl (this->valuesLock);
        return Channels::countDriven (self().channelEntries);
    }

    // RunningChannelSource (the channel phase: valuesLock held)
    float applyToChannel (SubFixtureChannel* channel, float value, double now) override
    {
        const auto* entry = Channels::find (self().channelEntries, channel);
        return entry != nullptr ? self().applyEntry (*entry, value, now) : value;
    }

    float applyToChannelAt (SubFixtureChannel* channel, int slot, float value, double now) override
    {
        const auto* entry = Channels::at (self().channelEntries, channel, slot);
        return entry != nullptr ? self().applyEntry (*entry, value, now) : value;
    }

    void channelDeleted (SubFixtureChannel* channel) override
    {
        {
            const juce::SpinLock::ScopedLockType sl (this->valuesLock);
            Channels::clear (self().channelEntries, channel);
        }
        channels.forget (channel);
    }

    // BrainCycleClient
    void updateFromCycle (double now) override      { self().update (now); }

protected:
    /** The constructor's last step: whole, the source becomes reachable from other threads. */
    void registerInEngine()
    {
        if (auto* brain = Brain::getInstance())
            (brain->*Kind::engineLists.registerIn) (&self(), this->id->intValue(), false);
    }

    /** The destructor's first step, under the structure lock it holds: no
        cycle locks or calls the source past this point. */
    void leaveEngine()
    {
        this->isDeleting = true;
        this->isOn = false;
        if (auto* brain = Brain::getInstanceWithoutCreating())
        {
            (brain->*Kind::engineLists.unregisterFrom) (&self());
            (brain->*Kind::engineLists.leavePending) (&self());
            if (this->swopping.exchange (false))
                (brain->*Kind::engineLists.removeSwopped) (&self());
        }
        detachFromChannels();
    }

    /** On the engine's pending list of the kind (once): updated next cycle. */
    void queueUpdate()
    {
        if (auto* brain = Brain::getInstanceWithoutCreating())
            (brain->*Kind::engineLists.queueUpdate) (&self());
    }

    /** Joins the channels of the installed entries (structure lock held). */
    void attachToEntries()                          { channels.attach (self().channelEntries); }

    void detachFromChannels() override              { channels.detachAll(); }

    void registerWithBrain (Brain& brain, bool swap) override
    {
        (brain.*Kind::engineLists.registerIn) (&self(), this->id->intValue(), swap);
    }

    void soloPoolStarted (Brain& brain) override
    {
        (brain.*Kind::engineLists.soloPoolStarted) (this->soloPool->intValue(), &self());
    }

    void setSwoppedInBrain (Brain& brain, bool swopped) override
    {
        (brain.*(swopped ? Kind::engineLists.addSwopped : Kind::engineLists.removeSwopped)) (&self());
    }

    void markGridChanged (Brain& brain) override
    {
        if (auto flag = Kind::engineLists.gridChanged)
            brain.*flag = true;
    }

    void reorderList() override
    {
        if (auto* manager = dynamic_cast<juce::BaseManager<Kind>*> (this->parentContainer.get()))
            manager->reorderItems();
    }

    Channels channels { *this, Kind::engineLists.addToChannel, Kind::engineLists.removeFromChannel };

private:
    Kind& self() noexcept                           { return static_cast<Kind&> (*this); }
};
