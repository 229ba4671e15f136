#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/ui/shapeshifter/ShapeShifterTestContent.h"

using namespace juce;
using lumivar::test::PanelWorld;
using lumivar::test::TestContent;

namespace
{
    /** x, width of every child of a row, in order. */
    std::vector<std::pair<int, int>> spans (ShapeShifterContainer& c)
    {
        std::vector<std::pair<int, int>> result;
        for (auto* s : c.shifters)
            result.push_back ({ s->getX(), s->getWidth() });
        return result;
    }
}

TEST (ShapeShifterContainer, RowLayoutSharesTheFreeSpace)
{
    struct Case
    {
        const char* what;
        int width;
        std::vector<int> preferred;
        std::vector<bool> flexible;
        std::vector<std::pair<int, int>> expected;
    };

    const Case cases[] = {
        { "equal share", 1000, { 300, 300 }, { false, false }, { { 0, 497 }, { 503, 497 } } },
        { "all to the flexible one", 1200, { 300, 300, 300 }, { false, true, false }, { { 0, 300 }, { 306, 588 }, { 900, 300 } } },
        { "minimums cut the last short", 400, { 300, 300, 300 }, { false, false, false }, { { 0, 150 }, { 156, 150 }, { 312, 88 } } },
    };

    PanelWorld world;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ShapeShifterContainer column (ShapeShifterContainer::VERTICAL);
        auto* row = new ShapeShifterContainer (ShapeShifterContainer::HORIZONTAL);
        column.insertContainerAt (row);

        for (size_t i = 0; i < c.preferred.size(); ++i)
        {
            auto* p = world.panelWith ("P" + String ((int) i), c.flexible[i]);
            p->setPreferredWidth (c.preferred[i]);
            row->insertPanelAt (p, -1, false);
        }

        EXPECT_EQ (row->grabbers.size(), (int) c.preferred.size() - 1);
        row->setSize (c.width, 300);
        EXPECT_EQ (spans (*row), c.expected);
        column.clear();
    }
}

TEST (ShapeShifterContainer, RootWithOneChildFillsItAndALoneChildReplacesItsContainer)
{
    PanelWorld world;
    auto& root = world.manager->rootContainer;
    auto* row = new ShapeShifterContainer (ShapeShifterContainer::HORIZONTAL);
    root.insertContainerAt (row);
    auto* a = world.panelWith ("A");
    auto* b = world.panelWith ("B");
    row->insertPanelAt (a);
    row->insertPanelAt (b);
    root.setSize (100, 40);

    EXPECT_EQ (row->getBounds(), Rectangle<int> (0, 0, 100, 40));
    EXPECT_EQ (row->getPreferredWidth(), 150);
    EXPECT_EQ (row->getPreferredHeight(), 50);
    root.setSize (900, 600);

    // Closing B's only tab deletes B and its content; the row goes, A takes its place.
    const int before = TestContent::alive();
    b->closeTab (b->header.tabs.getFirst());
    EXPECT_EQ (TestContent::alive(), before - 1);
    EXPECT_EQ (world.manager->openPanels.size(), 1);
    ASSERT_EQ (root.shifters.size(), 1);
    EXPECT_EQ (root.shifters.getFirst(), a);
    EXPECT_EQ (a->getPreferredWidth(), 900);
    EXPECT_EQ (a->getBounds(), Rectangle<int> (0, 0, 900, 600));
}

TEST (ShapeShifterContainer, GrabbersFollowTheChildrenAndMoveTheBoundary)
{
    PanelWorld world;
    ShapeShifterContainer row (ShapeShifterContainer::HORIZONTAL);
    ShapeShifterPanel* panels[3];
    for (int i = 0; i < 3; ++i)
        row.insertPanelAt (panels[i] = world.panelWith ("P" + String (i)), -1, false);
    row.setSize (918, 200);
    ASSERT_EQ (row.grabbers.size(), 2);

    // A drag far to the left: the left neighbour stops at 150, the right one grows by the full distance.
    row.grabberGrabUpdate (row.grabbers[0], -250);
    EXPECT_EQ (panels[0]->getWidth(), 150);
    EXPECT_GT (panels[1]->getWidth(), 300);

    auto* second = row.grabbers[1];
    row.removeShifter (panels[0], true);
    EXPECT_EQ (row.grabbers.size(), 1);
    EXPECT_EQ (row.grabbers[0], second);
    EXPECT_EQ (world.manager->openPanels.size(), 2);
    row.clear();
}

TEST (ShapeShifterPanel, ClosingTheSelectedTabSelectsThePreviousOne)
{
    PanelWorld world;
    auto* p = world.panelWith ("A");
    p->addContent (new TestContent ("B"));
    p->addContent (new TestContent ("C"));
    p->setCurrentContent (p->getContentForName ("B"));

    p->closeTab (p->header.getTabForContent (p->getContentForName ("B")));
    EXPECT_EQ (p->currentContent, p->getContentForName ("A"));
    EXPECT_TRUE (p->header.tabs[0]->selected);

    p->closeTab (p->header.getTabForContent (p->getContentForName ("C")));
    EXPECT_EQ (p->currentContent, p->getContentForName ("A"));
    EXPECT_EQ (p->contents.size(), 1);
}

