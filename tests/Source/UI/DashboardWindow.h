#pragma once

#include "ListsMenuWindow.h"
#include "helpers/XPointer.h"
#include <juce_ondrelui/dashboard/ui/DashboardManagerView.h>

namespace lumivar::test
{

/** The console's main content with its dashboard panel, and the pointer and
    keys of xdotool that the dashboard window tests drive it with. */
struct DashboardWindow : ListsMenuWindow
{
    /** "View" > "Ondrel Tools" > "Dashboard", docked in the empty panel area:
        the panel once it shows (after 5 s, whatever was found). */
    DashboardManagerView* openDashboardPanel()
    {
        const PopupMenu view = content.getMenuForIndex (2, "View");
        int id = 0;
        for (PopupMenu::MenuItemIterator it (view); it.next();)
            if (it.getItem().text == "Ondrel Tools" && it.getItem().subMenu != nullptr)
                for (PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                    if (sub.getItem().text == "Dashboard")
                        id = sub.getItem().itemID;
        if (id == 0)
            return nullptr;

        content.menuItemSelected (id, 2);
        DashboardManagerView* panel = nullptr;
        pumpUntil ([&] { return (panel = openContent<DashboardManagerView>()) != nullptr && panel->isShowing(); });
        return panel;
    }

    static void moveTo (Point<int> screen)      { movePointer (screen); }

    static void clickAt (Point<int> screen, int button = 1)
    {
        runTool ({ "xdotool", "mousemove", String (screen.x), String (screen.y), "click", String (button) });
    }

    /** Moved there first, then pressed and released, each step handled before the next. */
    static void pressAt (Point<int> screen, int button = 1)
    {
        moveTo (screen);
        pumpMessagesFor (50);
        runTool ({ "xdotool", "mousedown", String (button) });
        pumpMessagesFor (50);
        runTool ({ "xdotool", "mouseup", String (button) });
    }

    static void dragAlong (Point<int> from, Point<int> to)     { dragPointer (from, to); }

    static void keys (const String& combo)     { runTool ({ "xdotool", "key", "--clearmodifiers", combo }); }

    static bool hasPixel (const Image& image, Colour colour)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).withAlpha (1.0f) == colour)
                    return true;
        return false;
    }
};

} // namespace lumivar::test
