/*
 * The fixture multi editor is driven as a user would drive it: select fixtures in a given order,
 * set the editor's parameters, fire a trigger, then compare the fixtures. Small helpers make
 * types, interfaces and fixtures, and jsonOf turns fixtures into their saved text, so an undo can
 * be checked against the state before the trigger. Selection order matters throughout, because
 * names, addresses, IDs and positions are dealt out along it. The name and address step rules are
 * also tested directly as static functions, with tables of cases.
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Fixture/FixtureMultiEditor.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/FixtureType/FixtureTypeChannel.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"

using namespace juce;
using namespace lumivar::test;

namespace
{

/** Counts the rebuild requests the fixture list posts for its open editors. */
struct FixtureMultiEditorRebuildCounter : public ControllableContainer::AsyncContainerListener
{
    FixtureMultiEditorRebuildCounter()      { FixtureManager::getInstance()->addAsyncContainerListener (this); }
    ~FixtureMultiEditorRebuildCounter() override
    {
        // Asks for the manager without creating it, so that a counter outliving the manager does
        // not bring a new one to life just to leave it.
        if (auto* m = FixtureManager::getInstanceWithoutCreating())
            m->removeAsyncContainerListener (this);
    }

    // The tests read count straight after a trigger without pumping messages in between, so they
    // rely on the event arriving within the trigger call.
    void newMessage (const ContainerAsyncEvent& e) override
    {
        if (e.type == ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED)
            ++count;
    }

    int count = 0;
};

struct FixtureMultiEditorTest : public ConsoleEngineTest
{
    void SetUp() override
    {
        // The base set-up has to run before the editor is fetched. Clearing the undo history
        // afterwards lets a test claim that a later undo step, or the lack of one, comes from its
        // own trigger.
        ConsoleEngineTest::SetUp();
        editor = FixtureMultiEditor::getInstance();
        ASSERT_NE (editor, nullptr);
        UndoMaster::getInstance()->clearUndoHistory();
    }

    /** A type of that many 8-bit channels, numbered 1 to n. */
    FixtureType* addType (const String& name, int channels)
    {
        auto* t = FixtureTypeManager::getInstance()->addItem (nullptr, var(), false);
        t->setNiceName (name);
        for (int i = 0; i < channels; ++i)
            t->chansManager.addItem (nullptr, var(), false);
        // Numbering comes after the last channel is added, because the address step of a type
        // depends on the channel numbers.
        t->chansManager.numberChannels();
        return t;
    }

    DMXInterface* addDMX (const String& name)
    {
        auto* i = InterfaceManager::getInstance()->addItem (new DMXInterface(), var(), false);
        i->setNiceName (name);
        return dynamic_cast<DMXInterface*> (i);
    }

    Array<Fixture*> addFixtures (int n, FixtureType* type)
    {
        Array<Fixture*> result;
        for (int i = 0; i < n; ++i)
        {
            // The false as last argument keeps this set-up out of the undo history; the check that
            // nothing can be undone after a refused trigger depends on it.
            auto* f = FixtureManager::getInstance()->addItem (nullptr, var(), false);
            if (type != nullptr)
                f->devTypeParam->setTargetContainer (type);
            result.add (f);
        }
        return result;
    }

    /** Selects them in that order, the first alone, the others added. */
    static void select (const Array<Fixture*>& order)
    {
        // Starts from nothing, so an empty order leaves nothing selected. After that the first
        // fixture replaces the selection and the later ones join it, which fixes the order the
        // triggers follow.
        InspectableSelectionManager::mainSelectionManager->clearSelection (true);
        for (int i = 0; i < order.size(); ++i)
            order[i]->select (i > 0, true);
    }

    // Lists the patch addresses fixture by fixture, in the order of the array and not of the
    // selection. A fixture without patches adds nothing, so the result can be shorter than the
    // array.
    static Array<int> addressesOf (const Array<Fixture*>& fixtures)
    {
        Array<int> result;
        for (auto* f : fixtures)
            for (auto* p : f->patchs.items)
                result.add (p->address->intValue());
        return result;
    }

