/*
 * Supplies item views with stateless colour maths, drag descriptions and yes-or-no tests. The fill
 * starts from the item's own colour, or from a lightened panel colour without one, and is then
 * shaded by state. The queries that take an item pointer accept null and fall back to a default.
 */
#include "ItemViewHelpers.h"

namespace juce
{

Colour ItemViewHelpers::brighten (Colour c, float amount)
{
    // Divides the distance to white: with amount 1, a channel of 0.5 becomes 1 - 0.5 / 2 = 0.75.
    // The clamp matters for negative amounts.
    auto f = [amount] (float v) { return jlimit (0.0f, 1.0f, 1.0f - (1.0f - v) / (1.0f + amount)); };
    return Colour::fromFloatRGBA (f (c.getFloatRed()), f (c.getFloatGreen()), f (c.getFloatBlue()), c.getFloatAlpha());
}

Colour ItemViewHelpers::darken (Colour c, float amount)
{
    auto f = [amount] (float v) { return jlimit (0.0f, 1.0f, v / (1.0f + amount)); };
    return Colour::fromFloatRGBA (f (c.getFloatRed()), f (c.getFloatGreen()), f (c.getFloatBlue()), c.getFloatAlpha());
}

Colour ItemViewHelpers::defaultBackground (BaseItem* item)
{
    if (item != nullptr && item->colorParameter != nullptr)
        return item->colorParameter->getColor();
    return brighten (Colour (panelBackground), 0.1f);
}

Colour ItemViewHelpers::fillColour (Colour base, bool enabled, bool brightened)
{
    // A disabled item keeps its undarkened colour; the fade does the rest.
    auto c = enabled ? darken (base, 0.3f) : base;
    // Brightening works on the darkened colour: for an enabled item a channel of 0.65 goes to 0.5,
    // then to about 0.545.
    return brightened ? brighten (c, 0.1f) : c;
}

var ItemViewHelpers::createDragDescription (BaseItem& item, Point<int> grabOffset)
{
    const auto type = item.getTypeString();
    const auto position = item.getViewUIPosition();

    auto* d = new DynamicObject();
    d->setProperty ("type", type);
    d->setProperty ("dataType", item.dataType.isNotEmpty() ? item.dataType : type);
    d->setProperty ("initX", (double) position.x);
    d->setProperty ("initY", (double) position.y);
    d->setProperty ("offsetX", grabOffset.x);
    d->setProperty ("offsetY", grabOffset.y);
    // The var shares ownership of the reference-counted object, so nothing here deletes it.
    return var (d);
}

String ItemViewHelpers::getDataType (const var& description)
{
    if (auto* d = description.getDynamicObject())
        if (d->hasProperty ("dataType"))
            return d->getProperty ("dataType").toString();
    return {};
}

bool ItemViewHelpers::passesDragThreshold (const MouseEvent& e, int startDistance)
{
    return e.mods.isLeftButtonDown() && e.getDistanceFromDragStart() > startDistance;
}

bool ItemViewHelpers::hasEntries (const PopupMenu& menu)
{
    // The iterator stays on the top level, so a submenu counts as an entry whatever it holds.
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            return true;
    return false;
}

bool ItemViewHelpers::isEnabled (BaseItem* item)
{
    // An item that cannot be disabled counts as enabled whatever its flag says.
    return item == nullptr || ! item->canBeDisabled || item->enabled == nullptr || item->enabled->boolValue();
}

bool ItemViewHelpers::isLocked (BaseItem* item)
{
    return item != nullptr && item->isLocked();
}

bool ItemViewHelpers::isShiftCtrlOrAltDown (const ModifierKeys& mods)
{
    return mods.isShiftDown() || mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown();
}

} // namespace juce
