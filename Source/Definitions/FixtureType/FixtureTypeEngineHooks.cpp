/*
 * Carries edits of a fixture type into the sub-fixture channels built from it, and takes those
 * channels away when their source goes. A push reads the new value from the source, then hands
 * updateBuiltChannels a test that picks the built channels and a step that writes into them.
 * Deletion works the same way through deleteBuiltChannels, with a last step that the caller
 * supplies. Built channels are matched by comparing their references to the source, so a source
 * must keep its weak references valid until the matching is done.
 */
#include "FixtureTypeEngineHooks.h"
#include "FixtureTypeChannel.h"
#include "FixtureTypeVirtualChannel.h"
#include "Brain.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/FixtureOutputPlan.h"
#include "Definitions/Tracker/TrackerManager.h"

using namespace juce;

// Asks for the Brain without creating one, so a query during start or shutdown does not bring it
// to life.
bool FixtureTypeEngineHooks::isProjectLoading()
{
    auto* brain = Brain::getInstanceWithoutCreating();
    return brain != nullptr && brain->isLoading.load();
}

bool FixtureTypeEngineHooks::isProjectLoadingOrClearing()
{
    auto* brain = Brain::getInstanceWithoutCreating();
    return brain != nullptr && (brain->isLoading.load() || brain->isClearing.load());
}

void FixtureTypeEngineHooks::clearMainProgrammer()
{
    Programmer::clearMainAfterPatchRemoval();
}

void FixtureTypeEngineHooks::layoutChanged()
{
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->layoutFixturesChanged = true;
}

// match and f run with the structure lock held, once per channel and once per matching channel, so
// both should stay short. f runs before the channel is marked dirty, so its new fields are in
// place by then. Plans are marked stale even if no channel matches.
void FixtureTypeEngineHooks::updateBuiltChannels (std::function<bool (SubFixtureChannel&)> match,
                                                  std::function<void (SubFixtureChannel&)> f)
{
    // A loading project builds its fixtures after their types, and marks
    // every channel dirty at its end.
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr || brain->isLoading.load())
        return;

    const BrainStructureLock sl;
    FixtureOutputPlan::markAllStale();   // curves and DMX channels the output resolved
    for (auto* sf : brain->getAllSubFixtures())
    {
        for (auto* ch : sf->channelsList)
        {
            // The list may hold null entries; match and f take references, so these are skipped
            // first.
            if (ch == nullptr || ! match (*ch))
                continue;

            f (*ch);
            // A changed curve leaves the channel's own fields as they were, so the output is
            // forced rather than left to depend on a changed value.
            ch->forceOutput = true;
            brain->markChannelDirty (ch);
        }
    }
}

// The values are read once, before the lock, and copied into the step, so every matching channel
// gets the same pair.
void FixtureTypeEngineHooks::channelDefaultsChanged (FixtureTypeChannel* c)
{
    const float value = c->defaultValue->floatValue();
    const bool invert = c->invertOutput->boolValue();

    // Logical channels keep their own defaults and are never inverted.
    updateBuiltChannels ([c] (SubFixtureChannel& ch) { return ch.fixtureTypeChannel.get() == c && ch.fixtureTypeLogicalChannel.get() == nullptr; },
                         [value, invert] (SubFixtureChannel& ch)
                         {
                             ch.defaultValue = value;
                             ch.invertOutput = invert;
                         });
}

// A default that is switched off is pushed as 0 with hasDefaultValue false. Example: 0.4 switched
// off gives 0 and false; switched on again it gives 0.4 and true.
void FixtureTypeEngineHooks::logicalChannelDefaultChanged (FixtureTypeLogicalChannel* c)
{
    const bool on = c->defaultValue->enabled;
    const float value = on ? c->defaultValue->floatValue() : 0.0f;

    updateBuiltChannels ([c] (SubFixtureChannel& ch) { return ch.fixtureTypeLogicalChannel.get() == c; },
                         [value, on] (SubFixtureChannel& ch)
                         {
                             ch.defaultValue = value;
                             ch.hasDefaultValue = on;
                         });
}

