#include "GradientColorManagerUI.h"

namespace juce
{

GradientColorManagerUI::GradientColorManagerUI (GradientColorManager* gradient)
    : UITimerTarget (1, "GradientColorManagerUI", true),
      Thread ("Colors " + gradient->niceName),
      manager (gradient),
      managerRef (gradient)
{
    setOpaque (false);
    setName (gradient->niceName);

    viewStart = 0.0f;
    viewEnd = gradient->length->floatValue();
    imageDirty = true;
    resized();

    gradient->addAsyncContainerListener (this);
    gradient->addManagerListener (this);
    gradient->addAsyncManagerListener (this);

    for (auto* key : gradient->getItemsArray())
        addItemUI (key);
    resized();

    startThread();
}

GradientColorManagerUI::~GradientColorManagerUI()
{
    if (isGradientAlive() && ! manager->isBeingDestroyed)
    {
        manager->removeAsyncContainerListener (this);
        manager->removeManagerListener (this);
        manager->removeAsyncManagerListener (this);
    }

    stopWorker();

    const SpinLock::ScopedLockType sl (imageLock);
    gradientImage = Image();
}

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

    const int x = getXForPosition (ui->item->time->floatValue());
    ui->setBounds (x - 6, getHeight() - 18, 12, 16);
}

GradientColorUI* GradientColorManagerUI::getUIForItem (GradientColor* key) const
{
    for (auto* ui : itemsUI)
        if (ui->item == key)
            return ui;
    return nullptr;
}

GradientColorUI* GradientColorManagerUI::addItemUI (GradientColor* key)
{
    if (key == nullptr || getUIForItem (key) != nullptr)
        return nullptr;

    if (! isThreadRunning())
        startThread();

    auto* ui = new GradientColorUI (key);
    const int index = manager->items.indexOf (key);
    itemsUI.insert (index, ui);
    addAndMakeVisible (ui);
    ui->addMouseListener (this, true);
    placeKeyUI (ui);
    return ui;
}

void GradientColorManagerUI::removeItemUI (GradientColor* key)
{
    if (auto* ui = getUIForItem (key))
    {
        ui->removeMouseListener (this);
        removeChildComponent (ui);
        itemsUI.removeObject (ui);
    }

    // The picture changes with the key gone, also when it was the last one.
    markDirty();
}

bool GradientColorManagerUI::isKeyOfGradient (ControllableContainer* cc) const
{
    return cc != nullptr && isGradientAlive() && cc->parentContainer.get() == manager
           && dynamic_cast<GradientColor*> (cc) != nullptr;
}

