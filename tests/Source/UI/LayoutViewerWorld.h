#pragma once

#include "Source/LVEngineFixture.h"
#include "Source/Definitions/Command/SelectionWorld.h"
#include "Source/Definitions/Layout/LayoutPlacing.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "LVEngine.h"
#include "UI/LayoutViewer.h"
#include "Definitions/Layout/LayoutManager.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/Tracker/Tracker.h"
#include "Definitions/Tracker/TrackerManager.h"

namespace lumivar::test
{

/** Layout 1 (-10..10 on both axes) with a Point path for each of fixtures 1-3
    at (-5, 0), (0, 0) and (5, 0), shown by a 420 x 420 viewer: the plan is
    (10, 20, 400, 400), 20 pixels a unit. On screen the viewer fills a window;
    off screen each settle paints it into the snapshot, which places the plan
    and fills the pick image as a paint on screen does. */
struct LayoutViewerWorld
{
    /** shownElsewhere: no viewer of its own; the test sets viewer to one it shows. */
    enum Where { offScreen, onScreen, shownElsewhere };

    LayoutViewerWorld (LVEngine& e, Where where) : engine (e)
    {
        // The fixture world stands in its own engine; the viewer reads the console's.
        juce::Engine::mainEngine = &engine;
        for (int id = 1; id <= 3; ++id)
            world.fixture (id);
        layout = LayoutManager::getInstance()->addItem (nullptr, juce::var(), false);
        for (int id = 1; id <= 3; ++id)
            placeOnLayout (*layout, world.brain->getFixtureById (id), { (float) (id - 2) * 5.0f, 0 });
        // The list's events of the project's clear come first: a removal resets the setting.
        pumpMessagesFor (30);
        engine.layoutViewerLayout->setTargetContainer (layout);

        if (where == shownElsewhere)
            return;
        ownViewer = std::make_unique<LayoutViewer>();
        viewer = ownViewer.get();
        if (where == onScreen)
        {
            window = std::make_unique<TestWindow> (420, 420);
            window->addAndMakeVisible (viewer);
            viewer->setBounds (window->getLocalBounds());
        }
        else
        {
            viewer->setSize (420, 420);
        }
        settle();
    }

    ~LayoutViewerWorld()
    {
        ownViewer.reset();
        window.reset();
        engine.layoutViewerLayout->setTargetContainer (nullptr);
        if (auto* trackers = TrackerManager::getInstanceWithoutCreating())
            trackers->clear();
        ProgrammerManager::getInstance()->clear();
    }

    void settle()
    {
        viewer->repaint();
        pumpMessagesFor (60);
        snapshot = viewer->createComponentSnapshot (viewer->getLocalBounds());
    }

    /** Where a layout point lies in the viewer. */
    juce::Point<int> at (juce::Point<float> layoutPoint)
    {
        const auto& m = viewer->getMapping();
        return (m.area.getPosition() + m.toPlan (layoutPoint)).roundToInt();
    }

    juce::Colour pixel (juce::Point<int> p)     { return snapshot.getPixelAt (p.x, p.y); }

    /** A stopped tracker of the project's list aimed at target, steered by the layout on the plane. */
    Tracker* steeredTracker (juce::Vector3D<float> target, const juce::String& plane)
    {
        auto* t = TrackerManager::getInstance()->addItem (nullptr, juce::var(), false);
        t->targetPosition->setVector (target.x, target.y, target.z);
        layout->controlTracker->setValue (true);
        layout->trackerId->setValue (t->getID());
        layout->trackerPlane->setValueWithKey (plane);
        return t;
    }

    static bool sameRGB (juce::Colour a, juce::Colour b)
    {
        return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue();
    }

    LVEngine& engine;
    SelectionWorld world;
    Layout* layout = nullptr;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<LayoutViewer> ownViewer;
    LayoutViewer* viewer = nullptr;
    juce::Image snapshot;
};

} // namespace lumivar::test