    // Compares whole saved states: a name, ID, patch, type or position that an undo failed to
    // restore would change this text.
    static String jsonOf (const Array<Fixture*>& fixtures)
    {
        String s;
        for (auto* f : fixtures)
            s << JSON::toString (f->getJSONData(), true) << "\n";
        return s;
    }

    FixtureMultiEditor* editor = nullptr;
};

} // namespace

// The five sections as the inspector shows them, and the settings that
// "Action" shows: "Set Value" at first, the layout's pair for "Get from Layout".
TEST_F (FixtureMultiEditorTest, SectionsAndTheirDefaults)
{
    EXPECT_EQ (editor->niceName, "Fixture Multi Editor");
    StringArray sections;
    for (auto& c : editor->controllableContainers)
        sections.add (c->niceName);
    EXPECT_EQ (sections, StringArray ({ "Rename fixtures", "Repatch fixtures", "Change fixture IDs", "Change Fixture type", "Reposition fixtures" }));
    EXPECT_EQ (editor->firstAddress->intValue(), 1);
    EXPECT_EQ ((int) editor->firstAddress->maximumValue, 512);
    EXPECT_EQ (editor->interval->intValue(), 1);
    EXPECT_EQ (editor->firstId->intValue(), 1);
    // The trailing space is part of the expected text.
    EXPECT_EQ (editor->firstAddress->description, "First address ");
    EXPECT_EQ (editor->action->getValueData().toString(), "value");

    // Reads the names from the position section in its own order, so the lists below check the
    // order as well as what is hidden.
    auto shown = [this]
    {
        StringArray names;
        for (auto* c : editor->positionContainer.controllables)
            if (! c->hideInEditor)
                names.add (c->niceName);
        return names;
    };
    EXPECT_EQ (shown(), StringArray ({ "Axis", "Action", "Value", "Move Fixtures" }));
    editor->action->setValueWithData ("layout");
    EXPECT_EQ (shown(), StringArray ({ "Axis", "Action", "Layout ID", "Layout Axis", "Move Fixtures" }));
    editor->action->setValueWithData ("range");
    EXPECT_EQ (shown(), StringArray ({ "Axis", "Action", "First and last", "Move Fixtures" }));
    editor->action->setValueWithData ("value");

    // Its "Interface" chooser lists the DMX interfaces only.
    addDMX ("Universe A");
    InterfaceManager::getInstance()->addItem (new OSCInterface(), var(), false);
    // The filter is called in the loop below, so the test ends here if none is set.
    ASSERT_TRUE ((bool) editor->targetInterface->containerFilter);
    for (auto* i : InterfaceManager::getInstance()->items)
        EXPECT_EQ (editor->targetInterface->containerFilter (i), dynamic_cast<DMXInterface*> (i) != nullptr) << i->niceName;
}

TEST (FixtureMultiEditorNames, TrailingNumberCountsOn)
{
    // A number at the end counts as the start when a space and a name come before it: " Spot 01 "
    // is trimmed, 01 is read as 1 and the leading zero is lost. "Spot 1a" does not end in a number
    // and "12" has no name before it, so both are kept whole and counted from 1. Empty text still
    // gets the space, giving " 1".
    struct Case { const char* text; StringArray names; };
    const Case cases[] = {
        { " Spot 01 ", { "Spot 1", "Spot 2" } },
        { "Spot 1a", { "Spot 1a 1", "Spot 1a 2" } },
        { "12", { "12 1", "12 2" } },
        { "", { " 1", " 2" } },
        { "Par 5", { "Par 5", "Par 6", "Par 7" } },
        { "Wash", { "Wash 1", "Wash 2", "Wash 3" } },
        { " 7", { "7 1" } },
        { "Front 007", { "Front 7" } },
    };
    // The length of the expected list is also the number of names asked for.
    for (auto& c : cases)
        EXPECT_EQ (FixtureMultiEditor::computeNames (c.text, c.names.size()), c.names) << c.text;
}

