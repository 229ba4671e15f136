#include "SubFixturePhysicalChannel.h"
#include "ChannelArena.h"
#include "ChannelOutput.h"
#include "SubFixtureChannel.h"
#include "Brain.h"
#include "FixtureOutputPlan.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

using namespace juce;

LUMIVAR_ARENA_ALLOCATED (SubFixturePhysicalChannel)

SubFixturePhysicalChannel::SubFixturePhysicalChannel()
{
    // Its DMX channel and its fixture's plan are read at the next cycle.
    FixtureOutputPlan::markAllStale();
}

SubFixturePhysicalChannel::~SubFixturePhysicalChannel()
{
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->removePhysicalChannel (this);
}

void SubFixturePhysicalChannel::moveToEnd (SubFixtureChannel* channel)
{
    const ScopedLock sl (lock);
    writingChannels.removeAllInstancesOf (channel);
    writingChannels.add (channel);
    writersChanged();
}

void SubFixturePhysicalChannel::writersChanged()
{
    soleWriter.store (writingChannels.size() == 1 ? writingChannels.getFirst() : nullptr, std::memory_order_release);
    numWriters.store (writingChannels.size(), std::memory_order_release);
}

void SubFixturePhysicalChannel::queueOutput()
{
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->queuePhysicalChannelOutput (this);
}

SubFixtureChannel* SubFixturePhysicalChannel::getWinner()
{
    // Equal priorities go to the channel that wrote last. Within one cycle
    // that is the later one in the engine's list order, not whichever pool
    // job happened to finish last, so the result does not depend on threading.
    // No lock: the output runs after the computation, whose first writes are
    // the only additions, and removals wait for the structure lock.
    if (numWriters.load (std::memory_order_acquire) == 1)
    {
        auto* c = soleWriter.load (std::memory_order_acquire);
        return c != nullptr && c->isActive.load (std::memory_order_relaxed) ? c : nullptr;
    }

    SubFixtureChannel* winner = nullptr;
    for (auto* c : writingChannels)
    {
        if (c == nullptr || ! c->isActive.load (std::memory_order_relaxed))
            continue;
        if (winner == nullptr || c->logicalPriority > winner->logicalPriority
            || (c->logicalPriority == winner->logicalPriority && c->wroteAfter (*winner)))
            winner = c;
    }
    return winner;
}

namespace
{
    /** std::round for 0 <= x < 65536, without the library call: x - i is
        exact there, so halves go up as round's do. */
    inline int roundNonNegative (double x) noexcept
    {
        const int i = (int) x;
        return i + (x - (double) i >= 0.5 ? 1 : 0);
    }
}

int SubFixturePhysicalChannel::toDMXBytes (double value, bool sixteenBit, int* bytes) noexcept
{
    // An overshooting curve or correction must never turn into a negative or
    // wrapped byte: the value is bounded before it is scaled.
    const double d = value > 0.0 ? jmin (value, 1.0) : 0.0;

    if (! sixteenBit)
    {
        bytes[0] = d >= 1.0 ? 255 : roundNonNegative (d * 255.0);
        return 1;
    }

    const int w = d >= 1.0 ? 65535 : roundNonNegative (d * 65535.0);
    bytes[0] = w / 256;
    bytes[1] = w % 256;
    return 2;
}

Array<int> SubFixturePhysicalChannel::toDMXBytes (double value, bool sixteenBit)
{
    int bytes[2] {};
    const int n = toDMXBytes (value, sixteenBit, bytes);
    return Array<int> (bytes, n);
}

void SubFixturePhysicalChannel::writeValue()
{
    writeValueWith (getWinner());
}

void SubFixturePhysicalChannel::writeValueWith (SubFixtureChannel* winner)
{
    auto* fixture = parentFixture;
    if (dmxChannel == noTypeChannel || fixture == nullptr)
        return;

    const double b = ChannelOutput::levelOf (winner);
    const int n = dmxChannel;

    for (auto& patch : fixture->outputPlan.patches)
    {
        float x = (float) b;
        if (winner != nullptr)
        {
            // Corrections of one patch chain; the next patch starts again from b.
            for (auto& c : patch.corrections)
            {
                if (c.subId != winner->subId || c.type != winner->channelType)
                    continue;
                if (c.invert)
                    x = 1.0f - x;
                x = jmax (0.0f, jmin (1.0f, x + c.offset));
                x = (float) c.curve->getValueAtPosition ((double) x);
            }
        }

        const int c = n - 1 + patch.address;
        int bytes[2] {};
        const int count = ChannelOutput::toBytes (ChannelOutput::inRange (winner, x), fineOffset != 0, bytes);

        patch.target->sendDMXValueFromEngine (c, bytes[0]);
        if (count > 1)
            patch.target->sendDMXValueFromEngine (c + fineOffset, bytes[1]);
    }
}
