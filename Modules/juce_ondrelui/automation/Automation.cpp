/*
 * Keeps keys sorted by position and computes the curve's value at a position by finding the key at
 * or before it and letting that key's easing blend towards the next one. Edits arrive through the
 * add, remove and reorder callbacks, which raise the revision, relink keys to their followers and
 * refresh the value parameter. The key list's lock is the shared guard: lookups and evaluation
 * hold it, while code that writes to many keys first copies the list and works outside it. Lookup
 * is a binary search, so it is right only while the keys are sorted.
 */
#include "ui/AutomationEditor.h"

namespace juce
{

Automation::Automation (const String& name)
    : BaseManager<AutomationKey> (name)
{
    itemTypeName = "AutomationKey";
    // Sorting by position is what findKeyIndex relies on for its binary search.
    sortComparator.compareFunction = [] (AutomationKey* a, AutomationKey* b) { return compareKeys (a, b); };
    editorCanBeCollapsed = false;
    editorShowsItems = false;
    selectItemOnAdd = false;
    // The inspector edits a curve in its timeline, not as a list of keys.
    customEditorFunction = [this] (bool isRoot, Array<Inspectable*>) -> InspectableEditor* { return new AutomationEditor (this, isRoot); };

    auto add = [this] (Parameter* p)
    {
        p->hideInEditor = true;
        addControllable (p);
    };

    // A direct write to this parameter re-bounds only the read position. The keys' own position
    // bounds follow in setLength, which can also move the keys.
    length = new FloatParameter (getUniqueNameForNewMember ("Length"), "The length of the curve", 1.0, 0.01f, (double) Parameter::noMaximum);
    length->defaultUI = FloatParameter::TIME;
    length->alwaysSaveValue = true;
    add (length);
    length->setFeedbackOnly (true);

    position = new FloatParameter (getUniqueNameForNewMember ("Position"), "The read position on the curve", 0.0);
    position->defaultUI = FloatParameter::TIME;
    add (position);

    value = new FloatParameter (getUniqueNameForNewMember ("Value"), "The current value of the curve at the current position", 0.0, 0.0, 1.0);
    add (value);
    value->setFeedbackOnly (true);

    viewValueRange = new Point2DParameter (getUniqueNameForNewMember ("View Value Range"), "The minimum and maximum values to view in editor");
    viewValueRange->setDefaultPoint (0.0f, 1.0f);
    add (viewValueRange);

    range = new Point2DParameter (getUniqueNameForNewMember ("Range"), "The range between allowed minimum value and maximum value");
    range->setDefaultPoint (0.0f, 1.0f);
    range->canBeDisabled = true;
    add (range);

    rangeRemapMode = new EnumParameter (getUniqueNameForNewMember ("Range Remap Mode"),
                                        "The way of recaculating the key values when changing the range.\n"
                                        "Absolute means no modification is done. Proportional means that the relative value of the key will be maintained.");
    rangeRemapMode->addOption ("Absolute", (int) ABSOLUTE)->addOption ("Proportional", (int) PROPORTIONAL);
    add (rangeRemapMode);

    if (auto* d = scriptObject.getDynamicObject())
    {
        d->setMethod ("setLength", [] (const var::NativeFunctionArgs& a) -> var
        {
            auto* au = ScriptTarget::getObjectFromJS<Automation> (a);
            if (au == nullptr || ! ScriptTarget::checkNumArgs (au->niceName, a, 1))
                return var::undefined();
            // The count is tested before each optional flag is read, so a script that passes only
            // the length reads nothing past its arguments and gets false for both.
            au->setLength ((float) a.arguments[0], a.numArguments > 1 && (bool) a.arguments[1], a.numArguments > 2 && (bool) a.arguments[2]);
            return var::undefined();
        });

        d->setMethod ("addKey", [] (const var::NativeFunctionArgs& a) -> var
        {
            auto* au = ScriptTarget::getObjectFromJS<Automation> (a);
            // Script edits pass false for undo, so a key added here leaves no undo step.
            if (au != nullptr && ScriptTarget::checkNumArgs (au->niceName, a, 2))
                au->addKey ((float) a.arguments[0], (float) a.arguments[1], false);
            return var::undefined();
        });

        d->setMethod ("getValueAtPosition", [] (const var::NativeFunctionArgs& a) -> var
        {
            auto* au = ScriptTarget::getObjectFromJS<Automation> (a);
            if (au == nullptr || ! ScriptTarget::checkNumArgs (au->niceName, a, 1))
                return var::undefined();
            return au->getValueAtPosition ((double) a.arguments[0]);
        });

        d->setMethod ("getKeyAtPosition", [] (const var::NativeFunctionArgs& a) -> var
        {
            auto* au = ScriptTarget::getObjectFromJS<Automation> (a);
            if (au == nullptr || ! ScriptTarget::checkNumArgs (au->niceName, a, 1))
                return var::undefined();
            if (auto* k = au->getKeyForPosition ((double) a.arguments[0]))
                return k->getScriptObject();
            return var::undefined();
        });

        d->setMethod ("getKeysBetween", [] (const var::NativeFunctionArgs& a) -> var
        {
            auto* au = ScriptTarget::getObjectFromJS<Automation> (a);
            if (au == nullptr || ! ScriptTarget::checkNumArgs (au->niceName, a, 2))
                return var::undefined();
            // When no key matches, the script gets an empty array, not undefined, and can loop
            // over it without a test.
            Array<var> result;
            for (auto* k : au->getKeysBetween ((float) a.arguments[0], (float) a.arguments[1]))
                result.add (k->getScriptObject());
            return result;
        });
    }
}

Automation::~Automation()
{
    // Makes isBeingTornDown true, so updateNextKeys returns at once instead of relinking keys that
    // are about to go.
    isClearing = true;
}

//==============================================================================
int Automation::compareKeys (AutomationKey* a, AutomationKey* b)
{
    // The sign is chosen by comparison because a difference cut to int would lose small gaps: 1.25
    // and 1.0 differ by 0.25, which would become 0 and count as equal.
    const float pa = a->position->floatValue(), pb = b->position->floatValue();
    return pa > pb ? 1 : (pa < pb ? -1 : 0);
}

bool Automation::isBeingTornDown() const
{
    return isClearing || isBeingDestroyed || (Engine::mainEngine != nullptr && Engine::mainEngine->isClearing);
}

Array<AutomationKey*> Automation::getKeys()
{
    // Callers loop over this copy without the lock, so setting parameters, which notifies
    // listeners, does not hold up evaluation. The pointers are plain ones and do not keep the keys
    // alive.
    const ScopedLock sl (items.getLock());
    return Array<AutomationKey*> (items.begin(), items.size());
}

AutomationKey* Automation::createItem()
{
    return adopt (new AutomationKey (0.0f, 0.0f));
}

AutomationKey* Automation::adopt (AutomationKey* k)
{
    // Set before the key is listed or loaded, so an easing swap during its
    // load is already under the lock evaluation takes.
    k->listLock = &items.getLock();
    return k;
}

//==============================================================================
int Automation::findKeyIndex (double x)
{
    // The lock is re-entrant, so a caller that already holds it may call this. The index means
    // something only as long as the caller keeps holding the lock, since an edit can shift it.
    const ScopedLock sl (items.getLock());
    const int n = items.size();

    if (n == 0 || std::isnan (x))
        return -1;

    // Index 0 therefore has two meanings: x lies before the first key, or x belongs to the first
    // key's segment. addKey has to tell them apart.
    if (items.getUnchecked (0)->position->doubleValue() > x || x == 0.0)
        return 0;

    // Finds the first key that lies after x, then steps back one. With keys at 0, 1, 1, 3 and x =
    // 1, mid 2 moves lo to 3, mid 3 moves hi to 3, and the result is 2: the last of the keys that
    // share a position.
    int lo = 0, hi = n;
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (x >= items.getUnchecked (mid)->position->doubleValue())
            lo = mid + 1;
        else
            hi = mid;
    }

