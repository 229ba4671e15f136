/*
 * Exercises the outliner's search, its eye buttons, its row menus and renaming from a row, on a
 * small fixed tree. Each test builds a Desk, acts on the outliner or on a row component made for
 * one node, and compares the outcome as text, flags or pixels. Changes to the objects reach the
 * tree only with a rebuild, so tests that add objects or set flags directly call rebuildTree
 * themselves and look their nodes up again afterwards.
 */
#include <gtest/gtest.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/MessageLoop.h"
#include "helpers/MenuDescription.h"
#include "Modules/juce_ondrelui/outliner/OutlinerWorld.h"

using namespace juce;
using lumivar::test::OutlinerWorld;

namespace
{
    /** The outliner world with a desk:
        Mixer { Channels { Level }, Master Gain }, GAIN Stage { Trim }. */
    struct Desk : OutlinerWorld
    {
        Desk()
        {
            engine.engine.addChildContainer (&mixer);
            engine.engine.addChildContainer (&stage);
            mixer.addChildContainer (&channels);
            level = channels.addControllable (new FloatParameter ("Level", "", 0.5));
            masterGain = mixer.addControllable (new FloatParameter ("Master Gain", "", 0.0));
            trim = stage.addControllable (new FloatParameter ("Trim", "", 0.0));
            // The base class made its outliner before these objects were added, and the rebuild
            // that follows a change waits for the message loop, so the tree is brought up to date
            // here.
            outliner->rebuildTree();
        }

        ~Desk()
        {
            // The desk's own containers are destroyed before the base destructor runs, so the
            // outliner showing them has to go first.
            outliner.reset();
            UndoMaster::deleteInstance();
            // The function is static and may hold a lambda that captures a test's locals; left in
            // place it would reach into the next test.
            OutlinerItemComponent::watchControllableFunc = nullptr;
        }

        /** The node showing an object, found anywhere in the tree. */
        OutlinerItem* nodeFor (Inspectable* object, TreeViewItem* from = nullptr)
        {
            // Goes depth first, each node before its children. Null means that the object has no
            // node, as when a search leaves it out.
            auto* parent = from != nullptr ? from : outliner->rootItem.get();
            for (int i = 0; i < parent->getNumSubItems(); ++i)
            {
                auto* n = dynamic_cast<OutlinerItem*> (parent->getSubItem (i));
                if (n->inspectable.get() == object)
                    return n;
                if (auto* found = nodeFor (object, n))
                    return found;
            }
            return nullptr;
        }

        /** Our own part of the tree, one line per node: "-" per depth, "*" matched, "+" open. */
        String dump (TreeViewItem* from = nullptr, int depth = 0)
        {
            StringArray lines;
            auto* parent = from != nullptr ? from : outliner->rootItem.get();
            for (int i = 0; i < parent->getNumSubItems(); ++i)
            {
                auto* n = dynamic_cast<OutlinerItem*> (parent->getSubItem (i));
                // The engine has top-level containers besides these three; skipping them keeps the
                // expected texts independent of them. Below the top level nothing is skipped.
                if (depth == 0 && n->container != &mixer && n->container != &stage && n->container != &group)
                    continue;
                lines.add (String::repeatedString ("-", depth) + n->itemName + (n->isFiltered ? "*" : "")
                           + (n->isOpen() ? "+" : ""));
                // A leaf gives an empty text, which is not added, so that no separator is left
                // without a node after it.
                const String below = dump (n, depth + 1);
                if (below.isNotEmpty())
                    lines.add (below);
            }
            return lines.joinIntoString (" | ");
        }

        // The synchronous notification applies the filter before setText returns, so the tree can
        // be read on the next line.
        void search (const String& text)    { outliner->searchFilter.setText (text, sendNotificationSync); }

        std::unique_ptr<OutlinerItemComponent> rowFor (Inspectable* object)
        {
            auto* n = nodeFor (object);
            if (n == nullptr)
                return nullptr;
            std::unique_ptr<OutlinerItemComponent> row (dynamic_cast<OutlinerItemComponent*> (n->createItemComponent().release()));
            // No tree view lays out a row made this way, so it gets its size here; the painting
            // test takes its image size and pixel positions from it.
            if (row != nullptr)
                row->setSize (200, 20);
            return row;
        }

        ControllableContainer mixer { "Mixer" }, channels { "Channels" }, stage { "GAIN Stage" };
        Controllable* level = nullptr;
        Controllable* masterGain = nullptr;
        Controllable* trim = nullptr;
    };

    // Menus are compared as text, each entry as its label and item id, with a dash between groups.
    const String addressEntries = "Copy OSC Control Address:-1 Copy Script Control Address:-2";
    // The dash belongs to this entry: when it is offered, the dashboard entry follows it in the
    // same group, and when it is not, the dashboard entry comes after a dash of its own.
    const String detectiveEntry = " - Watch this with The Detective:-10";
    // Every row offers its object to the dashboards, after its own entries.
    const String outlinerSendEntry = "Send to Dashboard[Create new Dashboard:9999]";
}

