#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/TargetParameterUI.h>
#include <juce_ondrelui/manager/ui/BaseItemUI.h>
#include <juce_ondrelui/detective/ControllableDetectiveWatcher.h>

namespace juce
{

/** The view of one watcher: its target chooser and time window in the
    header, its graph below, taller or shorter by its bottom edge. It
    repaints every 50 ms while its watcher watches; a watcher that stops
    leaves its last graph frozen as a snapshot. */
class ControllableDetectiveWatcherUI : public BaseItemUI<ControllableDetectiveWatcher>,
                                       public Timer
{
public:
    explicit ControllableDetectiveWatcherUI (ControllableDetectiveWatcher* watcher);
    ~ControllableDetectiveWatcherUI() override;

    static constexpr int repaintMs = 50;

    std::unique_ptr<TargetParameterUI> targetUI;
    std::unique_ptr<TimeLabel> timeUI;
    Rectangle<int> graphBounds;
    Image snapshot;
    bool isTakingSnapshot = false;

    void itemParameterChanged (Controllable* c) override;
    void placeHeaderExtras (Rectangle<int>& r) override;
    void placeContent (Rectangle<int>& r) override;
    void paint (Graphics& g) override;
    void timerCallback() override;

    /** The graph itself; the parameter watcher's view draws its curves. */
    virtual void paintGraph (Graphics&, Rectangle<int>) {}

    /** Runs the repaint timer while the watcher is enabled and its target
        lives; otherwise stops it and freezes the graph as it is now. */
    void updateWatchingState();

private:
    bool watcherHasTarget() const;

    JUCE_DECLARE_NON_COPYABLE (ControllableDetectiveWatcherUI)
};

} // namespace juce
