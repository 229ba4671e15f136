#pragma once
#include "Curve2DKey.h"

namespace juce
{

/** A path in the plane through an ordered list of keys, each easing to the
    next one. It keeps every key's distance from the first, the total
    "Length" and the box around the path, and turns the relative "Position"
    along the path into a point, its "Value". Keys can also be fitted to a
    drawn list of points.

    Edits run on the message thread; "Position" may be set by its animation on
    another thread, so every read of the keys holds the key list's lock for
    the whole read, and a key's easing is swapped under that same lock. */
class Curve2D : public BaseManager<Curve2DKey>
{
public:
    explicit Curve2D (const String& name = "Curve");
    ~Curve2D() override;

    FloatParameter* position;
    FloatParameter* length;
    /** The box around the easings, written by updateCurve. */
    Rectangle<float> bounds;
    Point2DParameter* value;
    BoolParameter* keySync;
    bool showViewInEditor = true;
    FloatParameter* focusRange;

    //==============================================================================
    /** The point at a distance from the first key along the path. */
    Point<float> getValueAtPosition (float distance);
    Curve2DKey* getKeyForPosition (float distance);
    /** Links, distances, bounds, "Length", the animation's keys under Key Sync, "Value". */
    void updateCurve (bool keepInSegments);
    void updateValue();
    /** Fits Bezier keys to the points and adds them as one undo step; returns the growth of "Length". */
    virtual float addKeysFromPoints (const Array<Point<float>>& points, bool clearFirst);

    //==============================================================================
    InspectableEditor* createEditor (bool isRoot, Array<Inspectable*> inspectables = {}) override;
    void loadJSONDataInternal (var data) override;
    void afterLoad() override;
    void onOwnParameterChanged (Parameter* p) override;
    void onDescendantControllableChanged (ControllableContainer* cc, Controllable* c) override;
    void onItemAdded (Curve2DKey* key, var data) override;
    void onItemsAdded (Array<Curve2DKey*> keys, var data) override;
    void onItemRemoved (Curve2DKey* key) override;
    void onItemsRemoved (Array<Curve2DKey*> keys) override;
    Curve2DKey* createItem() override;

private:
    /** While the curve loads its data, or the curve or the project is cleared. */
    bool isBusyLoadingOrClearing() const;
    /** Index of the key getKeyForPosition gives, under the list lock; -1 for none. */
    int findKeyIndex (float distance);
    void remapAnimationKeys (float oldLength, float newLength, const Array<float>& oldPositions, bool keepInSegments);
    Curve2DKey* adopt (Curve2DKey* key);

    bool loadingCurveData = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Curve2D)
};

} // namespace juce