// The cases run in order on one desk, each search starting from the tree the previous one left.
// Nodes opened for "gain" would therefore show up in a later dump if their openness were carried
// over.
TEST (OutlinerSearch, FiltersByLowerCaseSubstringOnCommitAndOpensAncestors)
{
    Desk desk;

    struct Case { const char* text; const char* tree; };
    const Case cases[] = {
        // Everything, nothing marked, every node closed.
        { "", "Group | -Inner | -On | Mixer | -Channels | --Level | -Master Gain | GAIN Stage | -Trim" },
        // A matching container brings all it holds, closed; a matching controllable brings its ancestors, opened.
        { "gain", "Mixer+ | -Master Gain* | GAIN Stage* | -Trim" },
        { "LEVEL", "Mixer+ | -Channels+ | --Level*" },
        { "channels", "Mixer+ | -Channels* | --Level" },
        { "inn", "Group+ | -Inner*" },
        { "no such name", "" },
    };

    for (auto& c : cases)
    {
        desk.search (c.text);
        EXPECT_EQ (desk.outliner->isFiltering, String (c.text).isNotEmpty()) << c.text;
        EXPECT_EQ (desk.dump(), c.tree) << "search: " << c.text;
    }

    // Clearing the search shows everything again, without the search's openness.
    desk.search ({});
    // The last search left no node at all, so this also shows that the tree comes back from empty.
    EXPECT_EQ (desk.dump(), cases[0].tree);
}

TEST (OutlinerSearch, MatchesAreFramedYellow)
{
    Desk desk;
    desk.search ("level");

    auto framed = desk.rowFor (desk.level);
    auto plain = desk.rowFor (&desk.channels);
    ASSERT_NE (framed, nullptr);
    ASSERT_NE (plain, nullptr);

    auto paintRow = [] (OutlinerItemComponent& row)
    {
        // The image starts out transparent, so the alpha read back is that of the row's own
        // painting.
        Image image (Image::ARGB, row.getWidth(), row.getHeight(), true);
        Graphics g (image);
        row.paint (g);
        return image;
    };

    // Inside the frame but clear of the text: yellow at 0.3 over nothing; the outline on the edge is stronger.
    const int textWidth = (int) std::ceil (framed->label.getFont().getStringWidthFloat ("Level"));
    // The row is 20 high, so y = 10 is halfway down, away from the outline, and 10 pixels past the
    // text no glyph is hit.
    const auto fill = paintRow (*framed).getPixelAt (textWidth + 10, 10);
    EXPECT_EQ (fill.getRed(), 255);
    EXPECT_EQ (fill.getGreen(), 255);
    EXPECT_EQ (fill.getBlue(), 0);
    // Alpha has eight bits: 0.3 is stored as 76 or 77 of 255, so it cannot be compared exactly.
    EXPECT_NEAR (fill.getFloatAlpha(), 0.3f, 0.02f);
    EXPECT_GT (paintRow (*framed).getPixelAt (textWidth + 10, 1).getFloatAlpha(), 0.5f);

    // "Channels" is in the tree only as the ancestor of a match, and such a row gets no fill.
    EXPECT_EQ (paintRow (*plain).getPixelAt (textWidth + 10, 10).getAlpha(), 0);
}

