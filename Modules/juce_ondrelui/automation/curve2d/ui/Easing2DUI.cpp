/*
 * Draws one curve segment and decides which clicks belong to it. A new size or curve area leads
 * through resized() to updatePath(), which builds the visible line and then, from that line, the
 * band used by hitTest(). Both paths are in local pixels, so they hold only for the current size
 * and curveArea. Painting reads the stored path together with the selection, hover and focus
 * state. Subclasses can replace the line, draw an overlay and react to changes of the easing.
 */
#include "Easing2DUI.h"

namespace juce
{

Easing2DUI::Easing2DHandle::Easing2DHandle()
{
    setRepaintsOnMouseActivity (true);
}

void Easing2DUI::Easing2DHandle::paint (Graphics& g)
{
    const bool over = isMouseOverOrDragging();
    // Hovering shrinks the margin from 6 to 4 pixels, so a 20-pixel handle grows from an 8-pixel
    // to a 12-pixel circle. The size is held at 0 or above for very small handles.
    const int inset = over ? 4 : 6;
    g.setColour (Colour::greyLevel (over ? 0.8148148f : 0.6666667f));
    g.fillEllipse ((float) inset, (float) inset, (float) jmax (0, getWidth() - 2 * inset), (float) jmax (0, getHeight() - 2 * inset));
}

//==============================================================================
Easing2DUI::Easing2DUI (Easing2D* e)
    : InspectableContentComponent (e), easing (e)
{
    // Selection shows in the segment's colour, see segmentColour(), so no outline is drawn around
    // the rectangle.
    drawSelectionOutline = false;
    bringToFrontOnSelect = false;
    if (e != nullptr && ! e->isBeingDestroyed)
        e->addAsyncContainerListener (this);
}

Easing2DUI::~Easing2DUI()
{
    // The easing is held weakly and may be gone before its view.
    if (auto* e = easing.get(); e != nullptr && ! e->isBeingDestroyed)
        e->removeAsyncContainerListener (this);
}

Point<int> Easing2DUI::getLocalPosForCurve (Point<float> p) const
{
    // An area without width or height would mean a division by zero, so the origin is returned.
    if (inspectable.get() == nullptr || curveArea.getWidth() == 0.0f || curveArea.getHeight() == 0.0f)
        return {};
    // With an area starting at x = 2, 4 units wide, in a view of 200 pixels, x = 3 gives 50. The
    // cast cuts off fractions, which is enough for hit distances.
    return { (int) ((p.x - curveArea.getX()) / curveArea.getWidth() * (float) getWidth()),
             (int) ((p.y - curveArea.getY()) / curveArea.getHeight() * (float) getHeight()) };
}

Point<float> Easing2DUI::getLocalPointForCurve (Point<float> p) const
{
    if (inspectable.get() == nullptr || curveArea.getWidth() == 0.0f || curveArea.getHeight() == 0.0f)
        return {};
    return { (p.x - curveArea.getX()) / curveArea.getWidth() * (float) getWidth(),
             (p.y - curveArea.getY()) / curveArea.getHeight() * (float) getHeight() };
}

// The inverse of getLocalPosForCurve: in the same example pixel 50 gives x = 3 again. Here the
// view's size is the divisor and must not be 0.
Point<float> Easing2DUI::getCurvePosForLocal (Point<int> p) const
{
    if (inspectable.get() == nullptr || getWidth() == 0 || getHeight() == 0)
        return {};
    return { (float) p.x / (float) getWidth() * curveArea.getWidth() + curveArea.getX(),
             (float) p.y / (float) getHeight() * curveArea.getHeight() + curveArea.getY() };
}

void Easing2DUI::setCurveArea (Rectangle<float> area)
{
    curveArea = area;
    // The path depends on the area as well as on the size, so it is rebuilt even if the bounds
    // stay the same.
    resized();
}

void Easing2DUI::resized()
{
    if (inspectable.get() != nullptr)
        updatePath();
}

void Easing2DUI::updatePath()
{
    auto* e = getEasing();
    if (e == nullptr)
        return;

    const auto s = e->getStart(), en = e->getEnd();
    segmentPath.clear();
    // The start point is set here, before buildCurvePath(), which only appends to the path; an
    // override can rely on it.
    segmentPath.startNewSubPath (getLocalPointForCurve (s));

    if (curveArea.getWidth() <= 0.0f || curveArea.getHeight() <= 0.0f || s == en)
        return;

    buildCurvePath();

    // The band is sampled along the line's length, so the line has to be complete and longer than
    // 0.
    if (segmentPath.getLength (AffineTransform(), 0.6f) != 0.0f)
        buildClickBand();
}

void Easing2DUI::buildCurvePath()
{
    auto* e = getEasing();
    if (e == nullptr || getHeight() == 0)
        return;

    // One step per pixel of width, 50 at most: a view 30 pixels wide gets 30 lines.
    const int n = jmin (getWidth(), 50);
    for (int i = 1; i <= n; ++i)
        segmentPath.lineTo (getLocalPointForCurve (e->getValue ((float) i / (float) n)));
}

void Easing2DUI::buildClickBand()
{
    const float total = segmentPath.getLength (AffineTransform(), 0.6f);
    // At least two samples keep the divisor n - 1 above 0. With 10 samples they lie at ninths of
    // the length, both ends included.
    const int n = jmax (2, clickBandSamples);

    Array<Point<float>> samples;
    for (int j = 0; j < n; ++j)
        samples.add (segmentPath.getPointAlongPath (total * (float) j / (float) (n - 1), AffineTransform(), 0.6f));

    Array<Point<float>> firstEdge, secondEdge;
    for (int j = 0; j < n; ++j)
    {
        const auto p = samples[j];
        if (j == 0 || j == n - 1)
        {
            // The ends have only one neighbour and so no angle to halve; they are offset straight
            // up and down.
            firstEdge.add ({ p.x, p.y - 5.0f });
            secondEdge.add ({ p.x, p.y + 5.0f });
            continue;
        }

        const auto prev = samples[j - 1], next = samples[j + 1];
        // Both angles are brought into 0 to 2 pi and averaged, which gives the direction across
        // the line. For a line running right, a1 is 3 pi / 2 and a2 is pi / 2, so a is pi and the
        // first edge lies 5 pixels above the sample. Where a1 is the smaller one, the added pi
        // keeps the edge on the same side of the direction of travel.
        float a1 = std::atan2 (prev.x - p.x, p.y - prev.y);
        float a2 = std::atan2 (next.x - p.x, p.y - next.y);
        if (a1 < 0.0f) a1 += MathConstants<float>::twoPi;
        if (a2 < 0.0f) a2 += MathConstants<float>::twoPi;
        float a = (a1 + a2) * 0.5f;
        if (a1 < a2)
            a += MathConstants<float>::pi;

        firstEdge.add ({ p.x - 5.0f * std::sin (a), p.y + 5.0f * std::cos (a) });
        secondEdge.add ({ p.x + 5.0f * std::sin (a), p.y - 5.0f * std::cos (a) });
    }

    Array<Point<float>> outline;
    for (auto& p : firstEdge)
        if (! std::isnan (p.x))
            outline.add (p);
    const int firstCount = outline.size();
    // The second edge is added backwards, so that the outline runs out along one side and back
    // along the other instead of crossing itself.
    for (int j = secondEdge.size(); --j >= 0;)
        if (! std::isnan (secondEdge[j].x))
            outline.add (secondEdge[j]);

    clickBand.clear();
    if (firstCount < 2)
        return;

    clickBand.startNewSubPath (outline[0]);
    for (int j = 1; j < outline.size(); ++j)
        clickBand.lineTo (outline[j]);
    clickBand.closeSubPath();
}

void Easing2DUI::setAnchorHandlesVisible (bool first, bool last)
{
    // Only the flags are stored here; showing handles is left to the subclasses.
    firstAnchorVisible = first;
    lastAnchorVisible = last;
}

void Easing2DUI::applyFocus (float relativePosition, float range)
{
    // An unchanged focus returns early and saves a repaint.
    if (relativePosition == focusPosition && range == focusSpan)
        return;
    focusPosition = relativePosition;
    focusSpan = range;
    repaint();
}

bool Easing2DUI::hitTest (int x, int y)
{
    auto* e = getEasing();
    if (e == nullptr)
        return false;

    const Point<int> p (x, y);
    // Clicks near the ends fall through to the key handles. The distance is cut to a whole number,
    // so 16.9 pixels still counts as 16.
    if ((int) p.getDistanceFrom (getLocalPosForCurve (e->getStart())) <= 16
        || (int) p.getDistanceFrom (getLocalPosForCurve (e->getEnd())) <= 16)
        return false;
    return clickBand.contains ((float) x, (float) y, 1.0f);
}

Colour Easing2DUI::segmentColour (bool selected, bool hovered)
{
    auto c = selected ? Colour::fromFloatRGBA (1.0f, 0.57254905f, 0.18431373f, 1.0f) : Colour::greyLevel (0.4f);
    if (! hovered)
        return c;

    // Moves each channel towards white by closing two sevenths of the gap: 0.4 becomes about 0.57.
    auto lift = [] (float v) { return jlimit (0.0f, 1.0f, 1.0f - (1.0f - v) * 0.71428573f); };
    return Colour::fromFloatRGBA (lift (c.getFloatRed()), lift (c.getFloatGreen()), lift (c.getFloatBlue()), 1.0f);
}

void Easing2DUI::paint (Graphics& g)
{
    auto* e = getEasing();
    if (e == nullptr)
        return;

    const bool over = isMouseOver (true);
    const auto colour = segmentColour (e->isSelected, over);
    const float thickness = over ? 2.0f : 1.0f;

    if (focusSpan == 0.0f)
    {
        g.setColour (colour);
        g.strokePath (segmentPath, PathStrokeType (thickness));
    }
    else
    {
        const float total = segmentPath.getLength (AffineTransform(), 0.6f);
        const float l = e->length.load();
        float previous = 0.0f;
        for (int i = 0; i <= 50; ++i)
        {
            const float t = (float) i / 50.0f;
            const float d = t * total;
            // Fades by distance from the focus, measured in curve length. With length 2,
            // focusPosition 1 and focusSpan 1, t = 0.5 gives x = 1 and alpha 1, t = 0.375 gives
            // 0.5 for both, and t = 0.25 gives 0. The division relies on the branch above having
            // taken a span of 0.
            const float x = jlimit (0.0f, 1.0f, 1.0f - std::abs (t * l - focusPosition) / (focusSpan * 0.5f));
            const float alpha = x * x / (2.0f * (x * x - x) + 1.0f);
            g.setColour (colour.withAlpha (alpha));
            // The first round has no length yet and draws nothing.
            if (d != previous)
                g.drawLine (Line<float> (segmentPath.getPointAlongPath (previous, AffineTransform(), 0.6f),
                                         segmentPath.getPointAlongPath (d, AffineTransform(), 0.6f)), thickness);
            previous = d;
        }
    }

    // The overlay comes last, so that it lies over the line.
    paintOverlay (g);
}

void Easing2DUI::mouseEnter (const MouseEvent& e)
{
    InspectableContentComponent::mouseEnter (e);
    // Hovering changes colour and thickness, so entering and leaving both need a repaint.
    repaint();
}

void Easing2DUI::mouseExit (const MouseEvent& e)
{
    InspectableContentComponent::mouseExit (e);
    repaint();
}

void Easing2DUI::newMessage (const ContainerAsyncEvent& e)
{
    if (e.type != ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE)
        return;
    if (auto* c = e.targetControllable.get())
    {
        // The subclass handles the change first, so the repaint shows its new state.
        onEasingControllableChanged (c);
        repaint();
    }
}

} // namespace juce
