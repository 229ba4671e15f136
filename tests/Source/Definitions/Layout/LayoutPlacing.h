#pragma once

#include "Definitions/Layout/Layout.h"
#include "Definitions/Fixture/Fixture.h"

namespace lumivar::test
{

/** Puts the fixture on the layout with a Point path of its own, as a user would. */
inline LVPath* placeOnLayout (Layout& layout, Fixture* fixture, juce::Point<float> at)
{
    return layout.paths.addItem (Layout::createFixturePath (fixture, at.x, at.y), juce::var(), false);
}

/** The sub-fixture's position on the layout after a forced collection, or null. */
inline Layout::SharedPoint layoutPositionOf (Layout& layout, SubFixture* sf)
{
    layout.computeData (true);
    const juce::ScopedLock sl (layout.layoutLock);
    return layout.subFixturePositions.contains (sf) ? layout.subFixturePositions[sf] : nullptr;
}

} // namespace lumivar::test