// Rename through the trigger: selection order, one undo step, one rebuild.
TEST_F (FixtureMultiEditorTest, RenameFollowsTheSelectionOrderAsOneUndoStep)
{
    const auto f = addFixtures (3, nullptr);
    const String before = jsonOf (f);
    select ({ f[0], f[2], f[1] });

    // Created after the set-up, so the fixtures added above do not count as rebuilds.
    FixtureMultiEditorRebuildCounter rebuilds;
    editor->newName->setValue ("Par 5");
    editor->renameTrigger->trigger();
    EXPECT_EQ (f[0]->userName->stringValue(), "Par 5");
    EXPECT_EQ (f[2]->userName->stringValue(), "Par 6");
    EXPECT_EQ (f[1]->userName->stringValue(), "Par 7");
    EXPECT_EQ (rebuilds.count, 1);
    EXPECT_EQ (UndoMaster::getInstance()->getUndoDescription(), "Rename Fixtures");

    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    EXPECT_EQ (jsonOf (f), before);
}

TEST_F (FixtureMultiEditorTest, AddressStepOfAType)
{
    auto* six = addType ("Six", 6);
    auto* none = addType ("None", 0);
    auto* sixteen = addType ("Sixteen", 5);
    // The last of five channels becomes 16-bit and takes addresses 5 and 6, so the type covers six
    // addresses with five channels. Renumbering follows, since the resolution affects the numbers.
    sixteen->chansManager.items.getLast()->resolution->setValueWithData ("16bits");
    sixteen->chansManager.numberChannels();
    ASSERT_EQ (sixteen->chansManager.items.getLast()->dmxChannel->intValue(), 5);

    // The step is the larger of the type's address count and the interval without its sign: six
    // channels with -10 give 10, with -1 give 6. Without a type the count is 0, so -4 gives 4.
    struct Case { FixtureType* type; int interval; int step; };
    const Case cases[] = {
        { six, 1, 6 }, { six, 10, 10 }, { six, -1, 6 }, { six, -10, 10 }, { six, 0, 6 },
        { none, 0, 0 }, { none, 3, 3 }, { sixteen, 1, 6 }, { nullptr, -4, 4 },
    };
    for (auto& c : cases)
        EXPECT_EQ (FixtureMultiEditor::computeAddressStep (c.type, c.interval), c.step) << c.type << " " << c.interval;
}

// "Add patchs" from the table of the address rules: one patch a fixture on
// the chosen interface, stopping once the next address leaves 1 to 512.
TEST_F (FixtureMultiEditorTest, AddPatchesStepsThroughTheAddresses)
{
    auto* universe = addDMX ("Universe A");
    auto* six = addType ("Six", 6);
    auto* none = addType ("None", 0);

    // The sign of the interval gives the direction and the step its size: 500 with -1 and six
    // channels goes to 494 and 488. From 505 the second address is 511 and the third would be 517,
    // so the last fixture gets no patch; from 3 downwards the next would be -3.
    struct Case { int first; int interval; FixtureType* type; Array<int> addresses; };
    const Case cases[] = {
        { 1, 1, six, { 1, 7, 13 } },
        { 1, 10, six, { 1, 11, 21 } },
        { 500, -1, six, { 500, 494, 488 } },
        { 1, 0, none, { 1, 1, 1 } },
        { 505, 1, six, { 505, 511 } },
        { 3, -1, six, { 3 } },
    };
    for (auto& c : cases)
    {
        // Removes the fixtures of the previous case, whose patches would otherwise stay on the
        // interface.
        FixtureManager::getInstance()->clear();
        const auto f = addFixtures (3, c.type);
        select (f);
        editor->targetInterface->setTargetContainer (universe);
        editor->firstAddress->setValue (c.first);
        editor->interval->setValue (c.interval);
        editor->addPatchesTrigger->trigger();
        EXPECT_EQ (addressesOf (f), c.addresses) << c.first << " " << c.interval;
        for (auto* fixture : f)
            for (auto* p : fixture->patchs.items)
                EXPECT_EQ (p->targetInterface->getLinkedContainer(), universe);
    }
}

