#include "LayoutViewerWorld.h"
#include "UserInputManager.h"
#include "Definitions/Programmer/Programmer.h"
#include "Source/UI/ListsMenuWindow.h"
#include "helpers/ScreenGrab.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    bool layoutViewerSameRGB (Colour a, Colour b)     { return LayoutViewerWorld::sameRGB (a, b); }

    /** What -forceNoGL chooses, set before the console's window sets up its renderer. */
    struct LayoutViewerSoftwareRenderer
    {
        LayoutViewerSoftwareRenderer()      { GlobalSettings::getInstance()->useGLRenderer->setValue (false); }
    };

    /** The console's window as "Lumivar -forceNoGL" shows it at a first start, the layout viewer's tab chosen. */
    struct LayoutViewerConsoleWindow : LayoutViewerSoftwareRenderer, ListsMenuWindow
    {
        LayoutViewerConsoleWindow()
        {
            // The pointer below the window: no hover of its own on the plan.
            runTool ({ "xdotool", "mousemove", "1910", "1070" });
            showDefaultLayout();
            viewer = showPanel<LayoutViewer> ("Layout Viewer");
        }

        /** The viewer as the screen shows it, once it shows what was exported in area: a
            frame painted before the last layout of the window can show the plan's colour
            at a point and still be stale elsewhere, the more so on a slow build. */
        Image screenMatching (const Image& exported, Rectangle<int> area)
        {
            Image shown;
            pumpUntil ([&]
            {
                shown = grabScreenArea (viewer->getScreenBounds());
                return differingPixels (exported, shown, area) == 0;
            }, 30000);
            return shown;
        }

        LayoutViewer* viewer = nullptr;
    };

    /** The saved "Position" of the path of that name, found anywhere in a saved project. */
    var layoutViewerSavedPosition (const var& node, const String& pathName)
    {
        if (node.isArray())
        {
            for (auto& child : *node.getArray())
                if (auto found = layoutViewerSavedPosition (child, pathName); ! found.isVoid())
                    return found;
            return {};
        }
        auto* o = node.getDynamicObject();
        if (o == nullptr)
            return {};
        if (o->getProperty ("niceName").toString() == pathName && o->getProperty ("parameters").isArray())
            for (auto& p : *o->getProperty ("parameters").getArray())
                if (p.getProperty ("controlAddress", {}).toString() == "/position")
                    return p.getProperty ("value", {});
        for (auto& property : o->getProperties())
            if (auto found = layoutViewerSavedPosition (property.value, pathName); ! found.isVoid())
                return found;
        return {};
    }
}

