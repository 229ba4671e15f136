// The layout viewer's tracker control off screen: the plan is placed by a
// paint into a snapshot, then the pointer's pixels steer the tracker.

#include "LayoutViewerWorld.h"
#include "helpers/FileSizeLimit.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    Vector3D<float> layoutViewerTargetOf (Tracker* t)     { return t->targetPosition->getVector(); }

    void layoutViewerExpectTarget (Tracker* t, Vector3D<float> expected, const String& what)
    {
        const auto v = layoutViewerTargetOf (t);
        EXPECT_NEAR (v.x, expected.x, 1e-4) << what;
        EXPECT_NEAR (v.y, expected.y, 1e-4) << what;
        EXPECT_NEAR (v.z, expected.z, 1e-4) << what;
    }
}

// The plan's x and y drive the two coordinates of the plane; the third takes
// "trackerThirdValue" while it is enabled, else keeps the target's. The
// pointer's exact position counts, not its whole pixel.
TEST_F (ConsoleEngineTest, LayoutViewerSteersTheTrackerOnItsPlane)
{
    LayoutViewerWorld w (engine, LayoutViewerWorld::offScreen);
    struct Case { const char* plane; bool thirdEnabled; Vector3D<float> expected; };
    // The pointer at layout (2.5, -5) plus a quarter pixel right: x 2.5125.
    const Case cases[] = {
        { "XY", true,  { 2.5125f, -5, 7 } },
        { "XY", false, { 2.5125f, -5, 3 } },
        { "XZ", true,  { 2.5125f, 7, -5 } },
        { "XZ", false, { 2.5125f, 2, -5 } },
        { "YZ", true,  { 7, 2.5125f, -5 } },
        { "YZ", false, { 1, 2.5125f, -5 } },
    };
    for (auto& c : cases)
    {
        auto* t = w.steeredTracker ({ 1, 2, 3 }, c.plane);
        w.layout->trackerThirdValue->setValue (7.0f);
        w.layout->trackerThirdValue->setEnabled (c.thirdEnabled);
        w.settle();
        w.viewer->controlTracker (w.at ({ 2.5f, -5 }).toFloat() + Point<float> (0.25f, 0));
        layoutViewerExpectTarget (t, c.expected, String (c.plane) + (c.thirdEnabled ? " with" : " without") + " the third value");
        TrackerManager::getInstance()->clear();
    }
}

// Nothing moves while the layout controls no tracker, names none, or no layout is shown.
TEST_F (ConsoleEngineTest, LayoutViewerLeavesTheTrackerAloneWithoutControl)
{
    LayoutViewerWorld w (engine, LayoutViewerWorld::offScreen);
    auto* t = w.steeredTracker ({ 1, 2, 3 }, "XY");
    const auto press = w.at ({ -5, 5 }).toFloat();

    w.layout->controlTracker->setValue (false);
    w.viewer->controlTracker (press);
    layoutViewerExpectTarget (t, { 1, 2, 3 }, "control off");

    w.layout->controlTracker->setValue (true);
    w.layout->trackerId->setValue (t->getID() + 50);
    w.viewer->controlTracker (press);
    layoutViewerExpectTarget (t, { 1, 2, 3 }, "an ID naming no tracker");

    w.layout->trackerId->setValue (t->getID());
    w.viewer->setLayout (nullptr);
    w.settle();
    w.viewer->controlTracker (press);
    layoutViewerExpectTarget (t, { 1, 2, 3 }, "no layout shown");

    w.viewer->setLayout (w.layout);
    w.settle();
    w.viewer->controlTracker (press);
    layoutViewerExpectTarget (t, { -5, 5, 0 }, "steered again, the third value on at its default");
}

// The cross: two 1-pixel diagonals 20 pixels wide at the target's projection
// on the plane; "XZ" with (1, 2, 3) puts it at (1, 3). A pair stored
// descending draws it at the same place, as the paths are.
TEST_F (ConsoleEngineTest, LayoutViewerDrawsTheTrackerCrossWhereTheTargetIs)
{
    LayoutViewerWorld w (engine, LayoutViewerWorld::offScreen);
    w.steeredTracker ({ 1, 2, 3 }, "XZ");
    const Colour plan (32, 32, 32);

    const auto crossAt = [&] (Point<int> c)
    {
        // The diagonals run through the corner c: the pixels they cross fully lie on them.
        for (int k : { -8, -4, 3, 7 })
            if (w.pixel (c + Point<int> (k, k)).getRed() < 120 || w.pixel (c + Point<int> (k, -1 - k)).getRed() < 120)
                return false;
        for (int k : { -6, 6 })
            if (! LayoutViewerWorld::sameRGB (w.pixel (c + Point<int> (k, 0)), plan)
                || ! LayoutViewerWorld::sameRGB (w.pixel (c + Point<int> (0, k)), plan))
                return false;
        return true;
    };
    const auto noCrossAt = [&] (Point<int> c)
    {
        for (int k : { -8, -4, 3, 7 })
            if (! LayoutViewerWorld::sameRGB (w.pixel (c + Point<int> (k, k)), plan))
                return false;
        return true;
    };

    w.settle();
    const auto xz = w.at ({ 1, 3 });
    ASSERT_EQ (xz, Point<int> (230, 160));
    EXPECT_TRUE (crossAt (xz)) << "at (x, z)";
    EXPECT_TRUE (noCrossAt (w.at ({ 1, 2 }))) << "not at (x, y)";

    w.layout->dimensionsX->setPoint (10, -10);
    w.layout->dimensionsY->setPoint (10, -10);
    w.settle();
    EXPECT_TRUE (crossAt (xz)) << "with the pairs stored descending";

    w.layout->trackerPlane->setValueWithKey ("YZ");
    w.settle();
    EXPECT_TRUE (crossAt (w.at ({ 2, 3 }))) << "at (y, z)";
    EXPECT_TRUE (noCrossAt (xz));

    w.layout->controlTracker->setValue (false);
    w.settle();
    EXPECT_TRUE (noCrossAt (w.at ({ 2, 3 }))) << "no control, no cross";
}

// An export that cannot be written whole leaves the file that was there, no
// temporary beside it, and says so; the next one replaces it.
TEST_F (ConsoleEngineTest, LayoutViewerExportThatFailsLeavesTheOldFile)
{
    LayoutViewerWorld w (engine, LayoutViewerWorld::offScreen);
    const auto file = folder.getChildFile ("plan.png");
    ASSERT_TRUE (file.replaceWithText ("old"));
    {
        const FileSizeLimit full (200);   // a disk full after 200 bytes
        EXPECT_FALSE (w.viewer->writePNG (file));
    }
    EXPECT_EQ (file.loadFileAsString(), "old");
    EXPECT_TRUE (log.anyLineContains ("cannot write"));
    EXPECT_EQ (folder.findChildFiles (File::findFiles, false).size(), 1) << "no temporary file left";

    ASSERT_TRUE (w.viewer->writePNG (file));
    EXPECT_EQ (ImageFileFormat::loadFrom (file).getBounds(), w.viewer->getLocalBounds()) << file.getSize();
}