    return lo - 1;
}

AutomationKey* Automation::getKeyForPosition (double x)
{
    const ScopedLock sl (items.getLock());
    const int i = findKeyIndex (x);
    return i >= 0 ? items.getUnchecked (i) : nullptr;
}

double Automation::getValueAtPosition (double x)
{
    // One lock over the whole read: keys, their order and their easings stay as
    // they are until the value is computed, whatever the message thread edits.
    const ScopedLock sl (items.getLock());
    const int n = items.size();

    if (n == 0)
        return 0.0;

    auto* first = items.getUnchecked (0);
    // Before the first key and after the last one the curve is flat, holding the end key's value.
    // A single key gives its value for any x.
    if (n == 1 || x <= first->position->doubleValue())
        return first->value->doubleValue();

    auto* last = items.getUnchecked (n - 1);
    if (x >= last->position->doubleValue())
        return last->value->doubleValue();

    const int i = findKeyIndex (x);
    // With two or more keys, only a NaN x gets here, because both comparisons above are false for
    // it.
    if (i < 0)
        return 0.0;

    auto* k = items.getUnchecked (i);
    // The easing is null when the key's type is unknown; such a segment reads as 0.
    if (k->easing == nullptr)
        return 0.0;

    auto* next = i + 1 < n ? items.getUnchecked (i + 1) : nullptr;
    const double kp = k->position->doubleValue();
    const double segment = next != nullptr ? next->position->doubleValue() - kp : 0.0;
    const double kv = k->value->doubleValue();

    // Covers the missing next key, whose segment was set to 0, and two keys at the same position,
    // which would divide by zero below. Past this point next is not null.
    if (! (segment > 0.0))
        return kv;

    // The easing gets the fraction of the segment already covered, both end values and the
    // segment's length. For keys at 1 and 3 and x = 1.5 the fraction is 0.5 / 2 = 0.25.
    return k->easing->getValueBetween ((x - kp) / segment, kv, next->value->doubleValue(), segment);
}

