/*
 * Exercises the text of a command from both sides: keys that build it, and edits, names, locales
 * and undo that must keep it right. Key tests go through press(), which renders the command, sends
 * a key and renders again; the rendering leaves the cursor state (last field, edited parameter,
 * key flags) that the tests compare. Later tests check that a command in the project's list takes
 * its text as its name. The closing ones explode a command into one per fixture cell and identify
 * the results by those names. The command list, the groups and the undo history are reached
 * through singletons, so tests empty what they count.
 */
#include "CommandWorld.h"
#include "Definitions/Group/GroupManager.h"
#include "helpers/MessageLoop.h"
#include <locale>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The key flags as letters: Sign, Target type, subFixture, Preset,
        New command, tHru, Integer, Decimal. */
    String flags (const Command& c)
    {
        // The letters are added in a fixed order, so a comparison also covers the flags that are
        // off: "TI" says that the other six are false.
        String s;
        if (c.acceptsSign)              s << "S";
        if (c.acceptsTargetType)        s << "T";
        if (c.acceptsSubfixture)        s << "F";
        if (c.acceptsPreset)            s << "P";
        if (c.targetStartsNewCommand)   s << "N";
        if (c.acceptsThru)              s << "H";
        if (c.acceptsInteger)           s << "I";
        if (c.acceptsDecimal)           s << "D";
        return s;
    }

    /** One key as the programmer sends it, and the text it leaves. */
    String press (Command& c, const String& key)
    {
        // Rendered before the key as well as after it, because a caller may have changed a value
        // or rendered the short text since, and the key has to meet cursor fields that match the
        // full text.
        c.getCommandAsTexts (false);
        c.processKey (key);
        return c.getCommandAsTexts (false).joinIntoString (" ");
    }

    // Text, last field and flags are those found after the key was handled, not before it.
    struct Step
    {
        const char* key;
        const char* text;
        const char* lastField;
        const char* flags;
    };

    // The steps run in order on one command, so each expectation builds on the keys before it;
    // inserting a step changes what the following ones must say.
    struct KeyRow
    {
        const char* name;
        const char* rawType;   // a channel type for the command's one value, or null
        std::vector<Step> steps;
    };

    // Built on the first call and then shared by reference; the rows are constant, so a run cannot
    // change them.
    const std::vector<KeyRow>& keyRows()
    {
        // In the raw value row the first "1" goes to the selection, yet the cursor ends on the
        // value: with a fixture number present the text runs on to "Intensity 0", and the last
        // field written is the value. The next "0" is therefore already typed into the value.
        // Backspace works the other way round: it takes a digit while the number has several, 12
        // to 1, and then the number itself; in the preset row it also takes away a second value
        // that has only its "preset" word left.
        static const std::vector<KeyRow> rows {
            { "selection with thru and a sub-fixture", nullptr, {
                { "fixture", "fixture", "selectionTargetType", "TI" },
                { "1", "fixture 1", "selectionValueFrom", "SFPHI" },
                { "thru", "fixture 1 thru", "selectionThru", "I" },
                { "4", "fixture 1 thru 4", "selectionValueTo", "SFPI" },
                { "subfixture", "fixture 1 thru 4 subfixture", "selectionSubFixture", "I" },
                { "2", "fixture 1 thru 4 subfixture 2", "selectionSubFrom", "SPHI" },
                { "thru", "fixture 1 thru 4 subfixture 2 thru", "selectionSubThru", "I" },
                { "3", "fixture 1 thru 4 subfixture 2 thru 3", "selectionSubTo", "SPI" },
                { "backspace", "fixture 1 thru 4 subfixture 2 thru", "selectionSubThru", "I" },
                { "backspace", "fixture 1 thru 4 subfixture 2", "selectionSubFrom", "SPHI" },
                { "backspace", "fixture 1 thru 4 subfixture", "selectionSubFixture", "I" },
                { "backspace", "fixture 1 thru 4", "selectionValueTo", "SFPI" } } },
            { "backspace drops digits until the text stops", nullptr, {
                { "fixture", "fixture", "selectionTargetType", "TI" },
                { "1", "fixture 1", "selectionValueFrom", "SFPHI" },
                { "2", "fixture 12", "selectionValueFrom", "SFPHI" },
                { "backspace", "fixture 1", "selectionValueFrom", "SFPHI" },
                { "backspace", "fixture", "selectionTargetType", "TI" },
                // Nothing to remove: the only selection stays.
                { "backspace", "fixture", "selectionTargetType", "TI" },
                // No switch to turn on after a bare target word.
                { "thru", "fixture", "selectionTargetType", "TI" } } },
            { "a removing selection of groups", nullptr, {
                { "group", "group", "selectionTargetType", "TI" },
                { "3", "group 3", "selectionValueFrom", "SFPHI" },
                { "-", "group 3 - group", "selectionTargetType", "TI" },
                { "5", "group 3 - group 5", "selectionValueFrom", "SFPHI" },
                { "backspace", "group 3 - group", "selectionTargetType", "TI" },
                { "backspace", "group 3", "selectionValueFrom", "SFPHI" },
                { "+", "group 3 + group", "selectionTargetType", "TI" },
                { "fixture", "group 3 + fixture", "selectionTargetType", "TI" } } },
            { "a raw value typed with decimals and thru", "Intensity", {
                { "1", "fixture 1 Intensity 0", "valueRawFrom", "PNHD" },
                { "0", "fixture 1 Intensity 0", "valueRawFrom", "PNHD" },
                { ".", "fixture 1 Intensity 0.", "valueRawFrom", "PNHD" },
                { "6", "fixture 1 Intensity 0.6", "valueRawFrom", "PNHD" },
                { "thru", "fixture 1 Intensity 0.6 thru 0", "valueRawTo", "PND" },
                { "1", "fixture 1 Intensity 0.6 thru 1", "valueRawTo", "PND" },
                { "backspace", "fixture 1 Intensity 0.6", "valueRawFrom", "PNHD" },
                { "backspace", "fixture 1", "selectionValueFrom", "SFPHI" } } },
            { "presets, a second value and its removal", nullptr, {
                { "1", "fixture 1", "selectionValueFrom", "SFPHI" },
                { "preset", "fixture 1 preset", "valuePreset", "I" },
                { "1", "fixture 1 preset 1", "valuePresetFrom", "PNHI" },
                { "2", "fixture 1 preset 12", "valuePresetFrom", "PNHI" },
                { "thru", "fixture 1 preset 12 thru", "valuePresetThru", "I" },
                { "4", "fixture 1 preset 12 thru 4", "valuePresetTo", "PNI" },
                { "preset", "fixture 1 preset 12 thru 4, preset", "valuePreset", "I" },
                { "7", "fixture 1 preset 12 thru 4, preset 7", "valuePresetFrom", "PNHI" },
                { "backspace", "fixture 1 preset 12 thru 4, preset", "valuePreset", "I" },
                { "backspace", "fixture 1 preset 12 thru 4", "valuePresetTo", "PNI" },
                { "backspace", "fixture 1 preset 12 thru", "valuePresetThru", "I" },
                { "backspace", "fixture 1 preset 12", "valuePresetFrom", "PNHI" } } },
        };
        return rows;
    }

    void runKeyRow (const KeyRow& row)
    {
        SCOPED_TRACE (row.name);
        Command c;
        // Set before the first key, so the value's words appear as soon as the selection has a
        // number.
        if (row.rawType != nullptr)
            c.values.getItemAt (0)->channelType->setTargetContainer (CommandWorld::channelType (row.rawType));

        for (const auto& step : row.steps)
        {
            SCOPED_TRACE (step.key);
            // Has to be the first of the three checks: press() also renders, and that is what sets
            // the last field and the flags read below.
            EXPECT_EQ (press (c, step.key), String (step.text));
            EXPECT_EQ (c.lastField, String (step.lastField));
            EXPECT_EQ (flags (c), String (step.flags));
        }
    }

    /** Decimal point ',' and grouping '.', as a German numeric locale has. */
    struct GermanPunctuation : std::numpunct<char>
    {
        char do_decimal_point() const override          { return ','; }
        char do_thousands_sep() const override          { return '.'; }
        // The character with value 3 means groups of three digits, so a stream using this facet
        // writes 1234.5 as "1.234,5".
        std::string do_grouping() const override        { return "\3"; }
    };

    // Asking for a locale by name throws std::runtime_error where the system lacks it. The facet
    // made with new in the fallback is owned by the locale built around it, so nothing here
    // deletes it.
    std::locale germanNumbers()
    {
        try
        {
            return std::locale ("de_DE.UTF-8");
        }
        catch (const std::runtime_error&)
        {
            // Not installed here: the same punctuation on the classic locale.
            return std::locale (std::locale::classic(), new GermanPunctuation());
        }
    }

    // Swaps the process-wide locale for the lifetime of the object. std::locale::global returns
    // the one it replaces, which the destructor puts back, even when a test is left early.
    struct GlobalLocale
    {
        explicit GlobalLocale (const std::locale& l) : previous (std::locale::global (l)) {}
        ~GlobalLocale()     { std::locale::global (previous); }
        std::locale previous;
    };

    Command* commandIn (CommandManager& list)
    {
        return list.addItem (nullptr, var(), false);
    }

    /** Fixtures take their type's name: without one, texts with names show IDs. */
    void clearFixtureNames (CommandWorld& w)
    {
        // Runs past the number of fixtures some worlds have; the null check skips IDs that do not
        // exist.
        for (int id = 1; id <= 5; ++id)
            if (auto* f = w.brain->getFixtureById (id))
                f->userName->setValue ("");
    }
}

