/*
 * Joins 2D keys into one path measured by distance. Each key's curvePosition is the summed length
 * of the segments before it, and "Position", a fraction from 0 to 1, is multiplied by "Length" to
 * find the segment and the place within it. Changes to the keys go through updateCurve, which
 * recomputes these sums, the bounds and the length, and then the value. While data is loading
 * updateCurve does nothing, and afterLoad runs it once at the end. Readers hold the key list's
 * lock, which adopt also hands to each key.
 */
#include "Curve2D.h"
#include "CubicEasing2D.h"
#include "ui/Curve2DEditor.h"

namespace juce
{

Curve2D::Curve2D (const String& name)
    : BaseManager<Curve2DKey> (name)
{
    itemTypeName = "2DKey";
    selectItemOnAdd = false;
    editorShowsItems = false;
    customEditorFunction = [this] (bool isRoot, Array<Inspectable*> list) -> InspectableEditor* { return createEditor (isRoot, list); };

    length = new FloatParameter (getUniqueNameForNewMember ("Length"), "The length of the curve", 0.0, 0.0, (double) Parameter::noMaximum);
    addControllable (length);
    // Computed by updateCurve, not entered by the user.
    length->setFeedbackOnly (true);

    // Beyond 1 a distance would fall on the last key's empty segment.
    position = new FloatParameter (getUniqueNameForNewMember ("Position"), "The length of the curve", 0.0, 0.0, 1.0);
    addControllable (position);

    value = new Point2DParameter (getUniqueNameForNewMember ("Value"), "The current value of the curve at the current position");
    addControllable (value);
    value->setFeedbackOnly (true);

    keySync = new BoolParameter (getUniqueNameForNewMember ("Key Sync"),
                                 "If checked, when moving 2d keys, the keys in the timeline will ajdust to keep the same timing relative to the 2D keys",
                                 false);
    addControllable (keySync);

    focusRange = new FloatParameter (getUniqueNameForNewMember ("Focus Range"),
                                     "This allow to focus on a specific part of the curve around the position.",
                                     0.0, 0.0, (double) Parameter::noMaximum);
    addControllable (focusRange);
}

Curve2D::~Curve2D()
{
    // From here on updateCurve returns at once, so tearing down the keys triggers no
    // recomputation.
    isClearing = true;
}

InspectableEditor* Curve2D::createEditor (bool isRoot, Array<Inspectable*>)
{
    return new Curve2DEditor (this, isRoot);
}

Curve2DKey* Curve2D::adopt (Curve2DKey* key)
{
    // Before the key is listed or loaded: an easing swap during its load is
    // already under the lock readers take.
    if (key != nullptr)
        key->listLock = &items.getLock();
    return key;
}

Curve2DKey* Curve2D::createItem()
{
    return adopt (new Curve2DKey());
}

bool Curve2D::isBusyLoadingOrClearing() const
{
    return loadingCurveData || isClearing || isBeingDestroyed
        || (Engine::mainEngine != nullptr && Engine::mainEngine->isClearing);
}

//==============================================================================
int Curve2D::findKeyIndex (float d)
{
    // Callers may already hold this lock; it is re-entrant.
    const ScopedLock sl (items.getLock());
    const int n = items.size();
    if (n == 0 || std::isnan (d))
        return -1;
    // Several keys can share position 0 when segments are empty. The scan below would pick the
    // last of them, while the start of the curve belongs to the first.
    if (d == 0.0f)
        return 0;

    // Going backwards finds the last key at or before d: with keys at 0, 2 and 5, a distance of 3
    // gives index 1, and so does exactly 2. A negative distance matches none.
    for (int i = n; --i >= 0;)
        if (items.getUnchecked (i)->curvePosition.load() <= d)
            return i;
    return -1;
}

Curve2DKey* Curve2D::getKeyForPosition (float d)
{
    const ScopedLock sl (items.getLock());
    const int i = findKeyIndex (d);
    return i >= 0 ? items.getUnchecked (i) : nullptr;
}

Point<float> Curve2D::getValueAtPosition (float d)
{
    // One lock over the whole read: an easing replaced on the message thread
    // cannot be deleted under this reader.
    const ScopedLock sl (items.getLock());
    const int n = items.size();

    if (n == 0)
        return {};
    if (n == 1)
        return items.getUnchecked (0)->getPosition();
    // The exact end is answered from the last key itself, whose own segment has no extent.
    if (d == length->floatValue())
        return items.getUnchecked (n - 1)->getPosition();

    const int i = findKeyIndex (d);
    if (i < 0)
        return {};

    auto* k = items.getUnchecked (i);
    auto* e = k->easing.get();
    if (e == nullptr)
        return {};

    const float l = e->length.load();
    // An empty segment has a single point, and dividing by its length must be avoided.
    if (l == 0.0f)
        return e->getStart();
    // Turns the distance into a fraction of the segment: with keys at 0, 2 and 5, d = 3 gives (3 -
    // 2) / 3 = 0.33.
    return e->getValue ((d - k->curvePosition.load()) / l);
}

void Curve2D::updateValue()
{
    const auto p = getValueAtPosition (position->floatValue() * length->floatValue());
    value->setPoint (p.x, p.y);
}

//==============================================================================
void Curve2D::updateCurve (bool keepInSegments)
{
    if (isBusyLoadingOrClearing())
        return;

    // The old length, and below the old key positions, are saved before they are overwritten;
    // remapAnimationKeys needs both to know where the animation keys used to lie.
    const float oldLength = length->floatValue();
    const auto keys = getItemsArray();

    Array<float> oldPositions;
    bounds = keys.isEmpty() || keys[0]->easing == nullptr ? Rectangle<float>() : keys[0]->easing->getBounds (false);

    float sum = 0.0f;
    for (int i = 0; i < keys.size(); ++i)
    {
        auto* k = keys.getUnchecked (i);
        const bool last = i == keys.size() - 1;
        k->setNextKey (last ? nullptr : keys.getUnchecked (i + 1));

        // A key may hear of its next key's move after the curve does: its
        // segment is brought up to date before its length is read.
        if (auto* e = k->easing.get())
        {
            const auto p = k->getPosition();
            const auto end = last ? p : keys.getUnchecked (i + 1)->getPosition();
            if (e->getStart() != p || e->getEnd() != end)
                k->updateEasingKeys();
        }

        oldPositions.add (k->curvePosition.load());
        k->curvePosition = sum;
        // The last key starts no segment, so its easing adds nothing: segments of 2 and 3 put
        // three keys at 0, 2 and 5, with a total of 5.
        if (! last)
            sum += k->getEasingLength();

        if (k->easing == nullptr)
            continue;
        const auto b = k->easing->getBounds (false);
        if (b.getWidth() <= 0.0f || b.getHeight() <= 0.0f)
            continue;
        bounds = bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f ? b : bounds.getUnion (b);
    }

    // Set before updateValue, which multiplies the position by it.
    length->setValue (sum);

    // Both lengths serve as scale or divisor, so remapping is skipped when either is zero.
    if (keys.size() >= 2 && keySync->boolValue() && oldLength > 0.0f && sum > 0.0f)
        remapAnimationKeys (oldLength, sum, oldPositions, keepInSegments);

    updateValue();
}

void Curve2D::remapAnimationKeys (float oldLength, float newLength, const Array<float>& oldPositions, bool keepInSegments)
{
    auto* animation = dynamic_cast<ParameterNumberAutomation*> (position->getAutomation());
    if (animation == nullptr)
        return;

    const auto keys = getItemsArray();
    for (auto* a : animation->automation.getItemsArray())
    {
        // Animation keys store a fraction of the curve; this is the distance it stood for. With an
        // old length of 5, a value of 0.6 means 3.
        const float d = a->value->floatValue() * oldLength;

        if (! keepInSegments)
        {
            // Keeps the distance from the start: 3 on a curve now 6 long becomes 0.5.
            a->value->setValue (d / newLength);
            continue;
        }

        for (int i = keys.size() - 2; i >= 0; --i)
        {
            const float s0 = oldPositions[i], s1 = oldPositions[i + 1];
            // Skips empty segments, which would divide by zero, and those starting beyond the key.
            if (s0 == s1 || s0 > d)
                continue;

            const float f = (d - s0) / (s1 - s0);
            const float n0 = keys[i]->curvePosition.load(), n1 = keys[i + 1]->curvePosition.load();
            // Keeps the relative place within the segment. If keys at 0, 2 and 5 move to 0, 4 and
            // 7, distance 3 lies a third into the second segment, so it becomes 4 + 3 / 3 = 5,
            // stored as 5 / 7 = 0.714.
            a->value->setValue ((n0 + (n1 - n0) * f) / newLength);
            break;
        }
    }
}

//==============================================================================
float Curve2D::addKeysFromPoints (const Array<Point<float>>& points, bool clearFirst)
{
    if (clearFirst)
    {
        clear();
        updateCurve (false);
    }

    if (points.isEmpty())
        return 0.0f;

    // Taken after the optional clearing, so the result counts only the length gained by the new
    // keys.
    const float lengthBefore = length->floatValue();

    std::vector<float> flat;
    flat.reserve ((size_t) points.size() * 2);
    for (auto& p : points)
    {
        flat.push_back (p.x);
        flat.push_back (p.y);
    }

    const unsigned n = (unsigned) points.size();
    unsigned* corners = nullptr;
    unsigned cornerCount = 0;
    // If detection fails, the points are still fitted, as one span without corners. The angle
    // threshold equals 22.5 degrees.
    if (detectCorners (flat.data(), n, 0.005f, 0.08f, 0.3926991f, &corners, &cornerCount) != 0)
    {
        corners = nullptr;
        cornerCount = 0;
    }

    float* knots = nullptr;
    unsigned knotCount = 0;
    const int fitted = fitCubicToPoints (flat.data(), n, 0.02f, corners, cornerCount, &knots, &knotCount, nullptr, nullptr);
    // The fit was the last user of the corners; std::free accepts nullptr when there are none.
    std::free (corners);

    if (fitted != 0 || knots == nullptr)
    {
        std::free (knots);
        return 0.0f;
    }

    Array<Curve2DKey*> created;
    for (unsigned j = 0; j < knotCount; ++j)
    {
        const float* kn = knots + j * 6;
        const Point<float> before (kn[0], kn[1]), point (kn[2], kn[3]), after (kn[4], kn[5]);

        // A segment belongs to the key at its start, so this knot's incoming handle becomes the
        // second anchor of the previous key, as an offset from this knot. Handles 100 or more away
        // are ignored.
        if (! created.isEmpty() && point.getDistanceFrom (before) < 100.0f)
            if (auto* c = dynamic_cast<CubicEasing2D*> (created.getLast()->easing.get()))
                c->anchor2->setPoint ((before - point).x, (before - point).y);

        // The first knot makes a key in any case; a later one more than 100 away from the last key
        // made is left out, and names keep the knot's number.
        if (j > 0 && ! created.isEmpty() && point.getDistanceFrom (created.getLast()->getPosition()) > 100.0f)
            continue;

        auto* key = createItem();
        key->setViewUIPosition (point);
        key->setNiceName ("Key " + String (j));
        // Must precede the cast below, which finds anchors to set only if the easing is a Bezier.
        key->easingType->setValueWithData ((int) Easing2D::BEZIER);
        if (point.getDistanceFrom (after) < 100.0f)
            if (auto* c = dynamic_cast<CubicEasing2D*> (key->easing.get()))
                c->anchor1->setPoint ((after - point).x, (after - point).y);
        created.add (key);
    }
    std::free (knots);

    // Added as one batch, so onItemsAdded updates the curve once for all keys; the length returned
    // below relies on that update.
    addItems (created, var(), true);
    return length->floatValue() - lengthBefore;
}

//==============================================================================
void Curve2D::loadJSONDataInternal (var data)
{
    // Mutes updateCurve in the add and remove callbacks, which would otherwise run on a
    // half-loaded list.
    loadingCurveData = true;
    BaseManager<Curve2DKey>::loadJSONDataInternal (data);
    loadingCurveData = false;
}

void Curve2D::afterLoad()
{
    BaseManager<Curve2DKey>::afterLoad();
    // The single rebuild after loading; animation keys are kept within their segments.
    updateCurve (true);
}

void Curve2D::onOwnParameterChanged (Parameter* p)
{
    BaseManager<Curve2DKey>::onOwnParameterChanged (p);
    if (p == position)
        updateValue();
}

void Curve2D::onDescendantControllableChanged (ControllableContainer* cc, Controllable* c)
{
    BaseManager<Curve2DKey>::onDescendantControllableChanged (cc, c);
    // Only a change reported with a key as its container counts, not one reported with the curve
    // itself.
    if (dynamic_cast<Curve2DKey*> (cc) != nullptr)
        updateCurve (true);
}

void Curve2D::onItemAdded (Curve2DKey* key, var)
{
    // Repeated here for keys that were not made by createItem.
    adopt (key);
    // Judged when the key is added: true only if it is then alone in the list.
    key->isFirst = getNumItems() == 1;
    if (! loadingCurveData && ! handlingSeveralItems)
        updateCurve (false);
}

void Curve2D::onItemsAdded (Array<Curve2DKey*>, var)
{
    // Not isCurrentlyLoadingData: the manager raises it for every undoable
    // addition of several items, which is no load.
    if (! loadingCurveData)
        updateCurve (true);
}

void Curve2D::onItemRemoved (Curve2DKey*)
{
    // During a batch removal the curve is left alone here and updated once in onItemsRemoved.
    if (! loadingCurveData && ! handlingSeveralItems)
        updateCurve (false);
}

void Curve2D::onItemsRemoved (Array<Curve2DKey*>)
{
    if (! loadingCurveData)
        updateCurve (false);
}

} // namespace juce
