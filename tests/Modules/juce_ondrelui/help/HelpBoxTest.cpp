/*
 * Tests the help box without any network: texts looked up in a local JSON file, the current help
 * id with its listeners, and the id that belongs to a component. The last two meet in the mouse
 * handlers, which set the current id when a component is entered and clear it when it is left. The
 * fixture gives its box a file in a temporary folder; the other tests use a plain box and write no
 * help file.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/help/HelpBox.h>
#include "helpers/TempFolder.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;

namespace
{
struct HelpFileWorld : public ::testing::Test
{
    // This only names the local file; nothing is there until writeLocal makes it.
    HelpFileWorld()     { folder.createDirectory(); box.setLocalHelpFile (folder.getChildFile ("help.json")); }
    ~HelpFileWorld() override   { folder.deleteRecursively(); }

    // Changes the file alone. The box goes on with its old help until loadLocalHelp is called.
    void writeLocal (const String& text)    { ASSERT_TRUE (box.getLocalHelpFile().replaceWithText (text)); }

    File folder = lumivar::test::uniqueTempFolder ("help");
    HelpBox box;
};

struct CountingListener : public HelpBox::HelpListener
{
    void helpContentChanged() override  { ++calls; }
    int calls = 0;
};

/** A widget, as the help box sees one: it belongs to its controllable. */
struct PlainWidget : public ControllableUI
{
    explicit PlainWidget (Controllable* c) : ControllableUI (Array<Controllable*> { c }) {}
};
} // namespace

TEST_F (HelpFileWorld, HelpForAnIDIsItsTextOrAnInvitation)
{
    writeLocal (R"({ "Inspector": "Edit here", "Count": 3 })");
    box.loadLocalHelp();

    struct Case { const char* id; String expected; };
    // A value that is not a string is given as text, so 3 becomes "3". An unknown id gets the
    // invitation, but the empty id gets no text at all.
    const Case cases[] = {
        { "Inspector", "Edit here" },
        { "Count", "3" },
        { "Outliner", "No help for Outliner right now, but you can help me and propose content for this help" },
        { "", "" },
    };
    for (auto& c : cases)
        EXPECT_EQ (box.getHelpForID (c.id), c.expected) << c.id;
}

TEST_F (HelpFileWorld, LocalFileReplacesTheHelpWholeAndAMissingOneKeepsIt)
{
    writeLocal (R"({ "Inspector": "Edit here" })");
    box.loadLocalHelp();

    // Not an object: nothing is found in it.
    writeLocal ("[1, 2]");
    box.loadLocalHelp();
    EXPECT_TRUE (box.getHelpForID ("Inspector").startsWith ("No help for Inspector"));

    writeLocal (R"({ "Outliner": "Browse" })");
    box.loadLocalHelp();
    EXPECT_EQ (box.getHelpForID ("Outliner"), "Browse");
    EXPECT_TRUE (box.getHelpForID ("Inspector").startsWith ("No help for"));

    // Gone or a folder: the help stays as it was.
    box.getLocalHelpFile().deleteFile();
    box.loadLocalHelp();
    EXPECT_EQ (box.getHelpForID ("Outliner"), "Browse");
    // The folder takes the very path of the help file, which is free because the file was deleted
    // above.
    box.getLocalHelpFile().createDirectory();
    box.loadLocalHelp();
    EXPECT_EQ (box.getHelpForID ("Outliner"), "Browse");
}

TEST (HelpBox, LocalHelpLivesInTheProgramsOwnSettingsFolder)
{
    const auto expected = File::getSpecialLocation (File::userHomeDirectory).getChildFile (".config/Lumivar/help.json");
    EXPECT_EQ (HelpBox::getDefaultLocalHelpFile(), expected);
    HelpBox box;
    EXPECT_EQ (box.getLocalHelpFile(), expected);
    // A new box has no address, so it has nowhere to fetch from until setHelpURL is called.
    EXPECT_TRUE (box.getHelpURL().isEmpty());
    EXPECT_EQ (box.getThreadName(), "helpThread");
}