TEST (CommandText, KeySequences)
{
    // The rows share this world, but runKeyRow makes a new command for each, so the typed state
    // does not carry over.
    CommandWorld w (1);
    for (const auto& row : keyRows())
        runKeyRow (row);
}

TEST (CommandText, ANewCommandWritesOneWordAndTheShortTextLeavesTheCursor)
{
    CommandWorld w (1);
    Command c;
    EXPECT_EQ (c.getCommandAsTexts (false), StringArray { "fixture" });
    EXPECT_EQ (flags (c), "TI");

    for (auto* key : { "fixture", "1", "thru", "4", "subfixture", "2" })
        press (c, key);
    EXPECT_EQ (c.getCommandAsTexts (false).joinIntoString (" "), "fixture 1 thru 4 subfixture 2");
    // Kept before the short text is rendered, to prove that the very same parameters are still
    // being edited afterwards and not just equal ones.
    auto* edited = c.editedNumber.get();
    auto* toggle = c.editedToggle.get();
    EXPECT_EQ (edited, c.selection.getItemAt (0)->subFrom);

    EXPECT_EQ (c.getSelectionShortTexts().joinIntoString (" "), "1 > 4 sub 2");
    EXPECT_EQ (c.lastField, "selectionSubFrom");
    EXPECT_EQ (c.editedNumber.get(), edited);
    EXPECT_EQ (c.editedToggle.get(), toggle);
    // The flags do not stay as they were: after the key "2" the full text leaves "SPHI", as in the
    // key table, and the short text leaves "T". press() renders the full text before its key,
    // which sets them again.
    EXPECT_EQ (flags (c), "T");

    // A removing group line, and a range that stops at its missing end.
    auto* s = c.selection.getItemAt (0);
    s->plusOrMinus->setValueWithKey ("-");
    s->targetType->setValueWithData ("group");
    s->valueFrom->setValue (3);
    // With the switches off, the end number and the sub-fixture typed earlier must vanish from
    // both texts.
    s->thru->setValue (false);
    s->subSel->setValue (false);
    EXPECT_EQ (c.getSelectionShortTexts().joinIntoString (" "), "- grp 3");
    EXPECT_EQ (c.getCommandAsTexts (false).joinIntoString (" "), "- group 3");
    s->thru->setValue (true);
    // Zero counts as a number not entered yet, so both texts stop right after the thru sign or
    // word and no 0 is written.
    s->valueTo->setValue (0);
    EXPECT_EQ (c.getSelectionShortTexts().joinIntoString (" "), "- grp 3 >");
    EXPECT_EQ (c.getCommandAsTexts (false).joinIntoString (" "), "- group 3 thru");
}

