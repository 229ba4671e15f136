#pragma once

#include "Definitions/Common/FadingPlaybackItem.h"
#include "Definitions/Common/RunningSource.h"
#include "Definitions/Command/CommandSelectionManager.h"
#include "Common/NDI/NDIDeviceParameter.h"
#include "StampMapping.h"
#include <atomic>
#include <vector>

class Layout;
class SubFixture;
class SubFixtureChannel;

/** Lays the live picture of one NDI source over a rectangle of a layout
    ("Video position" its centre, "Video size" its extent) and drives, for
    every sub-fixture of its selection inside that rectangle, the channels
    its mappings name from the pixel under the sub-fixture. Its masters,
    fades, flash, swop and solo pool are those of every FadingPlaybackItem,
    its place in the engine that of every RunningSource.

    The channel phase works from flat arrays built aside by computeData under
    the structure lock: one entry per driven channel (its slot, handed to the
    channel when the stamp registers on it) with the sub-fixture's place in
    the picture, and one term per mapping reaching it with the mapping's
    settings read once. They are replaced only under valuesLock, which the
    cycle holds with imageLock around the channel phase; applyToChannelAt
    reads them and the picture without a lock, a lookup or a parameter read.

    Threads: edited on the message thread; frames arrive on the device's
    "NDI Input" thread (imageLock); started, stopped and flashed from any
    thread; updated by the Brain thread. The device is followed under
    deviceLock, taken after the NDI manager's locks and never inside
    imageLock. */
class Stamp : public RunningSource<Stamp>,
              public NDIInputDevice::NDIInputListener,
              private NDIManager::NDIManagerListener
{
public:
    /** Follows the sources of ndiManager, which must outlive the stamp, or
        of the process's NDIManager when it is null. */
    explicit Stamp (juce::var params = juce::var(), NDIManager* ndiManager = nullptr);
    ~Stamp() override;

    static const ConsoleItemKind kind;
    static const EngineLists engineLists;

    NDIDeviceParameter* ndiSource = nullptr;
    juce::IntParameter* layoutId = nullptr;
    juce::Point2DParameter* videoPosition = nullptr;
    juce::Point2DParameter* videoSize = nullptr;

    CommandSelectionManager selection;
    juce::BaseManager<StampMapping> mappings { "PixelMappings" };

    //==============================================================================
    /** The per-cycle work (Brain thread): rebuild when stale or when the
        layout moved its positions, stay queued while running, end a fade-out. */
    void update (double now);
    /** Rebuilds the flat arrays from the layout, the selection and the
        mappings and, when running, registers on the channels. */
    void computeData();

    /** Follows "NDI Source" (message thread). */
    void connectToSource();
    NDIInputDevice* getCurrentDevice() const;

    /** The picture's size now. */
    juce::Rectangle<int> getImageBounds() const;

    /** Where the last rebuild placed the sub-fixture in the picture, x to
        the right and y down, each in 0..1; false when it is not placed. */
    bool getPixelPosition (SubFixture* subFixture, juce::Point<float>& position);
    /** How many mappings the last rebuild applies to the channel, in order. */
    int getNumMappingsFor (SubFixtureChannel* channel);

    // NDIInputDevice::NDIInputListener ("NDI Input" thread)
    void videoFrameReceived (const NDIVideoFrame& frame) override;

    // RunningChannelSource (the channel phase: valuesLock and imageLock held)
    void subFixtureDeleted (SubFixture* subFixture) override;

    // BrainCycleClient
    void lockForCycle() override;
    void unlockAfterCycle() override;

protected:
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

    void switchedOn() override;
    /** The latest start wins: back to the end of each channel's stamp list. */
    void startedAgain() override                { attachToEntries(); }
    /** A flash release fades out what only the flash started. */
    void flashEnded() override                  { stop (-1); }

private:
    friend class RunningSource<Stamp>;

    /** One mapping reaching one channel, its settings read at the rebuild. */
    struct Term
    {
        int component = StampMapping::red;
        int mode = StampMapping::relative;
        float baseValue = 0.0f;
        float inLow = 0.0f, inHigh = 1.0f;
        float outLow = 0.0f, outHigh = 1.0f;
    };

    struct Entry
    {
        SubFixtureChannel* channel = nullptr;   // null once deleted
        SubFixture* subFixture = nullptr;       // null once deleted
        float x = 0.0f, y = 0.0f;               // in the picture, 0..1
        int firstTerm = 0, numTerms = 0;
    };

    struct Computation
    {
        std::vector<Entry> entries;
        std::vector<Term> terms;
    };

    /** The selection's sub-fixtures inside the rectangle with their mappings. */
    Computation buildComputation (Layout& layout);
    float applyEntry (const Entry& entry, float value, double now) const noexcept;
    /** The layout of "Layout ID" is another than the one built on, or it moved its positions. */
    bool layoutChangedSinceBuild();

    /** A cleared ARGB picture of that size (imageLock held). */
    void resizeImage (int width, int height);
    void setImage (const juce::Image& newImage);
    void leaveDevice();

    // NDIManager::NDIManagerListener ("NDI Manager" thread)
    void deviceInRemoved (NDIInputDevice* d) override;

    /** The installed computation (valuesLock). */
    std::vector<Entry> channelEntries;
    std::vector<Term> terms;

    /** One builder at a time (inside the structure lock). */
    juce::CriticalSection computeLock;
    /** What the installed computation was built on (compared, never followed). */
    std::atomic<const Layout*> builtLayout { nullptr };
    std::atomic<juce::uint32> builtLayoutVersion { 0 };

    /** The picture and the plain fields the channel phase reads it through. */
    mutable juce::CriticalSection imageLock;
    juce::Image image;
    std::unique_ptr<juce::Image::BitmapData> bitmap;
    juce::uint8* pixels = nullptr;
    int lineStride = 0, imageWidth = 0, imageHeight = 0;

    mutable juce::CriticalSection deviceLock;
    NDIInputDevice* currentDevice = nullptr;
    NDIManager* followedManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stamp)
};
