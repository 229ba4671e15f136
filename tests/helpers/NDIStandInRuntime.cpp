// A stand-in for the NDI runtime library, built as a shared object that
// exports the eight functions the console resolves, with the same C layout of
// records, plus test controls. Sources come and go as the tests say; each
// receiver delivers small numbered frames about every 2 ms.

#include "NDIStandInRuntime.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
    struct Source { const char* name; const char* url; };

    // Passed by pointer across the C boundary, so the order and types of the fields are the
    // contract with the caller.
    struct VideoFrame
    {
        int xres, yres;
        uint32_t fourCC;
        int frameRateN, frameRateD;
        float aspect;
        int32_t frameFormat;
        int64_t timecode;
        uint8_t* data;
        int stride;
        const char* metadata;
        int64_t timestamp;
    };

    struct RecvCreate
    {
        Source source;
        int32_t colourFormat;
        int32_t bandwidth;
        bool allowVideoFields;
        const char* name;
    };

    // Its address is the handle callers hold. The number goes into the R byte of each frame, so it
    // shows as 0 again after 255.
    struct Receiver { int frameNumber = 0; };

    // Guards all the state below; each exported function takes it. It is not recursive, so helpers
    // called under it must not lock again.
    std::mutex lock;
    std::condition_variable changed;
    // Goes up whenever the source list is set or reset. Waiting threads compare it with the value
    // they last saw, so a change between two waits is not lost.
    int generation = 0;
    std::vector<std::string> names, urls;
    // What the last fetch handed out, valid until the next fetch as the
    // runtime promises, whatever the tests change meanwhile.
    std::vector<std::string> fetchedNames, fetchedUrls;
    // Points into the two string lists above, so it has to be rebuilt each time they are assigned.
    std::vector<Source> fetched;
    std::set<Receiver*> receivers;
    // Buffers handed out and not yet freed. A pointer that is not in here is counted as misuse
    // instead of being deleted.
    std::set<uint8_t*> framesOut;
    bool failReceivers = false;
    NDIStandInStats stats {};

    // Null becomes an empty text. A longer text is cut, and since strncpy then writes no
    // terminator the last byte is set by hand: 64 bytes hold at most 63 characters.
    void copyText (char* dest, size_t size, const char* text)
    {
        std::strncpy (dest, text != nullptr ? text : "", size - 1);
        dest[size - 1] = 0;
    }

    // Compares the pointer without following it, so a handle already destroyed can be asked about.
    // Call it with the lock held; a miss also counts as misuse.
    bool knownReceiver (void* r)
    {
        if (receivers.count (static_cast<Receiver*> (r)) != 0)
            return true;
        ++stats.misuse;
        return false;
    }
}

#define STANDIN_EXPORT extern "C" __attribute__ ((visibility ("default")))

// The caller holds the lock, which lets the finder's creation and the test control share this.
static void setSourcesLocked (const char* const* sources, int count)
{
    names.clear();
    urls.clear();
    for (int i = 0; i < count; ++i)
    {
        const std::string s (sources[i]);
        const auto bar = s.find ('|');
        // Without a bar, find gives npos and substr takes the whole text: "Cam" has the name "Cam"
        // and no URL, "Cam|x" the name "Cam" and the URL "x".
        names.push_back (s.substr (0, bar));
        urls.push_back (bar == std::string::npos ? std::string() : s.substr (bar + 1));
    }
    ++generation;
    changed.notify_all();
}