TEST (CommandText, NamesReplaceIdsThatExist)
{
    CommandWorld w (4);
    for (int id = 1; id <= 4; ++id)
        w.brain->getFixtureById (id)->userName->setValue ("F" + String (id));
    auto* g5 = GroupManager::getInstance()->addItem (nullptr, var(), false);
    g5->id->setValue (5);
    g5->userName->setValue ("Front");
    auto* g6 = GroupManager::getInstance()->addItem (nullptr, var(), false);
    g6->id->setValue (6);
    g6->userName->setValue ("Back");
    CommandWorld::addPreset (12, "Warm");

    Command c;
    auto* s = c.selection.getItemAt (0);
    s->valueFrom->setValue (1);
    s->thru->setValue (true);
    s->valueTo->setValue (9);   // no fixture 9: its ID stays
    auto* v = c.values.getItemAt (0);
    v->presetOrValue->setValueWithData ("preset");
    v->presetIdFrom->setValue (12);
    auto* raw = c.values.addItem (nullptr, var(), false);
    raw->channelType->setTargetContainer (CommandWorld::channelType ("Intensity"));
    raw->valueFrom->setValue (0.5);
    c.values.addItem (nullptr, var(), false);   // no channel type: no word, but its comma

    // A found name replaces both the target word and the number: "fixture 1" becomes "F1" and
    // "preset 12" becomes "Warm". The missing fixture 9 falls back to its number alone, because
    // the target word is not repeated after thru. The comma at the end belongs to the third value,
    // which has no words.
    EXPECT_EQ (c.getCommandAsTexts (true).joinIntoString (" "), "F1 thru 9 Warm, Intensity 0.5,");
    EXPECT_EQ (c.getCommandAsTexts (false).joinIntoString (" "), "fixture 1 thru 9 preset 12, Intensity 0.5,");

    // The same line is reused with thru still on, so it now reads as groups 5 thru 6.
    s->targetType->setValueWithData ("group");
    s->valueFrom->setValue (5);
    s->valueTo->setValue (6);
    s->plusOrMinus->setValueWithKey ("+");   // a first "+" is not written
    EXPECT_EQ (c.getCommandAsTexts (true)[0], "Front");
    // Cut before the preset's name, so that just the selection part is compared.
    EXPECT_EQ (c.getCommandAsTexts (true).joinIntoString (" ").upToFirstOccurrenceOf (" Warm", false, false), "Front thru Back");

    // The group still exists, so this tells an empty name from an absent item: the first text
    // becomes the word "group" again.
    g5->userName->setValue ("");
    EXPECT_EQ (c.getCommandAsTexts (true)[0], "group") << "an empty name leaves the ID";
    EXPECT_EQ (Command::getTargetName ("cuelist", 1), "");
    GroupManager::getInstance()->clear();
}

