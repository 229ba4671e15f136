#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** What every item view shares whatever its item type: its colour maths, its
    drag description and the tests that decide a drag or a menu. */
class ItemViewHelpers
{
public:
    /** The panels' background, which an item without a colour is drawn over. */
    static constexpr uint32 panelBackground = 0xFF222222;
    static constexpr uint32 dropHighlight = 0xFF18B5EF;

    /** Each of red, green and blue c becomes 1 - (1 - c) / (1 + amount), in
        floating point; alpha unchanged. */
    static Colour brighten (Colour c, float amount);
    /** Each of red, green and blue c becomes c / (1 + amount). */
    static Colour darken (Colour c, float amount);

    /** The fill of an item view: the item's colour, else the panel background
        brightened by 0.1. */
    static Colour defaultBackground (BaseItem* item);

    /** The fill of the rounded body before the selection outline. */
    static Colour fillColour (Colour base, bool enabled, bool brightened);

    /** {"type", "dataType", "initX", "initY", "offsetX", "offsetY"}, in this
        order; "dataType" falls back to the type when the item has none. */
    static var createDragDescription (BaseItem& item, Point<int> grabOffset);

    /** The "dataType" text of a drag description; empty when there is none. */
    static String getDataType (const var& description);

    /** True for a left-button drag already past the threshold (so 11 pixels
        with the default 10). */
    static bool passesDragThreshold (const MouseEvent& e, int startDistance);

    /** True when the menu holds an entry that is not a separator. */
    static bool hasEntries (const PopupMenu& menu);

    /** Makes the warning indicator of an item view's header (owned by the
        caller); while unset, headers have no indicator. */
    static std::function<Component* (BaseItem&)> warningUIFactory;

    /** The height of an item view's header: "Font size" + 2. */
    static int headerHeightForFont (float fontSize)     { return (int) (fontSize + 2.0f); }

    static bool isEnabled (BaseItem* item);
    static bool isLocked (BaseItem* item);
    static bool isShiftCtrlOrAltDown (const ModifierKeys& mods);
};

} // namespace juce
