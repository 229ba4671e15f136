#pragma once


#include <cstdint>
#include <memory>

/** The NDI runtime library, loaded at run time: it is not part of the
    program and often not installed. Only the records and the eight functions
    the console uses are declared, with the runtime's C layout. */
class NDIRuntime
{
public:
    //==============================================================================
    /** A source description: its NDI name and URL address (either may be null). */
    struct Source
    {
        const char* ndiName = nullptr;
        const char* urlAddress = nullptr;
    };

    enum FrameType : int32_t
    {
        frameTypeNone = 0,
        frameTypeVideo = 1,
        frameTypeAudio = 2,
        frameTypeMetadata = 3,
        frameTypeError = 4,
        frameTypeStatusChange = 100
    };

    enum ColourFormat : int32_t { colourFormatBGRX_BGRA = 0 };
    enum Bandwidth : int32_t { bandwidthHighest = 100 };

    struct VideoFrame
    {
        int xres = 0;
        int yres = 0;
        uint32_t fourCC = 0;
        int frameRateN = 0;
        int frameRateD = 0;
        float pictureAspectRatio = 0.0f;
        int32_t frameFormatType = 0;
        int64_t timecode = 0;
        uint8_t* data = nullptr;
        int lineStrideInBytes = 0;
        const char* metadata = nullptr;
        int64_t timestamp = 0;
    };

    struct RecvCreate
    {
        Source sourceToConnectTo;
        ColourFormat colourFormat = colourFormatBGRX_BGRA;
        Bandwidth bandwidth = bandwidthHighest;
        bool allowVideoFields = false;
        const char* receiverName = nullptr;
    };

    using FindInstance = void*;
    using RecvInstance = void*;

    //==============================================================================
    FindInstance (*findCreate) (const void* settings) = nullptr;
    bool (*findWaitForSources) (FindInstance, uint32_t timeoutMs) = nullptr;
    const Source* (*findGetCurrentSources) (FindInstance, uint32_t* numSources) = nullptr;
    RecvInstance (*recvCreate) (const RecvCreate* settings) = nullptr;
    void (*recvConnect) (RecvInstance, const Source* source) = nullptr;
    FrameType (*recvCapture) (RecvInstance, VideoFrame* video, void* audio, void* metadata, uint32_t timeoutMs) = nullptr;
    void (*recvFreeVideo) (RecvInstance, const VideoFrame* frame) = nullptr;
    void (*recvDestroy) (RecvInstance) = nullptr;

    //==============================================================================
    /** The files tried, in order: for each runtime version (6, 5, 4) the
        library in the folder its NDI_RUNTIME_DIR_V<n> variable names, if set,
        then the library by name through the system's search path. */
    static juce::StringArray getCandidateLibraries();

    /** Opens the first candidate that loads and resolves all eight functions.
        Null when none does; problem then says why, as a sentence without its
        full stop. */
    static std::unique_ptr<NDIRuntime> load (const juce::StringArray& candidates, juce::String& problem);

    /** The library stays loaded for the rest of the run: the runtime's own
        threads (its finder has no release among the functions used) may
        still run inside it. */
    ~NDIRuntime() = default;

    /** The file that was loaded. */
    juce::String getLibraryPath() const     { return libraryPath; }

private:
    NDIRuntime() = default;

    juce::String libraryPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDIRuntime)
};
