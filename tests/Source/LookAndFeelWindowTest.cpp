#include <csignal>
#include <gtest/gtest.h>

#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/X11Tools.h"
#include "helpers/TestPaths.h"

using lumivar::test::ProcessRunner;
using lumivar::test::runTool;
using lumivar::test::windowsOf;
using lumivar::test::pumpUntil;

namespace
{
    juce::Image screenshot (const juce::String& window, const juce::File& file)
    {
        file.deleteFile();
        runTool ({ "import", "-window", window, file.getFullPathName() });
        return juce::ImageFileFormat::loadFrom (file);
    }

    juce::uint32 rgb (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB() & 0xFFFFFF; }

    /** The menu bar's bottom row (its 2-px line in FF222222 darkened by 0.4),
        under rows of the bar's fill; -1 when it is not drawn yet. */
    int menuBarBottom (const juce::Image& image)
    {
        const int x = image.getWidth() - 5;
        for (int y = 18; y < juce::jmin (image.getHeight(), 200); ++y)
            if (rgb (image, x, y) == 0x181818 && rgb (image, x, y - 1) == 0x222222 && rgb (image, x, y - 17) == 0x222222)
                return y;
        return -1;
    }

    /** Centres of the runs of columns holding text in the bar, left to right. */
    juce::Array<int> menuBarItemCentres (const juce::Image& image, int top)
    {
        juce::Array<int> centres;
        int start = -1, lastText = -100;
        for (int x = 0; x < image.getWidth() / 2; ++x)
        {
            bool text = false;
            for (int y = top + 3; y < top + 17; ++y)
                text = text || rgb (image, x, y) != 0x222222;
            if (text)
            {
                if (x - lastText > 6)
                {
                    if (start >= 0)
                        centres.add ((start + lastText) / 2);
                    start = x;
                }
                lastText = x;
            }
        }
        if (start >= 0)
            centres.add ((start + lastText) / 2);
        return centres;
    }
}

// Run under Xvfb with a window manager (scripts/lumivar.sh test).
TEST (LookAndFeelWindow, TheViewMenuOpensFromTheMenuBarInThePalette)
{
    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-forceNoGL", "1" }));
    ASSERT_TRUE (app.waitForOutput ("started", 30000)) << app.getOutput();

    juce::String window;
    ASSERT_TRUE (pumpUntil ([&]
    {
        const auto windows = windowsOf (app.getPid());
        window = windows.isEmpty() ? juce::String() : windows[0];
        return window.isNotEmpty() && ! lumivar::test::windowGeometry (window).isEmpty();
    }, 30000)) << app.getOutput();

    // Placed where nothing else sits, then drawn: a slow (sanitised) start may still be laying out.
    runTool ({ "xdotool", "windowmove", window, "40", "40" });
    runTool ({ "xdotool", "windowraise", window });

    const auto shot = juce::File::createTempFile (".png");
    juce::Image image;
    int bottom = -1;
    juce::Array<int> items;
    ASSERT_TRUE (pumpUntil ([&]
    {
        image = screenshot (window, shot);
        if (! image.isValid())
            return false;
        bottom = menuBarBottom (image);
        if (bottom < 0)
        {
            runTool ({ "xdotool", "windowmove", window, "40", "40" });
            return false;
        }
        items = menuBarItemCentres (image, bottom - 19);
        return ! items.isEmpty();
    }, 60000)) << "no menu bar; bottom row " << bottom;

    // The bar is 20 px: its fill reaches 19 rows up from the line, and the row above it is not the bar.
    const int top = bottom - 19;
    EXPECT_EQ (rgb (image, image.getWidth() - 5, top), 0x222222u);
    EXPECT_TRUE (top == 0 || rgb (image, image.getWidth() - 5, top - 1) != 0x222222u);

    // "View" is the last menu of the bar.
    int viewX = items.getLast();
    const int viewY = top + 10;
    const auto before = windowsOf (app.getPid());
    juce::String popup;
    // The menu is the largest new window: its drop shadow comes as thin windows of its own.
    const auto findPopup = [&]
    {
        int largest = 0;
        for (auto& w : windowsOf (app.getPid()))
        {
            const auto area = lumivar::test::windowGeometry (w);
            if (! before.contains (w) && area.getWidth() > 40 && area.getHeight() > 20 && area.getWidth() * area.getHeight() > largest)
            {
                largest = area.getWidth() * area.getHeight();
                popup = w;
            }
        }
        return popup.isNotEmpty();
    };
    // A click the program did not see yet is repeated once the menu has had time to show,
    // at the place the bar shows "View" then: a slow start may still lay the bar out again.
    // That time is long: a repeat behind a click handled late would close its menu again.
    juce::StringArray clickedAt;
    for (int attempt = 0; attempt < 4 && popup.isEmpty(); ++attempt)
    {
        if (attempt > 0)
        {
            image = screenshot (window, shot);
            if (image.isValid())
                if (const auto again = menuBarItemCentres (image, top); ! again.isEmpty())
                    viewX = again.getLast();
        }
        clickedAt.add (juce::String (viewX));
        runTool ({ "xdotool", "mousemove", "--window", window, juce::String (viewX), juce::String (viewY), "click", "1" });
        pumpUntil (findPopup, 20000);
    }
    ASSERT_TRUE (popup.isNotEmpty()) << "the View menu did not open; clicked at x " << clickedAt.joinIntoString (", ")
                                     << ", bar items " << items.size();

    // Hover the first row (the menu's 2-px border, then rows of 16 x 1.3 px).
    const auto menuArea = lumivar::test::windowGeometry (popup);
    ASSERT_FALSE (menuArea.isEmpty());
    runTool ({ "xdotool", "mousemove", juce::String (menuArea.getX() + 30), juce::String (menuArea.getY() + 12) });

    bool background = false, hovered = false, hoveredText = false;
    ASSERT_TRUE (pumpUntil ([&]
    {
        const auto menu = screenshot (popup, shot);
        if (! menu.isValid())
            return false;
        background = hovered = hoveredText = false;
        for (int y = 2; y < menu.getHeight() - 2; ++y)
            for (int x = 2; x < menu.getWidth() - 2; ++x)
            {
                const auto c = rgb (menu, x, y);
                const bool inFirstRow = y < 23;
                background = background || (! inFirstRow && c == 0x222222);
                hovered = hovered || (inFirstRow && c == 0xFF922F);
                hoveredText = hoveredText || (inFirstRow && c == 0x222222);
            }
        if (! hovered)
            runTool ({ "xdotool", "mousemove", juce::String (menuArea.getX() + 30), juce::String (menuArea.getY() + 12) });
        return background && hovered && hoveredText;
    }, 40000)) << "background " << (int) background << " hovered " << (int) hovered << " text " << (int) hoveredText;
    shot.deleteFile();

    runTool ({ "xdotool", "key", "Escape" });
    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (30000), 0) << app.getOutput();
}
