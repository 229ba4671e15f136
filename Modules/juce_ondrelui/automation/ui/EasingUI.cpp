/*
 * Draws the curve of one easing, decides which pixels belong to it and records anchor edits for
 * undo. create() chooses the view class for an easing, and subclasses supply their own path, extra
 * painting and handles through virtual methods. New pixel or value bounds lead to resized(), which
 * rebuilds drawPath and then hitPath from it; paint() and hitTest() only read these two. Parameter
 * feedback comes in as async events, which go to easingParameterChanged() before a repaint is
 * requested.
 */
#include "../../controllable/parameter/ui/PointEditWindows.h"
#include "../../controllable/parameter/ui/P2DUI.h"
#include "../../controllable/parameter/ui/PointSlidersUI.h"
#include "../../controllable/parameter/ui/DoubleSliderUI.h"
#include "EasingUI.h"
#include "LinearEasingUI.h"
#include "HoldEasingUI.h"
#include "BounceEasingUI.h"
#include "SineEasingUI.h"
#include "CubicEasingUI.h"
#include "GenericEasingUI.h"

namespace juce
{

namespace
{
    const Colour selectedCurveColour ((uint8) 255, (uint8) 146, (uint8) 47);

    Colour greyOf (float level)     { return Colour::fromFloatRGBA (level, level, level, 1.0f); }
}

EasingUI::EasingUI (Easing* easing)
    : InspectableContentComponent (easing),
      UITimerTarget (0, "EasingUI"),
      easingRef (easing)
{
    // Selection shows in the colour of the curve, so the outline of the base class is turned off.
    drawSelectionOutline = false;
    bringToFrontOnSelect = false;
    drawPath.setUsingNonZeroWinding (true);

    if (easing != nullptr)
        easing->addAsyncContainerListener (this);
}

EasingUI::~EasingUI()
{
    // The easing can be gone before its view, hence the null check ahead of unregistering.
    if (auto* easing = getEasing())
        easing->removeAsyncContainerListener (this);
}

std::unique_ptr<EasingUI> EasingUI::create (Easing* easing)
{
    if (easing == nullptr)
        return nullptr;

    // The type field picks the view, but the cast has to agree as well. When it fails, or the type
    // has no case here, control leaves the switch and the plain sampled EasingUI is used, so a
    // non-null easing always gets a view.
    switch (easing->type)
    {
        case Easing::LINEAR:  return std::make_unique<LinearEasingUI> (easing);
        case Easing::HOLD:    return std::make_unique<HoldEasingUI> (easing);
        case Easing::BOUNCE:  return std::make_unique<BounceEasingUI> (easing);
        case Easing::BEZIER:
            if (auto* c = dynamic_cast<CubicEasing*> (easing))
                return std::make_unique<CubicEasingUI> (c);
            break;
        case Easing::SINE:
            if (auto* s = dynamic_cast<SineEasing*> (easing))
                return std::make_unique<SineEasingUI> (s, s->freqAmp);
            break;
        case Easing::ELASTIC:
            if (auto* el = dynamic_cast<ElasticEasing*> (easing))
                return std::make_unique<ElasticEasingUI> (el);
            break;
        case Easing::STEPS:
            if (auto* st = dynamic_cast<StepEasing*> (easing))
                return std::make_unique<GenericEasingUI> (st, st->stepSize, nullptr);
            break;
        case Easing::NOISE:
            if (auto* n = dynamic_cast<NoiseEasing*> (easing))
                return std::make_unique<GenericEasingUI> (n, n->taper1, n->taper2);
            break;
        case Easing::PERLIN:
            if (auto* pe = dynamic_cast<PerlinEasing*> (easing))
                return std::make_unique<GenericEasingUI> (pe, pe->taper1, pe->taper2, Array<Parameter*> { pe->offset });
            break;
        default:
            break;
    }

    return std::make_unique<EasingUI> (easing);
}

//==============================================================================
void EasingUI::generatePathInternal()
{
    auto* easing = getEasing();
    const int w = getWidth();
    const int half = w / 2;
    // One sample for every two pixels: a width of 200 gives 100. A width of 1 makes half zero, so
    // n falls back to the width; generatePath has already ruled out a width of 0, which keeps the
    // division by n below valid.
    const int n = (half >= 1 && half <= w - 1) ? half : w;

    // Sampling starts at 1 because generatePath has already placed the start point; the last step
    // has t = 1 and lands on the end of the segment.
    for (int i = 1; i <= n; ++i)
    {
        const float t = (float) i / (float) n;
        const Point<float> p (easing->start.x + t * easing->length, easing->getValue (t));
        drawPath.lineTo (pixelForValuePoint (p).toFloat());
    }
}

void EasingUI::setShowEasingHandles (bool showFirst, bool showLast)
{
    showFirstHandle = showFirst;
    showLastHandle = showLast;
}

void EasingUI::generatePath()
{
    drawPath.clear();
    hitPath.clear();

    auto* easing = getEasing();
    if (easing == nullptr || getWidth() == 0 || getHeight() == 0)
        return;

    // Every subclass path continues from this point, so generatePathInternal must add segments
    // without starting a sub-path.
    drawPath.startNewSubPath (pixelForValuePoint (easing->start).toFloat());

    // With an empty value range or coinciding keys there is nothing to draw: the path keeps its
    // lone start point, counts as empty in paint(), and hitPath stays empty so the view takes no
    // clicks.
    if (valueBounds.getWidth() <= 0.0f || valueBounds.getHeight() <= 0.0f || easing->start == easing->end)
        return;

    generatePathInternal();

    // A path without length has no direction to build a band around.
    if (drawPath.getLength (AffineTransform(), 0.6f) != 0.0f)
        buildHitPath();
}

void EasingUI::buildHitPath()
{
    // The band is a closed polygon around the curve: points are taken at even distances along it,
    // each is pushed out to both sides, and the two sides are joined into one outline.
    hitPath.clear();

    // A band needs both ends; a very narrow view asks for fewer samples.
    const int n = jmax (2, hitPathPrecision);
    const float length = drawPath.getLength (AffineTransform(), 0.6f);

    Array<Point<float>> points;
    for (int k = 0; k < n; ++k)
        points.add (drawPath.getPointAlongPath (length * (float) k / (float) (n - 1), AffineTransform(), 0.6f));

    Array<Point<float>> sideA, sideB;
    for (int k = 0; k < n; ++k)
    {
        const auto p = points.getUnchecked (k);
        if (k == 0 || k == n - 1)
        {
            // An end point has just one neighbour and so no angle to halve; it is offset straight
            // up and down instead.
            sideA.add ({ p.x, p.y - hitBandHalfWidth });
            sideB.add ({ p.x, p.y + hitBandHalfWidth });
            continue;
        }

        const auto toPrev = points.getUnchecked (k - 1) - p;
        const auto toNext = points.getUnchecked (k + 1) - p;
        const auto normalised = [] (Point<float> v) { const float l = v.getDistanceFromOrigin(); return l > 0.0f ? v / l : v; };
        const auto along = normalised (toNext - toPrev);
        // The travel direction turned a quarter: moving right, (1, 0), gives (0, -1), which is up
        // on screen. Side A therefore matches the upper offset used at the ends of a left-to-right
        // curve.
        const Point<float> left (along.y, -along.x);

        // The bisector of the angle at p; on a straight run, the normal.
        auto bisector = normalised (normalised (toPrev) + normalised (toNext));
        // On a straight run the two unit vectors cancel out and leave no usable direction. At a
        // corner (0, 0), (10, 0), (10, 10) the bisector is about (-0.71, 0.71) while left is
        // (0.71, -0.71), so it is flipped; without the flip the sides would swap and the outline
        // would cross itself.
        if (bisector.getDistanceFromOrigin() < 1.0e-4f)
            bisector = left;
        else if (bisector.getDotProduct (left) < 0.0f)
            bisector = -bisector; // the same side of the curve at every point

        sideA.add (p + bisector * hitBandHalfWidth);
        sideB.add (p - bisector * hitBandHalfWidth);
    }

    hitPath.startNewSubPath (sideA.getFirst());
    for (int k = 1; k < sideA.size(); ++k)
        hitPath.lineTo (sideA.getUnchecked (k));
    // Side B is walked backwards so that the outline runs round the band.
    for (int k = sideB.size(); --k >= 0;)
        hitPath.lineTo (sideB.getUnchecked (k));
    hitPath.closeSubPath();
}

void EasingUI::setValueBounds (Rectangle<float> bounds)
{
    valueBounds = bounds;
    // Called directly because the value bounds can change while the pixel size does not; being
    // virtual, it also lets subclasses place their handles again.
    resized();
}

Point<int> EasingUI::pixelForValuePoint (Point<float> p) const     { return getMapping().pixelForPoint (p); }
Point<float> EasingUI::valuePointForPixel (Point<int> p) const     { return getMapping().pointForPixel (p); }

//==============================================================================
Colour EasingUI::getCurveColour() const
{
    auto* easing = getEasing();
    const auto c = easing != nullptr && easing->isSelected ? selectedCurveColour : greyOf (0.4f);
    // Passing true includes child components, so hovering a handle highlights its curve too.
    return isMouseOverOrDragging (true) ? c.brighter (0.4f) : c;
}

Colour EasingUI::getGuideColour() const
{
    return greyOf (isMouseOverOrDragging (true) ? 0.7619f : 0.6667f);
}

void EasingUI::drawGuide (Graphics& g, Point<float> keyPoint, const Component& handle) const
{
    g.setColour (getGuideColour());
    // The line ends at the handle's current bounds, so placeHandle must have run for the present
    // mapping.
    g.drawLine (Line<float> (pixelForValuePoint (keyPoint).toFloat(), handle.getBounds().getCentre().toFloat()), 1.0f);
}

void EasingUI::placeHandle (EasingHandle& h, Point<float> keyPoint) const
{
    const auto centre = pixelForValuePoint (keyPoint);
    h.setBounds (Rectangle<int> (EasingHandle::size, EasingHandle::size).withCentre (centre));
}

bool EasingUI::hitsVisibleChild (const Component& child, int x, int y)
{
    return child.isVisible() && child.getBounds().contains (x, y);
}

void EasingUI::setUndoablePoint (Point2DParameter* p, Point<float> from)
{
    // The parameter already holds the new value; from is the value to return to on undo.
    if (auto* a = pointChangeAction (p, from))
        UndoMaster::getInstance()->performAction ("Set " + p->niceName + " value", a);
}

UndoableAction* EasingUI::pointChangeAction (Point2DParameter* p, Point<float> from)
{
    if (p == nullptr)
        return nullptr;

    // Returns the action without performing it, so callers can run it alone or group it with
    // others. A drag from (0.2, 0) to (0.5, 0.1) gives those two points as old and new value; a
    // null parameter or an unchanged point gives null.
    const auto now = Easing::readPoint (p);
    if (now == from)
        return nullptr;

    return p->setValueUndoable (var (Array<var> { from.x, from.y }), var (Array<var> { now.x, now.y }), true);
}

void EasingUI::commitHandleMoves (std::initializer_list<std::pair<Point2DParameter*, Point<float>>> pointsAtPress)
{
    Array<UndoableAction*> actions;
    for (auto& [point, from] : pointsAtPress)
        if (auto* a = pointChangeAction (point, from))
            actions.add (a);

    // Both anchors go into one step, so a single undo restores the whole drag.
    if (! actions.isEmpty())
        UndoMaster::getInstance()->performActions ("Move anchors", actions);
}

//==============================================================================
void EasingUI::paint (Graphics& g)
{
    if (getEasing() == nullptr || drawPath.isEmpty())
        return;

    g.setColour (getCurveColour());
    g.strokePath (drawPath, PathStrokeType (isMouseOver (true) ? 2.0f : 1.0f));
    // Reached only with a live easing and a drawn path, which lets subclass overrides use the
    // easing without checking it.
    paintInternal (g);
}

void EasingUI::resized()
{
    generatePath();
}

bool EasingUI::hitTest (int x, int y)
{
    auto* easing = getEasing();
    if (easing == nullptr || hitPath.isEmpty())
        return false;

    const Point<int> p (x, y);
    // Pixels around both keys are refused so that the curve does not cover them. The distance is
    // truncated, so one of keyExclusionRadius + 0.9 is still refused.
    if ((int) p.getDistanceFrom (pixelForValuePoint (easing->start)) <= keyExclusionRadius
        || (int) p.getDistanceFrom (pixelForValuePoint (easing->end)) <= keyExclusionRadius)
        return false;

    return hitPath.contains (p.toFloat(), 1.0f);
}

void EasingUI::mouseEnter (const MouseEvent& e)
{
    InspectableContentComponent::mouseEnter (e);
    // Curve colour and stroke width depend on hovering, so entering and leaving both need a
    // repaint.
    repaint();
}

void EasingUI::mouseExit (const MouseEvent& e)
{
    InspectableContentComponent::mouseExit (e);
    repaint();
}

void EasingUI::mouseDown (const MouseEvent& e)
{
    // The press may select the easing: the Inspector showing this curve then
    // builds its editor again and this view is gone.
    const BailOutChecker checker (this);
    InspectableContentComponent::mouseDown (e);
    if (! checker.shouldBailOut())
        repaint();
}

void EasingUI::mouseUp (const MouseEvent&)
{
    repaint();
}

void EasingUI::newMessage (const ContainerAsyncEvent& e)
{
    if (e.type != ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE || getEasing() == nullptr)
        return;

    // The subclass hook runs before the repaint request, so moved handles and a rebuilt path are
    // in place when painting happens.
    if (auto* p = dynamic_cast<Parameter*> (e.targetControllable.get()))
        easingParameterChanged (p);

    requestRepaint();
}

//==============================================================================
EasingUI::EasingHandle::EasingHandle (Point2DParameter* point)
    : parameter (point)
{
    setSize (size, size);
}

void EasingUI::EasingHandle::paint (Graphics& g)
{
    const bool over = isMouseOverOrDragging();
    g.setColour (greyOf (over ? 0.8148f : 0.6667f));
    // The dot grows under the mouse by shrinking its inset from 6 to 4 pixels; the component
    // bounds, and so the grab area, stay the same.
    g.fillEllipse (getLocalBounds().toFloat().reduced (over ? 4.0f : 6.0f));
}

void EasingUI::EasingHandle::mouseDoubleClick (const MouseEvent&)
{
    auto* point = getPoint();
    if (point == nullptr)
        return;

    // Without a parent component the box opens on the desktop, so the target area has to be in
    // screen coordinates. The box takes ownership of the editor component.
    auto& box = CallOutBox::launchAsynchronously (std::make_unique<HandleEditCalloutComponent> (point), getScreenBounds(), nullptr);
    box.setArrowSize (8.0f);
}

//==============================================================================
EasingUI::HandleEditCalloutComponent::HandleEditCalloutComponent (Point2DParameter* point)
    : editor (std::make_unique<DoubleSliderUI> (Array<Point2DParameter*> { point }))
{
    editor->showLabel = false;
    editor->canShowExtendedEditor = false;
    addAndMakeVisible (editor.get());
    setSize (160, 20);
}

EasingUI::HandleEditCalloutComponent::~HandleEditCalloutComponent() = default;

void EasingUI::HandleEditCalloutComponent::resized()
{
    // Below a height of 25 the editor leaves 2 pixels above and below, so the default 20 gives 16;
    // from 25 on it stays at 21. The jmax calls keep tiny sizes from going negative.
    const int h = getHeight() < 25 ? getHeight() - 4 : 21;
    editor->setBounds (2, 2, jmax (0, getWidth() - 4), jmax (0, h));
}

} // namespace juce
