#pragma once

#include "Definitions/Common/StructureLockedDestruction.h"
#include "Definitions/Command/CommandSelectionManager.h"
#include "Definitions/Actions/ActionManager.h"
#include <atomic>
#include <memory>

class Fixture;
class SubFixture;

/** One figure of a layout (point, line, rod, grid, circle, Bezier curve or
    the points of a path preset) along which it places the fixtures and
    sub-fixtures of its own selection. The positions are shared point objects:
    unspread sub-fixtures share their fixture's point, and the layout copies
    the pointers, not the values.

    Threads: computePositions runs on the message thread and on the engine
    thread (layout filters). It takes the selection lock, then the path's lock,
    as docs/concurrency.md orders them; readers of the computed data take the
    path's lock. Destruction holds the structure lock, so an engine walk never
    meets a half-destroyed path. */
class LVPath : private StructureLockedDestruction,
               public juce::BaseItem,
               private juce::BaseManagerListener<CommandSelection>
{
public:
    explicit LVPath (juce::var params = juce::var());
    ~LVPath() override;

    using SharedPoint = std::shared_ptr<juce::Point<float>>;

    enum Type { point = 0, line = 1, rod = 2, grid = 3, circle = 4, preset = 5, bezier = 6 };
    enum GridOrientation { leftToRight = 0, rightToLeft = 1, topToBottom = 2, bottomToTop = 3 };

    juce::EnumParameter* pathType = nullptr;
    juce::Point2DParameter* position = nullptr;
    juce::Point2DParameter* firstHandle = nullptr;
    juce::Point2DParameter* secondHandle = nullptr;
    juce::Point2DParameter* endPosition = nullptr;
    juce::FloatParameter* rodSize = nullptr;
    juce::FloatParameter* rodAngle = nullptr;
    juce::Point2DParameter* gridSize = nullptr;
    juce::FloatParameter* gridAngle = nullptr;
    juce::IntParameter* gridNumberPerLine = nullptr;
    juce::EnumParameter* gridOrientation = nullptr;
    juce::BoolParameter* gridZigZag = nullptr;
    juce::BoolParameter* gridInverseRows = nullptr;
    juce::FloatParameter* circleRadius = nullptr;
    juce::FloatParameter* circleFrom = nullptr;
    juce::FloatParameter* circleTo = nullptr;
    juce::IntParameter* presetId = nullptr;
    juce::FloatParameter* presetScale = nullptr;
    juce::FloatParameter* presetAngle = nullptr;
    juce::Point2DParameter* tilesSize = nullptr;
    juce::FloatParameter* textSize = nullptr;
    juce::BoolParameter* spreadSubFixtures = nullptr;
    juce::BoolParameter* overrideStrokeColor = nullptr;
    juce::ColorParameter* strokeColor = nullptr;
    juce::BoolParameter* overrideFillColor = nullptr;
    juce::ColorParameter* fillColor = nullptr;
    juce::StringParameter* customText = nullptr;
    juce::FloatParameter* fixturesRotationFrom = nullptr;
    juce::FloatParameter* fixturesRotationTo = nullptr;
    juce::EnumParameter* labelPosition = nullptr;

    CommandSelectionManager selection;
    ActionManager actionManager { "Actions" };

    /** Guards the computed data below. */
    juce::CriticalSection pathLock;
    juce::HashMap<SubFixture*, SharedPoint> subFixturePositions;
    juce::HashMap<Fixture*, SharedPoint> fixturePositions;
    /** Rod: start and end; grid: its corners top-left, top-right, bottom-left, bottom-right. */
    juce::Point<float> shapePoints[4];
    juce::Array<SharedPoint> gridPoints;

    /** Set by every change of the path or its selection, cleared under the
        path's lock as a computation starts (an edit during it stays set). */
    std::atomic<bool> needsRecompute { true };

    /** The layout viewer's drawing data per fixture, filled by the viewer
        and emptied by the path and the layout whenever placement or looks change. */
    struct ViewerCaches
    {
        juce::HashMap<Fixture*, juce::AffineTransform> placements;
        juce::HashMap<Fixture*, juce::Image> strokeImages, fillMasks, selectionHalos;

        void clear()
        {
            placements.clear();
            strokeImages.clear();
            fillMasks.clear();
            selectionHalos.clear();
        }
    };
    ViewerCaches viewerCaches;
    void clearViewerCaches();

    juce::var params;
    juce::String typeString;
    juce::String getTypeString() const override     { return typeString; }

    /** Brings the positions up to date; only when changed unless force. */
    void computePositions (bool force);
    void updateDisplay();
    /** The path's tile clicked in the viewer: its actions pressed and
        released, then its selection into the main programmer's command
        when it covers two fixtures or more. Message thread. */
    void onTileClicked();

    /** Turns p about the origin by degrees in place (positive turns towards
        negative y) and returns its new y. */
    static float rotatePoint (juce::Point<float>& p, float degrees);
    /** The angle of a vector in radians, negative above the x axis. */
    static float vectorAngle (juce::Point<float> v);
    /** A point parameter's value read under its value lock: the engine
        thread computes while the message thread edits. */
    static juce::Point<float> pointOf (juce::Point2DParameter* p);
    /** The direction of an angle in degrees, in the path's turning sense. */
    static juce::Point<float> directionOf (float degrees);

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

private:
    /** The ordered distinct sub-fixtures of the selection and their distinct fixtures. */
    struct Elements
    {
        juce::Array<SubFixture*> subFixtures;
        juce::Array<Fixture*> fixtures;
    };

    Elements collectElements();
    float parameterOf (const Elements& e, int index) const;
    /** Stores a position for a sub-fixture and, unless it has one, its fixture. */
    void placeAlong (SubFixture* sf, juce::Point<float> p);
    /** The k-th spread element (sub-fixture or fixture) gets p. */
    void placeIndexed (const Elements& e, int k, juce::Point<float> p);

    void placePoint (const Elements& e);
    void placeCurve (const Elements& e, const std::function<juce::Point<float> (float)>& at);
    void placeRod (const Elements& e);
    void placeCircle (const Elements& e);
    void placeGrid (const Elements& e);
    void placePreset (const Elements& e);
    void shareFixturePoints();

    void itemWasAdded (CommandSelection*) override          { needsRecompute = true; }
    void itemsWereAdded (juce::Array<CommandSelection*>) override  { needsRecompute = true; }
    void itemWasRemoved (CommandSelection*) override        { needsRecompute = true; }
    void itemsWereRemoved (juce::Array<CommandSelection*>) override { needsRecompute = true; }
    void itemsWereReordered() override                      { needsRecompute = true; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LVPath)
};
