/*
 * Merges the positions that the enabled paths compute into two maps, and turns the sub-fixture map
 * into one float per sub-fixture. Edits to the paths reach pathsChanged, which collects without
 * force and then notifies the listeners. Each value getter hands spread a function from a point to
 * a raw number, and spread does the recomputing, the bounds and the scaling. The maps are built in
 * locals and swapped in under layoutLock, so a reader holding that lock sees a complete set.
 */
#include "Layout.h"
#include "LayoutManager.h"
#include "Brain.h"
#include "Definitions/Common/IdTitle.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Fixture/Fixture.h"

using namespace juce;

const ConsoleItemKind Layout::kind { "Layout", "ID of this layout", "Name of this layout", "New layout" };

Layout::Layout (var params)
    : ConsoleItem (params, kind)
{
    saveAndLoadRecursiveData = true;
    editorIsCollapsed = true;
    userCanRename = false;
    dataType = "Layout";
    setCanBeDisabled (false);

    updateName();

    // The point holds a range rather than a place: its x is where the axis starts and its y where
    // it ends. fitToPaths and getPerlinValues rely on this.
    dimensionsX = new Point2DParameter ("From To X", "");
    dimensionsX->setDefaultPoint (-10, 10);
    addControllable (dimensionsX);
    dimensionsY = new Point2DParameter ("From To Y", "");
    dimensionsY->setDefaultPoint (-10, 10);
    addControllable (dimensionsY);
    tilesScale = new Point2DParameter ("Tiles scale", "");
    tilesScale->setDefaultPoint (1, 1);
    addControllable (tilesScale);

    addChildContainer (&paths);
    paths.selectItemOnAdd = false;
    paths.itemTypeName = "LVPath";

    // A float cannot hold this number exactly; it rounds up to 2147483648.
    const float maxFloat = 2147483647.0f;
    textScale = new FloatParameter ("Text scale", "", 1, 0, maxFloat);
    addControllable (textScale);
    viewOutput = new BoolParameter ("View output", "if checked, box will change color with fixture output", false);
    addControllable (viewOutput);
    backgroundImagePath = new FileParameter ("Background image", "", "");
    addControllable (backgroundImagePath);
    backgroundAlpha = new FloatParameter ("Background transparency", "", 1, 0, 1);
    addControllable (backgroundAlpha);
    viewGrid = new BoolParameter ("View grid", "", false);
    addControllable (viewGrid);
    gridSize = new Point2DParameter ("Grid size", "");
    gridSize->setDefaultPoint (1, 1);
    addControllable (gridSize);
    gridColor = new ColorParameter ("Grid color", "", Colour::fromFloatRGBA (127.0f / 255.0f, 127.0f / 255.0f, 127.0f / 255.0f, 1.0f));
    addControllable (gridColor);
    gridSnapSize = new FloatParameter ("Grid snap size", "", 0, 0, maxFloat);
    addControllable (gridSnapSize);
    controlTracker = new BoolParameter ("controlTracker", "", false);
    addControllable (controlTracker);
    trackerId = new IntParameter ("trackerId", "", 0, 0, std::numeric_limits<int>::max());
    addControllable (trackerId);
    trackerPlane = new EnumParameter ("trackerPlane", "");
    trackerPlane->addOption ("XY", "XY")->addOption ("XZ", "XZ")->addOption ("YZ", "YZ");
    addControllable (trackerPlane);
    trackerThirdValue = new FloatParameter ("trackerThirdValue", "", 0, -2147483648.0, maxFloat);
    trackerThirdValue->canBeDisabled = true;
    addControllable (trackerThirdValue);

    if (auto* brain = Brain::getInstance())
        brain->registerLayout (this, id->intValue(), false);

    // Comes last, so a callback into pathsChanged finds the parameters and the path list set up.
    paths.addManagerListener (this);
}

Layout::~Layout()
{
    holdStructureLock();
    // Removing the paths one by one must not collect once per path.
    beingDeleted = true;
    // Must come before paths.clear(), whose removals would otherwise call back into
    // itemWasRemoved.
    paths.removeManagerListener (this);
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->unregisterLayout (this);
    paths.clear();
}

void Layout::updateName()
{
    idtitle::apply<LayoutManager> (*this);
}

void Layout::onRenamedInternal()
{
    idtitle::restore (*this);
}

void Layout::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == id)
        if (auto* brain = Brain::getInstance())
            brain->registerLayout (this, id->intValue(), true);
    if (p == id || p == userName)
        updateName();
    if (p == backgroundImagePath)
        loadBackgroundImage();

    // Positions are not collected again here: the layout's own parameters move no path, and
    // getPerlinValues reads the dimensions at each call.
    clearPathCaches();
    sendChangeMessage();
}

void Layout::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    pathsChanged();
}

void Layout::pathsChanged()
{
    if (beingDeleted)
        return;
    computeData (false);
    sendChangeMessage();
}