//==============================================================================
void GradientColorManagerUI::resized()
{
    const int w = getWidth(), h = getHeight();
    if (imageWidth.exchange (w) != w)
        markDirty();

    if (getParentComponent() == nullptr || w == 0 || h == 0 || itemsUI.isEmpty())
        return;

    markDirty();

    const float start = viewStart, end = viewEnd;
    for (auto* ui : itemsUI)
    {
        if (ui->getKey() == nullptr)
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
    const auto area = getLocalBounds().toFloat();
    g.fillCheckerBoard (area, 12.0f, 12.0f, Colours::white, Colours::white.darker (0.2f));

    const SpinLock::ScopedLockType sl (imageLock);
    if (gradientImage.isValid())
    {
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
    if (source == this || ! e.mods.isLeftButtonDown())
        return;

    auto* ui = dynamic_cast<GradientColorUI*> (source);
    if (ui == nullptr && source != nullptr)
        ui = dynamic_cast<GradientColorUI*> (source->getParentComponent());
    if (ui == nullptr || ui->getKey() == nullptr || getWidth() <= 0)
        return;

    const float d = (float) roundToInt (e.getDistanceFromDragStartX());
    const float offset = (viewEnd - viewStart) * d / (float) getWidth();
    ui->item->movePosition ({ offset, 0.0f }, true);
}

void GradientColorManagerUI::mouseDoubleClick (const MouseEvent& e)
{
    if (e.eventComponent != this || ! isGradientAlive())
        return;

    const float p = getPositionForX (roundToInt (e.position.x));
    const auto c = manager->getColorForPosition (p);
    manager->addColorAt (p, Colour::fromFloatRGBA (c[0], c[1], c[2], c[3]));
}

//==============================================================================
void GradientColorManagerUI::newMessage (const ContainerAsyncEvent& e)
{
    if (e.type != ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE || ! isGradientAlive())
        return;

    auto* c = e.targetControllable.get();
    if (c == nullptr)
        return;

    if (c == manager->length)
    {
        if (followLength)
        {
            viewStart = 0.0f;
            viewEnd = manager->length->floatValue();
            markDirty();
            resized();
        }
        markDirty();
        repaintRequested = true;
        return;
    }

    auto* key = dynamic_cast<GradientColor*> (c->parentContainer.get());
    if (! isKeyOfGradient (key))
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

void GradientColorManagerUI::newMessage (const BaseManager<GradientColor>::ManagerEvent& e)
{
    using Event = BaseManager<GradientColor>::ManagerEvent;
    if (! isGradientAlive())
        return;

    switch (e.kind)
    {
        case Event::addedOne:
        case Event::addedSeveral:
            for (auto* key : e.getItems())
                if (manager->items.contains (key))
                    addItemUI (key);
            resized();
            break;

        case Event::reordered:
        {
            struct ByKeyOrder
            {
                GradientColorManager* gradient;
                int compareElements (GradientColorUI* a, GradientColorUI* b) const
                {
                    return gradient->items.indexOf (a->item) - gradient->items.indexOf (b->item);
                }
            };
            ByKeyOrder order { manager };
            itemsUI.sort (order, true);
            break;
        }

        default:
            break;
    }
}

void GradientColorManagerUI::itemWasRemoved (GradientColor* key)
{
    itemsWereRemoved ({ key });
}

void GradientColorManagerUI::itemsWereRemoved (Array<GradientColor*> keys)
{
    // A clearing gradient may be on its way out (its destructor clears it):
    // the worker ends before anything more of it goes, and a key added later
    // starts it again.
    if (isGradientAlive() && manager->isClearing)
        stopWorker();

    for (auto* key : keys)
        removeItemUI (key);
    resized();
}

//==============================================================================
void GradientColorManagerUI::run()
{
    while (! threadShouldExit())
    {
        wait (50);
        if (threadShouldExit())
            break;

        if (auto* engine = Engine::mainEngine; engine != nullptr && (engine->isLoadingFile || engine->isClearing))
            continue;

        // A bar not laid out yet skips the pass: its picture comes with its first width.
        if (! imageDirty || imageWidth <= 0)
            continue;

        if (computePicture())
            repaintRequested = true;
    }

    const SpinLock::ScopedLockType sl (imageLock);
    if (gradientImage.isValid())
        gradientImage.clear (gradientImage.getBounds());
}

bool GradientColorManagerUI::computePicture()
{
    const int w = imageWidth;
    // Cleared before reading the keys: a change made during the pass marks it again.
    imageDirty = false;

    if (w > rowBufferSize)
    {
        rowBuffer.malloc ((size_t) w);
        rowBufferSize = w;
    }

    const float start = viewStart, end = viewEnd;
    for (int i = 0; i < w; ++i)
    {
        if (threadShouldExit())
            return false;

        const auto c = manager->getColorForPosition (start + (end - start) * (float) i / (float) w);
        rowBuffer[i] = Colour::fromFloatRGBA (c[0], c[1], c[2], c[3]).getPixelARGB();
    }

    const SpinLock::ScopedLockType sl (imageLock);
    if (gradientImage.isValid() && gradientImage.getWidth() == w && gradientImage.getHeight() == 1)
        gradientImage.clear (gradientImage.getBounds());
    else
        gradientImage = Image (Image::ARGB, w, 1, true);

    const Image::BitmapData data (gradientImage, Image::BitmapData::writeOnly);
    for (int i = 0; i < w; ++i)
        *reinterpret_cast<PixelARGB*> (data.getPixelPointer (i, 0)) = rowBuffer[i];

    return true;
}

} // namespace juce