TEST_F (FixtureMultiEditorTest, AddPatchesWarnsAndSkips)
{
    auto* universe = addDMX ("Universe A");
    auto* six = addType ("Six", 6);
    auto f = addFixtures (2, six);
    // The fixture without a type sits between the two others, so the trigger has to go on past it
    // to patch the last one.
    f.insert (1, addFixtures (1, nullptr).getFirst());
    select (f);

    FixtureMultiEditorRebuildCounter rebuilds;
    // No interface is chosen yet, so the trigger must give up before it changes a fixture, posts a
    // rebuild or opens an undo step.
    editor->addPatchesTrigger->trigger();
    EXPECT_TRUE (log.anyLineContains ("you must specify a target interface"));
    EXPECT_TRUE (log.anyLineContains ("FixtureMultiEditor"));
    EXPECT_TRUE (addressesOf (f).isEmpty());
    EXPECT_EQ (rebuilds.count, 0) << "nothing changed";
    EXPECT_FALSE (UndoMaster::getInstance()->canUndo());

    editor->targetInterface->setTargetContainer (universe);
    editor->addPatchesTrigger->trigger();
    EXPECT_TRUE (log.anyLineContains ("Fixture type not valid"));
    EXPECT_EQ (addressesOf (f), (Array<int> { 1, 7 })) << "the fixture without type is skipped, the address stays";
    EXPECT_TRUE (f[1]->patchs.items.isEmpty());
    EXPECT_EQ (rebuilds.count, 1);
}

// Renumbering asks for consecutive IDs; a taken one makes the Brain give the
// first free one beyond it, and the counter goes on from its own value.
TEST_F (FixtureMultiEditorTest, RenumberIntoTakenIds)
{
    // The field order holds indices into f, while ids is listed in the order of f. In the second
    // case the fixtures hold 1, 2 and 3: the first asks for 2, which is taken, and gets 4; the
    // next asks for 3 and gets 5; the last asks for 4 and gets 6. In the third case each fixture
    // asks for the ID it already has and keeps it.
    struct Case { Array<int> order; int first; Array<int> ids; };
    const Case cases[] = {
        { { 2, 0, 1 }, 10, { 11, 12, 10 } },
        { { 0, 1, 2 }, 2, { 4, 5, 6 } },
        { { 0, 1, 2 }, 1, { 1, 2, 3 } },
    };
    for (auto& c : cases)
    {
        FixtureManager::getInstance()->clear();
        const auto f = addFixtures (3, nullptr);
        // The expected IDs assume that numbering starts at 1 again after the clear, so the case is
        // pointless if this fails.
        ASSERT_EQ (f[2]->id->intValue(), 3);
        const String before = jsonOf (f);
        Array<Fixture*> order;
        for (auto i : c.order)
            order.add (f[i]);
        select (order);

        editor->firstId->setValue (c.first);
        editor->renumberTrigger->trigger();
        Array<int> ids;
        for (auto* fixture : f)
            ids.add (fixture->id->intValue());
        EXPECT_EQ (ids, c.ids) << c.first;
        EXPECT_EQ (UndoMaster::getInstance()->getUndoDescription(), "Renumber fixtures");
        ASSERT_TRUE (UndoMaster::getInstance()->undo());
        EXPECT_EQ (jsonOf (f), before) << c.first;
    }
}