TEST (ShapeShifterPanel, GeometryOfPanelHeaderAndTabs)
{
    PanelWorld world;
    auto* p = world.panelWith ("Logger");
    p->setSize (400, 300);
    auto* tab = p->header.tabs.getFirst();

    EXPECT_EQ (p->header.getBounds(), Rectangle<int> (2, 2, 396, 24));
    EXPECT_EQ (p->currentContent->contentComponent->getBounds(), Rectangle<int> (2, 27, 396, 271));
    EXPECT_EQ (tab->getX(), 2);
    EXPECT_EQ (tab->getWidth(), tab->getLabelWidth() + 4);
    EXPECT_EQ (tab->getHeight(), 20);

    p->setSize (3, 3);
    EXPECT_EQ (p->header.getHeight(), 0);
}

TEST (ShapeShifterLayout, RecordsAndLoadsSkippingWhatItDoesNotKnow)
{
    PanelWorld world;
    world.registerContent ("Inspector");
    world.registerContent ("Logger");

    const var layout = JSON::parse (R"({ "mainLayout": { "type": 1, "width": 800, "height": 600, "direction": 1, "shifters": [
        { "type": 1, "width": 800, "height": 600, "direction": 1, "shifters": [
            { "type": 0, "width": 100, "height": 600, "currentContent": "Logger", "tabs": [ { "name": "Inspector" }, { "name": "Unknown" }, { "name": "Logger" } ] },
            { "type": 0, "width": 694, "height": 600, "tabs": [ { "name": "Not registered" } ] },
            { "type": 2, "shifters": [ { "type": 0, "tabs": [ { "name": "Logger" } ] } ] } ] } ] },
        "windows": null })");

    world.manager->rootContainer.setSize (800, 600);
    world.manager->loadLayout (layout);

    ASSERT_EQ (world.manager->openPanels.size(), 2);
    auto* first = world.manager->openPanels[0];
    EXPECT_EQ (first->contents.size(), 2);
    EXPECT_EQ (first->currentContent->contentName, "Logger");
    EXPECT_EQ (first->getPreferredWidth(), 150);
    EXPECT_TRUE (world.manager->openPanels[1]->contents.isEmpty());

    const var taken = world.manager->getCurrentLayout();
    EXPECT_TRUE (taken["windows"].isVoid());
    EXPECT_EQ ((int) taken["mainLayout"]["direction"], 2);
    EXPECT_TRUE (taken["mainLayout"]["shifters"][0]["shifters"][1]["tabs"].isVoid());

    // Anything but an object changes nothing.
    world.manager->loadLayout (var ("panels"));
    EXPECT_EQ (world.manager->openPanels.size(), 2);
}

TEST (ShapeShifterManager, WithoutMainWindowKeepsTheGivenLayoutAndOpensNothing)
{
    PanelWorld world;
    world.withWindow = false;
    world.registerContent ("Inspector");

    EXPECT_EQ (world.manager->showContent ("Inspector"), nullptr);
    EXPECT_EQ (world.manager->createPanel (new TestContent ("X")), nullptr);
    EXPECT_TRUE (world.manager->openPanels.isEmpty());

    const var layout = JSON::parse (R"({ "mainLayout": { "type": 1, "shifters": [ { "type": 0, "tabs": [ { "name": "Inspector" } ] } ] } })");
    world.manager->loadLayout (layout);
    EXPECT_TRUE (world.manager->openPanels.isEmpty());
    EXPECT_EQ (JSON::toString (world.manager->getCurrentLayout()), JSON::toString (layout));

    world.manager->loadLayout (var (3));
    EXPECT_EQ (JSON::toString (world.manager->getCurrentLayout()), JSON::toString (layout));
}

TEST (ShapeShifterManager, ShowContentDocksIntoAnEmptyAreaAndFindsOpenContents)
{
    PanelWorld world;
    world.registerContent ("Inspector");

    EXPECT_EQ (world.manager->showContent ("Nothing"), nullptr);
    auto* c = world.manager->showContent ("Inspector");
    ASSERT_NE (c, nullptr);
    ASSERT_EQ (world.manager->rootContainer.shifters.size(), 1);

    // Open already: brought forward, nothing new.
    EXPECT_EQ (world.manager->showContent ("Inspector"), c);
    EXPECT_EQ (world.manager->openPanels.size(), 1);

    world.manager->clearAllPanelsAndWindows();
    EXPECT_TRUE (world.manager->openPanels.isEmpty());
    EXPECT_TRUE (world.manager->rootContainer.shifters.isEmpty());
}

