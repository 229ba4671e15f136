// Menus leave no trace: the "View" menu opened from the menu bar shows the
// same pixels on the X display each time, also after list panels were added,
// one of them while the menu was open. Run with either renderer of the main
// content, since the content's drawing is what could leave a trace.

#include "Source/UI/ListsMenuWindow.h"
#include "helpers/ScreenGrab.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;
using lumivar::test::pumpUntil;

namespace
{
    /** The renderer chosen before the window sets it up, as -forceGL and -forceNoGL do. */
    struct MenuTracesRenderer
    {
        explicit MenuTracesRenderer (bool openGL)       { GlobalSettings::getInstance()->useGLRenderer->setValue (openGL); }
    };

    /** The console's main content under its menu bar, as the main window shows them. */
    struct MenuTracesWindow : MenuTracesRenderer, ListsMenuWindow
    {
        explicit MenuTracesWindow (bool openGL) : MenuTracesRenderer (openGL)
        {
            window.addAndMakeVisible (bar);
            bar.setBounds (0, 0, window.getWidth(), 20);
            content.setBounds (window.getLocalBounds().withTrimmedTop (20));
            // The pointer away from every menu, so that no row is highlighted by it.
            lumivar::test::runTool ({ "xdotool", "mousemove", "1910", "1070" });
            // In front, as the application is when its menus open: a menu closes when it is not.
            window.toFront (true);
            pumpUntil ([] { return Process::isForegroundProcess(); });
            lumivar::test::pumpMessagesFor (50);
        }

        ~MenuTracesWindow()     { closeMenus(); }

        /** The open menu's window; null when none shows. */
        static Component* openMenu()
        {
            auto& desktop = Desktop::getInstance();
            for (int i = desktop.getNumComponents(); --i >= 0;)
                if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
                    return c;
            return nullptr;
        }

        /** Opens "View" from the bar and gives what the screen shows of its window once it shows its
            rows and two grabs agree (a menu's window is blank for a moment after it opens). */
        Image openViewAndGrab()
        {
            bar.showMenu (2);
            Image last, shown;
            pumpUntil ([&]
            {
                // Time for the menu's window to paint between two grabs.
                lumivar::test::pumpMessagesFor (100);
                auto* menu = openMenu();
                if (menu == nullptr)
                {
                    // The bar hears of the last menu's end later: until then it keeps that one as open.
                    bar.showMenu (2);
                    return false;
                }
                shown = lumivar::test::grabScreenArea (menu->getScreenBounds());
                const bool settled = last.isValid() && lumivar::test::differingPixels (last, shown, shown.getBounds()) == 0;
                last = shown;
                return settled && hasText (shown);
            }, 30000);
            return shown;
        }

        /** Whether anything but the menu's background shows: its rows' texts. */
        static bool hasText (const Image& image)
        {
            const auto background = image.getPixelAt (image.getWidth() / 2, 2).getARGB();
            int other = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    other += image.getPixelAt (x, y).getARGB() != background ? 1 : 0;
            return other > image.getWidth();
        }

        void closeMenus()
        {
            PopupMenu::dismissAllActiveMenus();
            pumpUntil ([] { return openMenu() == nullptr; });
            lumivar::test::pumpMessagesFor (30);
        }

        bool openList (const String& name)
        {
            const int entry = listsEntry (name);
            if (entry == 0)
                return false;
            content.menuItemSelected (entry, 2);
            return pumpUntil ([&]
            {
                for (auto* p : ShapeShifterManager::getInstance()->openPanels)
                    for (auto* c : p->contents)
                        if (c->contentName == name && c->contentComponent != nullptr && c->contentComponent->isShowing())
                            return true;
                return false;
            });
        }

        MenuBarComponent bar { &content };
    };

    void menuTracesOpenedAgainDrawsTheSame (bool openGL)
    {
        MenuTracesWindow w (openGL);
        ASSERT_EQ (w.bar.getModel(), &w.content);
        EXPECT_EQ (OpenGLContext::getContextAttachedTo (w.content) != nullptr, openGL);

        const auto first = w.openViewAndGrab();
        ASSERT_TRUE (first.isValid());
        ASSERT_GT (first.getHeight(), 40) << "the menu's rows";
        w.closeMenus();

        ASSERT_TRUE (w.openList ("Fixtures"));
        const auto again = w.openViewAndGrab();
        EXPECT_EQ (lumivar::test::differingPixels (first, again, first.getBounds()), 0) << "after a list panel was added";

        // A panel added while the menu is open, then the menu opened anew.
        ASSERT_TRUE (w.openList ("Groups"));
        w.closeMenus();
        const auto afterOpenAdd = w.openViewAndGrab();
        EXPECT_EQ (lumivar::test::differingPixels (first, afterOpenAdd, first.getBounds()), 0) << "after a panel was added while it was open";
    }
}

TEST_F (ConsoleEngineTest, MenuTracesTheViewMenuOpenedAgainDrawsTheSamePixelsWithTheSoftwareRenderer)
{
    menuTracesOpenedAgainDrawsTheSame (false);
}

TEST_F (ConsoleEngineTest, MenuTracesTheViewMenuOpenedAgainDrawsTheSamePixelsWithOpenGL)
{
    if (SystemStats::getEnvironmentVariable ("LUMIVAR_FORCE_NO_GL", {}) == "1")
        GTEST_SKIP() << "no OpenGL renderer: LUMIVAR_FORCE_NO_GL keeps the software one (the sanitised stage)";
    menuTracesOpenedAgainDrawsTheSame (true);
}
