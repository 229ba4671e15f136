#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** The geometry behind the list panels' editing gestures: where a dragged
    view lands in the list, and where aligned or distributed items go. Kept
    apart from the panel template so every panel shares one copy. */
class ItemAlignment
{
public:
    enum Mode { left = 0, right = 1, top = 2, bottom = 3, horizontalCentre = 4, verticalCentre = 5 };

    /** The new position of every box (position and size), in the same order,
        when they are aligned in that mode. Empty for an unknown mode. */
    static Array<Point<float>> align (int mode, const Array<Rectangle<float>>& boxes);

    /** The order in which distribute spaces the boxes: by their position
        along the axis, ascending, positions less than 1 apart counting as
        equal (those keep their given order). */
    static Array<int> distributionOrder (bool vertical, const Array<Rectangle<float>>& boxes);

    /** The new position of every box, in the given order, when their centres
        are spread evenly between those of the first and the last box. Fewer
        than three boxes give nothing. */
    static Array<Point<float>> distribute (bool vertical, const Array<Rectangle<float>>& boxes);

    /** The list position a view at `current` moves to when dropped at the
        insertion index (-1 meaning after the last of `count` views). */
    static int getMoveTarget (int insertionIndex, int current, int count);

    /** The insertion index of a point over views laid out along one axis:
        the first view whose middle lies beyond the point, -1 when none. */
    static int getInsertionIndex (bool horizontal, Point<int> p, const Array<Rectangle<int>>& viewBounds);
};

} // namespace juce
