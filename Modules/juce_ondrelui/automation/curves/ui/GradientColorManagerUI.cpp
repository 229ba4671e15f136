/*
 * Shows a gradient as a bar: a worker thread samples the colours into a one-row image, which paint
 * stretches over the full height, while the handles are child components placed on the message
 * thread. Changes of keys, view or width call markDirty, and run computes a new picture at its
 * next pass and asks for a repaint. Dragging a handle moves its key, and the key's change comes
 * back through newMessage, which places the handle. The worker must end before the image, the
 * buffer or the gradient goes.
 */
#include "GradientColorManagerUI.h"

namespace juce
{

GradientColorManagerUI::GradientColorManagerUI (GradientColorManager* g)
    : BaseManagerUI<GradientColorManager, GradientColor, GradientColorUI> (g->niceName, g),
      UITimerTarget (1, "GradientColorManagerUI", true),
      Thread ("Colors " + g->niceName),
      gradient (g)
{
    // Handles sit on the bar itself: no header, add button nor viewport.
    setShowAddButton (false);
    viewportEnabled = false;
    removeChildComponent (&viewport);
    animateNewItems = false;
    backgroundTransparent = true;

    viewStart = 0.0f;
    viewEnd = g->length->floatValue();
    markDirty();
    resized();
    // Placing the handles moves children: that must not lay the bar out again.
    followsChildBounds = false;

    g->addAsyncContainerListener (this);
    addExistingItemUIs();

    startThread();
}

GradientColorManagerUI::~GradientColorManagerUI()
{
    // isManagerAlive is asked first, because gradient is a plain pointer that must not be followed
    // once the manager is gone.
    if (isManagerAlive() && ! gradient->isBeingDestroyed)
        gradient->removeAsyncContainerListener (this);

    stopWorker();

    const SpinLock::ScopedLockType sl (imageLock);
    gradientImage = Image();
}

// The wait has no time limit: callers must not hold the item lock or imageLock, which the worker
// may need to finish its pass, nor be the worker itself.
void GradientColorManagerUI::stopWorker()
{
    // A timed stop would kill the thread: ask, wake, wait.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
}

//==============================================================================
int GradientColorManagerUI::getXForPosition (float p) const
{
    // Each atomic is read once, so the test for an empty view and the division see the same
    // values. With width 200 and a view of 0 to 2, position 0.5 gives 200 * 0.5 / 2 = 50.
    const float start = viewStart, end = viewEnd;
    if (start == end)
        return 0;
    return (int) ((float) getWidth() * (p - start) / (end - start));
}

float GradientColorManagerUI::getPositionForX (int x) const
{
    const float start = viewStart, end = viewEnd;
    const int w = getWidth();
    if (w <= 0)
        return start;
    return start + (end - start) * (float) x / (float) w;
}

void GradientColorManagerUI::placeKeyUI (GradientColorUI* ui)
{
    if (ui == nullptr || ui->getKey() == nullptr)
        return;

    // In a bar 60 high, a key at x = 50 gets the bounds (44, 42, 12, 16), centred on its time.
    const int x = getXForPosition (ui->item->time->floatValue());
    ui->setBounds (x - 6, getHeight() - 18, 12, 16);
}

void GradientColorManagerUI::managerUIHook31 (GradientColorUI* ui)
{
    // A key added after a clear restarts the worker the clear stopped.
    if (! isThreadRunning())
        startThread();

    // The true also passes on events from the handle's children, which mouseDrag traces back to
    // the handle.
    ui->addMouseListener (this, true);
    placeKeyUI (ui);
}

void GradientColorManagerUI::managerUIHook33 (GradientColorUI* ui)
{
    ui->removeMouseListener (this);
}

void GradientColorManagerUI::itemWasRemoved (GradientColor* key)
{
    itemsWereRemoved ({ key });
}

void GradientColorManagerUI::itemsWereRemoved (Array<GradientColor*> keys)
{
    // A clearing gradient may be on its way out (its destructor clears it):
    // the worker ends before anything more of it goes.
    if (gradient->isClearing)
        stopWorker();

    BaseManagerUI<GradientColorManager, GradientColor, GradientColorUI>::itemsWereRemoved (keys);

    // The picture changes with the keys gone, also when the last one went.
    markDirty();
}

//==============================================================================
void GradientColorManagerUI::resized()
{
    const int w = getWidth(), h = getHeight();
    if (imageWidth.exchange (w) != w)
        markDirty();

    const auto handles = getItemViewsCopy();
    if (getParentComponent() == nullptr || w == 0 || h == 0 || handles.isEmpty())
        return;

    // newMessage calls this method for a changed view without a new size, so the width test above
    // is not enough.
    markDirty();

    const float start = viewStart, end = viewEnd;
    for (auto* ui : handles)
    {
        if (ui == nullptr || ui->getKey() == nullptr)
            continue;

        const float t = ui->item->time->floatValue();
        const bool inView = start <= t && t <= end;
        ui->setVisible (inView);
        if (inView)
            placeKeyUI (ui);
    }
}

void GradientColorManagerUI::paint (Graphics& g)
{
    BaseManagerUI<GradientColorManager, GradientColor, GradientColorUI>::paint (g);

    g.fillCheckerBoard (getLocalBounds().toFloat(), 12.0f, 12.0f, Colours::white, Colours::white.darker (0.2f));

    // Keeps the worker from writing the image during the draw. After a resize the old picture is
    // stretched to the new width until the next one is ready.
    const SpinLock::ScopedLockType sl (imageLock);
    if (gradientImage.isValid())
    {
        // drawImage uses the opacity of the current colour, so an opaque one is set first.
        g.setColour (Colours::white);
        g.drawImage (gradientImage, 0, 0, getWidth(), getHeight(), 0, 0, gradientImage.getWidth(), gradientImage.getHeight());
    }
}

void GradientColorManagerUI::paintOverChildren (Graphics&)
{
    markPainted();
}

void GradientColorManagerUI::repaintTarget()
{
    repaint();
}

//==============================================================================
void GradientColorManagerUI::mouseDrag (const MouseEvent& e)
{
    auto* source = e.eventComponent;
    if (source == this || source == nullptr || ! e.mods.isLeftButtonDown() || getWidth() <= 0)
        return;

    auto* ui = dynamic_cast<GradientColorUI*> (source);
    if (ui == nullptr)
        ui = dynamic_cast<GradientColorUI*> (source->getParentComponent());
    if (ui == nullptr || ui->getKey() == nullptr || ! getItemViewsCopy().contains (ui))
        return;

    // The distance counts from the start of the drag, not from the last event: 30 pixels in a bar
    // 200 wide with a view of 0 to 2 give 2 * 30 / 200 = 0.3.
    const float d = (float) roundToInt (e.getDistanceFromDragStartX());
    ui->item->movePosition ({ (viewEnd - viewStart) * d / (float) getWidth(), 0.0f }, true);
    keysDragged = true;
}

void GradientColorManagerUI::mouseUp (const MouseEvent& e)
{
    BaseManagerUI<GradientColorManager, GradientColor, GradientColorUI>::mouseUp (e);

    // The flag is read and cleared in one step, so a plain click commits nothing and a drag is
    // committed once.
    if (! std::exchange (keysDragged, false) || e.eventComponent == this)
        return;

    // The keys moved directly while dragging; the release records where from.
    BaseItem::commitSelectionMoveUndo();
}

void GradientColorManagerUI::mouseDoubleClick (const MouseEvent& e)
{
    if (e.eventComponent != this || ! isManagerAlive())
        return;

    const float p = getPositionForX (roundToInt (e.position.x));
    // Sampled before the key is added; in an empty gradient this is transparent black, which
    // addColorAt makes opaque.
    const auto c = gradient->getColorForPosition (p);
    gradient->addColorAt (p, Colour::fromFloatRGBA (c[0], c[1], c[2], c[3]));
}

//==============================================================================
void GradientColorManagerUI::newMessage (const ContainerAsyncEvent& e)
{
    if (e.type != ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE || ! isManagerAlive())
        return;

    auto* c = e.targetControllable.get();
    // The message comes after the change, so its target may have been deleted meanwhile.
    if (c == nullptr)
        return;

    if (c == gradient->length)
    {
        if (followLength)
        {
            viewStart = 0.0f;
            viewEnd = gradient->length->floatValue();
            resized();
        }
        markDirty();
        requestRepaint();
        return;
    }

    auto* key = dynamic_cast<GradientColor*> (c->parentContainer.get());
    if (key == nullptr || key->parentContainer.get() != gradient)
        return;

    if (c == key->time)
    {
        markDirty();
        placeKeyUI (getUIForItem (key));
    }
    else if (c == key->colorParameter || c == key->interpolation)
    {
        markDirty();
    }
}

//==============================================================================
void GradientColorManagerUI::run()
{
    while (! threadShouldExit())
    {
        // Sleeps for up to 50 ms or until stopWorker notifies, so the exit request is checked
        // again before any work.
        wait (50);
        if (threadShouldExit())
            break;
        ++workerPasses;

        // Skipping leaves the bar dirty, so the picture follows once loading or clearing is over.
        if (auto* engine = Engine::mainEngine; engine != nullptr && (engine->isLoadingFile || engine->isClearing))
            continue;

        // A bar not laid out yet skips the pass: its picture comes with its first width.
        if (! isImageDirty() || imageWidth <= 0)
            continue;

        if (computePicture())
            requestRepaint();
    }

    // A stopped worker leaves a transparent picture, so the colours of cleared keys do not stay in
    // it.
    const SpinLock::ScopedLockType sl (imageLock);
    if (gradientImage.isValid())
        gradientImage.clear (gradientImage.getBounds());
}

bool GradientColorManagerUI::computePicture()
{
    const int w = imageWidth;
    // Taken before reading the keys: a change made during the pass leaves the picture dirty.
    const uint32 generation = dirtyGeneration;

    if (w > rowBufferSize)
    {
        rowBuffer.malloc ((size_t) w);
        rowBufferSize = w;
    }

    const float start = viewStart, end = viewEnd;
    // Each column takes the item lock anew, so keys may change between columns; a mark made
    // meanwhile brings another pass.
    for (int i = 0; i < w; ++i)
    {
        if (threadShouldExit())
            return false;

        const auto c = gradient->getColorForPosition (start + (end - start) * (float) i / (float) w);
        // getPixelARGB gives premultiplied values, the form in which an ARGB image stores its
        // pixels.
        rowBuffer[i] = Colour::fromFloatRGBA (c[0], c[1], c[2], c[3]).getPixelARGB();
    }

    // Taken after the last key has been read, so the two locks do not nest and paint waits just
    // for the copy, not for the sampling.
    const SpinLock::ScopedLockType sl (imageLock);
    if (gradientImage.isValid() && gradientImage.getWidth() == w && gradientImage.getHeight() == 1)
        gradientImage.clear (gradientImage.getBounds());
    else
        gradientImage = Image (Image::ARGB, w, 1, true);

    const Image::BitmapData data (gradientImage, Image::BitmapData::writeOnly);
    for (int i = 0; i < w; ++i)
        *reinterpret_cast<PixelARGB*> (data.getPixelPointer (i, 0)) = rowBuffer[i];

    // Stores the count from the start of the pass: if that was 5 and a mark made it 6 meanwhile, 5
    // and 6 differ and the bar is still dirty.
    picturedGeneration = generation;
    return true;
}

} // namespace juce