TEST (ShapeShifterManager, ViewMenuNumbersTheCatalogueWithUncategorisedFirst)
{
    PanelWorld world;
    for (auto* name : { "Inspector", "Outliner", "Groups", "Help" })
        world.registerContent (name);
    world.manager->panelCategories.set ("Groups", "Lists");
    world.manager->panelCategories.set ("Help", "");

    const PopupMenu menu = world.manager->createViewMenu();
    StringArray items;
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        items.add (it.getItem().text + "=" + String::toHexString (it.getItem().itemID));
    // The "Layout" submenu and "Lock Panels" come first, then a separator.
    EXPECT_EQ (items.joinIntoString (" | "), "Layout=0 | Lock Panels=32004 | =0 | Inspector=31001 | Outliner=31002 | Lists=0");

    world.manager->handleViewMenuCommand (ShapeShifterManager::panelCommandBase + 2);
    ASSERT_EQ (world.manager->openPanels.size(), 1);
    EXPECT_EQ (world.manager->openPanels[0]->currentContent->contentName, "Outliner");
}

TEST (ShapeShifterPanel, TabsThatDoNotFitHideBehindAnArrowWhoseMenuSelectsThem)
{
    PanelWorld world;
    auto* p = world.panelOf ({ "Interfaces", "Channels config", "Fixture Types", "Programmers" });
    p->setSize (1000, 300);
    EXPECT_FALSE (p->header.getOverflowButton()->isVisible());
    for (auto* t : p->header.tabs)
    {
        EXPECT_TRUE (t->isVisible());
    }

    // Room for about two tabs: the others go behind the arrow, the selected one stays.
    const int twoTabs = p->header.tabs[0]->getLabelWidth() + p->header.tabs[1]->getLabelWidth() + 16
                      + ShapeShifterPanelHeader::overflowButtonWidth + 8;
    p->setSize (twoTabs, 300);
    auto* arrow = p->header.getOverflowButton();
    ASSERT_TRUE (arrow->isVisible());
    EXPECT_EQ (arrow->getRight(), p->header.getWidth());
    for (auto* t : p->header.tabs)
    {
        if (t->isVisible())
        {
            EXPECT_LE (t->getRight(), arrow->getX()) << t->panelLabel.getText();
        }
    }
    EXPECT_TRUE (p->header.tabs[0]->isVisible());
    EXPECT_FALSE (p->header.tabs[3]->isVisible());

    const PopupMenu menu = p->header.getOverflowMenu();
    StringArray names;
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        names.add (it.getItem().text);
        EXPECT_EQ (it.getItem().isTicked, it.getItem().text == "Interfaces");
    }
    EXPECT_EQ (names, StringArray ({ "Interfaces", "Channels config", "Fixture Types", "Programmers" }));

    // The chosen hidden tab becomes current and takes a place in the bar.
    p->header.selectTabAt (3);
    EXPECT_EQ (p->currentContent, p->getContentForName ("Programmers"));
    EXPECT_TRUE (p->header.tabs[3]->isVisible());
    EXPECT_GT (p->header.tabs[3]->getWidth(), 0);
    EXPECT_LE (p->header.tabs[3]->getRight(), arrow->getX());
    EXPECT_EQ (p->currentContent->contentComponent->getParentComponent(), p);
    EXPECT_EQ (p->getContentForName ("Interfaces")->contentComponent->getParentComponent(), nullptr);
}

TEST (ShapeShifterLayout, ACurrentContentThatCannotBeMadeFallsBackToTheFirstTab)
{
    PanelWorld world;
    world.registerContent ("Interfaces");
    world.registerContent ("Programmers");
    const var layout = JSON::parse (R"({ "mainLayout": { "type": 1, "width": 800, "height": 600, "direction": 1, "shifters": [
        { "type": 0, "width": 800, "height": 600, "currentContent": "Input Panel",
          "tabs": [ { "name": "Input Panel" }, { "name": "Interfaces" }, { "name": "Programmers" } ] } ] }, "windows": null })");
    world.manager->rootContainer.setSize (800, 600);
    world.manager->loadLayout (layout);

    ASSERT_EQ (world.manager->openPanels.size(), 1);
    auto* p = world.manager->openPanels[0];
    EXPECT_EQ (p->currentContent, p->getContentForName ("Interfaces"));
    EXPECT_TRUE (p->header.tabs[0]->selected);
    EXPECT_FALSE (p->header.tabs[1]->selected);
}

TEST (ShapeShifterPanel, AnEmptyFrameSaysHowToFillIt)
{
    PanelWorld world;
    auto* p = world.manager->createPanel (nullptr);
    p->setSize (400, 200);

    auto textPixelsIn = [] (Component& c)
    {
        const auto image = c.createComponentSnapshot (c.getLocalBounds());
        int n = 0;
        for (int y = c.getHeight() / 2 - 12; y < c.getHeight() / 2 + 12; ++y)
            for (int x = 20; x < c.getWidth() - 20; ++x)
                n += image.getPixelAt (x, y).getBrightness() > 0.3f ? 1 : 0;
        return n;
    };
    EXPECT_GT (textPixelsIn (*p), 20);

    p->addContent (new TestContent ("Logger"));
    EXPECT_EQ (textPixelsIn (*p), 0);
}
