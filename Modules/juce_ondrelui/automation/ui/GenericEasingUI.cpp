/*
 * Lays up to two draggable handles and a row of parameter widgets over the base view's curve. The
 * view listens to its handles, so a press, drag or release on one arrives at the mouse methods
 * here. The press stores both points, the drag writes the dragged handle's point as an offset from
 * its key, and the release passes the stored values to commitHandleMoves. A changed point comes
 * back through easingParameterChanged, which places the handles again.
 */
#include "GenericEasingUI.h"

namespace juce
{

GenericEasingUI::GenericEasingUI (Easing* e, Point2DParameter* firstPoint, Point2DParameter* secondPoint, Array<Parameter*> widgetParameters)
    : EasingUI (e)
{
    if (firstPoint != nullptr)
        firstHandle = std::make_unique<EasingHandle> (firstPoint);
    if (secondPoint != nullptr)
        secondHandle = std::make_unique<EasingHandle> (secondPoint);

    for (auto* h : { firstHandle.get(), secondHandle.get() })
    {
        if (h == nullptr)
            continue;
        // Added hidden: setShowEasingHandles makes the handles and widgets visible.
        addChildComponent (h);
        h->addMouseListener (this, false);
    }

    for (auto* p : widgetParameters)
        if (auto* w = p->createWidget())
            addChildComponent (widgets.add (w));
}

GenericEasingUI::~GenericEasingUI()
{
    // The handles are members and still exist here, so the listener pointer is taken off before
    // either side goes.
    for (auto* h : { firstHandle.get(), secondHandle.get() })
        if (h != nullptr)
            h->removeMouseListener (this);
}

void GenericEasingUI::resized()
{
    if (auto* easing = getEasing())
    {
        // The first point is relative to the start key: a key at (2, 0.5) with a point of (1,
        // 0.25) puts the handle at (3, 0.75).
        if (firstHandle != nullptr && firstHandle->getPoint() != nullptr)
            placeHandle (*firstHandle, easing->start + Easing::readPoint (firstHandle->getPoint()));
        if (secondHandle != nullptr && secondHandle->getPoint() != nullptr)
            placeHandle (*secondHandle, easing->end + Easing::readPoint (secondHandle->getPoint()));
    }

    // A view 12 pixels high gets an 8-pixel row; below 4 the result is negative, which the jmax
    // further down turns into 0.
    const int rowHeight = getHeight() < 20 ? getHeight() - 4 : 16;
    int left = 0;
    for (auto* w : widgets)
    {
        // Cells fill from the left: three widgets in a 250-pixel view get 100, 100 and 50, and a
        // fourth gets no width.
        const int cell = jmin (getWidth() - left, widgetCellWidth);
        w->setBounds (left + 2, 2, jmax (0, cell - 4), jmax (0, rowHeight));
        left += jmax (0, cell);
    }

    EasingUI::resized();
}

void GenericEasingUI::paintInternal (Graphics& g)
{
    auto* easing = getEasing();
    if (showFirstHandle && firstHandle != nullptr)
        drawGuide (g, easing->start, *firstHandle);
    if (showLastHandle && secondHandle != nullptr)
        drawGuide (g, easing->end, *secondHandle);
}

void GenericEasingUI::setShowEasingHandles (bool showFirst, bool showLast)
{
    EasingUI::setShowEasingHandles (showFirst, showLast);

    if (firstHandle != nullptr)
        firstHandle->setVisible (showFirst);
    if (secondHandle != nullptr)
        secondHandle->setVisible (showLast);
    // The widgets belong to the whole segment, so they need both ends shown.
    for (auto* w : widgets)
        w->setVisible (showFirst && showLast);

    resized();
    requestRepaint();
}

void GenericEasingUI::easingParameterChanged (Parameter* p)
{
    if ((firstHandle != nullptr && p == firstHandle->getPoint()) || (secondHandle != nullptr && p == secondHandle->getPoint()))
        resized();
}

bool GenericEasingUI::hitTest (int x, int y)
{
    if (showFirstHandle && firstHandle != nullptr && hitsVisibleChild (*firstHandle, x, y))
        return true;
    if (showLastHandle && secondHandle != nullptr && hitsVisibleChild (*secondHandle, x, y))
        return true;
    for (auto* w : widgets)
        if (hitsVisibleChild (*w, x, y))
            return true;
    return EasingUI::hitTest (x, y);
}

void GenericEasingUI::mouseDown (const MouseEvent& e)
{
    // The selection the press makes may delete this view.
    const BailOutChecker checker (this);
    EasingUI::mouseDown (e);
    if (checker.shouldBailOut())
        return;

    // Both points are stored whichever handle is pressed, because mouseUp passes both on.
    if (firstHandle != nullptr && firstHandle->getPoint() != nullptr)
        firstAtPress = Easing::readPoint (firstHandle->getPoint());
    if (secondHandle != nullptr && secondHandle->getPoint() != nullptr)
        secondAtPress = Easing::readPoint (secondHandle->getPoint());
}

void GenericEasingUI::mouseDrag (const MouseEvent& e)
{
    auto* easing = getEasing();
    if (easing == nullptr)
        return;

    // The event's position is relative to the handle under the mouse, so it is converted to this
    // view before mapping.
    const auto mouse = valuePointForPixel (e.getEventRelativeTo (this).getPosition());

    if (firstHandle != nullptr && e.eventComponent == firstHandle.get())
    {
        if (auto* p = firstHandle->getPoint())
            p->setPoint (mouse.x - easing->start.x, mouse.y - easing->start.y);
    }
    else if (secondHandle != nullptr && e.eventComponent == secondHandle.get())
    {
        if (auto* p = secondHandle->getPoint())
            p->setPoint (mouse.x - easing->end.x, mouse.y - easing->end.y);
    }
}

void GenericEasingUI::mouseUp (const MouseEvent& e)
{
    EasingUI::mouseUp (e);

    commitHandleMoves ({ { firstHandle != nullptr ? firstHandle->getPoint() : nullptr, firstAtPress },
                         { secondHandle != nullptr ? secondHandle->getPoint() : nullptr, secondAtPress } });
}

} // namespace juce
