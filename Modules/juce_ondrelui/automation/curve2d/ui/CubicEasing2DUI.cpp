/*
 * Turns mouse drags on a Bezier segment into anchor values and draws the curve they give. Each
 * anchor is an offset from its own end, the first from the start and the second from the end, so
 * the code adds that end to draw and subtracts it to store. mouseDown records both anchors,
 * mouseDrag writes the parameters live, and mouseUp compares them with the record to form the undo
 * step. Anchor changes come back through onEasingControllableChanged, which places the handles
 * again.
 */
#include "CubicEasing2DUI.h"

namespace juce
{

CubicEasing2DUI::CubicEasing2DUI (Easing2D* e)
    : Easing2DUI (e), cubic (dynamic_cast<CubicEasing2D*> (e))
{
    for (auto* h : { &handle1, &handle2 })
    {
        addChildComponent (h);
        // Presses and drags on a handle thus arrive in this view's own mouse methods, where
        // eventComponent tells which one was hit.
        h->addMouseListener (this, false);
    }
    handle1.setVisible (firstAnchorVisible);
    handle2.setVisible (lastAnchorVisible);
}

CubicEasing2DUI::~CubicEasing2DUI()
{
    handle1.removeMouseListener (this);
    handle2.removeMouseListener (this);
}

void CubicEasing2DUI::setAnchorHandlesVisible (bool first, bool last)
{
    Easing2DUI::setAnchorHandlesVisible (first, last);
    handle1.setVisible (first);
    handle2.setVisible (last);
    resized();
    repaint();
}

void CubicEasing2DUI::onEasingControllableChanged (Controllable* c)
{
    if (auto* cu = getCubic(); cu != nullptr && (c == cu->anchor1 || c == cu->anchor2))
    {
        resized();
        repaint();
    }
}

void CubicEasing2DUI::resized()
{
    if (auto* cu = getCubic())
    {
        // The 16 pixel handles are centred on the anchors' points: an anchor shown at (50, 40)
        // gets its handle at (42, 32).
        const auto p1 = getLocalPosForCurve (cu->getStart() + cu->getAnchor1());
        const auto p2 = getLocalPosForCurve (cu->getEnd() + cu->getAnchor2());
        handle1.setBounds (p1.x - 8, p1.y - 8, 16, 16);
        handle2.setBounds (p2.x - 8, p2.y - 8, 16, 16);
    }
    Easing2DUI::resized();
}

void CubicEasing2DUI::buildCurvePath()
{
    auto* cu = getCubic();
    if (cu == nullptr)
        return;

    // Drawn as short chords at fixed steps rather than left to the stroker's
    // own flattening, which picks its points per segment: the two halves of a
    // split segment then lie on the pixels the whole one lit.
    const auto s = cu->getStart(), en = cu->getEnd();
    const Point<float> p0 = getLocalPointForCurve (s), p1 = getLocalPointForCurve (s + cu->getAnchor1()),
                       p2 = getLocalPointForCurve (en + cu->getAnchor2()), p3 = getLocalPointForCurve (en);
    // The control polygon is never shorter than the curve, so its length gives a sufficient count:
    // 100 pixels make 200 chords. A segment of no length gets one, which skips the loop.
    const float polygon = p0.getDistanceFrom (p1) + p1.getDistanceFrom (p2) + p2.getDistanceFrom (p3);
    const int n = jlimit (1, maxCurvePathPoints, (int) std::ceil (polygon / curvePathStep));

    // Starting at 1 relies on segmentPath already standing at the segment's start. The end is
    // added as p3 itself, free of rounding.
    for (int i = 1; i < n; ++i)
    {
        const float t = (float) i / (float) n, u = 1.0f - t;
        segmentPath.lineTo (p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t));
    }
    segmentPath.lineTo (p3);
}

