#include <gtest/gtest.h>

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/app/QueuedXEventsDispatcher.h>
#include "helpers/MessageLoop.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"

// Last: Xlib's macros would break the headers above. JUCE declares its X
// window system, which holds the display connection, only after them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#undef SIZEOF
#undef KeyPress
#include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>

using namespace juce;
using lumivar::test::pumpUntil;

namespace
{
    struct ClickCounter : lumivar::test::TestWindow
    {
        void mouseDown (const MouseEvent&) override     { ++presses; }
        void mouseUp (const MouseEvent&) override       { ++releases; }
        int presses = 0, releases = 0;
    };

    /** A left click at the window's centre, sent on JUCE's connection, and
        then a round trip on it outside JUCE's handler, as the renderer's
        thread makes for each frame: the reply comes after the click, so Xlib
        reads the click into its queue and the socket no longer shows it.
        Gives the number of events Xlib then holds. */
    int leaveClickInXlibsQueue (Component& window)
    {
        ::Display* display = XWindowSystem::getInstance()->getDisplay();
        const auto target = (::Window) (pointer_sized_uint) window.getPeer()->getNativeHandle();
        const double scale = window.getPeer()->getPlatformScaleFactor();
        const auto local = (window.getLocalBounds().getCentre().toDouble() * scale).toInt();
        const auto screen = (window.getScreenBounds().getCentre().toDouble() * scale).toInt();

        XWindowSystemUtilities::ScopedXLock lock;
        for (const int type : { ButtonPress, ButtonRelease })
        {
            XEvent e {};
            e.xbutton.type = type;
            e.xbutton.display = display;
            e.xbutton.window = target;
            e.xbutton.root = DefaultRootWindow (display);
            e.xbutton.time = (::Time) juce::Time::getMillisecondCounter();
            e.xbutton.x = local.x;
            e.xbutton.y = local.y;
            e.xbutton.x_root = screen.x;
            e.xbutton.y_root = screen.y;
            e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            e.xbutton.button = Button1;
            e.xbutton.same_screen = True;
            // No event mask: delivered to the window's own client, this process.
            XSendEvent (display, target, False, NoEventMask, &e);
        }
        XSync (display, False);
        return XEventsQueued (display, QueuedAlready);
    }

    bool settle (Component& window)
    {
        return pumpUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; })
            && lumivar::test::drainMessages();
    }
}

TEST (QueuedXEventsDispatcher, HandsTheEventsXlibHoldsToTheWindowAtOnce)
{
    ClickCounter window;
    ASSERT_TRUE (settle (window));

    ASSERT_GE (leaveClickInXlibsQueue (window), 2);
    EXPECT_TRUE (QueuedXEventsDispatcher::dispatchQueuedEvents());
    EXPECT_EQ (window.presses, 1);
    EXPECT_EQ (window.releases, 1);
}

TEST (QueuedXEventsDispatcher, WhileWatchingAClickLeftInXlibsQueueReachesTheWindow)
{
    ClickCounter window;
    ASSERT_TRUE (settle (window));
    auto* dispatcher = QueuedXEventsDispatcher::getInstance();
    ASSERT_NE (dispatcher, nullptr);
    dispatcher->setWatching (true);
    const ScopeGuard stopWatching { [dispatcher] { dispatcher->setWatching (false); } };

    // Nothing more arrives on the socket: only the timer's check can find it.
    ASSERT_GE (leaveClickInXlibsQueue (window), 2);
    EXPECT_TRUE (pumpUntil ([&] { return window.presses == 1 && window.releases == 1; }));
}
