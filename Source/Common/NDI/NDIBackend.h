#pragma once


#include <functional>
#include <memory>
#include <vector>

/** One NDI source as a backend lists it: its NDI name (its identity) and its
    URL address, empty when the backend gave none. */
struct NDISourceDescription
{
    juce::String name;
    juce::String url;
};

/** A received video frame as every listener sees it, whichever backend made
    it. The pixels stay valid only during the listener call. */
struct NDIVideoFrame
{
    int width = 0;
    int height = 0;
    /** Four characters, the first in the low byte ("BGRA", "BGRX"). */
    juce::uint32 fourCC = 0;
    /** Bytes from one line to the next. */
    int stride = 0;
    const juce::uint8* pixels = nullptr;

    static constexpr juce::uint32 makeFourCC (char a, char b, char c, char d) noexcept
    {
        return (juce::uint32) (juce::uint8) a | ((juce::uint32) (juce::uint8) b << 8)
             | ((juce::uint32) (juce::uint8) c << 16) | ((juce::uint32) (juce::uint8) d << 24);
    }
};

/** A receiver connected to one source. Destroying it releases it. Used by one
    thread at a time. */
class NDIReceiver
{
public:
    virtual ~NDIReceiver() = default;

    /** Waits up to timeoutMs for a video frame; when one comes, calls onFrame
        with it, releases it and returns true. Any other outcome returns false. */
    virtual bool captureVideo (int timeoutMs, const std::function<void (const NDIVideoFrame&)>& onFrame) = 0;
};

/** What the NDI manager needs of a source of sources: the NDI runtime, or the
    built-in test pattern. Used by the manager's thread only, apart from
    createReceiver, which a device's thread calls. */
class NDIBackend
{
public:
    virtual ~NDIBackend() = default;

    /** Waits up to timeoutMs for a change in the source list; true if one came. */
    virtual bool waitForSources (int timeoutMs) = 0;

    /** The sources listed now, in the backend's order. */
    virtual std::vector<NDISourceDescription> getCurrentSources() = 0;

    /** A receiver connected to the source; null when none could be made. */
    virtual std::unique_ptr<NDIReceiver> createReceiver (const NDISourceDescription& source) = 0;
};