void FixtureTypeEngineHooks::logicalChannelRangeChanged (FixtureTypeLogicalChannel* c)
{
    updateBuiltChannels ([c] (SubFixtureChannel& ch) { return ch.fixtureTypeLogicalChannel.get() == c; },
                         [c] (SubFixtureChannel& ch)
                         {
                             // The fractions depend on the built channel's resolution, so they are
                             // worked out per channel. Example: a range of 0 to 51 gives 0 and 0.2
                             // at "8bits", but 0 and about 0.0008 at "16bits".
                             const auto fractions = c->getRangeFractions (ch.resolution);
                             ch.setDmxRange (fractions.x, fractions.y);
                         });
}

void FixtureTypeEngineHooks::virtualChannelDefaultChanged (FixtureTypeVirtualChannel* c)
{
    const float value = c->defaultValue->floatValue();

    updateBuiltChannels ([c] (SubFixtureChannel& ch) { return ch.fixtureTypeVirtualChannel.get() == c; },
                         [value] (SubFixtureChannel& ch) { ch.defaultValue = value; });
}

// The empty step is intended: updateBuiltChannels itself marks the plans stale and makes the
// channels send again. Channels with a logical channel are left out, as they answer to that one's
// curve in the overload below.
void FixtureTypeEngineHooks::outCurveChanged (FixtureTypeChannel* c)
{
    updateBuiltChannels ([c] (SubFixtureChannel& ch) { return ch.fixtureTypeChannel.get() == c && ch.fixtureTypeLogicalChannel.get() == nullptr; },
                         [] (SubFixtureChannel&) {});
}

void FixtureTypeEngineHooks::outCurveChanged (FixtureTypeLogicalChannel* c)
{
    updateBuiltChannels ([c] (SubFixtureChannel& ch) { return ch.fixtureTypeLogicalChannel.get() == c; },
                         [] (SubFixtureChannel&) {});
}

void FixtureTypeEngineHooks::physicalRangeChanged()
{
    // Trackers read the ranges when they compute: the running ones do so at the next cycle.
    TrackerManager::updateRunningTrackers();
}

//==============================================================================
static void deleteBuiltChannels (std::function<bool (SubFixtureChannel&)> match, std::function<void()> whileLocked)
{
    // whileLocked runs exactly once on either path. Without a Brain there are no built channels to
    // delete, but the source must still clear its references.
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
    {
        whileLocked();
        return;
    }

    const BrainStructureLock sl;
    for (auto* sf : brain->getAllSubFixtures())
    {
        // Matches are collected first, because removing from channelsList while looping over it
        // would upset the loop.
        Array<SubFixtureChannel*> doomed;
        for (auto* ch : sf->channelsList)
            if (ch != nullptr && match (*ch))
                doomed.add (ch);

        for (auto* ch : doomed)
        {
            // The map entries go before the object: removeObject deletes the channel, and an entry
            // left behind would point to freed memory. Several keys may lead to one channel, so
            // the whole map is searched.
            for (auto it = sf->channelsMap.begin(); it != sf->channelsMap.end();)
                it = it->second == ch ? sf->channelsMap.erase (it) : std::next (it);

            sf->channelsList.removeObject (ch, true);
        }
    }

    whileLocked();
}

// Unlike the pushes above, the test does not look at the logical channel: built channels that also
// refer to one go with their parent channel.
void FixtureTypeEngineHooks::deleteChannelsBuiltFrom (FixtureTypeChannel* c, std::function<void()> whileLocked)
{
    deleteBuiltChannels ([c] (SubFixtureChannel& ch) { return ch.fixtureTypeChannel.get() == c; }, whileLocked);
}

void FixtureTypeEngineHooks::deleteChannelsBuiltFrom (FixtureTypeLogicalChannel* c, std::function<void()> whileLocked)
{
    deleteBuiltChannels ([c] (SubFixtureChannel& ch) { return ch.fixtureTypeLogicalChannel.get() == c; }, whileLocked);
}

void FixtureTypeEngineHooks::deleteChannelsBuiltFrom (FixtureTypeVirtualChannel* c, std::function<void()> whileLocked)
{
    // The built channels stay until their fixture rebuilds; they only lose
    // their source, which their weak reference then reads as null.
    ignoreUnused (c);
    whileLocked();
}
