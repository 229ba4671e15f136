/*
 * Keeps colour keys in time order and turns a position into a colour by blending the keys on both
 * sides of it. The lookups stop early and so depend on that order, which reorderItems sets by
 * sorting and a key's time change adjusts by swapping neighbours. A new position or a changed key
 * leads to updateCurrentColor, which writes the result to currentColor; the script methods use the
 * same lookups. Walks over the keys hold the lock of items or use the copy from getKeys.
 */
#include "ui/GradientColorManagerEditor.h"

namespace juce
{

constexpr GradientColorManager::ColorValue GradientColorManager::noKeysColor;
constexpr GradientColorManager::ColorValue GradientColorManager::errorColor;

namespace
{
    // Equal times compare as 0, which lets a stable sort leave such keys in their order.
    struct GradientTimeOrder
    {
        static int compareElements (GradientColor* a, GradientColor* b)
        {
            const float ta = a->time->floatValue(), tb = b->time->floatValue();
            return ta < tb ? -1 : (ta > tb ? 1 : 0);
        }
    };
}

GradientColorManager::GradientColorManager (float initialLength, bool addDefaultColors)
    : BaseManager<GradientColor> ("Colors")
{
    itemTypeName = "GradientColor";
    editorIsCollapsed = true;
    selectItemOnAdd = false;
    isSelectable = false;

    position = new FloatParameter (getUniqueNameForNewMember ("Position"), "Position in the gradient", 0.0, 0.0, initialLength);
    position->hideInEditor = true;
    position->savable = false;
    addControllable (position);

    length = new FloatParameter (getUniqueNameForNewMember ("Length"), "Length of the gradient", initialLength, 0.0, (double) Parameter::noMaximum);
    length->defaultUI = FloatParameter::TIME;
    // Saved even at the constructor's value: a loading gradient may be made with another.
    length->alwaysSaveValue = true;
    addControllable (length);

    // Derived from position and the keys by updateCurrentColor, so it is feedback only and is not
    // saved.
    currentColor = new ColorParameter (getUniqueNameForNewMember ("Color"), "Current color depending on time", Colours::black);
    currentColor->savable = false;
    addControllable (currentColor);
    currentColor->setFeedbackOnly (true);

    // The keys come after the three parameters, since the manager's change handlers read length
    // and position and write currentColor.
    if (addDefaultColors)
    {
        addColorAt (0.0f, Colour (0, 128, 0), false);
        addColorAt (1.0f, Colour (255, 255, 0), false);
    }

    updateCurrentColor();

    customEditorFunction = [this] (bool isRoot, Array<Inspectable*>) -> InspectableEditor*
    {
        return new GradientColorManagerEditor (this, isRoot);
    };

    if (auto* d = scriptObject.getDynamicObject())
    {
        // The script functions capture nothing and find their gradient from the call; the argument
        // count is checked before arguments is indexed.
        d->setMethod ("getColorAtPosition", [] (const var::NativeFunctionArgs& a) -> var
        {
            auto* g = ScriptTarget::getObjectFromJS<GradientColorManager> (a);
            if (g == nullptr || ! ScriptTarget::checkNumArgs (g->niceName, a, 1))
                return var();
            const auto c = g->getColorForPosition ((float) a.arguments[0]);
            return Array<var> { c[0], c[1], c[2], c[3] };
        });

        d->setMethod ("getKeyAtPosition", [] (const var::NativeFunctionArgs& a) -> var
        {
            auto* g = ScriptTarget::getObjectFromJS<GradientColorManager> (a);
            if (g == nullptr || ! ScriptTarget::checkNumArgs (g->niceName, a, 1))
                return var();
            if (auto* k = g->getKeyForPosition ((float) a.arguments[0], false))
                return k->getScriptObject();
            return var();
        });

        d->setMethod ("getKeysBetween", [] (const var::NativeFunctionArgs& a) -> var
        {
            auto* g = ScriptTarget::getObjectFromJS<GradientColorManager> (a);
            if (g == nullptr || ! ScriptTarget::checkNumArgs (g->niceName, a, 2))
                return var();
            Array<var> result;
            for (auto* k : g->getKeysBetween ((float) a.arguments[0], (float) a.arguments[1]))
                result.add (k->getScriptObject());
            // No key in the range gives a void value, not an empty array.
            return result.isEmpty() ? var() : var (result);
        });
    }
}

GradientColorManager::~GradientColorManager()
{
    gradientListeners.clear();
}

//==============================================================================
Array<GradientColor*> GradientColorManager::getKeys()
{
    // Copies the pointers under the lock, so callers can change key times, which may swap entries
    // of items, while they walk the copy. It does not keep the keys alive.
    const ScopedLock sl (items.getLock());
    return Array<GradientColor*> (items.begin(), items.size());
}

GradientColor* GradientColorManager::createItem()
{
    return new GradientColor (0.0f, Colours::black, "Color");
}

GradientColorManager::ColorValue GradientColorManager::toColorValue (const var& v)
{
    // A value that is not an array stays opaque black. In an array, missing entries become 0,
    // alpha included: a single 0.5 gives (0.5, 0, 0, 0).
    ColorValue c { 0.0f, 0.0f, 0.0f, 1.0f };
    if (v.isArray())
        for (int i = 0; i < 4; ++i)
            c[(size_t) i] = i < v.size() ? (float) (double) v[i] : 0.0f;
    return c;
}

GradientColorManager::ColorValue GradientColorManager::blend (const ColorValue& a, const ColorValue& b, float t)
{
    // Outside 0 to 1 an end colour is returned as it is, without the clamp below. In between, 0.2
    // towards 0.6 at t = 0.25 gives 0.2 + 0.4 * 0.25 = 0.3.
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;

    ColorValue c;
    for (size_t i = 0; i < 4; ++i)
        c[i] = jlimit (0.0f, 1.0f, a[i] + (b[i] - a[i]) * t);
    return c;
}

// Holds the first or last colour outside the keys' times; in between, the last key at or before p
// decides by its interpolation. With linear keys, black at 1 and white at 3, p = 1.5 gives index 0
// and t = 0.5 / 2 = 0.25, so red, green and blue are 0.25.
GradientColorManager::ColorValue GradientColorManager::getColorForPosition (float p)
{
    const ScopedLock sl (items.getLock());
    const int n = items.size();

    if (n == 0)
        return noKeysColor;

    auto* first = items.getUnchecked (0);
    if (first->time->floatValue() >= p)
        return toColorValue (first->colorParameter->getValue());

    auto* last = items.getUnchecked (n - 1);
    if (p >= last->time->floatValue())
        return toColorValue (last->colorParameter->getValue());

    // An exact hit takes the first of several keys at that time; for a later p the last of them is
    // kept, so the blend starts from that one.
    int index = -1;
    for (int i = 0; i < n; ++i)
    {
        const float t = items.getUnchecked (i)->time->floatValue();
        if (t == p) { index = i; break; }
        if (t > p)  break;
        index = i;
    }

    if (index < 0)
        return errorColor;

    auto* key = items.getUnchecked (index);
    const auto keyColor = toColorValue (key->colorParameter->getValue());
    // An interpolation without a value becomes -1, which matches neither mode and ends in
    // errorColor.
    const var data = key->interpolation->getValueData();
    const int mode = data.isVoid() ? -1 : (int) data;

    if (mode == GradientColor::NONE)
        return keyColor;

    if (mode != GradientColor::LINEAR)
        return errorColor;

    auto* next = index + 1 < n ? items.getUnchecked (index + 1) : nullptr;
    const float kt = key->time->floatValue();
    // A next key at the same time would make nt - kt zero in the division below.
    if (next == nullptr || next->time->floatValue() == kt)
        return keyColor;

    const float nt = next->time->floatValue();
    return blend (keyColor, toColorValue (next->colorParameter->getValue()), (p - kt) / (nt - kt));
}

GradientColor* GradientColorManager::getKeyForPosition (float p, bool closestBefore)
{
    const ScopedLock sl (items.getLock());
    GradientColor* candidate = nullptr;

    for (auto* k : items)
    {
        const float t = k->time->floatValue();
        if (t == p)
            return k;
        if (t > p)
            break;
        candidate = k;
    }

    // With keys at 0 and 1, p = 0.5 gives null, or the key at 0 when closestBefore is set.
    return closestBefore ? candidate : nullptr;
}

Array<GradientColor*> GradientColorManager::getKeysBetween (float start, float end)
{
    const ScopedLock sl (items.getLock());
    Array<GradientColor*> result;
    for (auto* k : items)
    {
        const float t = k->time->floatValue();
        if (t >= start && t <= end)
            result.add (k);
    }
    return result;
}

GradientColor* GradientColorManager::addColorAt (float t, Colour colour)
{
    return addColorAt (t, colour, true);
}

GradientColor* GradientColorManager::addColorAt (float t, Colour colour, bool addToUndo)
{
    bool empty;
    {
        const ScopedLock sl (items.getLock());
        empty = items.isEmpty();
    }

    // An empty gradient reads as the transparent noKeysColor, so a colour sampled from it would
    // make an invisible first key; the first key is made opaque instead.
    if (empty)
        colour = colour.withAlpha (1.0f);

    auto* key = getKeyForPosition (t, false);
    if (key != nullptr)
    {
        key->colorParameter->setColor (colour);
    }
    else
    {
        key = new GradientColor (t, colour, "Color");
        addItem (key, var(), addToUndo, true);
    }

    reorderItems();
    return key;
}

void GradientColorManager::updateCurrentColor()
{
    const auto c = getColorForPosition (position->floatValue());
    currentColor->setValue (Array<var> { c[0], c[1], c[2], c[3] });
}

// Stretching scales each time by newLength / oldLength: from 2 to 4, a key at 1.5 goes to 3.
void GradientColorManager::setLength (float newLength, bool stretch, bool stickToEnd)
{
    updateKeyRanges();

    const float oldLength = length->floatValue();
    const auto keys = getKeys();

    if (stretch && oldLength > 0.0f)
    {
        const float r = newLength / oldLength;
        // When growing, the ranges must widen before the keys move, or with allowKeysOutside false
        // the key bound for 3 would be held at 2. When shrinking, the keys move first, so that the
        // shorter range finds them already inside.
        if (r > 1.0f)
        {
            length->setValue (newLength);
            updateKeyRanges();
        }

        for (auto* k : keys)
            k->time->setValue (k->time->floatValue() * r);

        if (r < 1.0f)
            length->setValue (newLength);
    }
    else
    {
        // From a length of 0 there is no ratio to stretch by: only the length changes.
        const float d = newLength - oldLength;
        length->setValue (newLength);

        if (! stretch && stickToEnd)
        {
            updateKeyRanges();
            for (auto* k : keys)
                k->time->setValue (k->time->floatValue() + d);
        }
    }

    updateKeyRanges();
}

void GradientColorManager::updateKeyRanges()
{
    const double l = length->doubleValue();
    for (auto* k : getKeys())
    {
        if (allowKeysOutside)
            k->time->clearRange();
        else
            k->time->setRange (0.0, l);
    }
}

//==============================================================================
void GradientColorManager::loadJSONDataInternal (var data)
{
    BaseManager<GradientColor>::loadJSONDataInternal (data);
}

void GradientColorManager::onOwnParameterChanged (Parameter* p)
{
    BaseManager<GradientColor>::onOwnParameterChanged (p);

    // Writing currentColor changes an own parameter too; reacting to position alone keeps that
    // write from starting another update.
    if (p == position)
        updateCurrentColor();
}

void GradientColorManager::onDescendantControllableChanged (ControllableContainer* cc, Controllable* c)
{
    BaseManager<GradientColor>::onDescendantControllableChanged (cc, c);

    auto* key = dynamic_cast<GradientColor*> (cc);
    // Changes during a clear or destruction are ignored, as are those of a key whose parent is not
    // this manager.
    if (key == nullptr || key->parentContainer.get() != this || isClearing || isBeingDestroyed)
        return;

    if (c == key->time)
    {
        bool swapped = false;
        {
            const ScopedLock sl (items.getLock());
            const int i = items.indexOf (key);
            const float t = key->time->floatValue();

            // The comparisons are strict, so a key dragged onto its neighbour's time stays in
            // place and swaps once it has passed it.
            if (i > 0 && items.getUnchecked (i - 1)->time->floatValue() > t)
            {
                items.swap (i, i - 1);
                swapped = true;
            }
            else if (i >= 0 && i + 1 < items.size() && items.getUnchecked (i + 1)->time->floatValue() < t)
            {
                items.swap (i, i + 1);
                swapped = true;
            }
        }

        // Called after the lock above is released, so this method does not hold it while listeners
        // run.
        if (swapped)
            managerListeners.call ([] (BaseManagerListener<GradientColor>& l) { l.itemsWereReordered(); });
    }
    else if (c == key->colorParameter || c == key->interpolation)
    {
        gradientListeners.call ([] (GradientColorManagerListener& l) { l.gradientUpdated(); });
    }

    updateCurrentColor();
}

Array<GradientColor*> GradientColorManager::pasteItemsFromClipboard (bool showWarning)
{
    auto pasted = BaseManager<GradientColor>::pasteItemsFromClipboard (showWarning);
    if (pasted.isEmpty() || pasted.getFirst() == nullptr)
        return pasted;

    placePastedKeysAt (*this, pasted, position->floatValue(), &GradientColor::time);
    return pasted;
}

void GradientColorManager::reorderItems()
{
    {
        const ScopedLock sl (items.getLock());
        GradientTimeOrder order;
        // The true asks for a stable sort: for keys of equal time, the lookups depend on which
        // comes first.
        items.sort (order, true);
    }

    BaseManager<GradientColor>::reorderItems();
}

void GradientColorManager::onItemAdded (GradientColor* key, var)
{
    if (! allowKeysOutside)
        key->time->setRange (0.0, length->doubleValue());
}

void GradientColorManager::onItemRemoved (GradientColor*)
{
    // A removed key can change the colour at position; with no keys in the list this writes
    // transparent black.
    updateCurrentColor();
}

} // namespace juce