// The three checks in the console's window with the software
// renderer, on the pixels the X display shows: the plan and its tiles, then
// "No Layout selected"; the export matching the screen; a click typing fixture
// 2 and an edit-mode drag moving its path, as the saved project has it.
TEST_F (ConsoleEngineTest, LayoutViewerInTheConsoleWindowPassesItsChecksOnScreen)
{
    LayoutViewerWorld w (engine, LayoutViewerWorld::shownElsewhere);
    LayoutViewerConsoleWindow console;
    ASSERT_NE (console.viewer, nullptr);
    EXPECT_EQ (OpenGLContext::getContextAttachedTo (console.content), nullptr) << "the software renderer";
    w.viewer = console.viewer;
    ASSERT_TRUE (pumpUntil ([&] { return w.viewer->getLayout() == w.layout; }));
    w.settle();

    // The plan is square and centred in the viewer.
    const auto& m = w.viewer->getMapping();
    ASSERT_TRUE (m.valid);
    EXPECT_FLOAT_EQ (m.area.getWidth(), m.area.getHeight());
    EXPECT_NEAR (m.area.getCentreX(), w.viewer->getWidth() / 2.0f, 1.0f);

    // 3. The export: the panel's size, and below the toolbar the pixels the screen comes to show.
    const auto file = folder.getChildFile ("typed.png");
    ASSERT_TRUE (w.viewer->writePNG (file));
    const auto exported = ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (exported.isValid());
    EXPECT_EQ (exported.getBounds(), w.viewer->getLocalBounds());
    const auto below = w.viewer->getLocalBounds().withTrimmedTop (LayoutPlanMapping::toolbarHeight);
    const auto screen = console.screenMatching (exported, below);
    ASSERT_TRUE (screen.isValid());
    EXPECT_EQ (differingPixels (exported, screen, below), 0);

    // 1. On that screen: a centred square plan on black, the three tiles outlined in their fixtures' colour.
    const Colour plan (32, 32, 32);
    EXPECT_TRUE (layoutViewerSameRGB (screen.getPixelAt (w.at ({ -5, 5 }).x, w.at ({ -5, 5 }).y), plan));
    const int besideX = (int) m.area.getX() - 3, besideY = (int) m.area.getY() - 3;
    ASSERT_TRUE (besideX >= 0 || besideY >= LayoutPlanMapping::toolbarHeight) << "room beside the plan";
    if (besideX >= 0)
    {
        EXPECT_TRUE (layoutViewerSameRGB (screen.getPixelAt (besideX, (int) m.area.getCentreY()), Colours::black)) << "left of the plan";
    }
    if (besideY >= LayoutPlanMapping::toolbarHeight)
    {
        EXPECT_TRUE (layoutViewerSameRGB (screen.getPixelAt ((int) m.area.getCentreX(), besideY), Colours::black)) << "above the plan";
    }
    for (int id = 1; id <= 3; ++id)
    {
        // Tiles are sized in pixels: the same 20 x 20 whatever the plan's scale.
        const int halfTile = roundToInt (w.layout->paths.items[id - 1]->tilesSize->y * w.layout->tilesScale->y / 2);
        const auto edge = w.at ({ (float) (id - 2) * 5.0f, 0 }) + Point<int> (0, -halfTile);
        bool outlined = false;
        for (int dy = -1; dy <= 1; ++dy)
            outlined = outlined || ! layoutViewerSameRGB (screen.getPixelAt (edge.x, edge.y + dy), plan);
        EXPECT_TRUE (outlined) << "tile " << id;
    }

    // 2. Select mode: a click on fixture 2's tile into the main programmer's command.
    const auto tile = console.window.getLocalPoint (w.viewer, w.at ({ 0, 0 }));
    console.window.click (tile);
    pumpMessagesFor (30);
    auto* programmer = UserInputManager::getInstance()->getProgrammer (false);
    ASSERT_NE (programmer, nullptr);
    ASSERT_NE (programmer->getCurrentCommand(), nullptr);
    EXPECT_EQ (SelectionWorld::names (programmer->getCurrentCommand()->selection), "2.0");

    // Edit mode: the tile dragged 3 units up moves its path, and the project saves it there.
    w.viewer->editModeButton.setToggleState (true, sendNotificationSync);
    w.settle();
    console.window.drag (tile, console.window.getLocalPoint (w.viewer, w.at ({ 0, 3 })));
    auto* second = w.layout->paths.items[1];
    EXPECT_NEAR (second->position->x, 0.0f, 0.1f);
    EXPECT_NEAR (second->position->y, 3.0f, 0.1f);
    const auto project = folder.getChildFile ("moved.lumivar");
    ASSERT_TRUE (engine.saveDocument (project).wasOk());
    const auto saved = layoutViewerSavedPosition (JSON::parse (project), second->niceName);
    ASSERT_TRUE (saved.isArray()) << second->niceName;
    EXPECT_NEAR ((float) saved[0], 0.0f, 0.1f);
    EXPECT_NEAR ((float) saved[1], 3.0f, 0.1f);

    // 1, end: "No Layout selected" leaves only the message, in the middle.
    w.viewer->layoutSelector.setSelectedId (-1, sendNotificationSync);
    w.settle();
    const auto empty = console.screenMatching (w.snapshot, below);
    ASSERT_TRUE (empty.isValid());
    EXPECT_TRUE (layoutViewerSameRGB (empty.getPixelAt (w.at ({ -5, 5 }).x, w.at ({ -5, 5 }).y), Colours::black)) << "no plan";
    bool message = false;
    const int middle = w.viewer->getHeight() / 2;
    for (int y = middle - 8; y <= middle + 8 && ! message; ++y)
        for (int x = 0; x < empty.getWidth() && ! message; ++x)
            message = ! layoutViewerSameRGB (empty.getPixelAt (x, y), Colours::black);
    EXPECT_TRUE (message) << "the message";
}

