/*
 * Shows a cubic easing as one Bezier segment and lets its two anchors be dragged, by their handles
 * or by the curve itself. Presses on the handles reach this view's own mouse methods through a
 * listener. mouseDown stores both anchors, mouseDrag writes the parameters directly, and mouseUp
 * turns the difference into an undo step, so the three depend on running in that order.
 */
#include "CubicEasingUI.h"

namespace juce
{

CubicEasingUI::CubicEasingUI (CubicEasing* e)
    : EasingUI (e),
      handle1 (e->anchor1),
      handle2 (e->anchor2)
{
    for (auto* h : { &handle1, &handle2 })
    {
        // Handles start hidden until setShowEasingHandles shows them; listening to them lets
        // mouseDrag tell by e.eventComponent what was grabbed.
        addChildComponent (h);
        h->addMouseListener (this, false);
    }
}

CubicEasingUI::~CubicEasingUI()
{
    handle1.removeMouseListener (this);
    handle2.removeMouseListener (this);
}

void CubicEasingUI::resized()
{
    if (auto* c = getCubic())
    {
        placeHandle (handle1, c->start + Easing::readPoint (c->anchor1));
        placeHandle (handle2, c->end + Easing::readPoint (c->anchor2));
    }

    // The base call rebuilds the curve and its hit band, so it is needed even when only an anchor
    // has changed.
    EasingUI::resized();
}

void CubicEasingUI::generatePathInternal()
{
    auto* c = getCubic();
    // generatePath has already started the sub-path at the start key, so only the two control
    // points and the end are added here.
    drawPath.cubicTo (pixelForValuePoint (c->start + Easing::readPoint (c->anchor1)).toFloat(),
                      pixelForValuePoint (c->end + Easing::readPoint (c->anchor2)).toFloat(),
                      pixelForValuePoint (c->end).toFloat());
}

void CubicEasingUI::paintInternal (Graphics& g)
{
    auto* c = getCubic();
    if (showFirstHandle)
        drawGuide (g, c->start, handle1);
    if (showLastHandle)
        drawGuide (g, c->end, handle2);
}

void CubicEasingUI::setShowEasingHandles (bool showFirst, bool showLast)
{
    EasingUI::setShowEasingHandles (showFirst, showLast);
    handle1.setVisible (showFirst);
    handle2.setVisible (showLast);
    resized();
    requestRepaint();
}

void CubicEasingUI::easingParameterChanged (Parameter* p)
{
    if (p == handle1.getPoint() || p == handle2.getPoint())
        resized();
}

bool CubicEasingUI::hitTest (int x, int y)
{
    // Handles are tested before the base, which refuses points close to either key: a handle with
    // a short anchor would otherwise be impossible to grab.
    return (showFirstHandle && hitsVisibleChild (handle1, x, y))
        || (showLastHandle && hitsVisibleChild (handle2, x, y))
        || EasingUI::hitTest (x, y);
}

void CubicEasingUI::mouseDown (const MouseEvent& e)
{
    // The selection the press makes may delete this view.
    const BailOutChecker checker (this);
    EasingUI::mouseDown (e);
    if (checker.shouldBailOut())
        return;

    // Remembered at every press (a Ctrl press retypes the segment instead), so
    // the release's step always starts where this drag started.
    auto* c = getCubic();
    if (c != nullptr && e.mods.isLeftButtonDown() && ! e.mods.isCtrlDown())
    {
        anchor1AtPress = Easing::readPoint (c->anchor1);
        anchor2AtPress = Easing::readPoint (c->anchor2);
    }
}

void CubicEasingUI::mouseDrag (const MouseEvent& e)
{
    auto* c = getCubic();
    if (c == nullptr || ! e.mods.isLeftButtonDown())
        return;

    syncHandles = ! e.mods.isAltDown();
    // The event may come from a handle, with coordinates local to it, so it is converted to this
    // view first.
    const auto mouse = valuePointForPixel (e.getEventRelativeTo (this).getPosition());

    if (e.eventComponent == &handle1)
    {
        const auto a = mouse - c->start;
        c->anchor1->setPoint (a.x, a.y);
    }
    else if (e.eventComponent == &handle2)
    {
        const auto a = mouse - c->end;
        c->anchor2->setPoint (a.x, a.y);
    }
    else if (e.eventComponent == this)
    {
        if (e.mods.isShiftDown())
        {
            // Opposite anchors along one axis only: the neighbour is left alone.
            syncHandles = false;
            const auto a = e.mods.isAltDown() ? Point<float> (0.0f, mouse.y - c->start.y)
                                              : Point<float> (mouse.x - c->start.x, 0.0f);
            c->anchor1->setPoint (a.x, a.y);
            c->anchor2->setPoint (-a.x, -a.y);
        }
        else
        {
            // Each anchor goes halfway from its key to the mouse: with keys at (0, 0) and (4, 1)
            // and the mouse at (2, 1), the anchors become (1, 0.5) and (-1, 0).
            const auto a1 = (mouse - c->start) / 2.0f;
            const auto a2 = (mouse - c->end) / 2.0f;
            c->anchor1->setPoint (a1.x, a1.y);
            c->anchor2->setPoint (a2.x, a2.y);
        }
    }
}

void CubicEasingUI::mouseUp (const MouseEvent& e)
{
    EasingUI::mouseUp (e);

    auto* c = getCubic();
    if (c == nullptr || ! e.mods.isLeftButtonDown())
        return;

    // Anchors that did not move are left out, so a plain click adds no undo step.
    commitHandleMoves ({ { c->anchor1, anchor1AtPress }, { c->anchor2, anchor2AtPress } });
}

} // namespace juce
