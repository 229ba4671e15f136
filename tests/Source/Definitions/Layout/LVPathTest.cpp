/*
 * Checks how a path turns the fixtures of its selection into points: which parameters belong to
 * which path type, where each sub-fixture lands, when a result counts as out of date, and what a
 * click on the path's tile sends to the main programmer. Most tests build an LVPathWorld, change
 * parameters of its path and compare the text of positions(), which forces a computation and then
 * reads the position map under pathLock. The preset and programmer managers are singletons that
 * outlive a test, so whatever a test puts in them has to be cleared again.
 */
#include "../Command/SelectionWorld.h"
#include "LayoutPlacing.h"
#include "Definitions/LVPathPreset/LVPathPresetManager.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/Programmer/Programmer.h"
#include "UserInputManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Fixtures 1..n of the given cells and one free-standing path over them all. */
    struct LVPathWorld : public SelectionWorld
    {
        // One selection line "f" covers 1 thru the fixture count, so a test can change the whole
        // selection through items[0].
        explicit LVPathWorld (int fixtures, int cells = 1)
        {
            for (int id = 1; id <= fixtures; ++id)
                fixture (id, cells);
            SelectionWorld::line (path.selection, "f", 1, fixtures);
        }

        // Presets live in a singleton. Left there, they would take the IDs 1 to 3 that the preset
        // test counts on.
        ~LVPathWorld()
        {
            LVPathPresetManager::getInstance()->clear();
        }

        // The fixture must exist, because the lookup result is used without a check.
        SubFixture* sub (int fixtureId, int index = 0)
        {
            return brain->getFixtureById (fixtureId)->subFixtureList[index];
        }

        /** "x,y" of each sub-fixture of fixtures 1..n (first sub-fixture unless all), after a computation. */
        String positions (int fixtures, bool allCells = false)
        {
            // Forced, so the text always shows the parameters as they are now, whatever
            // needsRecompute says. The map is then read under pathLock.
            path.computePositions (true);
            StringArray s;
            const ScopedLock sl (path.pathLock);
            for (int id = 1; id <= fixtures; ++id)
            {
                auto* f = brain->getFixtureById (id);
                for (int c = 0; c < (allCells ? f->subFixtureList.size() : 1); ++c)
                {
                    auto* sf = f->subFixtureList[c];
                    // A sub-fixture without a position prints as "-", which keeps "not placed"
                    // apart from "placed at 0,0" and keeps the dereference below to entries that
                    // exist.
                    if (! path.subFixturePositions.contains (sf))
                    {
                        s.add ("-");
                        continue;
                    }
                    auto p = *path.subFixturePositions[sf];
                    // Rounded so that -0 and float noise read as the figure they are.
                    auto r = [] (float v)
                    {
                        // Three decimals, then trailing zeros and a bare point are cut: 2.500
                        // reads "2.5" and 10.000 reads "10". The point stops the loop, so the zero
                        // of the 10 itself stays. Below 0.0005 a figure would round to zero
                        // anyway, and replacing it first avoids "-0".
                        String t (std::abs (v) < 0.0005f ? 0.0f : v, 3);
                        while (t.endsWithChar ('0'))
                            t = t.dropLastCharacters (1);
                        return t.endsWithChar ('.') ? t.dropLastCharacters (1) : t;
                    };
                    s.add (r (p.x) + "," + r (p.y));
                }
            }
            return s.joinIntoString (" ");
        }

        LVPath path;
    };
}

