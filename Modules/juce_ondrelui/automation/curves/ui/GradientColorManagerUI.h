#pragma once
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerUI.h>
#include "GradientColorUI.h"

namespace juce
{

/** A colour gradient as a horizontal bar over a checkerboard, with one handle
    per key. Dragging a handle moves its key; a double-click on the bar adds a
    key with the colour shown there.

    The picture (one pixel column per pixel of width) is computed by a worker
    thread of the bar's own, "Colors " + the gradient's name, and shown through
    the throttled UI timer. The worker never touches the component: it reads
    the keys through the gradient's item lock, the view through atomics, and
    writes gradientImage under imageLock, then raises the repaint request. It
    takes the item lock and imageLock one after the other, never nested. */
class GradientColorManagerUI : public BaseManagerUI<GradientColorManager, GradientColor, GradientColorUI>,
                               public ControllableContainer::AsyncContainerListener,
                               public UITimerTarget,
                               public Thread
{
public:
    explicit GradientColorManagerUI (GradientColorManager* gradient);
    ~GradientColorManagerUI() override;

    // Written on the message thread, read by the worker.
    std::atomic<float> viewStart { 0.0f };
    std::atomic<float> viewEnd { 1.0f };
    /** The picture must be computed again: true until a pass that began
        after the last mark has written its picture. */
    bool isImageDirty() const       { return dirtyGeneration.load() != picturedGeneration.load(); }
    void markDirty()                { ++dirtyGeneration; }

    /** The worker's wake-ups so far, pictures or skipped passes. */
    std::atomic<uint32> workerPasses { 0 };

    /** When set, a change of "Length" resets the view to 0 .. Length. */
    bool followLength = false;

    /** W x 1, written by the worker under imageLock. */
    Image gradientImage;
    SpinLock imageLock;

    /** x = W (p - viewStart) / (viewEnd - viewStart), truncated; 0 for an empty view. */
    int getXForPosition (float position) const;
    float getPositionForX (int x) const;

    /** The handle at (x - 6, H - 18), 12 x 16: its tip on the key's time. */
    void placeKeyUI (GradientColorUI* ui);

    void managerUIHook31 (GradientColorUI* ui) override;
    void managerUIHook33 (GradientColorUI* ui) override;

    void mouseDrag (const MouseEvent& e) override;
    /** A drag of handles ends as one undo step moving every dragged key. */
    void mouseUp (const MouseEvent& e) override;
    void mouseDoubleClick (const MouseEvent& e) override;
    void paint (Graphics& g) override;
    void paintOverChildren (Graphics& g) override;
    void resized() override;

    void itemsWereRemoved (Array<GradientColor*> keys) override;
    void itemWasRemoved (GradientColor* key) override;

    void newMessage (const ContainerAsyncEvent& e) override;
    using BaseManagerUI<GradientColorManager, GradientColor, GradientColorUI>::newMessage;

    void repaintTarget() override;
    void run() override;

    /** Asks the worker to exit, wakes it and waits until it has ended. */
    void stopWorker();

private:
    /** The gradient as the worker reads it: the bar goes before its gradient. */
    GradientColorManager* const gradient;
    /** The width the worker computes for; the component's own bounds stay on the message thread. */
    std::atomic<int> imageWidth { 0 };
    /** Set while a drag of handles has moved keys, until the release. */
    bool keysDragged = false;
    /** Worker-only buffer of one picture row. */
    HeapBlock<PixelARGB> rowBuffer;
    int rowBufferSize = 0;

    // Marks and passes counted, so a mark made during a pass is never lost.
    std::atomic<uint32> dirtyGeneration { 1 }, picturedGeneration { 0 };
    bool computePicture();

    JUCE_DECLARE_NON_COPYABLE (GradientColorManagerUI)
};

} // namespace juce