Array<AutomationKey*> Automation::getKeysBetween (float start, float end)
{
    const ScopedLock sl (items.getLock());
    const int n = items.size();

    if (n == 0 || std::isnan (start)
        || start > items.getUnchecked (n - 1)->position->floatValue()
        || end < items.getUnchecked (0)->position->floatValue())
        return {};

    int s = findKeyIndex (start);
    if (s < 0)
        return {};
    // findKeyIndex gives the key at or before start, so one that lies before it is stepped over.
    // With keys at 0, 1, 2, 3, a range from 0.5 to 2 starts at index 1 and ends at index 2; a key
    // exactly on the end is included.
    if (start > items.getUnchecked (s)->position->floatValue())
        if (++s >= n)
            return {};

    int e = findKeyIndex (end);
    // No index is found for a NaN end, and the result is then the single key at s.
    if (e < 0)
        e = s;
    if (e < s)
        e = n - 1;

    Array<AutomationKey*> result;
    for (int i = s; i <= e; ++i)
        result.add (items.getUnchecked (i));
    return result;
}

//==============================================================================
AutomationKey* Automation::addKey (float keyPosition, float keyValue, bool addToUndo)
{
    auto* k = adopt (new AutomationKey (keyPosition, keyValue));

    int index = 0;
    {
        const ScopedLock sl (items.getLock());
        // Needed because findKeyIndex also answers 0 for a position before the first key. With
        // keys at 1 and 2, a new key at 0.5 would otherwise get index 1 and break the order. In an
        // empty list, -1 + 1 gives 0.
        if (items.size() > 0 && items.getUnchecked (0)->position->floatValue() > keyPosition)
            index = 0;
        else
            index = findKeyIndex (keyPosition) + 1;
    }

    auto* data = new DynamicObject();
    data->setProperty ("index", index);
    // A refused key is deleted by the list: only what it took is handed back.
    return addItem (k, var (data), addToUndo, true);
}

void Automation::addKeys (Array<AutomationKey*> keys, bool addToUndo)
{
    if (keys.isEmpty())
        return;

    for (auto* k : keys)
        adopt (k);

    // Refused before the keys they replace go: a curve that cannot take
    // them keeps what it has.
    if (refusesItemsOfDepth ([&keys] { return deepestFormOf (keys); }, "Not added"))
    {
        // The caller has handed the keys over, so a refusal must delete them here or they would
        // leak.
        for (auto* k : keys)
            delete k;
        return;
    }

    // Only the first and last new key set the span to clear, so the caller must pass the keys in
    // position order.
    auto toRemove = getKeysBetween (keys.getFirst()->position->floatValue(), keys.getLast()->position->floatValue());

    if (addToUndo && ! isBeingTornDown())
    {
        // None while a file loads: the keys are then added directly.
        if (auto* add = makeAddItemsAction (keys))
        {
            Array<UndoableAction*> actions;
            // The removals come before the addition in the same step, so the old keys of the span
            // are gone when the new ones arrive.
            if (! toRemove.isEmpty())
                actions.addArray (makeRemoveItemsActions (toRemove));
            actions.add (add);
            UndoMaster::getInstance()->performActions ("Add Keys", actions);
            return;
        }
    }

    if (! toRemove.isEmpty())
        removeItems (toRemove, false);
    addItems (keys, var(), false);
}

