#pragma once

// The console's main content in a test window and the checks its list panels
// share: opened from "View" > "Lists", their empty-list text, their first view.

#include <gtest/gtest.h>

#include "Source/LVEngineFixture.h"
#include "MainContentWindow.h"
#include "UI/MainContentComponent.h"

namespace lumivar::test
{
using namespace juce;

/** The console's main content in a window, with its panels and "View" menu as the application sets them up. */
struct ListsMenuWindow : MainContentWindow<MainContentComponent>
{
    /** The item ID of "View" > "Lists" > name, 0 when missing. */
    int listsEntry (const String& name)
    {
        const PopupMenu view = content.getMenuForIndex (2, "View");
        for (PopupMenu::MenuItemIterator it (view); it.next();)
            if (it.getItem().text == "Lists" && it.getItem().subMenu != nullptr)
                for (PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                    if (sub.getItem().text == name)
                        return sub.getItem().itemID;
        return 0;
    }

    /** The built-in layout in a 1920 x 1000 window at the screen's corner, as at a first start. */
    void showDefaultLayout()
    {
        window.setBounds (0, 0, 1920, 1000);
        content.setBounds (window.getLocalBounds());
        ShapeShifterManager::getInstance()->loadLayout (DefaultLayout::create());
        pumpMessagesFor (50);
    }

    /** The panel's content of that name, made the current tab of its frame and showing; null when it does not show. */
    template <class T>
    T* showPanel (const String& name)
    {
        auto* m = ShapeShifterManager::getInstance();
        auto* t = dynamic_cast<T*> (m->showContent (name));
        if (t == nullptr)
            return nullptr;
        for (auto* p : m->openPanels)
            if (p->contents.contains (t))
                p->setCurrentContent (t);
        return pumpUntil ([&] { return t->isShowing(); }) ? t : nullptr;
    }
};

/** Whether anything but the background is drawn in the middle of the list (its empty-list text). */
template <class Panel>
inline bool listPanelDrawsInItsMiddle (Panel& panel)
{
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds());
    const int y = panel.getHeight() / 2;
    for (int dy = -10; dy <= 10; ++dy)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y + dy).getPixelARGB().getNativeARGB() != panel.backgroundColour.getPixelARGB().getNativeARGB())
                return true;
    return false;
}

template <class Panel>
inline void opensFromViewListsAndShowsItsEmptyText (ListsMenuWindow& w, const String& name, const String& addText, const String& emptyText)
{
    const int entry = w.listsEntry (name);
    ASSERT_GT (entry, 0) << name;
    w.content.menuItemSelected (entry, 2);

    Panel* panel = nullptr;
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return (panel = w.openContent<Panel>()) != nullptr && panel->isShowing(); })) << name;
    EXPECT_EQ (panel->contentName, name);
    EXPECT_EQ (panel->manager->getNumItems(), 0);
    EXPECT_EQ (panel->emptyText, emptyText);
    EXPECT_EQ (panel->addItemLabel, addText);
    EXPECT_EQ (panel->searchField, nullptr);
    if (panel->getHeight() < 60)
        panel->setSize (jmax (300, panel->getWidth()), 200);
    EXPECT_TRUE (listPanelDrawsInItsMiddle (*panel)) << name;

    // One item replaces the text with its view.
    panel->manager->addItem (nullptr, var(), false);
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return panel->getItemViewsCopy().size() == 1; })) << name;
    panel->manager->clear();
}
} // namespace lumivar::test
