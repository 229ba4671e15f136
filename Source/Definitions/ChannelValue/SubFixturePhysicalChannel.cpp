#include "SubFixturePhysicalChannel.h"
#include "SubFixtureChannel.h"
#include "Brain.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

using namespace juce;

SubFixturePhysicalChannel::SubFixturePhysicalChannel() = default;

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
    const ScopedLock sl (lock);
    SubFixtureChannel* winner = nullptr;
    for (auto* c : writingChannels)
    {
        if (c == nullptr || ! c->isActive)
            continue;
        if (winner == nullptr || c->logicalPriority > winner->logicalPriority
            || (c->logicalPriority == winner->logicalPriority && c->wroteAfter (*winner)))
            winner = c;
    }
    return winner;
}

Array<int> SubFixturePhysicalChannel::toDMXBytes (double value, bool sixteenBit)
{
    // An overshooting curve or correction must never turn into a negative or
    // wrapped byte: the value is bounded before it is scaled.
    const double d = value > 0.0 ? jmin (value, 1.0) : 0.0;

    if (! sixteenBit)
        return { d >= 1.0 ? 255 : (int) std::round (d * 255.0) };

    const int w = d >= 1.0 ? 65535 : (int) std::round (d * 65535.0);
    return { w / 256, w % 256 };
}

void SubFixturePhysicalChannel::writeValue()
{
    auto* winner = getWinner();

    double b = winner != nullptr ? (double) winner->outputValue.load() : 0.0;
    if (! (b >= 0.0))
        b = 0.0;

    auto* typeChannel = fixtureTypeChannel.get();
    auto* fixture = parentFixture;
    if (typeChannel == nullptr || fixture == nullptr)
        return;

    if (winner != nullptr)
    {
        if (winner->invertOutput)
            b = 1.0 - b;
        if (auto* curve = winner->outCurve)
            if (curve->enabled == nullptr || curve->enabled->boolValue())
                b = curve->getValueAtPosition (b);
    }

    const int n = typeChannel->dmxChannel->intValue();

    for (int i = 0; FixturePatch* patch = fixture->patchs.getItemAt (i); ++i)
    {
        auto* target = patch->getOutputInterface();
        if (target == nullptr)
            continue;

        const int address = patch->address->intValue();
        if (address <= 0)
            continue;

        float x = (float) b;
        if (winner != nullptr)
            x = patch->corrections.applyCorrections (winner, x);

        const float d = winner != nullptr ? (float) (winner->dmxRangeFrom + (winner->dmxRangeTo - winner->dmxRangeFrom) * (double) x)
                                          : 0.0f;
        const int c = n - 1 + address;
        const auto bytes = toDMXBytes (d, fineOffset != 0);

        target->sendDMXValue (c, bytes[0]);
        if (bytes.size() > 1)
            target->sendDMXValue (c + fineOffset, bytes[1]);
    }
}
