/*
 * Adds one draggable handle to the base curve view, its point being an offset from the start key.
 * The view listens to the handle, so drags on it arrive here, are mapped to value space and
 * written to the point. The change notice then moves the handle through resized, and the release
 * records one undo step from the value stored at the press.
 */
#include "SineEasingUI.h"

namespace juce
{

SineEasingUI::SineEasingUI (Easing* e, Point2DParameter* frequencyAmplitude)
    : EasingUI (e),
      handle (frequencyAmplitude)
{
    addChildComponent (handle);
    handle.addMouseListener (this, false);
}

SineEasingUI::~SineEasingUI()
{
    handle.removeMouseListener (this);
}

void SineEasingUI::resized()
{
    // Scales with the width: a 200-pixel view gives 50.
    hitPathPrecision = getWidth() / 4;

    if (auto* easing = getEasing(); easing != nullptr && handle.getPoint() != nullptr)
    {
        const auto pixel = pixelForValuePoint (easing->start + Easing::readPoint (handle.getPoint()));
        // The 8 is half of EasingHandle::size, which centres the handle on the pixel.
        handle.setBounds (pixel.x - 8, pixel.y - 8, EasingHandle::size, EasingHandle::size);
    }

    EasingUI::resized();
}

void SineEasingUI::paintInternal (Graphics& g)
{
    if (handleShown())
        drawGuide (g, getEasing()->start, handle);
}

void SineEasingUI::setShowEasingHandles (bool showFirst, bool showLast)
{
    EasingUI::setShowEasingHandles (showFirst, showLast);
    // handleShown reads the stored flags rather than the arguments, so the base call comes first.
    handle.setVisible (handleShown());
    resized();
    requestRepaint();
}

void SineEasingUI::easingParameterChanged (Parameter* p)
{
    if (p == handle.getPoint())
        resized();
}

bool SineEasingUI::hitTest (int x, int y)
{
    return (handleShown() && hitsVisibleChild (handle, x, y)) || EasingUI::hitTest (x, y);
}

void SineEasingUI::mouseDown (const MouseEvent& e)
{
    // The selection the press makes may delete this view.
    const BailOutChecker checker (this);
    EasingUI::mouseDown (e);
    if (checker.shouldBailOut())
        return;

    if (! e.mods.isCtrlDown() && handle.getPoint() != nullptr)
        valueAtPress = Easing::readPoint (handle.getPoint());
}

void SineEasingUI::mouseDrag (const MouseEvent& e)
{
    auto* easing = getEasing();
    auto* point = handle.getPoint();
    // Drags that began on the view itself arrive here too and must not move the point.
    if (easing == nullptr || point == nullptr || e.eventComponent != &handle)
        return;

    const auto mouse = valuePointForPixel (e.getEventRelativeTo (this).getPosition());
    point->setPoint (mouse.x - easing->start.x, mouse.y - easing->start.y);
}

void SineEasingUI::mouseUp (const MouseEvent& e)
{
    EasingUI::mouseUp (e);

    if (e.eventComponent == &handle)
        setUndoablePoint (handle.getPoint(), valueAtPress);
}

} // namespace juce