// An object's own flag drives the toggle of its eye, and its ancestors' flags drive the alpha. The
// rows are made before the clicks and stay alive, so the test also covers updating rows that are
// already there.
TEST (OutlinerEyes, RowEyeHidesTheObjectAndDimsItsDescendants)
{
    Desk desk;
    auto mixerRow = desk.rowFor (&desk.mixer);
    auto channelsRow = desk.rowFor (&desk.channels);
    auto levelRow = desk.rowFor (desk.level);
    auto gainRow = desk.rowFor (desk.masterGain);
    auto trimRow = desk.rowFor (desk.trim);
    ASSERT_TRUE (mixerRow && channelsRow && levelRow && gainRow && trimRow);
    // The toggle is on while the object is shown, the reverse of hideInRemoteControl.
    EXPECT_TRUE (mixerRow->hideInRemoteButton->getToggleState());

    auto click = [] (OutlinerItemComponent& row)
    {
        const bool before = row.hideInRemoteButton->getToggleState();
        // triggerClick only posts the click, so the message loop has to run before the toggle
        // changes. A click that never arrives makes the result false when the wait runs out.
        row.hideInRemoteButton->triggerClick();
        return lumivar::test::pumpUntil ([&] { return row.hideInRemoteButton->getToggleState() != before; });
    };
    auto alphas = [&]
    {
        StringArray a;
        // The order is Mixer, Channels, Level, Master Gain, Trim, with one decimal each.
        for (auto* row : { mixerRow.get(), channelsRow.get(), levelRow.get(), gainRow.get(), trimRow.get() })
            a.add (String (row->hideInRemoteButton->getAlpha(), 1));
        return a.joinIntoString (" ");
    };

    ASSERT_TRUE (click (*mixerRow));
    EXPECT_TRUE (desk.mixer.hideInRemoteControl);
    EXPECT_FALSE (mixerRow->hideInRemoteButton->getToggleState());
    // The mixer's own eye stays at full alpha, as only an ancestor dims a row, and Trim is under
    // the other container.
    EXPECT_EQ (alphas(), "1.0 0.5 0.5 0.5 1.0");

    // A hidden ancestor further down keeps its own descendants dim when the top one shows again.
    ASSERT_TRUE (click (*channelsRow));
    // With the mixer shown again, Channels has no hidden ancestor and returns to 1.0, while Level
    // stays at 0.5 because Channels is hidden itself.
    ASSERT_TRUE (click (*mixerRow));
    EXPECT_FALSE (desk.mixer.hideInRemoteControl);
    EXPECT_TRUE (desk.channels.hideInRemoteControl);
    EXPECT_EQ (alphas(), "1.0 1.0 0.5 1.0 1.0");

    // A rebuild starts from the objects' flags.
    desk.outliner->rebuildTree();
    // These nodes were made by the rebuild, so they got parentsHidden from the flags and not from
    // a click. Level is under the hidden Channels, Master Gain directly under the shown mixer.
    EXPECT_TRUE (desk.nodeFor (desk.level)->parentsHidden);
    EXPECT_FALSE (desk.nodeFor (desk.masterGain)->parentsHidden);
    EXPECT_NEAR (desk.rowFor (desk.level)->hideInRemoteButton->getAlpha(), 0.5f, 0.01f);
}

// Clicking the panel's eye sets the flags of the whole tree, in turn to each object's default and
// to hidden. The first click goes to the defaults.
TEST (OutlinerEyes, PanelEyeAlternatesDefaultsAndHideAll)
{
    Desk desk;
    // Only the default of the mixer is changed here and only the current flag of Level, so the
    // first click has to change both: the mixer becomes hidden and Level shown.
    desk.mixer.defaultHideInRemoteControl = true;
    desk.level->hideInRemoteControl = true;
    desk.outliner->rebuildTree();

    auto state = [&]
    {
        StringArray s;
        // The casts give the braced list a single element type, which the loop needs.
        for (Inspectable* i : { (Inspectable*) &desk.mixer, (Inspectable*) &desk.channels, (Inspectable*) desk.level,
                                (Inspectable*) &desk.stage, (Inspectable*) desk.trim, (Inspectable*) &desk.group })
            s.add (i->hideInRemoteControl ? "hidden" : "shown");
        return s.joinIntoString (" ");
    };

    const char* defaults = "hidden shown shown shown shown shown";
    const char* allHidden = "hidden hidden hidden hidden hidden hidden";
    for (auto* expected : { defaults, allHidden, defaults })
    {
        // The handler is called directly and does its work before it returns, so no messages need
        // to be pumped.
        desk.outliner->buttonClicked (desk.outliner->hideAllButton.get());
        EXPECT_EQ (state(), expected);
    }

    // The rebuild after the click follows the new flags.
    EXPECT_TRUE (desk.nodeFor (&desk.channels)->parentsHidden);
    // Trim is under the stage, whose default is shown. The mixer, hidden by default, counts only
    // for what it holds.
    EXPECT_FALSE (desk.nodeFor (desk.trim)->parentsHidden);
}

TEST (OutlinerMenu, CopiesTheOSCAndScriptAddresses)
{
    Desk desk;
    struct Case { Inspectable* object; const char* osc; const char* script; };
    const Case cases[] = {
        { &desk.mixer, "/mixer", "root.mixer" },
        { desk.level, "/mixer/channels/level", "root.mixer.channels.level" },
    };
    for (auto& c : cases)
    {
        auto* n = desk.nodeFor (c.object);
        ASSERT_NE (n, nullptr) << c.osc;
        // The OSC address leaves the engine out and starts with a slash; the script address names
        // it "root" and uses dots. Both are built from the names in lower case.
        EXPECT_EQ (n->getControlAddress(), c.osc);
        EXPECT_EQ (n->getScriptControlAddress(), c.script);
    }

    // A gone object copies nothing.
    auto* gone = desk.nodeFor (desk.trim);
    desk.stage.removeControllable (desk.trim);
    // The node outlives its object here, because the rebuild that would drop it waits for the
    // message loop.
    EXPECT_EQ (gone->getControlAddress(), "");
    EXPECT_EQ (gone->getScriptControlAddress(), "");
}

