#pragma once

#include "ConsolePlaybackItem.h"
#include "LevelOrigin.h"
#include <atomic>

class Brain;

/** What mappers, trackers and selection masters share: "Layer", "is ON"
    with "Start" and "Stop", "Auto Start / Stop" and "Size", the "ID - Name"
    title, the registration by "ID", and the layer and size mirrored for the
    channel phase, which reads them without a lock.

    Each kind builds its parameters in its own order: addLayerParameter,
    then what it adds between, then addRunParameters. It says what a start
    and a stop do to its channels, and may replace the automatic start and
    stop of a move of "Size".

    Threads: edited on the message thread; started, stopped and sized from
    any thread (actions); the mirrors are read by the computing threads. */
class RunningSourceItem : public ConsolePlaybackItem
{
public:
    RunningSourceItem (juce::var params, const ConsoleItemKind& kind);
    ~RunningSourceItem() override;

    juce::IntParameter* layerId = nullptr;
    juce::BoolParameter* isOnParam = nullptr;
    juce::Trigger* startBtn = nullptr;
    juce::Trigger* stopBtn = nullptr;
    juce::BoolParameter* autoStartAndStop = nullptr;
    juce::FloatParameter* sizeValue = nullptr;

    /** Who moved "Size" last; actions write it on their own threads. */
    LevelOrigin sizeOrigin;

    void start();
    void stop();
    bool isRunning() const                  { return running.load(); }

    /** "ID - Name", and the item's place in its list's ID order. */
    virtual void updateName() = 0;

protected:
    /** "Layer". */
    void addLayerParameter();
    /** "is ON" to "Size", described with the kind's type name; "Size" from
        minSize to maxSize. */
    void addRunParameters (float minSize, float maxSize);

    /** After the state and "is ON" changed. */
    virtual void startRunning() = 0;
    virtual void stopRunning() = 0;
    /** Under "ID" in the Brain's registry of the kind; swap: on an edit of "ID". */
    virtual void registerWithBrain (Brain& brain, bool swap) = 0;
    /** "is ON" changed: the views beyond the virtual buttons and faders that show it. */
    virtual void runningShown (Brain&) {}
    /** A change of "Size" with "Auto Start / Stop" on, outside loading: by
        default a stop at 0 and a start on a move off 0. */
    virtual void autoStartStop (float size);
    /** After "Size" and its mirror changed. */
    virtual void sizeChanged() {}

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onOwnTriggerFired (juce::Trigger* t) override;
    void onRenamedInternal() override;

    int layerLevel() const                  { return layer.load (std::memory_order_relaxed); }
    float sizeLevel() const                 { return sizeMirror.load (std::memory_order_relaxed); }

    std::atomic<bool> running { false };
    /** "Size" as it stood after its last change. */
    std::atomic<float> previousSize { 0.0f };
    /** Whether a size set while the Brain loads a project (not this item)
        still starts and stops it. */
    bool autoStartsWhileBrainLoads = false;

private:
    /** The kind's type name, for the descriptions. */
    const char* kindName;
    std::atomic<int> layer { 1 };
    std::atomic<float> sizeMirror { 1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RunningSourceItem)
};