TEST (CommandText, NumbersAreRoundedToAThousandthAndWrittenWithAPoint)
{
    struct Row { float value; const char* text; };
    // The edge rows: 0.9996 rounds up to 1 and is written without decimals, 0.0004 drops to 0
    // without a sign or trailing zeros, and 0.0005 goes up to 0.001. 1234.5 is there for the
    // grouping: it has to stay free of a thousands separator.
    const Row rows[] = { { 0.5f, "0.5" }, { 1.0f, "1" }, { 0.0f, "0" }, { 1.0f / 3.0f, "0.333" }, { 0.6667f, "0.667" },
                         { 0.1f, "0.1" }, { 0.9996f, "1" }, { 0.0004f, "0" }, { 0.0005f, "0.001" }, { 1234.5f, "1234.5" } };

    CommandWorld w (1);
    // A lambda, so that exactly the same checks run before and after the global locale is changed.
    auto check = [&]
    {
        for (const auto& r : rows)
            EXPECT_EQ (Command::formatValue (r.value), String (r.text)) << r.value;

        // Typed decimals are read with a point as well.
        Command c;
        c.values.getItemAt (0)->channelType->setTargetContainer (CommandWorld::channelType ("Intensity"));
        // The "1" selects the fixture; the other four keys then build the value 0.25.
        for (auto* key : { "1", "0", ".", "2", "5" })
            press (c, key);
        EXPECT_FLOAT_EQ (c.values.getItemAt (0)->valueFrom->floatValue(), 0.25f);
        EXPECT_EQ (c.getCommandAsTexts (false).joinIntoString (" "), "fixture 1 Intensity 0.25");
    };

    check();
    // From here until the end of the test a plain stream would write 0.5 as "0,5". Writing a
    // number and reading a typed one must both ignore that, so the second check expects the same
    // texts.
    const GlobalLocale german (germanNumbers());
    check();
}

