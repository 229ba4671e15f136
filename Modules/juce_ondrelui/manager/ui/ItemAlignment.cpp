/*
 * Works out where boxes go when a group is lined up or spread evenly, and at which index a dragged
 * item lands. The functions share no state and only return positions or indices; applying them is
 * left to the caller. distribute uses the boxes in the order given, which distributionOrder can
 * supply, and getMoveTarget understands the -1 that getInsertionIndex returns for a place after
 * the last box.
 */
#include "ItemAlignment.h"

namespace juce
{

Array<Point<float>> ItemAlignment::align (int mode, const Array<Rectangle<float>>& boxes)
{
    // The range test relies on left being the first mode and verticalCentre the last. An empty
    // result means there is nothing to move.
    if (boxes.isEmpty() || mode < left || mode > verticalCentre)
        return {};

    float target = 0.0f;
    switch (mode)
    {
        case left:   target = (float) std::numeric_limits<int>::max(); for (auto& b : boxes) target = jmin (target, b.getX()); break;
        case right:  target = (float) std::numeric_limits<int>::min(); for (auto& b : boxes) target = jmax (target, b.getRight()); break;
        case top:    target = (float) std::numeric_limits<int>::max(); for (auto& b : boxes) target = jmin (target, b.getY()); break;
        case bottom: target = (float) std::numeric_limits<int>::min(); for (auto& b : boxes) target = jmax (target, b.getBottom()); break;
        // The mean of the centres, not the middle of the whole group: centres at 20 and 70 give
        // 45, whatever the widths.
        case horizontalCentre: for (auto& b : boxes) target += b.getX() + b.getWidth() * 0.5f;  target /= (float) boxes.size(); break;
        case verticalCentre:   for (auto& b : boxes) target += b.getY() + b.getHeight() * 0.5f; target /= (float) boxes.size(); break;
        default: break;
    }

    Array<Point<float>> result;
    for (auto& b : boxes)
    {
        // Turns the shared line into a top-left corner for each box, keeping the other coordinate.
        // For right, boxes ending at 30 and 100 with widths 20 and 60 get x 80 and 40.
        switch (mode)
        {
            case left:             result.add ({ target, b.getY() }); break;
            case right:            result.add ({ target - b.getWidth(), b.getY() }); break;
            case top:              result.add ({ b.getX(), target }); break;
            case bottom:           result.add ({ b.getX(), target - b.getHeight() }); break;
            case horizontalCentre: result.add ({ target - b.getWidth() * 0.5f, b.getY() }); break;
            default:               result.add ({ b.getX(), target - b.getHeight() * 0.5f }); break;
        }
    }

    return result;
}

Array<int> ItemAlignment::distributionOrder (bool vertical, const Array<Rectangle<float>>& boxes)
{
    // An insertion sort: stable, and "less than 1 apart" is no strict order
    // that std::sort could be given.
    Array<int> order;
    for (int i = 0; i < boxes.size(); ++i)
    {
        const float p = vertical ? boxes.getReference (i).getY() : boxes.getReference (i).getX();
        int at = order.size();
        while (at > 0)
        {
            auto& before = boxes.getReference (order.getUnchecked (at - 1));
            const float q = vertical ? before.getY() : before.getX();
            // Boxes less than 1 apart keep the order they came in. Positions 10.5, 10 and 5 give
            // the order 2, 0, 1.
            if (std::abs (p - q) < 1.0f || p > q)
                break;
            --at;
        }
        order.insert (at, i);
    }
    return order;
}

Array<Point<float>> ItemAlignment::distribute (bool vertical, const Array<Rectangle<float>>& boxes)
{
    const int n = boxes.size();
    // The two end boxes stay put, so fewer than three leave nothing to spread. This also keeps n -
    // 1 from being zero below.
    if (n <= 2)
        return {};

    auto centre = [vertical] (const Rectangle<float>& b)
    {
        return vertical ? b.getY() + b.getHeight() * 0.5f : b.getX() + b.getWidth() * 0.5f;
    };

    const float c0 = centre (boxes.getFirst());
    const float cN = centre (boxes.getLast());

    Array<Point<float>> result;
    for (int j = 0; j < n; ++j)
    {
        auto& b = boxes.getReference (j);
        // Centres are spaced evenly, not the gaps between edges: centres at 0, 10 and 100 become
        // 0, 50 and 100.
        const float c = c0 + (float) j / (float) (n - 1) * (cN - c0);
        result.add (vertical ? Point<float> (b.getX(), c - b.getHeight() * 0.5f)
                             : Point<float> (c - b.getWidth() * 0.5f, b.getY()));
    }
    return result;
}

int ItemAlignment::getMoveTarget (int insertionIndex, int current, int count)
{
    // Taking the item out shifts later places down by one: from 1 to insertion index 3 gives 2,
    // from 3 to 1 gives 1. An insertion index of -1 gives count - 1.
    const int target = insertionIndex <= current ? insertionIndex : insertionIndex - 1;
    return target < 0 ? count - 1 : target;
}

int ItemAlignment::getInsertionIndex (bool horizontal, Point<int> p, const Array<Rectangle<int>>& viewBounds)
{
    for (int i = 0; i < viewBounds.size(); ++i)
    {
        auto& r = viewBounds.getReference (i);
        // The first box whose middle lies past the point wins, so the boxes must be in list order
        // and in the point's coordinates.
        if (horizontal ? p.x < r.getX() + r.getWidth() / 2 : p.y < r.getY() + r.getHeight() / 2)
            return i;
    }
    return -1;
}

} // namespace juce
