#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Common/StructureLockedDestruction.h"
#include "LVPath.h"
#include <atomic>
#include <memory>

class Fixture;
class SubFixture;

/** One 2D plan of the show. Its enabled paths place fixtures and
    sub-fixtures on it; it gathers their positions (shared point objects, the
    paths' own) behind its lock and turns them into spreads between 0 and 1
    (by direction, wake, angle around a point, distance, Perlin noise) that the
    selection filters read. It keeps itself registered under its "ID" and
    tells its change listeners (the viewers showing it) of every change.

    Threads: a collection takes the selection lock, then the layout's lock,
    then one path's lock at a time (docs/concurrency.md); a layout filter
    computing on the engine thread already holds the selection lock. */
class Layout : private StructureLockedDestruction,
               public ConsoleItem,
               public juce::ChangeBroadcaster,
               private juce::BaseManagerListener<LVPath>
{
public:
    explicit Layout (juce::var params = juce::var());
    ~Layout() override;

    static const ConsoleItemKind kind;

    /** The plan's extent along x and y (from, to), in layout units. */
    juce::Point2DParameter* dimensionsX = nullptr;
    juce::Point2DParameter* dimensionsY = nullptr;
    juce::Point2DParameter* tilesScale = nullptr;
    juce::FloatParameter* textScale = nullptr;
    juce::BoolParameter* viewOutput = nullptr;
    juce::FileParameter* backgroundImagePath = nullptr;
    juce::FloatParameter* backgroundAlpha = nullptr;
    juce::BoolParameter* viewGrid = nullptr;
    juce::Point2DParameter* gridSize = nullptr;
    juce::ColorParameter* gridColor = nullptr;
    juce::FloatParameter* gridSnapSize = nullptr;
    juce::BoolParameter* controlTracker = nullptr;
    juce::IntParameter* trackerId = nullptr;
    juce::EnumParameter* trackerPlane = nullptr;
    juce::FloatParameter* trackerThirdValue = nullptr;

    juce::BaseManager<LVPath> paths { "Paths" };

    using SharedPoint = LVPath::SharedPoint;

    /** Guards both position maps; readers hold it while they read. */
    juce::CriticalSection layoutLock;
    juce::HashMap<SubFixture*, SharedPoint> subFixturePositions;
    juce::HashMap<Fixture*, SharedPoint> fixturePositions;
    /** Moves with every rebuild of the maps (under layoutLock): what follows
        the positions rebuilds when it changed. */
    std::atomic<juce::uint32> positionsVersion { 0 };

    /** Empty when there is no readable "Background image". Message thread. */
    juce::Image backgroundImage;

    using Values = std::shared_ptr<juce::HashMap<SubFixture*, float>>;

    /** Rebuilds both maps from the enabled paths (the last path placing a
        sub-fixture wins); force makes every path recompute. Nothing while the
        Brain loads or clears or the layout is being deleted; a call made
        while the layout collects (a path's selection filtering on this
        layout) answers with the current maps. */
    void computeData (bool force);

    /** One value per placed sub-fixture. Equal bounds give 0 where a spread
        divides by max - min, and a value that is not finite becomes 0. */
    Values getDirectionValues (float angle);
    Values getWakeValues (juce::Point<float> anchor, float angle, float wakeAngle);
    Values getCircleValues (juce::Point<float> origin, float startAngle, bool normalise, bool invert);
    Values getDropletValues (juce::Point<float> origin);
    Values getPerlinValues (float scale, int seed);

    /** Empties every path's viewer caches. */
    void clearPathCaches();
    /** "ID - Name", and the layout's place in its manager's ID order. */
    void updateName();

    /** A Point path named "Fixture <ID>" that selects the fixture at (x, y);
        added to no layout. */
    static LVPath* createFixturePath (Fixture* fixture, float x, float y);
    /** "From To X" and "From To Y" around the paths' positions, margin 1. */
    void fitToPaths();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    void onRenamedInternal() override;

private:
    /** Raw values of every placed sub-fixture, then (v - min) / (max - min)
        when normalise is set; min and max start at the given bounds. */
    Values spread (float minStart, float maxStart, bool normalise, bool keepRawWhenEqual,
                   const std::function<double (juce::Point<float>)>& raw);

    void loadBackgroundImage();
    /** A collection without force and a change message: the paths changed. */
    void pathsChanged();

    void itemWasAdded (LVPath*) override                        { pathsChanged(); }
    void itemsWereAdded (juce::Array<LVPath*>) override         { pathsChanged(); }
    void itemWasRemoved (LVPath*) override                      { pathsChanged(); }
    void itemsWereRemoved (juce::Array<LVPath*>) override       { pathsChanged(); }
    void itemsWereReordered() override                          { pathsChanged(); }

    /** Under the selection lock: a collection of this layout is under way. */
    bool collecting = false;
    std::atomic<bool> beingDeleted { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Layout)
};
