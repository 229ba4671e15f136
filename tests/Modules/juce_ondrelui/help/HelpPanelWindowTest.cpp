/*
 * Moves the mouse over a window with an inspector, an outliner and a help panel side by side, and
 * checks that the help text follows it. A move changes the help box's current id, and the help
 * panel shows the text for that id. This runs through the message loop, so the text checks pump
 * messages until the text appears or ten seconds are over. The box is shared by the program, so
 * following is switched off again at the end.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/help/HelpPanel.h>
#include "../inspectable/WindowInput.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/TempFolder.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using lumivar::test::pumpUntil;

TEST (HelpPanelWindow, HoveringAPanelShowsItsHelp)
{
    lumivar::test::WidgetCleanup widgets;
    lumivar::test::ScopedMainEngine root;
    root.engine.createMainSelectionManager();

    auto* box = HelpBox::getInstance();
    ASSERT_NE (box, nullptr);
    const auto folder = lumivar::test::uniqueTempFolder ("helpwindow");
    folder.createDirectory();
    box->setLocalHelpFile (folder.getChildFile ("help.json"));
    ASSERT_TRUE (box->getLocalHelpFile().replaceWithText (R"({ "Inspector": "Edit here" })"));
    box->loadLocalHelp();

    {
        // Declared before the panels it shows, so they are destroyed first and the window after
        // them.
        lumivar::test::TestWindow window (900, 300);
        InspectorUI inspector ("Inspector");
        ShapeShifterContentComponent outliner ("Outliner");
        outliner.helpID = "Outliner";
        HelpPanel help ("Help");
        // Three columns of 300 pixels: x = 150 is the middle of the inspector and x = 450 that of
        // the outliner.
        inspector.setBounds (0, 0, 300, 300);
        outliner.setBounds (300, 0, 300, 300);
        help.setBounds (600, 0, 300, 300);
        for (auto* c : std::initializer_list<Component*> { &inspector, &outliner, &help })
            window.addAndMakeVisible (c);

        // The box follows the mouse only once asked (the application asks
        // with its main window): a run without one is not woken to poll it.
        // Looked at once the Inspector has heard the mouse come in and what
        // that posted has run.
        struct EnterSeen : MouseListener
        {
            void mouseEnter (const MouseEvent&) override    { seen = true; }
            bool seen = false;
        } entered;
        // The true asks for the events of nested children as well, since the mouse may come in
        // over one of them.
        inspector.addMouseListener (&entered, true);
        window.move ({ 150, 150 });
        EXPECT_TRUE (pumpUntil ([&] { return entered.seen; }, 10000));
        EXPECT_TRUE (lumivar::test::drainMessages());
        // entered is destroyed before the inspector, so it must not stay registered there.
        inspector.removeMouseListener (&entered);
        EXPECT_EQ (box->getCurrentHelpID(), "") << "followed the mouse unasked";
        // Moves off the inspector, so that the move back after followMouse is a fresh entry.
        window.move ({ 450, 150 });

        box->followMouse (true);
        window.move ({ 150, 150 });
        // The test gives the inspector no help id; the text shows that it brings "Inspector"
        // itself.
        EXPECT_TRUE (pumpUntil ([&] { return help.helpLabel.getText() == "Edit here"; }, 10000))
            << help.helpLabel.getText();

        window.move ({ 450, 150 });
        // The help file has no entry for "Outliner", so the invitation is shown.
        EXPECT_TRUE (pumpUntil ([&] { return help.helpLabel.getText() == HelpBox::getNoHelpText ("Outliner"); }, 10000))
            << help.helpLabel.getText();
    }

    box->followMouse (false);
    box->setCurrentHelpID ({});
    folder.deleteRecursively();
}