void Layout::loadBackgroundImage()
{
    const String path = backgroundImagePath->stringValue();
    // An empty or stale path gives a null image, which also drops the picture loaded before.
    const File file = path.isNotEmpty() ? backgroundImagePath->getFile() : File();
    backgroundImage = file.existsAsFile() ? ImageFileFormat::loadFrom (file) : Image();
}

void Layout::clearPathCaches()
{
    const ScopedLock sl (paths.items.getLock());
    for (auto* path : paths.items)
        path->clearViewerCaches();
}

//==============================================================================
void Layout::computeData (bool force)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr || brain->isLoading || brain->isClearing || beingDeleted)
        return;

    // The selection lock before the layout's and the paths' locks, as a layout
    // filter computing on another thread already holds it.
    const ScopedLock selectionLock (CommandSelectionManager::getSelectionLock());
    // The selection lock is re-entrant, so it holds back other threads but not this one coming
    // back through computePositions. The flag stops that recursion.
    if (collecting)
        return;
    collecting = true;

    HashMap<SubFixture*, SharedPoint> subFixtures;
    HashMap<Fixture*, SharedPoint> fixtures;
    for (int i = 0;; ++i)
    {
        // The list's lock covers only the fetch of one pointer, so it is not held while a path
        // computes and takes its own lock. The size is therefore read again on each round.
        LVPath* path = nullptr;
        {
            const ScopedLock sl (paths.items.getLock());
            if (i >= paths.items.size())
                break;
            path = paths.items[i];
        }
        if (path == nullptr || ! path->enabled->boolValue())
            continue;

        path->computePositions (force);
        const ScopedLock pl (path->pathLock);
        for (HashMap<SubFixture*, SharedPoint>::Iterator it (path->subFixturePositions); it.next();)
            if (auto* sf = it.getKey())
            {
                // The pointer is copied, not the point. A fixture ends up with the point of its
                // sub-fixture visited last, in the last path that places one.
                subFixtures.set (sf, it.getValue());
                if (sf->parentFixture != nullptr)
                    fixtures.set (sf->parentFixture, it.getValue());
            }
        path->viewerCaches.clear();
    }

    {
        // The previous maps move into the locals and are freed after this lock is released, which
        // keeps readers waiting for the swap only.
        const ScopedLock sl (layoutLock);
        subFixturePositions.swapWith (subFixtures);
        fixturePositions.swapWith (fixtures);
        ++positionsVersion;
    }
    // Nothing between setting and clearing this flag may return early, or the layout would never
    // collect again.
    collecting = false;
}

// The caller owns the new path. Without a fixture it keeps its default name and position, and x
// and y go unused.
LVPath* Layout::createFixturePath (Fixture* fixture, float x, float y)
{
    auto* path = new LVPath();
    if (fixture == nullptr)
        return path;
    path->setNiceName ("Fixture " + fixture->id->stringValue());
    if (auto* line = path->selection.addItem (nullptr, var(), true))
        line->valueFrom->setValue (fixture->id->intValue());
    path->position->setPoint (x, y);
    return path;
}

void Layout::fitToPaths()
{
    // The bounds start crossed so that the first path replaces them. Paths at x = 2 and x = 7 give
    // 1 to 8 with the margin; an empty list gives -6 to 6. Disabled paths count too, but only by
    // their "position", not by a line's end or a circle's radius.
    float minX = 32767, minY = 32767, maxX = -32767, maxY = -32767;
    {
        const ScopedLock sl (paths.items.getLock());
        if (paths.items.isEmpty())
            minX = minY = -5, maxX = maxY = 5;
        for (auto* path : paths.items)
        {
            minX = jmin (minX, path->position->x);
            minY = jmin (minY, path->position->y);
            maxX = jmax (maxX, path->position->x);
            maxY = jmax (maxY, path->position->y);
        }
    }
    dimensionsX->setPoint (minX - 1, maxX + 1);
    dimensionsY->setPoint (minY - 1, maxY + 1);
}

Layout::Values Layout::spread (float minStart, float maxStart, bool normalise, bool keepRawWhenEqual,
                               const std::function<double (Point<float>)>& raw)
{
    auto result = std::make_shared<HashMap<SubFixture*, float>>();
    computeData (true);

    // Crossed start bounds leave the range to the data. A maxStart of 0 keeps the top at 0 or
    // above: raw values -0.4 and -0.2 then become 0 and 0.5.
    float mn = minStart, mx = maxStart;
    {
        const ScopedLock sl (layoutLock);
        for (HashMap<SubFixture*, SharedPoint>::Iterator it (subFixturePositions); it.next();)
        {
            const auto v = (float) raw (*it.getValue());
            result->set (it.getKey(), v);
            // Infinite and NaN values stay out of the bounds, so one of them cannot spoil the
            // scaling of the others.
            if (std::isfinite (v))
            {
                mn = jmin (mn, v);
                mx = jmax (mx, v);
            }
        }
    }

    const bool equal = ! (mx > mn);
    // Each key is already in the map, so set replaces its value and adds no entry during the
    // iteration.
    for (HashMap<SubFixture*, float>::Iterator it (*result); it.next();)
    {
        float v = it.getValue();
        if (normalise && ! (equal && keepRawWhenEqual))
            v = equal ? 0.0f : (v - mn) / (mx - mn);
        result->set (it.getKey(), std::isfinite (v) ? v : 0.0f);
    }
    return result;
}

