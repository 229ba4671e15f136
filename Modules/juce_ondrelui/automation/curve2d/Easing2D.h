#pragma once
#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

class Easing2DUI;

/** The segment of a two-dimensional curve from one key to the next: the key
    gives its start, the next key its end. It answers the point at a relative
    distance along it, its length, its box and the point closest to another.

    Edited on the message thread; getValue may run on the thread of an
    animation that drives the curve, so the geometry is written and read under
    the easing's lock and the length is atomic. */
class Easing2D : public ControllableContainer
{
public:
    enum Type { LINEAR = 0, BEZIER = 1 };

    explicit Easing2D (int type);
    ~Easing2D() override;

    const int type;
    Point<float> start, end;
    std::atomic<float> length { 0.0f };

    /** Guards start, end and whatever a kind derives from them. */
    CriticalSection geometryLock;

    /** Stores the ends; with update, brings the derived data up to date. */
    virtual void updateKeys (Point<float> newStart, Point<float> newEnd, bool update);
    /** The point at relative distance t along the segment. */
    virtual Point<float> getValue (float t) = 0;
    virtual void updateLength() = 0;
    virtual Rectangle<float> getBounds (bool includeHandles) = 0;
    virtual Point<float> getClosestPointForPos (Point<float> p) = 0;
    /** A new view of this easing; the caller owns it. */
    virtual Easing2DUI* createUI() = 0;

    Point<float> getStart();
    Point<float> getEnd();

    /** The smallest rectangle holding every point. */
    static Rectangle<float> boxOf (const Array<Point<float>>& points);

    JUCE_DECLARE_WEAK_REFERENCEABLE (Easing2D)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Easing2D)
};

} // namespace juce