// A square plan centred below the toolbar, black beside it, the three tiles
// outlined on it; "No Layout selected" leaves only the message.
TEST_F (ConsoleEngineTest, LayoutViewerDrawsTheSettingsLayoutAndItsTiles)
{
    LayoutViewerWorld w (engine, LayoutViewerWorld::onScreen);
    ASSERT_EQ (engine.layoutViewerLayout->targetContainer.get(), w.layout) << engine.layoutViewerLayout->stringValue();
    ASSERT_EQ (w.viewer->getLayout(), w.layout);
    const auto& m = w.viewer->getMapping();
    ASSERT_TRUE (m.valid);
    EXPECT_EQ (m.area, Rectangle<float> (10, 20, 400, 400));

    const Colour plan (32, 32, 32);
    EXPECT_TRUE (layoutViewerSameRGB (w.pixel ({ 5, 300 }), Colours::black)) << "beside the plan";
    EXPECT_TRUE (layoutViewerSameRGB (w.pixel ({ 100, 100 }), plan)) << "an empty place of the plan";

    // Each tile's outline (20 px) in the fixture's stroke colour, its middle the plan.
    for (int id = 1; id <= 3; ++id)
    {
        const auto centre = w.at ({ (float) (id - 2) * 5.0f, 0 });
        EXPECT_TRUE (layoutViewerSameRGB (w.pixel (centre + Point<int> (0, -10)),
                                          w.world.brain->getFixtureById (id)->getStrokeColor())) << id;
        EXPECT_FALSE (layoutViewerSameRGB (w.pixel (centre + Point<int> (0, -10)), plan)) << id;
    }

    w.viewer->layoutSelector.setSelectedId (-1, sendNotificationSync);
    w.settle();
    EXPECT_EQ (w.viewer->getLayout(), nullptr);
    EXPECT_EQ (engine.layoutViewerLayout->targetContainer.get(), nullptr) << "the setting follows the choice";
    bool drawn = false;
    for (int x = 150; x < 270 && ! drawn; ++x)
        drawn = ! layoutViewerSameRGB (w.pixel ({ x, 210 }), Colours::black);
    EXPECT_TRUE (drawn) << "the message in the middle";
    EXPECT_TRUE (layoutViewerSameRGB (w.pixel ({ 100, 100 }), Colours::black)) << "no plan";
}

// Select mode: a click on fixture 2's tile types it into the main programmer.
// Edit mode: dragging the tile moves its path.
TEST_F (ConsoleEngineTest, LayoutViewerClickSelectsAndEditDragMoves)
{
    LayoutViewerWorld w (engine, LayoutViewerWorld::onScreen);
    w.window->click (w.at ({ 0, 0 }));
    pumpMessagesFor (30);
    auto* programmer = UserInputManager::getInstance()->getProgrammer (false);
    ASSERT_NE (programmer, nullptr);
    auto* command = programmer->getCurrentCommand();
    ASSERT_NE (command, nullptr);
    EXPECT_EQ (SelectionWorld::names (command->selection), "2.0");

    w.viewer->editModeButton.setToggleState (true, sendNotificationSync);
    w.settle();
    auto* second = w.layout->paths.items[1];
    w.window->drag (w.at ({ 0, 0 }), w.at ({ 0, 5 }));
    EXPECT_NEAR (second->position->x, 0.0f, 0.1f);
    EXPECT_NEAR (second->position->y, 5.0f, 0.1f);

    // With a snap size the dragged path lands on the grid.
    w.layout->gridSnapSize->setValue (2.0f);
    w.settle();
    w.window->drag (w.at ({ 0, 5 }), w.at ({ 3.1f, 5 }));
    EXPECT_FLOAT_EQ (second->position->x, 4.0f);
    EXPECT_FLOAT_EQ (second->position->y, 6.0f);
}

// A press or a drag on empty plan steers the layout's tracker; a press on a
// tile selects the fixture and leaves the tracker where it is.
TEST_F (ConsoleEngineTest, LayoutViewerPointerSteersTheTrackerOnEmptyPlanOnly)
{
    LayoutViewerWorld w (engine, LayoutViewerWorld::onScreen);
    auto* tracker = w.steeredTracker ({ 1, 2, 3 }, "XY");
    w.layout->trackerThirdValue->setValue (7.0f);
    w.layout->trackerThirdValue->setEnabled (true);
    w.settle();
    const auto target = [&] { return tracker->targetPosition->getVector(); };

    w.window->click (w.at ({ -5, 5 }));
    EXPECT_FLOAT_EQ (target().x, -5.0f);
    EXPECT_FLOAT_EQ (target().y, 5.0f);
    EXPECT_FLOAT_EQ (target().z, 7.0f);

    w.window->drag (w.at ({ -5, 5 }), w.at ({ 4, -6 }));
    EXPECT_FLOAT_EQ (target().x, 4.0f);
    EXPECT_FLOAT_EQ (target().y, -6.0f);

    w.window->click (w.at ({ 0, 0 }));
    pumpMessagesFor (30);
    EXPECT_FLOAT_EQ (target().x, 4.0f) << "the tile takes the press";
    EXPECT_FLOAT_EQ (target().y, -6.0f);
    auto* programmer = UserInputManager::getInstance()->getProgrammer (false);
    ASSERT_NE (programmer, nullptr);
    ASSERT_NE (programmer->getCurrentCommand(), nullptr);
    EXPECT_EQ (SelectionWorld::names (programmer->getCurrentCommand()->selection), "2.0");
}