void Automation::addKeysFromPoints (const Array<Point<float>>& points, bool addToUndo)
{
    if (points.isEmpty())
        return;

    const bool ranged = range->enabled;
    const Point<float> span = Easing::readPoint (range);
    // Values are scaled by the range's span, or left alone when the range is off or its span is
    // zero, which would divide by zero. With a range of 0 to 200 a value of 50 becomes 0.25.
    const float ys = ranged && span.y - span.x != 0.0f ? span.y - span.x : 1.0f;
    // Positions are normalised by the curve's length, so the fitting tolerance
    // means the same along both axes whatever the length.
    const float xs = jmax (0.01f, length->floatValue());

    std::vector<float> flat;
    flat.reserve ((size_t) points.size() * 2);
    for (auto& p : points)
    {
        flat.push_back (p.x / xs);
        flat.push_back (p.y / ys);
    }

    const unsigned n = (unsigned) points.size();
    unsigned* corners = nullptr;
    unsigned cornerCount = 0;
    detectCorners (flat.data(), n, 0.0075f, 0.12f, 0.3926991f, &corners, &cornerCount);

    float* knots = nullptr;
    unsigned knotCount = 0;
    const int fitResult = fitCubicToPoints (flat.data(), n, 0.03f, corners, cornerCount, &knots, &knotCount, nullptr, nullptr);
    // The corner list is needed only by the fit. The knots are read further down and are freed on
    // both ways out.
    std::free (corners);

    if (fitResult != 0 || knots == nullptr)
    {
        std::free (knots);
        return;
    }

    const float threshold = ranged ? (span.y - span.x) * 100.0f : 1000.0f;
    Array<AutomationKey*> newKeys;
    Point<float> last;

    for (unsigned j = 0; j < knotCount; ++j)
    {
        // Each knot is six floats: left handle, knot, right handle, as x and y pairs. Multiplying
        // by the scales brings them back to curve units: with a length of 10, a fitted x of 0.5 is
        // position 5.
        const float* kn = knots + j * 6;
        const Point<float> hl (kn[0] * xs, kn[1] * ys), k (kn[2] * xs, kn[3] * ys), hr (kn[4] * xs, kn[5] * ys);

        // A knot's left handle shapes the segment that ends there, and that segment belongs to the
        // previous key's easing as its second anchor. Anchors are stored as offsets from their
        // key, hence hl - k. Handles as long as the threshold or longer are dropped.
        if (! newKeys.isEmpty() && (hl - k).getDistanceFromOrigin() < threshold)
            if (auto* c = dynamic_cast<CubicEasing*> (newKeys.getLast()->easing.get()))
                c->anchor2->setPoint ((hl - k).x, (hl - k).y);

        // A kept knot must lie strictly after the last kept one, so the new keys come out sorted
        // and addKeys can use the first and last as its span. Knots that jump too far are left out
        // as well.
        if (j > 0 && (last.getDistanceFrom (k) > threshold || last.x >= k.x))
            continue;

        auto* key = adopt (new AutomationKey (0.0f, 0.0f));
        key->setPositionAndValue (k);
        key->setNiceName ("Key " + String (j));
        // A new key starts with the default easing type, which may be another one; the handles can
        // be stored only in a cubic easing.
        key->easingType->setValueWithData ((int) Easing::BEZIER);
        if ((hr - k).getDistanceFromOrigin() < threshold)
            if (auto* c = dynamic_cast<CubicEasing*> (key->easing.get()))
                c->anchor1->setPoint ((hr - k).x, (hr - k).y);

        newKeys.add (key);
        last = k;
    }

    std::free (knots);
    addKeys (newKeys, addToUndo);
}