TEST (LVPath, ParametersInOrderAndShownPerType)
{
    // No fixtures are needed, since only parameters are looked at.
    LVPathWorld w (0);
    StringArray names;
    for (auto* c : w.path.controllables)
        names.add (c->niceName);
    // Drops the controllables listed before "Type", so the order is pinned from "Type" onwards
    // only.
    names.removeRange (0, names.indexOf ("Type"));
    EXPECT_EQ (names.joinIntoString ("|"),
               "Type|Position|Bezier first handle|Bezier second handle|End position|Rod size|Rod Angle|Size|Grid Angle|"
               "Number per line|Orientation|Zig zag|Reverse lines|Radius|From angle|To angle|Preset ID|Preset scale|"
               "Preset angle|Tiles size|Text size|Spread Subfixts|Override stroke color|Stroke color|Override fill color|"
               "Fill color|Custom Text|Fixture rotation from|Fixture rotation to|Label position");
    EXPECT_EQ (w.path.pathType->getAllKeys().joinIntoString (" "), "Point Line Rod Grid Circle Bezier Preset");
    EXPECT_EQ ((int) w.path.labelPosition->getValueData(), 0);

    // "shown" names every type-dependent parameter that must be visible for that type; the loop
    // expects all the others to be hidden.
    struct Case { const char* type; StringArray shown; };
    const Case cases[] = {
        { "Point", { "Custom Text" } },
        { "Line", { "End position" } },
        { "Bezier", { "Bezier first handle", "Bezier second handle", "End position" } },
        { "Grid", { "Size", "Grid Angle", "Number per line", "Orientation", "Zig zag", "Reverse lines" } },
        { "Preset", { "Preset ID", "Preset scale", "Preset angle" } },
    };
    // The parameters whose visibility depends on the type. One added to the path for a single type
    // belongs here too, or its hiding goes unchecked.
    const StringArray typeOnly { "Bezier first handle", "Bezier second handle", "End position", "Rod size", "Rod Angle", "Size",
                                 "Grid Angle", "Number per line", "Orientation", "Zig zag", "Reverse lines", "Radius",
                                 "From angle", "To angle", "Preset ID", "Preset scale", "Preset angle", "Custom Text" };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        w.path.pathType->setValueWithKey (c.type);
        // Checked both ways: for "Line", "End position" must show and the other 17 must be hidden.
        for (auto& name : typeOnly)
            EXPECT_EQ (w.path.getControllableByName (name, true)->hideInEditor, ! c.shown.contains (name)) << name;
        // The actions are offered for the Point type alone.
        EXPECT_EQ (w.path.actionManager.hideInEditor, String (c.type) != "Point");
    }

    // The colour parameter follows its override switch, not the path type.
    EXPECT_TRUE (w.path.strokeColor->hideInEditor);
    w.path.overrideStrokeColor->setValue (true);
    EXPECT_FALSE (w.path.strokeColor->hideInEditor);
}