// A process that cannot call the controls (the test driver) gets its sources
// from NDI_STANDIN_SOURCES, one "name" or "name|url" per line.
STANDIN_EXPORT void* NDIlib_find_create_v2 (const void* settings)
{
    std::lock_guard<std::mutex> l (lock);
    // Read by the first finder after loading or after a reset; later finders leave the list as the
    // controls have set it.
    if (const char* fromEnvironment = std::getenv ("NDI_STANDIN_SOURCES"); fromEnvironment != nullptr && stats.findersCreated == 0)
    {
        std::vector<std::string> lines;
        std::string text (fromEnvironment);
        // Empty lines are skipped. For "A\n\nB" (size 4) the ranges are 0-1, 2-2 (empty) and 3-4;
        // then start is 5 and the loop ends.
        for (size_t start = 0; start <= text.size();)
        {
            const auto end = std::min (text.find ('\n', start), text.size());
            if (end > start)
                lines.push_back (text.substr (start, end - start));
            start = end + 1;
        }
        // Filled only when lines is complete, because a growing vector may move its strings and
        // leave earlier pointers dangling.
        std::vector<const char*> pointers;
        for (auto& line : lines)
            pointers.push_back (line.c_str());
        setSourcesLocked (pointers.data(), (int) pointers.size());
    }
    ++stats.findersCreated;
    stats.findCreateSettingsWereNull += settings == nullptr ? 1 : 0;
    // One address serves for all finders; the other find functions ignore the handle.
    static int finder;
    return &finder;
}

STANDIN_EXPORT bool NDIlib_find_wait_for_sources (void*, uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> l (lock);
    // Kept per thread, not per finder. It starts at -1 and generation at 0, so a thread's first
    // wait returns true at once, even with no sources.
    static thread_local int seen = -1;
    const bool change = changed.wait_for (l, std::chrono::milliseconds (timeoutMs), [] { return generation != seen; });
    seen = generation;
    return change;
}

STANDIN_EXPORT const Source* NDIlib_find_get_current_sources (void*, uint32_t* count)
{
    std::lock_guard<std::mutex> l (lock);
    fetchedNames = names;
    fetchedUrls = urls;
    // The strings are in place before their addresses are taken below. An empty URL goes out as
    // null, and an empty list as a null pointer with count 0.
    fetched.clear();
    for (size_t i = 0; i < fetchedNames.size(); ++i)
        fetched.push_back ({ fetchedNames[i].c_str(), fetchedUrls[i].empty() ? nullptr : fetchedUrls[i].c_str() });
    *count = (uint32_t) fetched.size();
    return fetched.empty() ? nullptr : fetched.data();
}

STANDIN_EXPORT void* NDIlib_recv_create_v3 (const RecvCreate* settings)
{
    std::lock_guard<std::mutex> l (lock);
    // Recorded before the failure switch is looked at, so a test can check the settings of a
    // refused creation too.
    stats.lastColourFormat = settings->colourFormat;
    stats.lastBandwidth = settings->bandwidth;
    stats.lastAllowVideoFields = settings->allowVideoFields ? 1 : 0;
    stats.lastSourceHadName = settings->source.name != nullptr && settings->source.name[0] != 0;
    copyText (stats.lastReceiverName, sizeof (stats.lastReceiverName), settings->name);
    if (failReceivers)
        return nullptr;

    auto* r = new Receiver();
    receivers.insert (r);
    ++stats.receiversCreated;
    ++stats.receiversAlive;
    return r;
}

STANDIN_EXPORT void NDIlib_recv_connect (void* r, const Source* source)
{
    std::lock_guard<std::mutex> l (lock);
    if (! knownReceiver (r))
        return;
    ++stats.connects;
    // A null source still counts as a connect and leaves both recorded texts empty.
    copyText (stats.lastConnectedName, sizeof (stats.lastConnectedName), source != nullptr ? source->name : nullptr);
    copyText (stats.lastConnectedUrl, sizeof (stats.lastConnectedUrl), source != nullptr ? source->url : nullptr);
}