void Automation::insertKeyAt (float keyPosition)
{
    auto* k = getKeyForPosition (keyPosition);
    if (k == nullptr || k->easing == nullptr)
        return;

    auto* e = k->easing.get();
    // The fraction is measured on the easing's own segment: from 2 to 6, position 3 gives 0.25.
    // For the last key start and end coincide, and 0 avoids the division by zero.
    const float w = e->end.x != e->start.x ? (keyPosition - e->start.x) / (e->end.x - e->start.x) : 0.0f;
    const float v = e->getValue (w);

    Array<Point<float>> split;
    // Value and split points are taken before the key is added, because adding relinks k to the
    // new key and so moves the end of this easing.
    if (auto* c = dynamic_cast<CubicEasing*> (e))
        split = c->getSplitPoints (keyPosition);

    auto* formerNext = k->nextKey;
    auto* added = addKey (keyPosition, v, true);
    if (added == nullptr)
        return;
    // Both halves get the same easing type. For a cubic one this also provides the easing that
    // receives the right half's handles below.
    added->easingType->setValueWithKey (k->easingType->getValueKey());

    auto* left = dynamic_cast<CubicEasing*> (k->easing.get());
    auto* right = dynamic_cast<CubicEasing*> (added->easing.get());
    if (split.size() >= 4 && left != nullptr && right != nullptr)
    {
        const Point<float> kp (k->position->floatValue(), k->value->floatValue());
        const Point<float> ap (added->position->floatValue(), added->value->floatValue());
        const Point<float> np = formerNext != nullptr ? Point<float> (formerNext->position->floatValue(), formerNext->value->floatValue()) : ap;

        // The split points are absolute while anchors are offsets, so each is measured from the
        // key at its own end: the first anchor from the segment's start key, the second from its
        // end key.
        left->anchor1->setPoint (split[0].x - kp.x, split[0].y - kp.y);
        left->anchor2->setPoint (split[1].x - ap.x, split[1].y - ap.y);
        right->anchor1->setPoint (split[2].x - ap.x, split[2].y - ap.y);
        right->anchor2->setPoint (split[3].x - np.x, split[3].y - np.y);
    }
}

//==============================================================================
void Automation::setLength (float newLength, bool stretch, bool stickToEnd)
{
    const float oldLength = length->floatValue();
    newLength = jlimit (0.01f, (float) Parameter::noMaximum, newLength);

    if (newLength == oldLength)
        return;

    const auto keys = getKeys();
    auto boundAll = [&keys] (float max) { for (auto* k : keys) k->position->setRange (0.0, max); };

    if (stretch && oldLength > 0.0f)
    {
        const float r = newLength / oldLength;
        // When growing, the bounds are raised first so that the scaled positions fit in them: from
        // length 4 to 8, a key at 3 goes to 6. When shrinking, the keys move first and the length
        // follows.
        if (r > 1.0f)
        {
            length->setValue (newLength);
            boundAll (newLength);
        }

        for (auto* k : keys)
            k->position->setValue (k->position->floatValue() * r);

        if (r < 1.0f)
            length->setValue (newLength);
    }
    else
    {
        length->setValue (newLength);
        if (stickToEnd)
        {
            // The larger of both lengths is the bound during the shift, so old and new positions
            // both fit. Going from 10 to 12 moves a key at 9 to 11.
            boundAll (jmax (oldLength, newLength));
            const float d = newLength - oldLength;
            for (auto* k : keys)
                k->position->setValue (k->position->floatValue() + d);
        }
    }

    // Brings every key's bound to the final length, also when the keys were neither stretched nor
    // shifted.
    boundAll (length->floatValue());
}

void Automation::boundKeyPosition (AutomationKey* k)
{
    k->position->setRange (0.0, length->doubleValue());
}

void Automation::updateValue()
{
    value->setValue (getValueAtPosition (position->doubleValue()));
}

void Automation::updateNextKeys (int start, int end)
{
    if (isBeingTornDown())
        return;

    const auto keys = getKeys();
    const int n = keys.size();
    if (n == 0)
        return;

    // end is exclusive, and -1 means up to the last key. A start below 0 is raised to 0, so
    // onItemAdded can pass i - 1 for a key at the front.
    if (end == -1 || end > n)
        end = n;

    // A key's link depends only on the key after it, so an insertion at index 2 needs just keys 1
    // and 2 relinked. The last key gets null.
    for (int i = jmax (start, 0); i < end; ++i)
        keys.getUnchecked (i)->setNextKey (i + 1 < n ? keys.getUnchecked (i + 1) : nullptr);

    updateValue();
}

