/*
 * Runs parameter widgets inside a test window, where repaint timing, real clicks and the current
 * selection matter. SelectedThree selects three containers with equally named parameters, so a
 * widget built for one of them can act on the others too. The timer is stepped by calling its
 * callback by hand, which keeps the repaint counts exact.
 */
#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"

using namespace juce;
using lumivar::test::TestWindow;

namespace
{
    /** A slider that counts the repaints its UI timer asks for. */
    struct CountingSlider : public FloatSliderUI
    {
        using FloatSliderUI::FloatSliderUI;
        // Counts the call and then passes it on, so the slider still repaints as usual.
        void handlePaintTimerInternal() override   { ++timerRepaints; FloatSliderUI::handlePaintTimerInternal(); }
        int timerRepaints = 0;
    };

    /** Three selected containers, each with the same "On" and "Level". */
    struct SelectedThree
    {
        SelectedThree()
        {
            for (int i = 0; i < 3; ++i)
            {
                auto* c = new ControllableContainer ("Item " + String (i + 1));
                c->addBoolParameter ("On", "", false);
                c->addControllable (new FloatParameter ("Level", "", 0.0, 0.0, 1.0));
                items.add (c);
            }
            Array<Inspectable*> all;
            for (auto* c : items)
                all.add (c);
            manager.selectInspectables (all);
        }

        // The selection is emptied here because items is declared after manager and is therefore
        // destroyed before it; otherwise the manager would still hold deleted containers. The
        // shared instances are dropped so that the next test starts with fresh ones.
        ~SelectedThree()
        {
            manager.clearSelection (false);
            UndoMaster::deleteInstance();
            AssetManager::deleteInstance();
            OndrelUITimers::deleteInstance();
        }

        template <class T>
        T* param (int item, const String& name)    { return dynamic_cast<T*> (items[item]->getControllableByName (name, true)); }

        InspectableSelectionManager manager { true };
        OwnedArray<ControllableContainer> items;
    };
}

TEST (ParameterUI, RepaintsOncePerTimerTickHoweverManyChanges)
{
    SelectedThree world;
    TestWindow window;
    CountingSlider slider (Array<Parameter*> { world.param<FloatParameter> (0, "Level") });
    window.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 200, 18);

    auto* level = world.param<FloatParameter> (0, "Level");
    // Twenty changes arrive before the first tick and must be merged into one repaint. The second
    // tick finds nothing new, so the count stays at 1.
    for (int i = 1; i <= 20; ++i)
        level->setValue (i / 20.0);

    auto* timers = OndrelUITimers::getInstance();
    auto tick = [&]
    {
        // Stands in for the real timer, so no waiting is involved.
        timers->timerCallback (0);
        // Paints now, as the window system would after the repaint.
        slider.createComponentSnapshot (slider.getLocalBounds());
    };
    tick();
    tick();
    EXPECT_EQ (slider.timerRepaints, 1);

    // A change the bar does not show (same pixel, same text) asks for nothing.
    level->setValue (0.5);
    tick();
    EXPECT_EQ (slider.timerRepaints, 2);
    // On a bar 200 px wide the step of 0.00001 moves the edge by 0.002 px, and it does not reach
    // the decimals shown.
    level->setValue (0.50001);
    tick();
    EXPECT_EQ (slider.timerRepaints, 2);
}

TEST (ParameterUI, AToggleClickIsOneUndoStepForTheWholeSelection)
{
    SelectedThree world;
    // Makes the selection differ (false, false, true), which is what brings up the frame and gives
    // undo a mixed state to restore.
    world.param<BoolParameter> (2, "On")->setValue (true);
    TestWindow window;
    BoolToggleUI toggle (Array<BoolParameter*> { world.param<BoolParameter> (0, "On") });
    window.addAndMakeVisible (toggle);
    toggle.setBounds (0, 0, 200, 18);
    // Only the first item's parameter was passed in; the widget found the matching "On" of the
    // other two through the selection.
    EXPECT_EQ (toggle.parameters.size(), 3);

    auto framed = [&]
    {
        // The yellow frame of differing values, drawn over the widget.
        const auto pixel = window.createComponentSnapshot ({ 0, 0, 200, 18 }).getPixelAt (100, 1);
        return pixel.getRed() > 120 && pixel.getGreen() > 120 && pixel.getBlue() < 60;
    };
    EXPECT_TRUE (framed());

    window.click ({ 190, 9 });
    // The click gives the whole selection one value instead of flipping each item, so the third
    // stays true.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (world.param<BoolParameter> (i, "On")->boolValue()) << i;
    EXPECT_FALSE (framed());

    // A single undo returns every item to its own earlier value, not to a common one.
    UndoMaster::getInstance()->undo();
    EXPECT_FALSE (world.param<BoolParameter> (0, "On")->boolValue());
    EXPECT_FALSE (world.param<BoolParameter> (1, "On")->boolValue());
    EXPECT_TRUE (world.param<BoolParameter> (2, "On")->boolValue());
}

TEST (ParameterUI, TooltipFollowsTheEnableTooltipsSetting)
{
    SelectedThree world;
    auto* level = world.param<FloatParameter> (0, "Level");
    level->description = "How much";
    level->setFeedbackOnly (true);

    FloatSliderUI shown (Array<Parameter*> { level });
    EXPECT_EQ (shown.getTooltip(), "How much\nControl Address : " + level->getControlAddress() + " (float) (read only)");

    GlobalSettings::getInstance()->enableTooltips->setValue (false);
    // A new slider is built after the setting has changed, so its tooltip is made with tooltips
    // switched off.
    FloatSliderUI hidden (Array<Parameter*> { level });
    EXPECT_TRUE (hidden.getTooltip().isEmpty());
    // The fixture does not delete this instance, so it is dropped here to keep the changed setting
    // out of later tests.
    GlobalSettings::deleteInstance();
}
