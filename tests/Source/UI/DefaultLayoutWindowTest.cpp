/*
 * Loads the built-in panel layout into a window and drives it through its tab headers and the
 * fixture list. One test selects the tabs of the open panels in turn and checks which content is
 * on show. The other takes the height of a fixture view laid out without animation as its
 * reference, then holds animated views against it, first in a shown panel and then in a hidden
 * one. View changes arrive through the message loop, so both tests pump messages between an action
 * and its check.
 */
#include "Source/LVEngineFixture.h"
#include "Source/UI/ListsMenuWindow.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Fixture/FixtureManagerUI.h"
#include "UI/DefaultLayout.h"
#include "UI/PanelCatalogue.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;

namespace
{
    /** The main content with the built-in layout loaded, as at a first start. */
    struct DefaultLayoutWindow : ListsMenuWindow
    {
        DefaultLayoutWindow()     { showDefaultLayout(); }
    };

    // Contents without a component are skipped, so a panel holding nothing else returns true.
    bool showsOnlyItsCurrentContent (ShapeShifterPanel& panel)
    {
        for (auto* c : panel.contents)
        {
            auto* component = c->contentComponent;
            const bool current = c == panel.currentContent;
            if (component == nullptr)
                continue;
            // A leftover content that is still a child of the panel and showing gives false !=
            // true and fails; one that is parented but hidden passes.
            if (current != (component->getParentComponent() == &panel && component->isShowing()))
                return false;
        }
        return true;
    }
}

TEST_F (ConsoleEngineTest, EverySelectedTabOfTheDefaultLayoutShowsItsOwnPanel)
{
    DefaultLayoutWindow w;
    auto* m = ShapeShifterManager::getInstance();
    // With no open panel the loops below would check nothing and the test would pass.
    ASSERT_FALSE (m->openPanels.isEmpty());

    for (auto* panel : m->openPanels)
    {
        // A layout's current content this build cannot make falls back to the first tab.
        if (! panel->contents.isEmpty())
        {
            EXPECT_NE (panel->currentContent, nullptr);
        }

        for (int i = 0; i < panel->header.tabs.size(); ++i)
        {
            auto* tab = panel->header.tabs[i];
            const String name = tab->content->contentName;
            panel->header.selectTabAt (i);
            lumivar::test::pumpMessagesFor (10);
            EXPECT_EQ (panel->currentContent, tab->content) << name;
            EXPECT_TRUE (tab->selected) << name;
            EXPECT_TRUE (tab->isVisible() && tab->getWidth() > 0 && tab->getRight() <= panel->header.getWidth()) << name;
            EXPECT_TRUE (showsOnlyItsCurrentContent (*panel)) << name;
        }
    }
}

TEST_F (ConsoleEngineTest, ANewFixtureViewReachesItsFullHeightAlsoWhenItsPanelIsHidden)
{
    DefaultLayoutWindow w;
    using FixturePanel = FixtureManagerUI;
    auto* m = ShapeShifterManager::getInstance();
    auto* panel = dynamic_cast<FixturePanel*> (m->showContent ("Fixtures"));
    ASSERT_NE (panel, nullptr);
    ShapeShifterPanel* frame = nullptr;
    for (auto* p : m->openPanels)
        if (p->contents.contains (panel))
            frame = p;
    // Stays null when no open panel holds the fixture list, and everything below switches tabs
    // through it.
    ASSERT_NE (frame, nullptr);
    frame->setCurrentContent (panel);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return panel->isShowing(); }));

    // The height a view takes when it is laid out without animation.
    panel->animateNewItems = false;
    FixtureManager::getInstance()->addItem (nullptr, var(), false);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return panel->getItemViewsCopy().size() == 1; }));
    const int fullHeight = panel->getItemViewsCopy()[0]->getHeight();
    // A collapsed view must not become the reference, or later views stuck at that height would
    // compare equal.
    ASSERT_GE (fullHeight, 20);
    FixtureManager::getInstance()->clear();
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return panel->getItemViewsCopy().isEmpty(); }));

    panel->animateNewItems = true;
    // All conditions are read in one poll, so a height merely passed through while the animator
    // runs does not count.
    auto endsAtFullHeight = [&]
    {
        return lumivar::test::pumpUntil ([&]
        {
            auto views = panel->getItemViewsCopy();
            return views.size() == 1 && ! panel->itemAnimator.isAnimating() && views[0]->getHeight() == fullHeight;
        });
    };

    FixtureManager::getInstance()->addItem (nullptr, var(), false);
    EXPECT_TRUE (endsAtFullHeight()) << "animated while shown";
    // Keeps the loop running after the animation, so a late relayout that changes the height again
    // is noticed.
    lumivar::test::pumpMessagesFor (300);
    EXPECT_EQ (panel->getItemViewsCopy()[0]->getHeight(), fullHeight);
    FixtureManager::getInstance()->clear();
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return panel->getItemViewsCopy().isEmpty(); }));

    // Added while another tab of its frame is shown, then shown.
    auto* other = frame->contents.getFirst() == panel ? frame->contents.getLast() : frame->contents.getFirst();
    // With a single content in the frame, first and last are both the fixture list and there is no
    // tab to hide it behind.
    ASSERT_NE (other, panel);
    frame->setCurrentContent (other);
    FixtureManager::getInstance()->addItem (nullptr, var(), false);
    // Gives the new view time to be made while its panel is hidden, before the tab comes back.
    lumivar::test::pumpMessagesFor (400);
    frame->setCurrentContent (panel);
    EXPECT_TRUE (endsAtFullHeight()) << "added while hidden";
}
