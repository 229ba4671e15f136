#pragma once
#include <juce_ondrelui/juce_ondrelui.h>
#include "GradientColorUI.h"

namespace juce
{

/** A colour gradient as a horizontal bar over a checkerboard, with one handle
    per key. Dragging a handle moves its key; a double-click on the bar adds a
    key with the colour shown there.

    The picture (one pixel column per pixel of width) is computed by a worker
    thread of the bar's own, "Colors " + the gradient's name, and shown through
    the throttled UI timer. The worker never touches the component: it reads
    the keys through the gradient's item lock, writes gradientImage under
    imageLock and raises the repaint request. Lock order: imageLock, then the
    gradient's item lock; the message thread never holds the item lock while
    taking imageLock. */
class GradientColorManagerUI : public Component,
                               public ControllableContainer::AsyncContainerListener,
                               public BaseManagerListener<GradientColor>,
                               public BaseManager<GradientColor>::AsyncListener,
                               public UITimerTarget,
                               public Thread
{
public:
    explicit GradientColorManagerUI (GradientColorManager* gradient);
    ~GradientColorManagerUI() override;

    GradientColorManager* manager;
    WeakReference<Inspectable> managerRef;
    OwnedArray<GradientColorUI> itemsUI;

    // Written on the message thread, read by the worker.
    std::atomic<float> viewStart { 0.0f };
    std::atomic<float> viewEnd { 1.0f };
    std::atomic<bool> imageDirty { true };
    /** When set, a change of "Length" resets the view to 0 .. Length. */
    bool followLength = false;

    /** W x 1, written by the worker under imageLock. */
    Image gradientImage;
    SpinLock imageLock;

    /** x = W (p - viewStart) / (viewEnd - viewStart), truncated; 0 for an empty view. */
    int getXForPosition (float position) const;
    float getPositionForX (int x) const;

    void placeKeyUI (GradientColorUI* ui);
    GradientColorUI* getUIForItem (GradientColor* key) const;
    GradientColorUI* addItemUI (GradientColor* key);
    void removeItemUI (GradientColor* key);

    void mouseDrag (const MouseEvent& e) override;
    void mouseDoubleClick (const MouseEvent& e) override;
    void paint (Graphics& g) override;
    void paintOverChildren (Graphics& g) override;
    void resized() override;

    void newMessage (const ContainerAsyncEvent& e) override;
    void newMessage (const BaseManager<GradientColor>::ManagerEvent& e) override;
    void itemWasRemoved (GradientColor* key) override;
    void itemsWereRemoved (Array<GradientColor*> keys) override;

    void repaintTarget() override;
    void run() override;

    /** Asks the worker to exit, wakes it and waits until it has ended. */
    void stopWorker();

private:
    bool isGradientAlive() const    { return managerRef != nullptr; }
    bool isKeyOfGradient (ControllableContainer* cc) const;
    void markDirty()                { imageDirty = true; }

    /** The width the worker computes for; the component's own bounds stay on the message thread. */
    std::atomic<int> imageWidth { 0 };
    /** Worker-only buffer of one picture row. */
    HeapBlock<PixelARGB> rowBuffer;
    int rowBufferSize = 0;

    bool computePicture();

    JUCE_DECLARE_NON_COPYABLE (GradientColorManagerUI)
};

} // namespace juce