// Projects each point on the direction. Angle 0 ranks by x, so x = 0, 5, 10 give 0, 0.5, 1; the
// negated angle makes 90 rank towards negative y.
Layout::Values Layout::getDirectionValues (float angle)
{
    const double t = (-angle / 360.0) * 2.0 * 3.1415927;
    const float c = (float) std::cos (t), s = (float) std::sin (t);
    return spread (2147483648.0f, -2147483648.0f, true, false,
                   [=] (Point<float> p) { return (double) (p.x * c + p.y * s); });
}

Layout::Values Layout::getWakeValues (Point<float> anchor, float angle, float wakeAngle)
{
    const float t = angle * 0.017453292f, phi = wakeAngle * 0.017453292f;
    const float c = std::cos (t), s = std::sin (t), tanPhi = std::tan (phi);
    // Distance along the axis plus distance from it divided by the tangent, a V with its tip at
    // the anchor. With angle 0, wake angle 45 and the anchor at (0, 0), both (3, 4) and (3, -4)
    // give 7. A single sub-fixture keeps this raw value.
    return spread (3.4028235e38f, -3.4028235e38f, true, true, [=] (Point<float> p)
    {
        const float dx = p.x - anchor.x, dy = p.y - anchor.y;
        return (double) (std::abs (dy * c - dx * s) / tanPhi + (dx * c + dy * s));
    });
}

Layout::Values Layout::getCircleValues (Point<float> origin, float startAngle, bool normalise, bool invert)
{
    const float twoPi = 6.2831855f;
    // std::fmod keeps the sign of its input, so two full turns are added to keep start angles down
    // to -720 degrees positive.
    const float s = std::fmod ((float) (startAngle / 360.0 * 6.2831854820251465) + 12.566371f, twoPi);
    auto result = spread (1.0f, 0.0f, normalise, false, [=] (Point<float> p)
    {
        const float dx = p.x - origin.x, dy = p.y - origin.y;
        float a = std::acos (dx / std::hypot (dx, dy));   // no angle at the origin: NaN, then 0
        if (dy > 0)
            a = -a;
        // Turns grow towards negative y: from start angle 0, a point straight at negative y gives
        // 0.25 and one at positive y 0.75.
        return (double) (std::fmod (a - s + 12.566371f, twoPi) / twoPi);
    });

    // Runs after the scaling, so a sub-fixture at the origin, set to 0 by spread, ends at 1.
    if (invert)
        for (HashMap<SubFixture*, float>::Iterator it (*result); it.next();)
            result->set (it.getKey(), (float) (1.0 - it.getValue()));
    return result;
}

Layout::Values Layout::getDropletValues (Point<float> origin)
{
    // The nearest sub-fixture gets 0 even when it is off the origin: distances 2, 4, 6 give 0,
    // 0.5, 1.
    return spread (65535.0f, 0.0f, true, false, [=] (Point<float> p)
    {
        const float dx = p.x - origin.x, dy = p.y - origin.y;
        return (double) std::sqrt (dx * dx + dy * dy);
    });
}

Layout::Values Layout::getPerlinValues (float scale, int seed)
{
    PerlinNoise noise;
    uint32 s = (uint32) seed;
    // Seed 0 draws a new seed on each call; another seed repeats its pattern.
    if (seed == 0)
        if (auto* brain = Brain::getInstance())
            s = (uint32) brain->withRandom ([] (Random& r) { return r.nextInt(); }) + 1;
    noise.reseed (s);

    const auto fromToX = LVPath::pointOf (dimensionsX), fromToY = LVPath::pointOf (dimensionsY);
    const float fx0 = fromToX.x, fx1 = fromToX.y, fy0 = fromToY.x, fy1 = fromToY.y;
    // The scale applies before the extent's start is subtracted: with -10 to 10 and scale 2, x = 5
    // gives 1.
    return spread (65535.0f, 0.0f, true, false, [&] (Point<float> p)
    {
        // Equal extents divide by 0: the value is not finite and becomes 0.
        const double nx = (p.x * scale - fx0) / (double) (fx1 - fx0);
        const double ny = (p.y * scale - fy0) / (double) (fy1 - fy0);
        return noise.octaveNoise3D (nx, ny, 0.0);
    });
}