void CubicEasing2DUI::paintOverlay (Graphics& g)
{
    auto* cu = getCubic();
    if (cu == nullptr || ! (handle1.isVisible() || handle2.isVisible()))
        return;

    g.setColour (Colour::greyLevel (isMouseOver (true) ? 0.7619048f : 0.6666667f));
    if (handle1.isVisible())
        g.drawLine (Line<float> (getLocalPosForCurve (cu->getStart()).toFloat(), handle1.getBounds().getCentre().toFloat()), 1.0f);
    if (handle2.isVisible())
        g.drawLine (Line<float> (getLocalPosForCurve (cu->getEnd()).toFloat(), handle2.getBounds().getCentre().toFloat()), 1.0f);
}

bool CubicEasing2DUI::hitTest (int x, int y)
{
    if (Easing2DUI::hitTest (x, y))
        return true;
    // JUCE offers the mouse to a child only where its parent's hitTest passes, so a handle away
    // from the line has to be accepted here.
    for (auto* h : { &handle1, &handle2 })
        if (h->isVisible() && h->getLocalBounds().contains (h->getMouseXYRelative()))
            return true;
    return false;
}

void CubicEasing2DUI::mouseDown (const MouseEvent& e)
{
    auto* cu = getCubic();
    if (cu == nullptr)
        return;

    // The selection the press makes may delete this view (a Shift press adds
    // the easing to the curve's selection, and the Inspector shows both anew).
    const BailOutChecker checker (this);
    Easing2DUI::mouseDown (e);
    // The bail-out test has to come first, because the lines below write to members of this view.
    if (! checker.shouldBailOut() && ! e.mods.isCtrlDown())
    {
        anchor1AtPress = cu->getAnchor1();
        anchor2AtPress = cu->getAnchor2();
    }
}

void CubicEasing2DUI::mouseDrag (const MouseEvent& e)
{
    auto* cu = getCubic();
    if (cu == nullptr || ! e.mods.isLeftButtonDown())
        return;

    // Set before the anchors change, because Curve2DKeyUI reads it when it reports the change to
    // its listeners. Holding Alt turns mirroring off.
    mirrorAnchors = ! e.mods.isAltDown();
    const auto m = getCurvePosForLocal (e.getEventRelativeTo (this).getPosition());
    const auto s = cu->getStart(), en = cu->getEnd();

    if (e.eventComponent == &handle1)
    {
        cu->anchor1->setPoint ((m - s).x, (m - s).y);
    }
    else if (e.eventComponent == &handle2)
    {
        cu->anchor2->setPoint ((m - en).x, (m - en).y);
    }
    else if (e.eventComponent == this)
    {
        // Each control point lands halfway between its end and the mouse. With ends (0, 0) and
        // (10, 0) and the mouse at (5, 8), the anchors are (2.5, 4) and (-2.5, 4), and the curve's
        // middle passes through (5, 3).
        const auto a1 = (m - s) * 0.5f, a2 = (m - en) * 0.5f;
        cu->anchor1->setPoint (a1.x, a1.y);
        cu->anchor2->setPoint (a2.x, a2.y);
    }
}

void CubicEasing2DUI::mouseUp (const MouseEvent&)
{
    auto* cu = getCubic();
    if (cu == nullptr)
        return;

    Array<UndoableAction*> actions;
    // The parameters already hold their final values, so the action spans from the value at the
    // press to the present one. An anchor that did not move adds none, and a plain click leaves no
    // undo step.
    auto addMove = [&actions] (Point2DParameter* p, Point<float> from)
    {
        const auto now = Easing::readPoint (p);
        if (now != from)
            if (auto* a = p->setValueUndoable (Array<var> { from.x, from.y }, Array<var> { now.x, now.y }, true))
                actions.add (a);
    };
    addMove (cu->anchor1, anchor1AtPress);
    addMove (cu->anchor2, anchor2AtPress);

    // Taking the present values as the new record keeps a further release from adding the same
    // move again.
    anchor1AtPress = cu->getAnchor1();
    anchor2AtPress = cu->getAnchor2();

    // If the actions are not handed to the undo master, they still belong to this method and are
    // deleted here.
    if (auto* um = UndoMaster::getInstance(); um != nullptr && ! actions.isEmpty())
        um->performActions ("Move anchors", actions);
    else
        for (auto* a : actions)
            delete a;
}

} // namespace juce