void Automation::onRangeChanged()
{
    const auto keys = getKeys();

    if (! range->enabled)
    {
        value->clearRange();
        viewValueRange->clearRange();
        for (auto* k : keys)
            k->value->clearRange();
        return;
    }

    const auto r = Easing::readPoint (range);
    const float a = r.x, b = r.y;

    // A range of 0.5 to 0.6 becomes 0.5 to 0.7. The return leaves the rest to the nested call,
    // which sees the widened range.
    if (a + 0.2f > b)
    {
        // Keeps a usable span; the change comes back here.
        range->setPoint (a, a + 0.2f);
        return;
    }

    value->setRange (a, b);
    viewValueRange->setBounds (a, a, b, b);
    viewValueRange->setPoint (a, b);

    // A mode without data counts as Absolute: the keys get the new limits, but their values are
    // not rescaled.
    const var mode = rangeRemapMode->getValueData();
    const bool proportional = ! mode.isVoid() && (int) mode == (int) PROPORTIONAL;
    for (auto* k : keys)
        k->setValueRange (a, b, proportional);
}

//==============================================================================
void Automation::afterLoad()
{
    curveChanged();
    BaseManager<AutomationKey>::afterLoad();
    // Runs after the base class has finished loading, so the complete list is sorted and each key
    // is linked to its real follower.
    reorderItems();
}

void Automation::onOwnParameterChanged (Parameter* p)
{
    BaseManager<AutomationKey>::onOwnParameterChanged (p);
    // These three do not shape the curve. Counting them would raise the revision each time the
    // read position moves or updateValue writes its result.
    if (p != position && p != value && p != viewValueRange)
        curveChanged();

    if (p == position)
        updateValue();
    else if (p == length)
        position->setRange (0.0, length->doubleValue());
    else if (p == range)
        onRangeChanged();
}

void Automation::onControllableStateChanged (Controllable* c)
{
    BaseManager<AutomationKey>::onControllableStateChanged (c);
    curveChanged();

    // Turning the range on or off is a change of state, not of value, so it has to be handled here
    // too.
    if (c == range)
        onRangeChanged();
}

void Automation::onDescendantControllableChanged (ControllableContainer* cc, Controllable* c)
{
    BaseManager<AutomationKey>::onDescendantControllableChanged (cc, c);
    curveChanged();

    auto* k = dynamic_cast<AutomationKey*> (cc);
    if (k == nullptr || k->parentContainer.get() != this || isBeingTornDown())
        return;

    if (c == k->position || c == k->value || (k->easing != nullptr && c->parentContainer.get() == k->easing.get()))
        updateValue();
}

Array<AutomationKey*> Automation::pasteItemsFromClipboard (bool showWarning)
{
    return placePastedKeys (BaseManager<AutomationKey>::pasteItemsFromClipboard (showWarning));
}

Array<AutomationKey*> Automation::placePastedKeys (Array<AutomationKey*> pasted)
{
    if (pasted.isEmpty() || pasted.getFirst() == nullptr)
        return {};

    placePastedKeysAt (*this, pasted, position->floatValue(), &AutomationKey::position);
    return pasted;
}

void Automation::reorderItems()
{
    BaseManager<AutomationKey>::reorderItems();
    curveChanged();
    // Sorting can change any key's follower, so the whole list is relinked.
    updateNextKeys (0, -1);
}

void Automation::onItemAdded (AutomationKey* k, var)
{
    curveChanged();
    // Keys may be added without having come from createItem or addKey. Their easing swaps must
    // take this list's lock as well.
    adopt (k);
    boundKeyPosition (k);

    if (range->enabled)
    {
        const auto r = Easing::readPoint (range);
        k->setValueRange (r.x, r.y, false);
    }

    // During a batch the links wait for onItemsAdded, which relinks once. For a single key, only
    // its predecessor and the key itself change followers.
    if (! handlingSeveralItems)
    {
        const int i = indexOf (k);
        updateNextKeys (i - 1, i + 1);
    }
}

void Automation::onItemsAdded (Array<AutomationKey*>, var)
{
    curveChanged();
    if (! isBeingTornDown())
        updateNextKeys (0, -1);
}

void Automation::onItemRemoved (AutomationKey*)
{
    curveChanged();
    // The removed key's predecessor still points at it until this relinking. In a batch,
    // onItemsRemoved does it once for all.
    if (! handlingSeveralItems)
        updateNextKeys (0, -1);
}

void Automation::onItemsRemoved (Array<AutomationKey*>)
{
    curveChanged();
    updateNextKeys (0, -1);
}

} // namespace juce