TEST (HelpBox, ListenersHearOfADifferentIDOnlyAndClearingNeedsTheSameOrNone)
{
    HelpBox box;
    CountingListener listener;
    box.addHelpListener (&listener);

    // The second call sets the id that is already current, so the listener is told once.
    box.setCurrentHelpID ("Inspector");
    box.setCurrentHelpID ("Inspector");
    EXPECT_EQ (listener.calls, 1);

    box.clearCurrentHelpID ("Outliner");
    EXPECT_EQ (box.getCurrentHelpID(), "Inspector");
    EXPECT_EQ (listener.calls, 1);

    box.clearCurrentHelpID ("Inspector");
    EXPECT_EQ (box.getCurrentHelpID(), "");
    EXPECT_EQ (listener.calls, 2);

    // One call for setting and one for clearing bring the count from 2 to 4. An empty id clears
    // whatever is current.
    box.setCurrentHelpID ("Outliner");
    box.clearCurrentHelpID ({});
    EXPECT_EQ (box.getCurrentHelpID(), "");
    EXPECT_EQ (listener.calls, 4);
    // The listener is declared after the box and so destroyed before it; it has to be off the
    // box's list by then.
    box.removeHelpListener (&listener);
}

TEST (HelpBox, HoverIDIsThatOfTheInnermostWidgetViewOrPanelThatHasOne)
{
    lumivar::test::WidgetCleanup widgets;
    ShapeShifterContentComponent panel ("Inspector");
    panel.helpID = "Inspector";
    Component panelChild;
    panel.addAndMakeVisible (panelChild);

    // On the heap so that it can be destroyed at the end while its view stays.
    auto fixture = std::make_unique<ControllableContainer> ("Fixture");
    fixture->helpID = "Fixture";
    InspectableContentComponent view (fixture.get());
    panel.addAndMakeVisible (view);
    Label viewLabel;
    view.addAndMakeVisible (viewLabel);

    // Only level gets a help id. dimmer stays without one, to show the search going on to the view
    // around its widget.
    FloatParameter level ("Level", "", 0.5, 0.0, 1.0), dimmer ("Dimmer", "", 0.5, 0.0, 1.0);
    level.helpID = "Level";
    PlainWidget levelWidget (&level), dimmerWidget (&dimmer);
    view.addAndMakeVisible (levelWidget);
    view.addAndMakeVisible (dimmerWidget);
    Component loose;

    struct Case { const char* name; Component* c; String expected; };
    // The search goes outwards through the parents and stops at the first id: dimmerWidget has
    // none, its view gives "Fixture", and the panel's "Inspector" is not reached. A component
    // without parents or a null pointer gives the empty id.
    const Case cases[] = {
        { "panel", &panel, "Inspector" },
        { "panel child", &panelChild, "Inspector" },
        { "item view", &view, "Fixture" },
        { "label in the view", &viewLabel, "Fixture" },
        { "widget", &levelWidget, "Level" },
        { "widget without help", &dimmerWidget, "Fixture" },
        { "outside every panel", &loose, "" },
        { "nothing", nullptr, "" },
    };
    for (auto& c : cases)
        EXPECT_EQ (HelpBox::findHelpIDFor (c.c), c.expected) << c.name;

    // A view whose object is gone passes the pointer on to its panel.
    fixture.reset();
    EXPECT_EQ (HelpBox::findHelpIDFor (&viewLabel), "Inspector");
}

TEST (HelpBox, EnteringAndLeavingFollowThePointer)
{
    lumivar::test::WidgetCleanup widgets;
    HelpBox box;
    ShapeShifterContentComponent inspector ("Inspector"), outliner ("Outliner");
    inspector.helpID = "Inspector";
    outliner.helpID = "Outliner";
    FloatParameter level ("Level", "", 0.5, 0.0, 1.0);
    level.helpID = "Level";
    PlainWidget widget (&level);
    inspector.addAndMakeVisible (widget);

    // The handlers are called directly, so no window or real mouse is needed and the order of
    // enters and exits is fixed.
    box.mouseEnteredComponent (&inspector);
    EXPECT_EQ (box.getCurrentHelpID(), "Inspector");

    // Into the widget: the panel is left first, then the widget entered.
    box.mouseLeftComponent (&inspector);
    box.mouseEnteredComponent (&widget);
    EXPECT_EQ (box.getCurrentHelpID(), "Level");

    // A late exit of another panel leaves the current id alone.
    box.mouseLeftComponent (&outliner);
    EXPECT_EQ (box.getCurrentHelpID(), "Level");

    // Leaving the widget empties the id; it does not go back to that of the panel around it.
    box.mouseLeftComponent (&widget);
    EXPECT_EQ (box.getCurrentHelpID(), "");
}
