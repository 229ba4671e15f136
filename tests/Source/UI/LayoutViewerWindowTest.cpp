#include "Source/LVEngineFixture.h"
#include "Source/Definitions/Command/SelectionWorld.h"
#include "Source/Definitions/Layout/LayoutPlacing.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "LVEngine.h"
#include "UserInputManager.h"
#include "UI/LayoutViewer.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Layout 1 (-10..10 on both axes) with a Point path for each of fixtures
        1-3 at (-5, 0), (0, 0) and (5, 0), in a viewer filling a 420 x 420 window. */
    struct LayoutViewerWorld
    {
        explicit LayoutViewerWorld (LVEngine& e) : engine (e)
        {
            // The fixture world stands in its own engine; the viewer reads the console's.
            Engine::mainEngine = &engine;
            for (int id = 1; id <= 3; ++id)
                world.fixture (id);
            layout = LayoutManager::getInstance()->addItem (nullptr, var(), false);
            for (int id = 1; id <= 3; ++id)
                placeOnLayout (*layout, world.brain->getFixtureById (id), { (float) (id - 2) * 5.0f, 0 });
            // The list's events of the project's clear come first: a removal resets the setting.
            pumpMessagesFor (30);
            engine.layoutViewerLayout->setTargetContainer (layout);

            viewer = std::make_unique<LayoutViewer>();
            window.addAndMakeVisible (viewer.get());
            viewer->setBounds (window.getLocalBounds());
            settle();
        }

        ~LayoutViewerWorld()
        {
            engine.layoutViewerLayout->setTargetContainer (nullptr);
            ProgrammerManager::getInstance()->clear();
        }

        void settle()
        {
            viewer->repaint();
            pumpMessagesFor (60);
            snapshot = viewer->createComponentSnapshot (viewer->getLocalBounds());
        }

        /** Where a layout point lies in the window. */
        Point<int> at (Point<float> layoutPoint)
        {
            const auto& m = viewer->getMapping();
            return (m.area.getPosition() + m.toPlan (layoutPoint)).roundToInt();
        }

        Colour pixel (Point<int> p)     { return snapshot.getPixelAt (p.x, p.y); }

        LVEngine& engine;
        SelectionWorld world;
        Layout* layout = nullptr;
        TestWindow window { 420, 420 };
        std::unique_ptr<LayoutViewer> viewer;
        Image snapshot;
    };

    bool layoutViewerSameRGB (Colour a, Colour b)
    {
        return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue();
    }
}

// A square plan centred below the toolbar, black beside it, the three tiles
// outlined on it; "No Layout selected" leaves only the message.
TEST_F (ConsoleEngineTest, LayoutViewerDrawsTheSettingsLayoutAndItsTiles)
{
    LayoutViewerWorld w (engine);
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
    LayoutViewerWorld w (engine);
    w.window.click (w.at ({ 0, 0 }));
    pumpMessagesFor (30);
    auto* programmer = UserInputManager::getInstance()->getProgrammer (false);
    ASSERT_NE (programmer, nullptr);
    auto* command = programmer->getCurrentCommand();
    ASSERT_NE (command, nullptr);
    EXPECT_EQ (SelectionWorld::names (command->selection), "2.0");

    w.viewer->editModeButton.setToggleState (true, sendNotificationSync);
    w.settle();
    auto* second = w.layout->paths.items[1];
    w.window.drag (w.at ({ 0, 0 }), w.at ({ 0, 5 }));
    EXPECT_NEAR (second->position->x, 0.0f, 0.1f);
    EXPECT_NEAR (second->position->y, 5.0f, 0.1f);

    // With a snap size the dragged path lands on the grid.
    w.layout->gridSnapSize->setValue (2.0f);
    w.settle();
    w.window.drag (w.at ({ 0, 5 }), w.at ({ 3.1f, 5 }));
    EXPECT_FLOAT_EQ (second->position->x, 4.0f);
    EXPECT_FLOAT_EQ (second->position->y, 6.0f);
}

// A rod's end handle sets its size and angle; a grid corner resizes it about the opposite one.
TEST_F (ConsoleEngineTest, LayoutViewerRodAndGridDrags)
{
    LayoutViewerWorld w (engine);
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

    w.window.drag (w.at ({ 2, 0 }), w.at ({ 0, 3 }));
    EXPECT_NEAR (rod->rodSize->floatValue(), 6.0f, 0.15f);
    EXPECT_NEAR (rod->rodAngle->floatValue(), -90.0f, 2.0f) << "pointing up turns the other way from +x";

    // Corner 2 (top right, at (-3, -3)) dragged to (-1, -1): the anchor (-7, -7) stays.
    w.layout->computeData (true);
    w.settle();
    w.window.drag (w.at ({ -3, -3 }), w.at ({ -1, -1 }));
    EXPECT_NEAR (grid->gridSize->x, 6.0f, 0.15f);
    EXPECT_NEAR (grid->gridSize->y, 6.0f, 0.15f);
    EXPECT_NEAR (grid->position->x, -4.0f, 0.1f);
    EXPECT_NEAR (grid->position->y, -4.0f, 0.1f);
}

// A fixture or group button from a pool grid becomes a Point path at the drop point.
TEST_F (ConsoleEngineTest, LayoutViewerTakesGridButtonDrops)
{
    LayoutViewerWorld w (engine);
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
    LayoutViewerWorld w (engine);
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

    EXPECT_FALSE (w.viewer->writePNG (folder.getChildFile ("missing-folder").getChildFile ("plan.png")));
    EXPECT_TRUE (log.anyLineContains ("cannot write"));
}