// Every trigger is one undo step of its own name whose undo gives the
// fixtures back exactly as they were saved.
TEST_F (FixtureMultiEditorTest, EachTriggerUndoesToTheSavedFixtures)
{
    auto* a = addDMX ("Universe A");
    auto* six = addType ("Six", 6);
    auto* other = addType ("Other", 2);
    const auto f = addFixtures (3, six);
    for (int i = 0; i < 3; ++i)
    {
        // The fixtures start with a patch and a position of their own, so undoing a reset or a
        // move has real data to restore.
        auto* p = f[i]->patchs.addItem (nullptr, var(), false);
        p->targetInterface->setTargetContainer (a);
        p->address->setValue (100 + 10 * i);
        f[i]->position->setVector ((float) i, 1.0f, 2.0f);
    }
    // This fixture has no type and still has its default name, which changing the type replaces
    // with the name of the type.
    auto* fresh = addFixtures (1, nullptr).getFirst();
    ASSERT_EQ (fresh->userName->stringValue(), "New Fixture");
    auto all = f;
    all.add (fresh);
    select (all);

    // The settings are made once, before the loop. They belong to the editor and not to the
    // fixtures, so they are not part of the text compared after each undo.
    editor->targetInterface->setTargetContainer (a);
    editor->firstAddress->setValue (300);
    editor->targetType->setTargetContainer (other);
    editor->firstId->setValue (20);
    editor->newName->setValue ("Spot 3");
    editor->action->setValueWithData ("range");
    editor->firstAndLast->setPoint (0.0f, 9.0f);

    // The function changed runs between the trigger and the undo, to show that the trigger did
    // something; without it, a trigger with no effect on the fixtures could still match the saved
    // text. The move spreads 0 to 9 over four fixtures as 0, 3, 6 and 9, and the last selected is
    // fresh.
    struct Case { Trigger* trigger; const char* step; std::function<bool()> changed; };
    const Case cases[] = {
        { editor->renameTrigger, "Rename Fixtures", [&] { return f[0]->userName->stringValue() == "Spot 3"; } },
        { editor->addPatchesTrigger, "Add patchs", [&] { return f[0]->patchs.items.size() == 2; } },
        { editor->resetPatchesTrigger, "Reset patch", [&] { return f[0]->patchs.items.isEmpty(); } },
        { editor->renumberTrigger, "Renumber fixtures", [&] { return f[0]->id->intValue() == 20; } },
        { editor->changeTypeTrigger, "Change Fixtures type",
          [&] { return f[0]->getFixtureType() == other && fresh->userName->stringValue() == "Other"; } },
        { editor->moveTrigger, "Move Fixtures", [&] { return fresh->position->getVector().x == 9.0f; } },
    };
    for (auto& c : cases)
    {
        const String before = jsonOf (all);
        c.trigger->trigger();
        EXPECT_TRUE (c.changed()) << c.step;
        EXPECT_EQ (UndoMaster::getInstance()->getUndoDescription(), c.step);
        ASSERT_TRUE (UndoMaster::getInstance()->undo()) << c.step;
        EXPECT_EQ (jsonOf (all), before) << c.step;
        // Each case starts with the fixtures restored and an empty history, so the description
        // read next belongs to that case's own trigger.
        UndoMaster::getInstance()->clearUndoHistory();
    }
    EXPECT_FALSE (loggedError());
}

TEST_F (FixtureMultiEditorTest, MoveSetsOneCoordinate)
{
    const auto f = addFixtures (5, nullptr);
    for (auto* fixture : f)
        fixture->position->setVector (1.0f, 2.0f, 3.0f);
    select (f);

    editor->action->setValueWithData ("range");
    editor->axis->setValueWithData ("X");
    editor->firstAndLast->setPoint (0.0f, 10.0f);
    editor->moveTrigger->trigger();
    // Five fixtures have four gaps between them, so each step is 10 / 4 = 2.5 and both ends are
    // reached exactly.
    const float spread[] = { 0.0f, 2.5f, 5.0f, 7.5f, 10.0f };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ (f[i]->position->getVector().x, spread[i]);
        EXPECT_FLOAT_EQ (f[i]->position->getVector().y, 2.0f);
    }

    // One fixture: the first value, never a division by zero.
    select ({ f[0] });
    editor->firstAndLast->setPoint (4.0f, 8.0f);
    editor->moveTrigger->trigger();
    EXPECT_FLOAT_EQ (f[0]->position->getVector().x, 4.0f);

    // The whole group is selected again, since the part above left just the first fixture
    // selected.
    select (f);
    editor->action->setValueWithData ("value");
    editor->axis->setValueWithData ("Z");
    editor->value->setValue (-3.5);
    editor->moveTrigger->trigger();
    for (int i = 0; i < 5; ++i)
    {
        const auto v = f[i]->position->getVector();
        // Only z may change here. The first fixture keeps x = 4 from its move alone, the others
        // their spread, and y is still the 2 set at the start.
        EXPECT_EQ (std::make_tuple (v.x, v.y, v.z), std::make_tuple (i == 0 ? 4.0f : spread[i], 2.0f, -3.5f)) << i;
    }

    // A layout that does not exist places nobody: the positions stay.
    editor->action->setValueWithData ("layout");
    // This test creates no layout, so 99 finds none; the second fixture must keep the 2.5 it got
    // from the spread.
    editor->layoutId->setValue (99);
    editor->moveTrigger->trigger();
    EXPECT_FLOAT_EQ (f[1]->position->getVector().x, 2.5f);
}
