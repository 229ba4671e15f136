/*
 * Shows the conductor panel in a window and checks the pixels it draws. The panel is made through
 * the catalogue, which also creates the singleton view the tests then read. After a GO the tests
 * wait for the panel's fields first and then look at window snapshots, so a label with the right
 * text that is hidden or drawn in another colour fails too.
 */
#include "Source/LVEngineFixture.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/ConductorInfos.h"
#include "ConductorInfosRig.h"
#include "UI/PanelCatalogue.h"
#include "UI/SingletonViewContent.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::TestWindow;
using lumivar::test::pumpUntil;
using lumivar::test::drainMessages;
using lumivar::test::pumpMessagesFor;

namespace
{
    /** The panel as the catalogue makes it at an opening. */
    std::unique_ptr<ShapeShifterContent> conductorInfosWindowPanel()
    {
        // The name is both the search key and the creator's argument. The caller owns the result;
        // an unknown name gives null.
        for (auto& row : PanelCatalogue::getRows())
            if (row.name == "Conductor Infos")
                return std::unique_ptr<ShapeShifterContent> (row.creator.create (row.name));
        return nullptr;
    }

    /** True when some pixel of the area, in the window, is exactly the colour. */
    bool conductorInfosWindowShows (TestWindow& window, Component& area, Colour colour)
    {
        // Only this part of the window is drawn, with whatever lies over it. Alpha is ignored but
        // the colour must match exactly, so softened letter edges do not count and one fully
        // covered pixel is enough.
        const auto bounds = window.getLocalArea (&area, area.getLocalBounds());
        const auto image = window.createComponentSnapshot (bounds);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).withAlpha ((uint8) 255) == colour)
                    return true;
        return false;
    }
}

TEST_F (ConsoleEngineTest, ConductorInfosDrawsTheNextCueAndTheFilledCrossfadeAfterAGo)
{
    // Strokes wide enough to cover whole pixels in the next cue's colour.
    engine.textFontSize->setValue (28);
    lumivar::test::ConductorInfosRig rig (2);
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    while (cuelist->cues.items.size() < 2)
        cuelist->cues.addItem (nullptr, var(), false);
    cuelist->cues.items[0]->setNiceName ("Intro");
    cuelist->cues.items[1]->setNiceName ("Storm");
    for (int i = 0; i < 2; ++i)
        lumivar::test::ConductorInfosRig::giveFull (cuelist->cues.items[i], i + 1);
    drainMessages();

    TestWindow window (900, 600);
    // Declared after the window and so destroyed before it; adding the content to the window does
    // not hand over ownership.
    auto panel = conductorInfosWindowPanel();
    ASSERT_NE (panel, nullptr);
    auto* content = dynamic_cast<SingletonViewContent*> (panel.get());
    ASSERT_NE (content, nullptr);
    // Fetched without creating, which shows that the catalogue's creator has made the view.
    auto* infos = ConductorInfos::getInstanceWithoutCreating();
    ASSERT_NE (infos, nullptr);
    ASSERT_EQ (content->getView(), infos);
    window.addAndMakeVisible (panel->contentComponent);
    panel->contentComponent->setBounds (window.getLocalBounds());
    EXPECT_EQ (infos->nextCueName.getText(), "Intro") << "filled at its first opening";
    ASSERT_NE (infos->getCuelistSlider(), nullptr);

    cuelist->userGo();
    ASSERT_TRUE (pumpUntil ([&] { return infos->nextCueName.getText() == "Storm"; }));
    EXPECT_TRUE (pumpUntil ([&] { return conductorInfosWindowShows (window, infos->nextCueName, Colour (196, 0, 0)); }));
    // The counter-check: the current cue's name is drawn in another colour, so the match above is
    // special to the next cue.
    EXPECT_FALSE (conductorInfosWindowShows (window, infos->currentCueName, Colour (196, 0, 0)));

    // The fade ends at the next cycles: the bar fills.
    ASSERT_TRUE (pumpUntil ([&] { return cuelist->currentFade->floatValue() >= 1.0f; }, 20000));
    auto* bar = infos->getCuelistSlider();
    EXPECT_TRUE (pumpUntil ([&]
    {
        // Ten pixels short of the right end, this point takes the fill colour only when the bar is
        // nearly full. The snapshot covers the whole window, so window coordinates index the image
        // directly.
        const auto p = window.getLocalPoint (bar, Point<int> (bar->getWidth() - 10, bar->getHeight() / 2));
        return window.createComponentSnapshot (window.getLocalBounds()).getPixelAt (p.x, p.y).withAlpha ((uint8) 255)
               == Colour (96, 96, 96);
    }));

    // Dragging over a timing slider leaves the timing practically as it was.
    auto* slider = infos->getTimingSlider (3);
    ASSERT_NE (slider, nullptr);
    auto* fade = cuelist->cues.items[1]->htpInFade.get();
    // Slider 3 is bound to this fade. The drag crosses it from edge to edge and back, which would
    // change an ordinary slider a great deal; here 0.001 is allowed.
    fade->setValue (2.0f);
    const auto from = window.getLocalPoint (slider, Point<int> (2, slider->getHeight() / 2));
    const auto to = window.getLocalPoint (slider, Point<int> (slider->getWidth() - 2, slider->getHeight() / 2));
    window.drag (from, to);
    EXPECT_NEAR (fade->floatValue(), 2.0f, 1e-3f);
    window.drag (to, from);
    EXPECT_NEAR (fade->floatValue(), 2.0f, 1e-3f);

    // Closing the panel keeps the view for the next opening.
    panel.reset();
    // The same pointer means the view was kept and not made anew.
    EXPECT_EQ (ConductorInfos::getInstanceWithoutCreating(), infos);
    CuelistManager::getInstance()->clear();
    drainMessages();
}

