/*
 * Works out where in a layout the selected fixtures and subfixtures sit along the shape chosen by
 * the type parameter. Parameter changes and selection edits only raise needsRecompute;
 * computePositions does the work later, under the selection lock and then the path lock. It
 * collects the elements and hands them to the placing code of the shape, which fills two maps,
 * from subfixture and from fixture to a shared point. When subfixtures are not spread, a last step
 * gives them their fixture's point. A tile click is a separate path: it fires the path's actions
 * and may hand its selection to the programmer.
 */
#include "LVPath.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/LVPathPreset/LVPathPreset.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Command/Command.h"

using namespace juce;

namespace
{
    constexpr float lvPathMaxFloat = 2147483647.0f;

    // A missing property and an empty one both give the fallback, so creation data without a name
    // makes a path called "Path".
    String lvPathTextOr (const var& params, const char* key, const String& fallback)
    {
        const String s = params.getProperty (key, var()).toString();
        return s.isNotEmpty() ? s : fallback;
    }

    // Returns the parameter with its concrete type, so that the constructor can add it and store
    // it in a typed member in one step.
    template <class P>
    P* lvPathAdd (LVPath& path, P* p)
    {
        path.addControllable (p);
        return p;
    }
}

LVPath::LVPath (var creationData)
    : BaseItem (lvPathTextOr (creationData, "name", "Path")),
      params (creationData),
      typeString (lvPathTextOr (creationData, "type", "LVPath"))
{
    saveAndLoadRecursiveData = true;

    pathType = lvPathAdd (*this, new EnumParameter ("Type", "Type of path"));
    pathType->addOption ("Point", point)->addOption ("Line", line)->addOption ("Rod", rod)->addOption ("Grid", grid)
            ->addOption ("Circle", circle)->addOption ("Bezier", bezier)->addOption ("Preset", preset);

    position = lvPathAdd (*this, new Point2DParameter ("Position", "Position in your layout"));
    firstHandle = lvPathAdd (*this, new Point2DParameter ("Bezier first handle", "position of the first control point"));
    secondHandle = lvPathAdd (*this, new Point2DParameter ("Bezier second handle", "position of the second control point"));
    endPosition = lvPathAdd (*this, new Point2DParameter ("End position", ""));
    endPosition->setDefaultPoint (5, 0);
    rodSize = lvPathAdd (*this, new FloatParameter ("Rod size", "", 1, 0, lvPathMaxFloat));
    rodAngle = lvPathAdd (*this, new FloatParameter ("Rod Angle", "Angle of your rod", 0, -360, 360));
    gridSize = lvPathAdd (*this, new Point2DParameter ("Size", "Size of your grid"));
    gridSize->setDefaultPoint (4, 4);
    gridAngle = lvPathAdd (*this, new FloatParameter ("Grid Angle", "Angle of your grid", 0, -360, 360));
    // The minimum of 2 matters: placeGrid divides by this value minus one to get the distance
    // between neighbours.
    gridNumberPerLine = lvPathAdd (*this, new IntParameter ("Number per line", "Change direction after N elements", 8, 2,
                                                            std::numeric_limits<int>::max()));
    gridOrientation = lvPathAdd (*this, new EnumParameter ("Orientation", "Grid orientation"));
    gridOrientation->addOption ("Left to right", leftToRight)->addOption ("Right to left", rightToLeft)
                   ->addOption ("Top to bottom", topToBottom)->addOption ("Bottom to top", bottomToTop);
    gridZigZag = lvPathAdd (*this, new BoolParameter ("Zig zag", "", false));
    gridInverseRows = lvPathAdd (*this, new BoolParameter ("Reverse lines", "", false));
    circleRadius = lvPathAdd (*this, new FloatParameter ("Radius", "Radius of the circle", 2, 0, lvPathMaxFloat));
    circleFrom = lvPathAdd (*this, new FloatParameter ("From angle", "Angle of first element", 0, -360, 360));
    circleTo = lvPathAdd (*this, new FloatParameter ("To angle", "Angle of the last element", 360, -360, 360));
    presetId = lvPathAdd (*this, new IntParameter ("Preset ID", "Id if the path preset", 0, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
    presetScale = lvPathAdd (*this, new FloatParameter ("Preset scale", "Scale of the preset", 1, 0, lvPathMaxFloat));
    presetAngle = lvPathAdd (*this, new FloatParameter ("Preset angle", "Rotate your preset", 0, -360, 360));
    tilesSize = lvPathAdd (*this, new Point2DParameter ("Tiles size", "Size of your tiles in px"));
    tilesSize->setDefaultPoint (20, 20);
    textSize = lvPathAdd (*this, new FloatParameter ("Text size", "", 10, 0, lvPathMaxFloat));
    spreadSubFixtures = lvPathAdd (*this, new BoolParameter ("Spread Subfixts",
        "if checked, subfixtures will be spread along the path, if not, only fixture wil be", false));
    overrideStrokeColor = lvPathAdd (*this, new BoolParameter ("Override stroke color", "", false));
    strokeColor = lvPathAdd (*this, new ColorParameter ("Stroke color", "", Colour::fromFloatRGBA (224.0f / 255.0f, 1.0f, 1.0f, 1.0f)));
    overrideFillColor = lvPathAdd (*this, new BoolParameter ("Override fill color", "", false));
    fillColor = lvPathAdd (*this, new ColorParameter ("Fill color", "", Colours::white));
    customText = lvPathAdd (*this, new StringParameter ("Custom Text", "Write your own text on your tile", ""));
    fixturesRotationFrom = lvPathAdd (*this, new FloatParameter ("Fixture rotation from", "Angle of first element", 0, -360, 360));
    fixturesRotationTo = lvPathAdd (*this, new FloatParameter ("Fixture rotation to", "Angle of the last element", 0, -360, 360));
    labelPosition = lvPathAdd (*this, new EnumParameter ("Label position", "Position of your labels for this path"));
    labelPosition->addOption ("Centered", 0)->addOption ("Top", 1)->addOption ("Bottom", 3)->addOption ("Left", 4)
                 ->addOption ("Right", 2)->addOption ("Hidden", 5);

    addChildContainer (&selection);
    addChildContainer (&actionManager);
    selection.addManagerListener (this);

    updateDisplay();
}

LVPath::~LVPath()
{
    // Taken before the path lock and before any map is emptied, so a reader that holds the
    // structure lock does not see the path half destroyed.
    holdStructureLock();
    selection.removeManagerListener (this);
    const ScopedLock sl (pathLock);
    subFixturePositions.clear();
    fixturePositions.clear();
    gridPoints.clear();
}

void LVPath::clearViewerCaches()
{
    const ScopedLock sl (pathLock);
    viewerCaches.clear();
}

//==============================================================================
void LVPath::updateDisplay()
{
    // Only the visibility in the editor depends on the type. The hidden parameters keep their
    // values, so switching from a grid to a circle and back finds the grid settings unchanged.
    const int t = (int) pathType->getValueData();
    const auto showFor = [t] (std::initializer_list<int> types)
    {
        for (int x : types)
            if (x == t)
                return true;
        return false;
    };

    firstHandle->hideInEditor = ! showFor ({ bezier });
    secondHandle->hideInEditor = ! showFor ({ bezier });
    endPosition->hideInEditor = ! showFor ({ line, bezier });
    rodSize->hideInEditor = rodAngle->hideInEditor = ! showFor ({ rod });
    for (Parameter* p : std::initializer_list<Parameter*> { gridSize, gridAngle, gridNumberPerLine, gridOrientation,
                                                            gridZigZag, gridInverseRows })
        p->hideInEditor = ! showFor ({ grid });
    circleRadius->hideInEditor = circleFrom->hideInEditor = circleTo->hideInEditor = ! showFor ({ circle });
    presetId->hideInEditor = presetScale->hideInEditor = presetAngle->hideInEditor = ! showFor ({ preset });
    customText->hideInEditor = ! showFor ({ point });
    strokeColor->hideInEditor = ! overrideStrokeColor->boolValue();
    fillColor->hideInEditor = ! overrideFillColor->boolValue();
    actionManager.hideInEditor = ! showFor ({ point });

    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void LVPath::onOwnParameterChangedInternal (Parameter* p)
{
    // These three decide which other parameters are shown, so only they need the editor rebuilt.
    if (p == pathType || p == overrideStrokeColor || p == overrideFillColor)
        updateDisplay();
    // Runs for every own parameter, also those that only affect drawing. The positions are not
    // computed here; the flag makes the next computePositions do it.
    clearViewerCaches();
    needsRecompute = true;
}

void LVPath::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable*)
{
    // An edit of a selection line moves what the path places.
    for (auto* c = cc; c != nullptr && c != this; c = c->parentContainer.get())
        if (c == &selection)
        {
            needsRecompute = true;
            return;
        }
}

//==============================================================================
float LVPath::rotatePoint (Point<float>& p, float degrees)
{
    // The angle is negated, so with y counted upwards a positive angle turns clockwise: (1, 0)
    // turned by 90 degrees becomes (0, -1).
    const float a = (float) (-degrees / 360.0) * 2.0f * 3.1415927f;
    const float c = std::cos (a), s = std::sin (a);
    // Both results need the old x and y, so they go into a new point before p is overwritten.
    const Point<float> turned (c * p.x - s * p.y, c * p.y + s * p.x);
    p = turned;
    return p.y;
}

// Gives radians with the same sign convention as directionOf: acos only covers 0 to pi, and the
// sign of y picks the half. (0, 1) gives -pi/2 and (0, -1) gives pi/2. The vector's length is the
// divisor, so it must not be zero.
float LVPath::vectorAngle (Point<float> v)
{
    const float a = std::acos (v.x / std::hypot (v.x, v.y));
    return v.y > 0 ? -a : a;
}

Point<float> LVPath::pointOf (Point2DParameter* p)
{
    const var v = p->getValue();
    return { (float) v[0], (float) v[1] };
}

// The unit vector at the angle, equal to (1, 0) passed through rotatePoint: 0 degrees gives (1, 0)
// and 90 degrees gives (0, -1).
Point<float> LVPath::directionOf (float degrees)
{
    const float a = (float) (-degrees / 360.0) * 2.0f * 3.1415927f;
    return { std::cos (a), std::sin (a) };
}

//==============================================================================
void LVPath::computePositions (bool force)
{
    // Without force, a path with no change since the last run keeps its maps as they are.
    if (! needsRecompute && ! force)
        return;

    // The selection lock first: a layout filter computing on the engine
    // thread holds it and then takes layout and path locks.
    const ScopedLock selectionLock (CommandSelectionManager::getSelectionLock());
    const ScopedLock sl (pathLock);
    // Lowered before the inputs are read, so a change that arrives during the computation raises
    // it again and is picked up by the next call.
    needsRecompute = false;
    subFixturePositions.clear();
    fixturePositions.clear();

    const auto elements = collectElements();
    switch ((int) pathType->getValueData())
    {
        case point:  placePoint (elements); break;
        case line:
        {
            // The end position is a place in the layout, not an offset, hence the subtraction.
            // From (1, 1) to (5, 1), t = 0.5 gives (3, 1).
            const Point<float> p0 = pointOf (position), d = pointOf (endPosition) - p0;
            placeCurve (elements, [=] (float t) { return p0 + d * t; });
            break;
        }
        case rod:    placeRod (elements); break;
        case bezier:
        {
            // Both handles are layout positions too, not offsets from the ends. The weights are
            // those of a cubic Bezier curve: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weighs
            // the four points 1/8, 3/8, 3/8 and 1/8.
            const Point<float> p0 = pointOf (position), p1 = pointOf (firstHandle), p2 = pointOf (secondHandle),
                               p3 = pointOf (endPosition);
            placeCurve (elements, [=] (float t)
            {
                const float u = 1.0f - t;
                return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
            });
            break;
        }
        case circle: placeCircle (elements); break;
        case grid:   placeGrid (elements); break;
        case preset: placePreset (elements); break;
        default: break;
    }

    // Has to follow the placing, since it reads the fixture positions and overwrites subfixture
    // positions the shape may have set.
    if (! spreadSubFixtures->boolValue())
        shareFixturePoints();
}

// Both lists keep the order of first appearance in the computed selection, and that order decides
// who comes first along the shape. Null and repeated subfixtures are skipped, so nobody takes two
// places; a fixture is listed once however many of its subfixtures are selected.
LVPath::Elements LVPath::collectElements()
{
    selection.computeSelection();
    Elements e;
    for (auto* sf : selection.computedSelectedSubFixtures)
        if (sf != nullptr && ! e.subFixtures.contains (sf))
        {
            e.subFixtures.add (sf);
            if (sf->parentFixture != nullptr)
                e.fixtures.addIfNotAlreadyThere (sf->parentFixture);
        }
    return e;
}

// The place along a curve as a fraction. With 5 spread subfixtures, index 2 gives 2/4 = 0.5 and
// index 4 gives 1, so both ends are occupied. A single element has no range to divide and sits in
// the middle at 0.5. Without spreading, the fixture's rank is used, so its subfixtures share one
// fraction.
float LVPath::parameterOf (const Elements& e, int index) const
{
    if (spreadSubFixtures->boolValue())
        return e.subFixtures.size() > 1 ? (float) index / (float) (e.subFixtures.size() - 1) : 0.5f;

    const int f = e.fixtures.indexOf (e.subFixtures[index]->parentFixture);
    return e.fixtures.size() > 1 ? (float) f / (float) (e.fixtures.size() - 1) : 0.5f;
}

// The fixture takes the point of its first placed subfixture and later ones leave it alone. Both
// maps then hold the same point object, not two copies.
void LVPath::placeAlong (SubFixture* sf, Point<float> p)
{
    auto shared = std::make_shared<Point<float>> (p);
    subFixturePositions.set (sf, shared);
    if (sf->parentFixture != nullptr && ! fixturePositions.contains (sf->parentFixture))
        fixturePositions.set (sf->parentFixture, shared);
}

// k counts subfixtures or fixtures depending on the spread setting, so the caller must take its
// limit from the same list, as placeCircle and placeGrid do. Without spreading only the fixture
// map is filled here, and shareFixturePoints supplies the subfixtures afterwards.
void LVPath::placeIndexed (const Elements& e, int k, Point<float> p)
{
    if (spreadSubFixtures->boolValue())
        subFixturePositions.set (e.subFixtures[k], std::make_shared<Point<float>> (p));
    else
        fixturePositions.set (e.fixtures[k], std::make_shared<Point<float>> (p));
}

// All elements share one point object, whatever the spread setting is.
void LVPath::placePoint (const Elements& e)
{
    auto shared = std::make_shared<Point<float>> (pointOf (position));
    for (auto* sf : e.subFixtures)
        subFixturePositions.set (sf, shared);
    for (auto* f : e.fixtures)
        fixturePositions.set (f, shared);
}

void LVPath::placeCurve (const Elements& e, const std::function<Point<float> (float)>& at)
{
    for (int i = 0; i < e.subFixtures.size(); ++i)
        placeAlong (e.subFixtures[i], at (parameterOf (e, i)));
}

// The position is the rod's centre, with half the size to each side: size 4 at angle 0 around (0,
// 0) runs from (-2, 0) to (2, 0). The two ends are also kept in shapePoints.
void LVPath::placeRod (const Elements& e)
{
    const Point<float> p = pointOf (position);
    const Point<float> half = directionOf (rodAngle->floatValue()) * (rodSize->floatValue() * 0.5f);
    const Point<float> start = p - half, end = p + half;
    shapePoints[0] = start;
    shapePoints[1] = end;
    placeCurve (e, [=] (float t) { return start + (end - start) * t; });
}

void LVPath::placeCircle (const Elements& e)
{
    const int n = spreadSubFixtures->boolValue() ? e.subFixtures.size() : e.fixtures.size();
    const float from = circleFrom->floatValue(), span = circleTo->floatValue() - from;
    float step = 0;
    // On a full turn the first and last place coincide, so the circle is divided by n: 4 elements
    // stand 90 degrees apart. An open arc has an element on both ends and is divided by n - 1: 4
    // elements from 0 to 180 stand 60 apart. A single element stays at the start angle.
    if (n > 1)
        step = std::abs (span) >= 360.0f ? 360.0f / (float) n : span / (float) (n - 1);

    const Point<float> p = pointOf (position);
    for (int k = 0; k < n; ++k)
        placeIndexed (e, k, p + directionOf ((float) k * step + from) * circleRadius->floatValue());
}

void LVPath::placeGrid (const Elements& e)
{
    const int n = spreadSubFixtures->boolValue() ? e.subFixtures.size() : e.fixtures.size();
    const int m = gridNumberPerLine->intValue();
    // Rounded up so that a partly filled last line counts: 10 elements at 4 per line make 3 lines.
    // With no elements there are 0 lines and the placing loop does not run.
    const int lines = (int) std::ceil ((float) n / (float) m);
    const auto size = pointOf (gridSize);
    // A negative size counts as zero, which puts all points on one line or one spot.
    const float w = jmax (size.x, 0.0f), h = jmax (size.y, 0.0f);

    // These three are offsets from the grid's centre, with the top at +h/2: where the first
    // element stands, the step from line to line, and the step between neighbours. For left to
    // right with w = 4 and 5 per line, start.x is -2 and along.x is 1, so the fifth element lands
    // on the right edge at 2.
    Point<float> start (-w / 2, h / 2), lineStep, along;
    const int orientation = (int) gridOrientation->getValueData();
    const bool horizontal = orientation == leftToRight || orientation == rightToLeft;
    if (horizontal)
    {
        along.x = (orientation == leftToRight ? w : -w) / (float) (m - 1);
        if (orientation == rightToLeft)
            start.x = w / 2;
        // A single line has no distance to the next one, and the test also avoids a division by
        // zero.
        lineStep.y = lines > 1 ? -h / (float) (lines - 1) : 0.0f;
    }
    else
    {
        lineStep.x = lines > 1 ? w / (float) (lines - 1) : 0.0f;
        along.y = (orientation == topToBottom ? -h : h) / (float) (m - 1);
        if (orientation == bottomToTop)
            start.y = -h / 2;
    }

    // Starts at the opposite edge and steps back, while the direction within a line stays the
    // same. For horizontal lines with h = 4, start.y goes from 2 to -2 and the line step turns
    // from down to up.
    if (gridInverseRows->boolValue())
    {
        if (horizontal) { start.y -= h; lineStep.y = -lineStep.y; }
        else            { start.x += w; lineStep.x = -lineStep.x; }
    }

    const float angle = gridAngle->floatValue();
    // The rotation comes before the position is added, so the grid turns about its own centre and
    // not about the layout's origin.
    rotatePoint (start, angle);
    rotatePoint (lineStep, angle);
    rotatePoint (along, angle);

    const Point<float> p = pointOf (position);
    // The order is top left, top right, bottom left, bottom right, so these do not follow one
    // another round the outline.
    const Point<float> corners[4] { { -w / 2, h / 2 }, { w / 2, h / 2 }, { -w / 2, -h / 2 }, { w / 2, -h / 2 } };
    for (int i = 0; i < 4; ++i)
    {
        shapePoints[i] = corners[i];
        rotatePoint (shapePoints[i], angle);
        shapePoints[i] += p;
    }

    gridPoints.clear();
    Point<float> current = p + start, lineStart = current;
    for (int k = 0, c = 0; k < n; ++k)
    {
        placeIndexed (e, k, current);
        // A separate copy of each place, in the order in which the elements fill the grid.
        gridPoints.add (std::make_shared<Point<float>> (current));
        // The line is full. With 3 per line and no zig zag, the fourth element goes one line step
        // from the first. With zig zag it goes one line step from the third and the neighbour step
        // is reversed, so the line runs back.
        if (c == m - 1)
        {
            c = 0;
            Point<float> from = lineStart;
            if (gridZigZag->boolValue())
            {
                along = -along;
                from = current;
            }
            current = from + lineStep;
            lineStart = current;
        }
        else
        {
            ++c;
            current += along;
        }
    }
}

void LVPath::placePreset (const Elements& e)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* found = brain != nullptr ? brain->getPathPresetById (presetId->intValue(), true) : nullptr;
    // Both maps were emptied by computePositions, so with an unknown preset ID the path places
    // nothing.
    if (found == nullptr)
        return;

    // The angle is not negated here, unlike in rotatePoint: at 90 degrees the preset's point (1,
    // 0) lands on (0, 1) before scaling. The points turn about the preset's own origin, which ends
    // up on the path's position.
    const float a = presetAngle->floatValue() * 0.017453292f;
    const float c = std::cos (a), s = std::sin (a), scale = presetScale->floatValue();
    const Point<float> p = pointOf (position);
    int k = 0;
    // Keeps the list of points from changing while it is walked.
    const ScopedLock pointsLock (found->points.controllables.getLock());
    for (auto* param : found->points.controllables)
    {
        // One subfixture per point, in list order, and k only moves on for a 2D point. With 3
        // points and 5 subfixtures the loop ends after the third and places nothing for the other
        // two; with more points than subfixtures the rest are unused.
        if (k >= e.subFixtures.size())
            break;
        if (auto* pt = dynamic_cast<Point2DParameter*> (param))
        {
            const auto v = pointOf (pt);
            const float px = v.x, py = v.y;
            placeAlong (e.subFixtures[k], p + Point<float> (c * px - s * py, s * px + c * py) * scale);
            ++k;
        }
    }
}

void LVPath::shareFixturePoints()
{
    // Writes to the subfixture map while walking the fixture map, so the iterator is not
    // disturbed. It covers all of a fixture's listed subfixtures, also those the selection left
    // out.
    for (HashMap<Fixture*, SharedPoint>::Iterator it (fixturePositions); it.next();)
        for (auto* sf : it.getKey()->subFixtureList)
            subFixturePositions.set (sf, it.getValue());
}

//==============================================================================
void LVPath::onTileClicked()
{
    // A full value followed by zero, like a button pressed and released.
    actionManager.setValueAllNoOrigin (1.0);
    actionManager.setValueAllNoOrigin (0.0);

    int fixtureCount = 0;
    {
        // The lock covers only the computation and the reading of its count, and is released
        // before the programmer is touched.
        const ScopedLock sl (CommandSelectionManager::getSelectionLock());
        selection.computeSelectionWithHistory ({});
        fixtureCount = selection.computedSelectedFixtures.size();
    }
    // With fewer than two fixtures the click does nothing beyond the actions above.
    if (fixtureCount < 2)
        return;

    auto* input = UserInputManager::getInstance();
    auto* programmer = input != nullptr ? input->getProgrammer (true) : nullptr;
    if (programmer == nullptr)
        return;

    programmer->checkCurrentCommand();
    auto* current = programmer->getCurrentCommand();
    if (current != nullptr)
        current->getCommandAsTexts (false);

    // Here the lines are added to the ones the command already has, each as a copy through its
    // JSON data. In the other case, below, a new command receives the path's whole selection.
    if (current != nullptr && current->acceptsTargetType && ! current->targetStartsNewCommand)
    {
        // The command waits for what it acts on: the path's lines join it.
        for (auto* line : selection.getItemsArray())
            if (auto* added = current->selection.addItem (nullptr, var(), true))
                added->loadJSONData (line->getJSONData());
        input->commandContentChanged (current);
        return;
    }

    auto* command = programmer->commands.addItem (nullptr, var(), true);
    if (command == nullptr)
        return;
    // Emptied first, so that a line the new command may have been created with does not stay
    // beside the path's own.
    command->selection.clear();
    command->selection.loadJSONData (selection.getJSONData());
    programmer->selectCommand (command);
    input->commandContentChanged (command);
}