TEST (OutlinerMenu, OffersTheDetectiveForWatchableKindsOnly)
{
    Desk desk;
    Array<Controllable*> watched;
    // The lambda refers to the local array, so it must not be called once this test is over.
    OutlinerItemComponent::watchControllableFunc = [&] (Controllable* c) { watched.add (c); };

    struct Case { Controllable* c; bool watchable; };
    // Numbers, booleans, points and colours can be watched; triggers, texts, enums and targets
    // cannot.
    const Case cases[] = {
        { new FloatParameter ("F", "", 0.0), true },
        { new IntParameter ("I", "", 0), true },
        { new BoolParameter ("B", "", false), true },
        { new Point2DParameter ("P2", ""), true },
        { new Point3DParameter ("P3", ""), true },
        { new ColorParameter ("C", ""), true },
        { new Trigger ("T", ""), false },
        { new StringParameter ("S", "", "x"), false },
        { new EnumParameter ("E", ""), false },
        { new TargetParameter ("Tg", ""), false },
    };
    for (auto& c : cases)
        desk.stage.addControllable (c.c);
    // The controllables were added after the desk built its tree, and without nodes rowFor would
    // return null.
    desk.outliner->rebuildTree();

    for (auto& c : cases)
    {
        auto row = desk.rowFor (c.c);
        ASSERT_NE (row, nullptr) << c.c->niceName;
        EXPECT_EQ (lumivar::test::describe (row->createContextMenu()),
                   addressEntries + (c.watchable ? detectiveEntry + " " : String (" - ")) + outlinerSendEntry)
            << c.c->niceName;

        // Only an offered entry acts, and only on its own controllable.
        watched.clear();
        // The id is passed in even where the menu did not offer it, so the handler has to check
        // the kind for itself.
        row->handleContextMenuResult (OutlinerItemComponent::detectiveId);
        EXPECT_EQ (watched, c.watchable ? Array<Controllable*> { c.c } : Array<Controllable*>()) << c.c->niceName;
    }

    // A container's row has no controllable to watch, so it lacks the entry although a watch
    // function is set.
    EXPECT_EQ (lumivar::test::describe (desk.rowFor (&desk.mixer)->createContextMenu()), addressEntries + " - " + outlinerSendEntry);

    // Without a Detective the entry is not offered at all.
    OutlinerItemComponent::watchControllableFunc = nullptr;
    // Level is a watchable float, so only the missing function can take the entry away.
    EXPECT_EQ (lumivar::test::describe (desk.rowFor (desk.level)->createContextMenu()), addressEntries + " - " + outlinerSendEntry);
}

TEST (OutlinerRename, ARenamableContainerIsRenamedAsOneUndoStep)
{
    Desk desk;
    // Set before the row is made, so that its label is editable from the start.
    desk.mixer.userCanRename = true;
    auto row = desk.rowFor (&desk.mixer);
    auto* node = desk.nodeFor (&desk.mixer);
    ASSERT_TRUE (row->label.isEditableOnDoubleClick());
    auto* undo = UndoMaster::getInstance();
    // Steps are counted relative to this number, so anything already in the history does not
    // matter.
    const int steps = undo->getUndoDescriptions().size();

    // The synchronous notification stands for the user committing the edit, and the rename is done
    // when setText returns.
    row->label.setText ("Desk", sendNotificationSync);
    EXPECT_EQ (desk.mixer.niceName, "Desk");
    EXPECT_EQ (node->itemName, "Desk");
    EXPECT_EQ (row->label.getText(), "Desk");
    EXPECT_EQ (undo->getUndoDescriptions().size(), steps + 1);

    ASSERT_TRUE (undo->undo());
    EXPECT_EQ (desk.mixer.niceName, "Mixer");
    // The same row component shows the old name again, so a row follows its object's name and not
    // only its own edits.
    EXPECT_EQ (row->label.getText(), "Mixer");

    // An empty or unchanged name records nothing and shows the name again.
    for (auto* text : { "", "Mixer" })
    {
        row->label.setText (text, sendNotificationSync);
        EXPECT_EQ (desk.mixer.niceName, "Mixer");
        EXPECT_EQ (row->label.getText(), "Mixer");
    }
    // The undone rename no longer counts as a step to undo, so the number is back where it
    // started; either text in the loop would have raised it by recording a step.
    EXPECT_EQ (undo->getUndoDescriptions().size(), steps);

    // Others are not renamed from the outliner.
    auto stageRow = desk.rowFor (&desk.stage);
    EXPECT_FALSE (stageRow->label.isEditableOnDoubleClick());
    // Setting the text in code gets round the label's editability, so the refusal has to come from
    // the handling of the change.
    stageRow->label.setText ("Other", sendNotificationSync);
    EXPECT_EQ (desk.stage.niceName, "GAIN Stage");
}
