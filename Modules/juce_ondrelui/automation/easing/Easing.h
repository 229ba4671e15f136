#pragma once

namespace juce
{

/** The shape of one segment of an automation curve, from the key that owns it
    to the next key. The key tells it where the segment lies (updateKeys); the
    curve asks it for the value at a relative position (getValueBetween).

    Evaluation runs on any thread (engine, parameter animation, views) and
    allocates nothing; segment updates and parameter edits run on the message
    thread. */
class Easing : public ControllableContainer
{
public:
    /** Also the data of the key's "Easing Type" options. */
    enum Type { LINEAR, BEZIER, HOLD, SINE, ELASTIC, BOUNCE, STEPS, NOISE, PERLIN, TYPE_MAX };

    explicit Easing (int type);
    ~Easing() override;

    /** "Linear", "Bezier", ... "Perlin", by type. */
    static const StringArray& getTypeNames();

    /** A new easing of that kind; nullptr for a type outside 0..8. */
    static Easing* create (int type);

    const int type;
    Point<float> start, end;
    float length = 0.0f;
    float previousLength = 0.0f;

    /** Ignored when nothing moved or when start lies after end. */
    void updateKeys (Point<float> newStart, Point<float> newEnd, bool stretch);
    virtual void updateKeysInternal (bool /*stretch*/) {}

    /** Between the easing's own start and end values. */
    virtual float getValue (const float& weight) = 0;
    /** The same shape between the given values over the given segment length. */
    virtual double getValueBetween (double weight, double startValue, double endValue, double segmentLength);

    /** The area the segment covers in (position, value) space. */
    virtual Rectangle<float> getBounds (bool includeHandles) = 0;

    /** Both components, read as one consistent pair. */
    static Point<float> readPoint (Point2DParameter* p);

protected:
    Point2DParameter* addPointParameter (const String& name, const String& description);

    /** Never set away from its default: the segment may still choose its value. */
    static bool isUnchanged (Parameter* p);
    /** Scales both components by length / previousLength. */
    void scaleWithLength (Point2DParameter* p);

    static Rectangle<float> boundsOf (std::initializer_list<Point<float>> points);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Easing)
};

} // namespace juce