// Done when: "0" "." "6" on a raw Intensity value gives "Value" 0.6.
TEST (CommandText, DecimalEntryGivesTheTypedValue)
{
    CommandWorld w (1);
    Command c;
    auto* v = c.values.getItemAt (0);
    v->channelType->setTargetContainer (CommandWorld::channelType ("Intensity"));
    // The selection takes the first number. Without this key the "0" below would go to the fixture
    // ID and not to the value.
    press (c, "1");
    for (auto* key : { "0", ".", "6" })
        press (c, key);
    EXPECT_FLOAT_EQ (v->valueFrom->floatValue(), 0.6f);

    // Another field starts from its own value.
    press (c, "thru");
    // The end value begins at 0, so "." makes "0." and "5" makes 0.5. Had the text typed for the
    // start value been kept, 0.6 would have leaked into this field.
    press (c, ".");
    press (c, "5");
    EXPECT_FLOAT_EQ (v->valueTo->floatValue(), 0.5f);
    EXPECT_FLOAT_EQ (v->valueFrom->floatValue(), 0.6f);

    // A value changed elsewhere is not overwritten by the old typed text.
    v->valueTo->setValue (0.2f);
    // The digit is added to the value now in the field: "0.2" and "5" give 0.25. Going on from the
    // earlier typed "0.5" would give 0.55.
    press (c, "5");
    EXPECT_FLOAT_EQ (v->valueTo->floatValue(), 0.25f);
}

TEST (CommandText, TheNameFollowsEditsInsideButNotTheCommandsOwnSettings)
{
    CommandWorld w (2);
    // Otherwise the texts would hold fixture names in place of "fixture 2".
    clearFixtureNames (w);
    auto* c = commandIn (*CommandManager::getInstance());
    // A marker: a rename of whatever kind overwrites it, so finding it again proves that none took
    // place.
    c->setNiceName ("stale");

    c->doNotTrack->setValue (true);
    c->moveInBlackDelay->setValue (2.0f);
    EXPECT_EQ (c->niceName, "stale");

    // The timing type sits in a container inside the command, and a change there does rename, even
    // though the text itself says nothing about timing.
    c->timing->timingType->setValueWithData ("raw");
    EXPECT_EQ (c->niceName, "fixture");

    c->selection.getItemAt (0)->valueFrom->setValue (2);
    EXPECT_EQ (c->niceName, "fixture 2");
    auto* v = c->values.getItemAt (0);
    v->channelType->setTargetContainer (CommandWorld::channelType ("Red"));
    v->valueFrom->setValue (0.25f);
    EXPECT_EQ (c->niceName, "fixture 2 Red 0.25");

    // Keys that only add or remove items rename too.
    press (*c, "preset");
    EXPECT_EQ (c->niceName, "fixture 2 Red 0.25, preset");

    // Two alike commands in one list both carry their text.
    auto* twin = commandIn (*CommandManager::getInstance());
    twin->selection.getItemAt (0)->valueFrom->setValue (2);
    auto* other = commandIn (*CommandManager::getInstance());
    other->selection.getItemAt (0)->valueFrom->setValue (2);
    EXPECT_EQ (twin->niceName, "fixture 2");
    EXPECT_EQ (other->niceName, "fixture 2");
    // The display name may repeat, but the short name is what addresses are built from, so it has
    // to differ between the two.
    EXPECT_NE (twin->shortName, other->shortName) << "addresses stay apart";
}