// The words over the timing grid name the next cue's timings: they show with
// the values beside them, and go with them once the last cue is played.
TEST_F (ConsoleEngineTest, ConductorInfosShowsTimingWordsOnlyWithTheNextCuesValues)
{
    // With a single cue, one GO plays both the first and the last cue, so the panel goes from a
    // next cue to none in one step.
    lumivar::test::ConductorInfosRig rig (1);
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    while (cuelist->cues.items.size() < 1)
        cuelist->cues.addItem (nullptr, var(), false);
    lumivar::test::ConductorInfosRig::giveFull (cuelist->cues.items[0], 1);
    cuelist->cues.items[0]->htpInFade->setValue (2.5);
    drainMessages();

    TestWindow window (900, 600);
    auto panel = conductorInfosWindowPanel();
    ASSERT_NE (panel, nullptr);
    window.addAndMakeVisible (panel->contentComponent);
    panel->contentComponent->setBounds (window.getLocalBounds());
    auto* infos = ConductorInfos::getInstanceWithoutCreating();
    ASSERT_NE (infos, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return infos->getTimingSlider (3) != nullptr; })) << "the first cue is next";

    const Colour next (196, 0, 0);
    for (auto* header : { &infos->upHeader, &infos->downHeader, &infos->ltpHeader, &infos->delayHeader, &infos->fadeHeader })
    {
        // Both checks are needed: a label can be showing and still draw nothing in the expected
        // colour.
        EXPECT_TRUE (header->isShowing()) << header->getText();
        EXPECT_TRUE (conductorInfosWindowShows (window, *header, next)) << header->getText();
    }
    for (int i = 0; i < 6; ++i)
        ASSERT_NE (infos->getTimingSlider (i), nullptr) << i;
    EXPECT_TRUE (infos->getTimingSlider (3)->isShowing());
    EXPECT_EQ (infos->getTimingSlider (3)->getValueText(), "2.500");

    // The only cue is played: nothing comes next, no word is left alone.
    cuelist->userGo();
    ASSERT_TRUE (pumpUntil ([&] { return infos->currentCueName.getText().isNotEmpty() && infos->getTimingSlider (3) == nullptr; }));
    // The checks below look for something absent, so repaints still queued get a little more time
    // to finish.
    pumpMessagesFor (50);
    for (auto* header : { &infos->upHeader, &infos->downHeader, &infos->ltpHeader, &infos->delayHeader, &infos->fadeHeader })
    {
        EXPECT_FALSE (header->isShowing()) << header->getText();
        EXPECT_FALSE (conductorInfosWindowShows (window, *header, next)) << header->getText();
    }

    // The cuelist is still on after its GO, so it is switched off before it is removed.
    cuelist->off();
    CuelistManager::getInstance()->clear();
    drainMessages();
}
