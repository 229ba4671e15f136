/*
 * Turns a fixture's patches, corrections and type channels into plain fields for the engine cycle
 * to read. Marking raises changeCount, and resolveStale compares that count with the last one it
 * saw before it looks at any fixture. A single fixture is marked by its own flag, all of them
 * together by a new allEpoch. resolve then rebuilds the patches, the DMX channel numbers and each
 * channel's curve and direct output, and requests a new output only where the result differs.
 */
#include "FixtureOutputPlan.h"
#include "SubFixtureChannel.h"
#include "SubFixture.h"
#include "SubFixturePhysicalChannel.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

#include <limits>
#include <unordered_map>

using namespace juce;

std::atomic<uint32> FixtureOutputPlan::changeCount { 1 };
std::atomic<uint32> FixtureOutputPlan::allEpoch { 1 };

void FixtureOutputPlan::markStale (Fixture* f)
{
    if (f == nullptr)
    {
        markAllStale();
        return;
    }

    // The flag before the count: a cycle that sees the new count sees the flag.
    f->outputPlan.stale = true;
    ++changeCount;
}

void FixtureOutputPlan::markAllStale()
{
    // The epoch goes up before the count, so a cycle that sees the new count also sees the new
    // epoch.
    ++allEpoch;
    ++changeCount;
}

void FixtureOutputPlan::resolveStale (const std::function<Array<Fixture*>()>& getFixtures)
{
    static uint32 seen = 0;   // the engine thread's only
    const uint32 count = changeCount.load();
    if (count == seen)
        return;
    // Stored before the work starts: a mark that arrives during the pass raises the count past
    // seen, and the next cycle looks again.
    seen = count;

    const uint32 epoch = allEpoch.load();
    for (auto* f : getFixtures())
    {
        auto& plan = f->outputPlan;
        // The exchange comes first so that the flag is cleared even when the epoch differs, and
        // before resolve reads anything, so a mark set meanwhile survives for the next pass. A new
        // plan has epoch 0 while allEpoch starts at 1, so it is resolved the first time it is met.
        if (plan.stale.exchange (false) || plan.resolvedEpoch != epoch)
        {
            plan.resolvedEpoch = epoch;
            resolve (*f);
        }
    }
}

void FixtureOutputPlan::resolve (Fixture& f)
{
    auto& plan = f.outputPlan;
    // The old patches are kept aside to be compared with the new ones further down.
    auto previous = std::move (plan.patches);
    plan.patches.clear();
    bool changed = false;

    for (int i = 0;; ++i)
    {
        FixturePatch* p = nullptr;
        {
            // The lock covers only the fetch of one item and is released before its parameters are
            // read; the size is checked anew on each turn.
            const ScopedLock sl (f.patchs.items.getLock());
            if (i >= f.patchs.items.size())
                break;
            p = f.patchs.items.getUnchecked (i);
        }

        auto* target = p->getOutputInterface();
        const int address = p->address->intValue();
        // isAlive is asked before the interface is stored, since the plan keeps a bare pointer to
        // it.
        if (target == nullptr || address <= 0 || ! DMXInterface::isAlive (target))
            continue;

        Patch resolved;
        resolved.target = target;
        resolved.address = address;

        const ScopedLock cl (p->corrections.items.getLock());
        for (auto* c : p->corrections.items)
        {
            if (c == nullptr || ! c->isReady || ! c->enabled->boolValue())
                continue;
            resolved.corrections.push_back ({ c->subFixtureId->intValue(), c->getMatchedType(),
                                              c->invertChannel->boolValue(), c->offsetValue->floatValue(), &c->curve });
        }

        plan.patches.push_back (std::move (resolved));
    }

    bool hasMappings = false;
    {
        const ScopedLock ml (f.mappings.items.getLock());
        hasMappings = ! f.mappings.items.isEmpty();
    }

    changed = changed || ! (previous == plan.patches);

    for (auto* pc : f.physicalChannels)
    {
        auto* tc = pc->fixtureTypeChannel.get();
        // A physical channel without a type channel gets the noTypeChannel marker, which also bars
        // it from direct output below.
        const int n = tc != nullptr ? tc->dmxChannel->intValue() : SubFixturePhysicalChannel::noTypeChannel;
        changed = changed || n != pc->dmxChannel;
        pc->dmxChannel = n;
    }

    // A channel alone on its DMX channel, of a fixture with one plain patch,
    // writes its bytes itself: nothing else could win them or change them.
    const Patch* plainPatch = plan.patches.size() == 1 && plan.patches.front().corrections.empty() ? &plan.patches.front() : nullptr;
    // Counts how many channels share each physical channel; only a count of 1 allows a direct
    // output. Without a plain patch the map stays empty and is not consulted.
    std::unordered_map<SubFixturePhysicalChannel*, int> writers;
    if (plainPatch != nullptr)
        for (auto* sf : f.subFixtureList)
            for (auto* ch : sf->channelsList)
                if (ch->physicalChannel != nullptr)
                    ++writers[ch->physicalChannel];

    for (auto* sf : f.subFixtureList)
        for (auto* ch : sf->channelsList)
        {
            auto* curve = ch->outCurve;
            // A curve that has no enabled parameter counts as enabled.
            auto* active = curve != nullptr && (curve->enabled == nullptr || curve->enabled->boolValue()) ? curve : nullptr;
            changed = changed || active != ch->activeOutCurve;
            ch->activeOutCurve = active;
            ch->feedsMappings = hasMappings;

            DMXInterface* directTarget = nullptr;
            SubFixtureChannel::DirectOutput direct;
            if (auto* pc = ch->physicalChannel; plainPatch != nullptr && pc != nullptr
                                                && pc->dmxChannel != SubFixturePhysicalChannel::noTypeChannel && writers[pc] == 1)
            {
                // Both numbers start at 1, hence the -1: DMX channel 3 of a fixture patched at 101
                // gives 103.
                const int coarse = pc->dmxChannel - 1 + plainPatch->address;
                // The coarse channel and its fine offset are stored as int16, so the sum must fit
                // before the casts; a channel out of range keeps a null directTarget.
                if (coarse > 0 && coarse + std::abs (pc->fineOffset) <= std::numeric_limits<int16>::max())
                {
                    directTarget = plainPatch->target;
                    direct.channel = (int16) coarse;
                    direct.fineOffset = (int16) pc->fineOffset;
                }
            }
            // Written for every channel, null included, so a direct output from an earlier plan
            // does not linger.
            ch->directTarget = directTarget;
            ch->direct = direct;
        }

    if (changed)
        for (auto* sf : f.subFixtureList)
            for (auto* ch : sf->channelsList)
            {
                ch->forceOutput = true;
                ch->isDirty = true;
            }
}
