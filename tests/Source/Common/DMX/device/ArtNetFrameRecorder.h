#pragma once

#include "LoopbackReceiver.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace lumivar::test
{

/** A real Art-Net peer on 127.0.0.1: while it exists, a thread of its own
    keeps the first `channels` DMX bytes of every ArtDmx frame that arrives at
    getPort(), with the time it arrived (seconds since the recorder was made)
    and its port-address. Shorter frames and other datagrams are passed over;
    an ArtSync is noted by the number of frames that came before it. */
class ArtNetFrameRecorder
{
public:
    struct Frame
    {
        double seconds = 0;
        std::vector<int> values;
        int portAddress = 0;    // Net, Subnet and Universe: bytes 14 and 15
    };

    explicit ArtNetFrameRecorder (int channelsToKeep = 1)
        : channels (channelsToKeep),
          thread ([this] { run(); })
    {
    }

    ~ArtNetFrameRecorder()      { stop(); }

    int getPort() const         { return receiver.getPort(); }

    /** Ends the reading; what arrived stays readable. */
    void stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }

    std::vector<Frame> frames() const
    {
        const std::lock_guard<std::mutex> g (lock);
        return recorded;
    }

    /** The values of one channel (0 is DMX address 1) in every frame. */
    std::vector<int> valuesOf (int channel) const
    {
        std::vector<int> all;
        for (auto& f : frames())
            all.push_back (f.values[(size_t) channel]);
        return all;
    }

    /** The last frame's values, empty before the first. */
    std::vector<int> last() const
    {
        const std::lock_guard<std::mutex> g (lock);
        return recorded.empty() ? std::vector<int>() : recorded.back().values;
    }

    /** The last frame's value of one channel, -1 before the first frame. */
    int lastValue (int channel = 0) const
    {
        const std::lock_guard<std::mutex> g (lock);
        return recorded.empty() ? -1 : recorded.back().values[(size_t) channel];
    }

    int count() const
    {
        const std::lock_guard<std::mutex> g (lock);
        return (int) recorded.size();
    }

    /** For each ArtSync, how many frames had arrived before it. */
    std::vector<int> artSyncs() const
    {
        const std::lock_guard<std::mutex> g (lock);
        return syncs;
    }

private:
    void run()
    {
        const auto start = std::chrono::steady_clock::now();
        Bytes d;
        while (! stopping)
        {
            if (! receiver.receive (d, 100) || d.size() < 14 || juce::String ((const char*) d.data(), 7) != "Art-Net")
                continue;

            if (d.size() == 14 && d[8] == 0x00 && d[9] == 0x52)
            {
                const std::lock_guard<std::mutex> g (lock);
                syncs.push_back ((int) recorded.size());
            }
            else if ((int) d.size() >= 18 + channels)
            {
                Frame f { std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count(),
                          std::vector<int> (d.begin() + 18, d.begin() + 18 + channels), d[14] | (d[15] << 8) };
                const std::lock_guard<std::mutex> g (lock);
                recorded.push_back (std::move (f));
            }
        }
    }

    const int channels;
    LoopbackReceiver receiver;
    std::atomic<bool> stopping { false };
    mutable std::mutex lock;
    std::vector<Frame> recorded;
    std::vector<int> syncs;
    std::thread thread;   // last: starts once the rest is made
};

} // namespace lumivar::test