// Rendering a text adds to an empty list without an undo step: the redo stays.
TEST (CommandText, RenderingAfterAnUndoKeepsTheRedo)
{
    CommandWorld w (1);
    auto* undo = UndoMaster::getInstance();
    auto* c = commandIn (*CommandManager::getInstance());
    c->values.clear();
    // Drops the steps recorded so far, so that the addItem() below is the one undo() takes back.
    undo->clearUndoHistory();

    c->values.addItem();
    ASSERT_EQ (c->values.items.size(), 1);
    ASSERT_TRUE (undo->undo());
    ASSERT_EQ (c->values.items.size(), 0);
    // The precondition of the test: there has to be a redo that the rendering could lose.
    ASSERT_TRUE (undo->canRedo());

    // The list is empty at this point, so rendering adds a value for the cursor. Performed as an
    // undoable action, that would start a new step and discard the waiting redo.
    c->updateNameFromText();
    EXPECT_EQ (c->values.items.size(), 1) << "the text needs a value to point at";
    c->getSelectionShortTexts();
    EXPECT_TRUE (undo->canRedo());
    EXPECT_TRUE (undo->redo());
    // One value from the rendering plus the one the redo brings back.
    EXPECT_EQ (c->values.items.size(), 2);
    undo->clearUndoHistory();
}

namespace
{
    /** Fixtures 1..3 of a type with Intensity in cells 1 and 2 and Red in
        cell 1 only; fixture 4 of a one-cell type. Commands A, X, B in the
        project's list. */
    struct ExplodeWorld : public CommandWorld
    {
        // The base is asked for no fixtures, so IDs 1 to 4 are free for the ones made here. Red
        // exists in cell 1 only, which lets the tests see a cell without a computed value being
        // left out.
        ExplodeWorld() : CommandWorld (0)
        {
            auto* cells = addType ("Cells");
            addChannel (cells, "8bits", "Intensity", 1);
            addChannel (cells, "8bits", "Red", 1);
            addChannel (cells, "8bits", "Intensity", 2);
            for (int id = 1; id <= 3; ++id)
                addFixtureWithId (cells, id);
            addFixtureWithId (addTypeWith ("Single", { "Intensity" }), 4);

            auto& list = *CommandManager::getInstance();
            a = commandIn (list);
            x = commandIn (list);
            b = commandIn (list);
            // The command starts with a value of its own; with that gone, a test's values are the
            // full set.
            x->values.clear();
            // Comes last, since it clears the names of fixtures that already exist; the expected
            // texts below use IDs.
            clearFixtureNames (*this);
        }

        // One line per ID in the order given, so that { 3, 1 } can show that the selection order
        // counts and not the ID order.
        void selectLines (std::initializer_list<int> fixtureIds)
        {
            x->selection.clear();
            for (int id : fixtureIds)
                x->selection.addItem (nullptr, var(), false)->valueFrom->setValue (id);
        }

        // The three original commands are recognised by pointer, because their own texts change
        // with what a test selects. Others appear under their name, which makes position and
        // content readable in one list.
        StringArray names()
        {
            StringArray result;
            for (auto* c : CommandManager::getInstance()->getItemsArray())
                result.add (c == a ? "A" : c == x ? "X" : c == b ? "B" : c->niceName);
            return result;
        }

        Command* a = nullptr;
        Command* x = nullptr;
        Command* b = nullptr;
    };
}

