#include "DMXCycleOutput.h"
#include "DMXDevice.h"
#include "DMXSendScheduler.h"
#include "ArtnetSocket.h"

#include <algorithm>
#include <functional>

using namespace juce;

std::atomic<int64> DMXCycleOutput::cyclesEnded { 0 };

DMXCycleOutput::Cycle::Cycle (DMXCycleOutput& o)
    : output (o), frame (DMXDevice::getFrameLock())
{
}

DMXCycleOutput::Cycle::~Cycle()
{
    output.toSend.clearQuick();
    // Counted under the frame lock, where the shared sender reads the count
    // with the devices' cycle numbers.
    ++cyclesEnded;
    frame.unlock();
    DMXSendScheduler::cycleEnded();
}

DMXCycleOutput::JobWrites::JobWrites (DMXCycleOutput& o, int job) noexcept
{
    DMXDevice::deferSendsInto (&o.jobLists[(size_t) jlimit (0, maxJobs - 1, job)]);
}

DMXCycleOutput::JobWrites::~JobWrites()
{
    DMXDevice::deferSendsInto (nullptr);
}

int DMXCycleOutput::prepareSends()
{
    toSend.clearQuick();
    for (auto& list : jobLists)
    {
        toSend.addArray (list);
        list.clearQuick();
    }
    // A chunk holds its devices' send locks until its frames have gone, as
    // the shared sender does: both take them in address order.
    std::sort (toSend.begin(), toSend.end(), std::less<>());
    return (toSend.size() + devicesPerChunk - 1) / devicesPerChunk;
}

void DMXCycleOutput::sendChunk (int job, int chunk)
{
    // The chunk's Art-Net frames are collected and go in one call at its
    // end; each keeps its device's send lock until then.
    auto& batch = batches[(size_t) jlimit (0, maxJobs - 1, job)];
    const int64 cycle = cyclesEnded.load() + 1;

    DatagramBatch::collectInto (&batch);
    const int end = jmin (toSend.size(), (chunk + 1) * devicesPerChunk);
    for (int i = chunk * devicesPerChunk; i < end; ++i)
        toSend.getUnchecked (i)->sendForCycle (cycle);
    DatagramBatch::collectInto (nullptr);

    if (batch.isEmpty())
        return;

    if (auto* artnetSocket = ArtnetSocket::getInstanceWithoutCreating())
        artnetSocket->send (batch);
    else
        batch.clear();
}
