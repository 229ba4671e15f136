#pragma once

#include <gtest/gtest.h>

#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "Common/NDI/NDIManager.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

/** The NDI tests' fixtures, apart from the suite's others of similar names. */
namespace lumivar::test::ndi
{

/** An in-process backend whose sources the test sets. Each receiver hands
    out a 2 x 1 frame per capture (R = its frame number), after yielding. */
class FakeNDIBackend : public NDIBackend
{
public:
    void setSources (const juce::StringArray& names)
    {
        const std::lock_guard<std::mutex> l (lock);
        sources = names;
    }

    bool waitForSources (int) override  { return false; }

    std::vector<NDISourceDescription> getCurrentSources() override
    {
        const std::lock_guard<std::mutex> l (lock);
        ++passes;
        std::vector<NDISourceDescription> list;
        for (auto& n : sources)
            list.push_back ({ n, {} });
        return list;
    }

    /** Waits until the manager has fetched the list twice more: the first of
        those fetches saw any change made before the call, and its pass is
        complete once the second one starts. */
    bool waitForTwoPasses()
    {
        const int start = getPasses();
        return waitFor ([&] { return getPasses() >= start + 2; });
    }

    int getPasses()
    {
        const std::lock_guard<std::mutex> l (lock);
        return passes;
    }

    std::unique_ptr<NDIReceiver> createReceiver (const NDISourceDescription& source) override
    {
        ++receiversRequested;
        if (failReceivers)
            return nullptr;
        return std::make_unique<Receiver> (*this, source.name);
    }

    int getCaptures (const juce::String& name)
    {
        const std::lock_guard<std::mutex> l (lock);
        return capturesByName[name];
    }

    void countCapture (const juce::String& name)
    {
        const std::lock_guard<std::mutex> l (lock);
        ++capturesByName.getReference (name);
    }

    std::atomic<bool> failReceivers { false };
    std::atomic<int> receiversRequested { 0 }, receiversAlive { 0 }, captures { 0 };

private:
    struct Receiver : public NDIReceiver
    {
        Receiver (FakeNDIBackend& b, const juce::String& n) : backend (b), name (n)  { ++backend.receiversAlive; }
        ~Receiver() override                                                        { --backend.receiversAlive; }

        bool captureVideo (int, const std::function<void (const NDIVideoFrame&)>& onFrame) override
        {
            ++backend.captures;
            backend.countCapture (name);
            juce::Thread::yield();
            juce::uint8 pixels[8] = { 0, 0, (juce::uint8) frameNumber++, 255, 1, 0, 0, 255 };
            NDIVideoFrame f;
            f.width = 2;
            f.height = 1;
            f.stride = 8;
            f.fourCC = NDIVideoFrame::makeFourCC ('B', 'G', 'R', 'A');
            f.pixels = pixels;
            onFrame (f);
            return true;
        }

        FakeNDIBackend& backend;
        juce::String name;
        int frameNumber = 0;
    };

    std::mutex lock;
    juce::StringArray sources;
    juce::HashMap<juce::String, int> capturesByName;
    int passes = 0;
};

/** A manager over one fake backend, resting 2 ms between passes. */
struct FakeNDIManager
{
    FakeNDIManager()
    {
        std::vector<std::unique_ptr<NDIBackend>> list;
        list.push_back (std::unique_ptr<NDIBackend> (backend = new FakeNDIBackend()));
        manager = std::make_unique<NDIManager> (std::move (list), 2);
    }

    /** Sets the sources and waits until the manager lists exactly them. */
    void showSources (const juce::StringArray& names)
    {
        backend->setSources (names);
        ASSERT_TRUE (backend->waitForTwoPasses());
    }

    NDIInputDevice* device (const juce::String& name)     { return manager->getDeviceWithName (name); }

    FakeNDIBackend* backend = nullptr;
    std::unique_ptr<NDIManager> manager;
};

/** Counts frames and keeps the last one's geometry and bytes. */
struct FrameRecorder : public NDIInputDevice::NDIInputListener
{
    void videoFrameReceived (const NDIVideoFrame& f) override
    {
        const juce::ScopedLock sl (lock);
        ++frames;
        width = f.width;
        height = f.height;
        stride = f.stride;
        fourCC = f.fourCC;
        bytes.replaceAll (f.pixels, (size_t) (f.stride * f.height));
    }

    int getFrames()
    {
        const juce::ScopedLock sl (lock);
        return frames;
    }

    juce::CriticalSection lock;
    int frames = 0, width = 0, height = 0, stride = 0;
    juce::uint32 fourCC = 0;
    juce::MemoryBlock bytes;
};

/** The manager's notifications, in order. */
struct NDIEventRecorder : public NDIManager::NDIManagerListener
{
    void deviceInAdded (NDIInputDevice* d) override     { add ("added " + d->name); }
    void deviceInRemoved (NDIInputDevice* d) override   { add ("removed " + d->name); }

    void add (const juce::String& e)
    {
        const juce::ScopedLock sl (lock);
        events.add (e);
    }

    int count()
    {
        const juce::ScopedLock sl (lock);
        return events.size();
    }

    juce::StringArray take()
    {
        const juce::ScopedLock sl (lock);
        auto copy = events;
        events.clear();
        return copy;
    }

    juce::CriticalSection lock;
    juce::StringArray events;
};

/** Sets or removes an environment variable for its lifetime. */
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* n, const char* value) : name (n)
    {
        if (const char* old = std::getenv (n))
            previous = std::string (old), hadValue = true;
        if (value != nullptr)
            ::setenv (n, value, 1);
        else
            ::unsetenv (n);
    }

    ~ScopedEnvironment()
    {
        if (hadValue)
            ::setenv (name, previous.c_str(), 1);
        else
            ::unsetenv (name);
    }

private:
    const char* name;
    std::string previous;
    bool hadValue = false;
};

} // namespace lumivar::test::ndi