TEST (CommandText, ExplodeMakesOneCommandPerCellRightAfterTheOriginal)
{
    ExplodeWorld w;
    w.selectLines ({ 3, 1 });
    // The -1 stands for no end value, so Red is 0.2 wherever it exists. Intensity spreads from 0
    // to 0.9 over the four selected cells in steps of 0.9 / 3 = 0.3: fixture 3 gets 0 and 0.3,
    // fixture 1 gets 0.6 and 0.9. Red is added first, yet the texts list Intensity first.
    w.value ("Red", 0.2f, -1, w.x);
    w.value ("Intensity", 0.0f, 0.9f, w.x);
    const int valuesBefore = w.x->values.items.size();

    w.x->explodeSelection (false);
    // Selection order, flat channel-type order (Dimmer before Color), end
    // values of the spread.
    EXPECT_EQ (w.names(), (StringArray { "A", "X",
                                         "fixture 3 subfixture 1 Intensity 0, Red 0.2",
                                         "fixture 3 subfixture 2 Intensity 0.3",
                                         "fixture 1 subfixture 1 Intensity 0.6, Red 0.2",
                                         "fixture 1 subfixture 2 Intensity 0.9",
                                         "B" }));
    EXPECT_EQ (w.x->selection.items.size(), 2) << "the exploded command stays";
    EXPECT_EQ (w.x->values.items.size(), valuesBefore);

    // A one-cell fixture's command selects the fixture alone; a cell without
    // computed channels gets none.
    while (CommandManager::getInstance()->items.size() > 3)
        CommandManager::getInstance()->removeItem (CommandManager::getInstance()->getItemAt (2), false);
    w.x->values.clear();
    w.value ("Red", 0.5f, -1, w.x);
    // Fixture 4 has no Red and cell 2 of fixture 2 has none either, so of three selected cells one
    // yields a command.
    w.selectLines ({ 4, 2 });
    w.x->explodeSelection (false);
    EXPECT_EQ (w.names(), (StringArray { "A", "X", "fixture 2 subfixture 1 Red 0.5", "B" }));

    w.x->values.clear();
    w.value ("Intensity", 0.4f, -1, w.x);
    w.selectLines ({ 4, 2 });
    // The command made by the previous explosion has to go first, or it would stand among the new
    // names.
    while (CommandManager::getInstance()->items.size() > 3)
        CommandManager::getInstance()->removeItem (CommandManager::getInstance()->getItemAt (2), false);
    w.x->explodeSelection (false);
    // Fixture 4 has a single cell, so its text carries no "subfixture" part, while both cells of
    // fixture 2 are named.
    EXPECT_EQ (w.names(), (StringArray { "A", "X", "fixture 4 Intensity 0.4", "fixture 2 subfixture 1 Intensity 0.4",
                                         "fixture 2 subfixture 2 Intensity 0.4", "B" }));
}

TEST (CommandText, ExplodeNeedsTwoCellsAndFollowsItsTrigger)
{
    ExplodeWorld w;
    w.value ("Intensity", 1.0f, -1, w.x);
    w.selectLines ({ 4 });
    w.x->explodeSelection (false);
    EXPECT_EQ (CommandManager::getInstance()->items.size(), 3) << "one sub-fixture: nothing to explode";

    // The trigger explodes with the command's own values.
    w.selectLines ({ 1 });
    // The list is read right after this call, so the explosion has to be finished when trigger()
    // returns.
    w.x->explodeSelectionTrigger->trigger();
    EXPECT_EQ (w.names(), (StringArray { "A", "X", "fixture 1 subfixture 1 Intensity 1", "fixture 1 subfixture 2 Intensity 1", "B" }));

    // A command in no list has nowhere to put its parts.
    w.command->values.clear();
    w.value ("Intensity", 1.0f, -1, w.command.get());
    w.command->explodeSelection (false);
    // The three original commands plus the two from the trigger: the last call has added nothing.
    EXPECT_EQ (CommandManager::getInstance()->items.size(), 5);
}