// A rod's end handle sets its size and angle; a grid corner resizes it about the opposite one.
TEST_F (ConsoleEngineTest, LayoutViewerRodAndGridDrags)
{
    LayoutViewerWorld w (engine, LayoutViewerWorld::onScreen);
    w.layout->paths.clear();
    auto* rod = w.layout->paths.addItem (nullptr, var(), false);
    rod->pathType->setValueWithKey ("Rod");
    rod->rodSize->setValue (4.0f);
    auto* grid = w.layout->paths.addItem (nullptr, var(), false);
    grid->pathType->setValueWithKey ("Grid");
    grid->position->setPoint (-5, -5);
    w.viewer->editModeButton.setToggleState (true, sendNotificationSync);
    w.layout->computeData (true);
    w.settle();

    w.window->drag (w.at ({ 2, 0 }), w.at ({ 0, 3 }));
    EXPECT_NEAR (rod->rodSize->floatValue(), 6.0f, 0.15f);
    EXPECT_NEAR (rod->rodAngle->floatValue(), -90.0f, 2.0f) << "pointing up turns the other way from +x";

    // Corner 2 (top right, at (-3, -3)) dragged to (-1, -1): the anchor (-7, -7) stays.
    w.layout->computeData (true);
    w.settle();
    w.window->drag (w.at ({ -3, -3 }), w.at ({ -1, -1 }));
    EXPECT_NEAR (grid->gridSize->x, 6.0f, 0.15f);
    EXPECT_NEAR (grid->gridSize->y, 6.0f, 0.15f);
    EXPECT_NEAR (grid->position->x, -4.0f, 0.1f);
    EXPECT_NEAR (grid->position->y, -4.0f, 0.1f);
}

// A fixture or group button from a pool grid becomes a Point path at the drop point.
TEST_F (ConsoleEngineTest, LayoutViewerTakesGridButtonDrops)
{
    LayoutViewerWorld w (engine, LayoutViewerWorld::onScreen);
    var description (new DynamicObject());
    description.getDynamicObject()->setProperty ("type", "GridViewButton");
    description.getDynamicObject()->setProperty ("targetType", "Group");
    description.getDynamicObject()->setProperty ("id", 3);
    const DragAndDropTarget::SourceDetails details (description, nullptr, {});
    EXPECT_TRUE (w.viewer->isInterestedInDragSource (details));
    description.getDynamicObject()->setProperty ("targetType", "Cuelist");
    EXPECT_FALSE (w.viewer->isInterestedInDragSource (details));
    description.getDynamicObject()->setProperty ("targetType", "Group");

    auto* path = w.viewer->addPathFromDrop (description, w.at ({ 5, 5 }));
    ASSERT_NE (path, nullptr);
    EXPECT_EQ (path->niceName, "Group 3");
    EXPECT_EQ (w.layout->paths.items.size(), 4);
    ASSERT_EQ (path->selection.items.size(), 1);
    EXPECT_EQ (path->selection.items[0]->targetType->getValueDataAsString(), "group");
    EXPECT_EQ (path->selection.items[0]->valueFrom->intValue(), 3);
    EXPECT_NEAR (path->position->x, 5.0f, 0.1f);
    EXPECT_NEAR (path->position->y, 5.0f, 0.1f);
}

// The export writes the panel at its size with the screen's pixels; a file
// that cannot be written is reported.
TEST_F (ConsoleEngineTest, LayoutViewerExportsWhatItShows)
{
    LayoutViewerWorld w (engine, LayoutViewerWorld::onScreen);
    const auto file = folder.getChildFile ("plan.png");
    ASSERT_TRUE (file.replaceWithText ("old"));
    ASSERT_TRUE (w.viewer->writePNG (file));
    const auto image = ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getBounds(), w.viewer->getLocalBounds());

    int differing = 0;
    for (int y = 30; y < 420; y += 7)
        for (int x = 0; x < 420; x += 7)
            if (! layoutViewerSameRGB (image.getPixelAt (x, y), w.snapshot.getPixelAt (x, y)))
                ++differing;
    EXPECT_EQ (differing, 0) << "below the toolbar, every sampled pixel as on screen";

    // A folder that cannot be made (a file holds its name) is a failed write.
    const auto notAFolder = folder.getChildFile ("not-a-folder");
    ASSERT_TRUE (notAFolder.replaceWithText ("a file"));
    EXPECT_FALSE (w.viewer->writePNG (notAFolder.getChildFile ("plan.png")));
    EXPECT_TRUE (log.anyLineContains ("cannot write"));
    EXPECT_EQ (notAFolder.loadFileAsString(), "a file");
}