// Gives 1 with a frame filled in, and 4 without one when the receiver is unknown or video is null.
STANDIN_EXPORT int32_t NDIlib_recv_capture_v2 (void* r, VideoFrame* video, void*, void*, uint32_t)
{
    {
        std::lock_guard<std::mutex> l (lock);
        if (! knownReceiver (r))
            return 4;
        ++stats.captures;
    }

    // Sleeps without the lock, so controls and other receivers can go on. The receiver may be
    // destroyed meanwhile, which is why it is looked up again before it is used.
    std::this_thread::sleep_for (std::chrono::milliseconds (2));

    std::lock_guard<std::mutex> l (lock);
    if (! knownReceiver (r) || video == nullptr)
        return 4;

    auto* receiver = static_cast<Receiver*> (r);
    auto* data = new uint8_t[ndiStandInFrameWidth * ndiStandInFrameHeight * 4];
    for (int y = 0; y < ndiStandInFrameHeight; ++y)
        for (int x = 0; x < ndiStandInFrameWidth; ++x)
        {
            // Four bytes a pixel and no padding between rows: pixel (1, 1) starts at byte (1 * 4 +
            // 1) * 4 = 20 of 32.
            auto* p = data + (y * ndiStandInFrameWidth + x) * 4;
            p[0] = (uint8_t) x;
            p[1] = (uint8_t) y;
            p[2] = (uint8_t) receiver->frameNumber;
            p[3] = 255;
        }
    ++receiver->frameNumber;
    framesOut.insert (data);
    ++stats.framesOut;

    *video = VideoFrame {};
    video->xres = ndiStandInFrameWidth;
    video->yres = ndiStandInFrameHeight;
    // The first letter sits in the lowest byte, which makes 0x41524742.
    video->fourCC = 'B' | ('G' << 8) | ('R' << 16) | ((uint32_t) 'A' << 24);
    // The buffer is the caller's until it comes back through NDIlib_recv_free_video_v2; destroying
    // the receiver does not free it.
    video->data = data;
    video->stride = ndiStandInFrameWidth * 4;
    return 1;
}

STANDIN_EXPORT void NDIlib_recv_free_video_v2 (void* r, const VideoFrame* video)
{
    std::lock_guard<std::mutex> l (lock);
    // The result is not used: an unknown receiver counts as misuse, but its frame is still
    // released below.
    knownReceiver (r);
    // Erasing before the delete makes a second free of the same buffer end here as misuse.
    if (video == nullptr || framesOut.erase (video->data) == 0)
    {
        ++stats.misuse;
        return;
    }
    delete[] video->data;
    --stats.framesOut;
}

#ifndef NDI_STANDIN_WITHOUT_RECV_DESTROY
STANDIN_EXPORT void NDIlib_recv_destroy (void* r)
{
    std::lock_guard<std::mutex> l (lock);
    if (! knownReceiver (r))
        return;
    receivers.erase (static_cast<Receiver*> (r));
    delete static_cast<Receiver*> (r);
    --stats.receiversAlive;
}
#endif

//==============================================================================
STANDIN_EXPORT void ndiStandInSetSources (const char* const* sources, int count)
{
    std::lock_guard<std::mutex> l (lock);
    setSourcesLocked (sources, count);
}

STANDIN_EXPORT void ndiStandInSetFailReceivers (int fail)
{
    std::lock_guard<std::mutex> l (lock);
    failReceivers = fail != 0;
}

STANDIN_EXPORT void ndiStandInGetStats (NDIStandInStats* out)
{
    std::lock_guard<std::mutex> l (lock);
    *out = stats;
}

STANDIN_EXPORT void ndiStandInReset()
{
    std::lock_guard<std::mutex> l (lock);
    names.clear();
    urls.clear();
    // Raised rather than set back to 0, or a thread that last saw 0 would miss the reset.
    ++generation;
    failReceivers = false;
    // Receivers and frames still held outlive the reset. With these two counts at zero, their
    // later release would take them to -1.
    const int alive = stats.receiversAlive;
    const int out = stats.framesOut;
    stats = NDIStandInStats {};
    stats.receiversAlive = alive;
    stats.framesOut = out;
    changed.notify_all();
}