// Every figure on a small case whose positions can be worked out by hand.
TEST (LVPath, PositionsTable)
{
    struct Case
    {
        const char* name;
        int fixtures;
        // Runs on a fresh path at its defaults, so a case sets only what differs from them.
        std::function<void (LVPath&)> setup;
        const char* expected;
    };

    // A line divides its length by the count minus one: three fixtures on 10 stand 5 apart. A full
    // circle divides by the count, since its two ends meet: four fixtures step by 90 degrees. A
    // half circle keeps both ends, so four step by 180 / 3 = 60 degrees. Angles turn clockwise
    // with y upwards, hence 0,-2 after 0 degrees. A grid is centred on the position and fills its
    // size: three lines over a height of 4 lie at 2, 0 and -2. Columns follow the number per line,
    // even when a line isn't full.
    const std::vector<Case> cases {
        { "point", 2, [] (LVPath& p) { p.position->setPoint (3, 4); }, "3,4 3,4" },
        { "line of three", 3, [] (LVPath& p) { p.pathType->setValueWithKey ("Line"); p.endPosition->setPoint (10, 0); },
          "0,0 5,0 10,0" },
        { "line of one sits mid-way", 1, [] (LVPath& p) { p.pathType->setValueWithKey ("Line"); p.endPosition->setPoint (10, 0); },
          "5,0" },
        { "rod turned 90 degrees", 3, [] (LVPath& p) { p.pathType->setValueWithKey ("Rod"); p.rodSize->setValue (4); p.rodAngle->setValue (90); },
          "0,2 0,0 0,-2" },
        { "bezier", 3, [] (LVPath& p)
          {
              // Mid-way, at t = 0.5, the four points weigh 1, 3, 3 and 1 eighths: x = (0 + 0 + 12
              // + 4) / 8 = 2 and y = (0 + 12 + 12 + 0) / 8 = 3.
              p.pathType->setValueWithKey ("Bezier");
              p.firstHandle->setPoint (0, 4);
              p.secondHandle->setPoint (4, 4);
              p.endPosition->setPoint (4, 0);
          }, "0,0 2,3 4,0" },
        { "circle of four, full turn", 4, [] (LVPath& p) { p.pathType->setValueWithKey ("Circle"); p.circleRadius->setValue (2); },
          "2,0 0,-2 -2,0 0,2" },
        { "circle of four, half turn: both ends", 4, [] (LVPath& p) { p.pathType->setValueWithKey ("Circle"); p.circleTo->setValue (180); p.circleRadius->setValue (1); },
          "1,0 0.5,-0.866 -0.5,-0.866 -1,0" },
        { "circle to -360 steps forwards", 4, [] (LVPath& p) { p.pathType->setValueWithKey ("Circle"); p.circleTo->setValue (-360); p.circleRadius->setValue (2); },
          "2,0 0,-2 -2,0 0,2" },
        { "circle of one at its from angle", 1, [] (LVPath& p) { p.pathType->setValueWithKey ("Circle"); p.circleFrom->setValue (90); },
          "0,-2" },
        { "grid of five, two per line", 5, [] (LVPath& p) { p.pathType->setValueWithKey ("Grid"); p.gridNumberPerLine->setValue (2); },
          "-2,2 2,2 -2,0 2,0 -2,-2" },
        { "grid, zig zag", 5, [] (LVPath& p) { p.pathType->setValueWithKey ("Grid"); p.gridNumberPerLine->setValue (2); p.gridZigZag->setValue (true); },
          "-2,2 2,2 2,0 -2,0 -2,-2" },
        { "grid, reverse lines", 4, [] (LVPath& p) { p.pathType->setValueWithKey ("Grid"); p.gridNumberPerLine->setValue (2); p.gridInverseRows->setValue (true); },
          "-2,-2 2,-2 -2,2 2,2" },
        { "grid, top to bottom", 4, [] (LVPath& p) { p.pathType->setValueWithKey ("Grid"); p.gridNumberPerLine->setValue (2); p.gridOrientation->setValueWithKey ("Top to bottom"); },
          "-2,2 -2,-2 2,2 2,-2" },
        { "grid, right to left, moved", 2, [] (LVPath& p) { p.pathType->setValueWithKey ("Grid"); p.gridNumberPerLine->setValue (2); p.gridOrientation->setValueWithKey ("Right to left"); p.position->setPoint (10, 0); },
          "12,2 8,2" },
        { "grid, fewer than a line keeps the spacing", 2, [] (LVPath& p) { p.pathType->setValueWithKey ("Grid"); p.gridNumberPerLine->setValue (3); },
          "-2,2 0,2" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new world for each case, so no parameter set by one case reaches the next.
        LVPathWorld w (c.fixtures);
        w.path.spreadSubFixtures->setValue (true);
        c.setup (w.path);
        EXPECT_EQ (w.positions (c.fixtures), c.expected);
    }
}

// Unspread, a fixture and every one of its sub-fixtures share one point object.
TEST (LVPath, UnspreadSubFixturesShareTheirFixturesPoint)
{
    LVPathWorld w (2, 3);
    w.path.pathType->setValueWithKey ("Line");
    w.path.endPosition->setPoint (10, 0);
    // The two fixtures are the units spaced along the line, so the three cells of each repeat one
    // position.
    EXPECT_EQ (w.positions (2, true), "0,0 0,0 0,0 10,0 10,0 10,0");

    const ScopedLock sl (w.path.pathLock);
    auto* first = w.brain->getFixtureById (1);
    // Compares the pointers and not the coordinates: two equal but separate points would fail
    // here.
    EXPECT_EQ (w.path.subFixturePositions[w.sub (1, 0)], w.path.subFixturePositions[w.sub (1, 2)]);
    EXPECT_EQ (w.path.fixturePositions[first], w.path.subFixturePositions[w.sub (1, 1)]);

    // Spread, the six sub-fixtures run along the line.
    w.path.spreadSubFixtures->setValue (true);
    // Six units over a length of 10 stand 10 / 5 = 2 apart. pathLock is still held from above; the
    // lock is re-entrant, so positions() can take it again on this thread.
    EXPECT_EQ (w.positions (2, true), "0,0 2,0 4,0 6,0 8,0 10,0");
}

TEST (LVPath, PresetPointsScaledTurnedAndFollowedOnce)
{
    LVPathWorld w (3);
    auto* presets = LVPathPresetManager::getInstance();
    auto* one = presets->addItem (nullptr, var(), false);
    auto* two = presets->addItem (nullptr, var(), false);
    auto* three = presets->addItem (nullptr, var(), false);
    // The IDs are used as plain numbers below, so the test stops here if they don't run from 1 to
    // 3.
    ASSERT_EQ (three->getID(), 3);
    for (int i = 0; i < 2; ++i)
        LVPathPreset::addPoint (&one->points);
    dynamic_cast<Point2DParameter*> (one->points.controllables[0])->setPoint (1, 0);
    dynamic_cast<Point2DParameter*> (one->points.controllables[1])->setPoint (0, 1);
    // These four points stay at the origin, so each one lands exactly on the path's position,
    // whatever the scale and angle.
    for (int i = 0; i < 4; ++i)
        LVPathPreset::addPoint (&two->points);

    w.path.pathType->setValueWithKey ("Preset");
    w.path.position->setPoint (10, 0);
    w.path.presetScale->setValue (2);
    w.path.presetAngle->setValue (90);

    // Preset 3 uses 1, whose own "Use another" (2) is not followed.
    three->useAnother->setValue (1);
    // If this second step were followed, the four points of preset 2 would place all three
    // fixtures at 10,0.
    one->useAnother->setValue (2);
    w.path.presetId->setValue (3);
    // Scale, then turn, then move: (1, 0) becomes (2, 0), then (0, 2), then 10,2. (0, 1) becomes
    // (0, 2), then (-2, 0), then 8,0. The turn is counter clockwise, unlike that of the rod.
    EXPECT_EQ (w.positions (3), "10,2 8,0 -") << "two points for three fixtures; turned the other way";

    // A preset naming a missing one places nothing.
    three->useAnother->setValue (9);
    // The positions of the previous computation are gone as well, not kept as a fallback.
    EXPECT_EQ (w.positions (3), "- - -");
    // More points than fixtures: the extra points are ignored.
    w.path.presetId->setValue (2);
    w.path.presetScale->setValue (1);
    EXPECT_EQ (w.positions (3), "10,0 10,0 10,0");
}

// An edit of the selection moves the placement at the next collection,
// without a forced one.
TEST (LVPath, SelectionEditsAreFollowed)
{
    LVPathWorld w (3);
    w.path.pathType->setValueWithKey ("Line");
    w.path.endPosition->setPoint (10, 0);
    // Even an unforced computation clears the flag, which gives the edits below a known starting
    // point.
    w.path.computePositions (false);
    EXPECT_FALSE (w.path.needsRecompute.load());

    // The selection becomes 1 thru 2. The flag must be up as soon as the edit returns, as the next
    // unforced computation relies on it.
    w.path.selection.items[0]->valueTo->setValue (2);
    EXPECT_TRUE (w.path.needsRecompute.load());
    w.path.computePositions (false);
    {
        const ScopedLock sl (w.path.pathLock);
        // Fixture 3 has left the map, and fixture 2 has moved from the middle of the line at 5 to
        // its end at 10.
        EXPECT_EQ (w.path.subFixturePositions.size(), 2);
        EXPECT_EQ (w.path.subFixturePositions[w.sub (2)]->x, 10.0f);
    }

    SelectionWorld::line (w.path.selection, "f", 3);
    EXPECT_TRUE (w.path.needsRecompute.load()) << "a line added";
    w.path.computePositions (false);
    const ScopedLock sl (w.path.pathLock);
    EXPECT_EQ (w.path.subFixturePositions.size(), 3);
}

TEST (LVPath, RotationHelpers)
{
    Point<float> p (1, 0);
    // The point is turned in place, clockwise for a positive angle: (1, 0) ends at x = 0, and the
    // call returns -1.
    EXPECT_NEAR (LVPath::rotatePoint (p, 90), -1.0f, 1e-6);
    EXPECT_NEAR (p.x, 0.0f, 1e-6);
    // Angles have the same sense here: straight up is minus a quarter turn and straight down plus
    // a quarter turn.
    EXPECT_NEAR (LVPath::vectorAngle ({ 0, 1 }), -MathConstants<float>::halfPi, 1e-6);
    EXPECT_NEAR (LVPath::vectorAngle ({ 0, -1 }), MathConstants<float>::halfPi, 1e-6);
}

// A click fires the actions; two fixtures or more go to the main programmer:
// into a command waiting for its selection, else into a new current command.
TEST (LVPath, TileClickHandsTheSelectionToTheMainProgrammer)
{
    LVPathWorld w (3);
    auto* input = UserInputManager::getInstance();

    auto* programmer = input->getProgrammer (true);
    ASSERT_NE (programmer, nullptr);
    // Called before the snapshot, so that whatever it changes in the programmer isn't mistaken for
    // an effect of the click.
    programmer->checkCurrentCommand();
    const auto before = programmer->getJSONData();
    // Narrows the selection to fixture 1, one short of the two that a hand-over needs.
    w.path.selection.items[0]->valueTo->setValue (1);
    w.path.onTileClicked();
    // Compared as JSON text, so a change anywhere in the saved form of the programmer shows up.
    EXPECT_EQ (JSON::toString (programmer->getJSONData()), JSON::toString (before)) << "one fixture: nothing";

    w.path.selection.items[0]->valueTo->setValue (3);
    w.path.onTileClicked();
    auto* current = programmer->getCurrentCommand();
    ASSERT_NE (current, nullptr);
    EXPECT_EQ (SelectionWorld::names (current->selection), "1.0 2.0 3.0");
    // The programmer needs selection lines of its own: with a shared one, editing the command
    // would also edit the path.
    EXPECT_NE (current->selection.items[0], w.path.selection.items[0]) << "a copy";

    // The programmers are in a singleton too and would carry this command into later tests.
    ProgrammerManager::getInstance()->clear();
}
