#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include <memory>

class SubFixture;

/** One 2D plan of the show. It keeps the positions of the sub-fixtures placed
    on it behind its lock and turns them into spreads between 0 and 1 (by
    direction, wake, angle around a point, distance, Perlin noise) that the
    selection filters read. It keeps itself registered under its "ID". */
class Layout : public ConsoleItem
{
public:
    explicit Layout (juce::var params = juce::var());
    ~Layout() override;

    static const ConsoleItemKind kind;

    /** The plan's extent along x and y (from, to), in layout units. */
    juce::Point2DParameter* dimensionsX = nullptr;
    juce::Point2DParameter* dimensionsY = nullptr;

    /** Guards subFixturePositions; readers hold it while they read. */
    juce::CriticalSection layoutLock;
    juce::HashMap<SubFixture*, juce::Point<float>> subFixturePositions;

    using Values = std::shared_ptr<juce::HashMap<SubFixture*, float>>;

    /** Brings the position map up to date; nothing while the Brain loads or
        clears. */
    void computeData (bool force);

    /** One value per placed sub-fixture. Equal bounds give 0 where a spread
        divides by max - min, and a value that is not finite becomes 0. */
    Values getDirectionValues (float angle);
    Values getWakeValues (juce::Point<float> anchor, float angle, float wakeAngle);
    Values getCircleValues (juce::Point<float> origin, float startAngle, bool normalise, bool invert);
    Values getDropletValues (juce::Point<float> origin);
    Values getPerlinValues (float scale, int seed);

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

private:
    /** Raw values of every placed sub-fixture, then (v - min) / (max - min)
        when normalise is set; min and max start at the given bounds. */
    Values spread (float minStart, float maxStart, bool normalise, bool keepRawWhenEqual,
                   const std::function<double (juce::Point<float>)>& raw);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Layout)
};
