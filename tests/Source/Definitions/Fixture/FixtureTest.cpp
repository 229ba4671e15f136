/*
 * Drives fixtures through their parameters and reads what follows: the ID and its place in the
 * sorted list, names, colours, parameters made on demand, dirty marks and the saved form. The
 * helpers inherited from FixtureWorld add types, channels and fixtures to the shared managers, and
 * the tests read them back through FixtureManager and the brain's lookup by ID. Nothing here waits
 * between a set and its check, so an effect has to arrive within the call that causes it. The
 * expected IDs are absolute (the first fixture gets 1), so a test needs an empty fixture list at
 * its start.
 */
#include "FixtureFixtures.h"

using namespace lumivar::test;

namespace
{
    struct FixtureTest : public ::testing::Test, public FixtureWorld
    {
        // The IDs in the order of the manager's list. They are not sorted here, so comparing them
        // with a sorted array also checks the order of the list itself.
        juce::Array<int> listedIds()
        {
            juce::Array<int> ids;
            for (auto* f : FixtureManager::getInstance()->getItemsArray())
                ids.add (f->id->intValue());
            return ids;
        }
    };
}

TEST_F (FixtureTest, IdsAreRegisteredSlideWhenTakenAndKeepTheListSorted)
{
    auto* first = addFixture();
    EXPECT_EQ (1, first->id->intValue());
    EXPECT_EQ (juce::String ("1 - New Fixture"), first->niceName);
    EXPECT_EQ (first, brain->getFixtureById (1));

    auto* second = addFixture();
    auto* third = addFixture();
    EXPECT_EQ (juce::Array<int> ({ 1, 2, 3 }), listedIds());

    // The order of these sets matters: 2 is free for the first fixture because the second has just
    // left it for 5. Done the other way round, 2 would be taken and the first would slide to
    // another ID.
    third->id->setValue (9);
    second->id->setValue (5);
    first->id->setValue (2);
    EXPECT_EQ (juce::Array<int> ({ 2, 5, 9 }), listedIds());
    EXPECT_EQ (juce::String ("5 - New Fixture"), second->niceName);

    third->id->setValue (5);          // taken, moving down: the next free below
    EXPECT_EQ (4, third->id->intValue());
    third->id->setValue (5);          // from 4 up onto 5: the next free above
    EXPECT_EQ (6, third->id->intValue());
    EXPECT_EQ (juce::Array<int> ({ 2, 5, 6 }), listedIds());
    // The lookup follows the slide: third is found under the ID it really got, and 9, which it
    // left, finds nothing.
    EXPECT_EQ (third, brain->getFixtureById (6));
    EXPECT_EQ (nullptr, brain->getFixtureById (9));

    auto* fourth = addFixture();
    EXPECT_EQ (1, fourth->id->intValue()) << "a new fixture takes the lowest free ID";
    // IDs 2, 5 and 6 are in use, so the new fixture gets 1 and is sorted in ahead of them, which
    // pushes 2 to index 1.
    EXPECT_EQ (1, listedIds().indexOf (2));

    FixtureManager::getInstance()->removeItem (second, false);
    EXPECT_EQ (nullptr, brain->getFixtureById (5));
}

TEST_F (FixtureTest, TypeChangeRenamesOnlyANewFixtureAndNamesFollowIdAndSubFixtures)
{
    // The last argument of addChannel is the sub-fixture: Spot has one sub-fixture, Bar has 0 and
    // 1.
    auto* spot = addType ("Spot");
    addChannel (spot, "8bits", "Intensity", 0);
    auto* bar = addType ("Bar");
    addChannel (bar, "8bits", "Red", 0);
    addChannel (bar, "8bits", "Red", 1);

    auto* f = addFixture();
    f->id->setValue (12);
    // The fixture still has its default name here, which is why it takes the name of the type.
    f->devTypeParam->setTargetContainer (spot);
    EXPECT_EQ (juce::String ("Spot"), f->userName->stringValue());
    EXPECT_EQ (juce::String ("12 - Spot"), f->niceName);
    // A lone sub-fixture is named by the fixture's ID alone; with two, as in Bar below, the
    // sub-fixture number follows after a dot.
    EXPECT_EQ (juce::String ("12"), f->getSubFixture (0)->name);

    f->devTypeParam->setTargetContainer (bar);
    EXPECT_EQ (juce::String ("Spot"), f->userName->stringValue()) << "a name the fixture already has stays";
    EXPECT_EQ (juce::String ("12.0"), f->getSubFixture (0)->name);
    EXPECT_EQ (juce::String ("12.1"), f->getSubFixture (1)->name);

    // An ID change has to reach two places, the nice name and the sub-fixture names: 12.1 becomes
    // 14.1.
    f->id->setValue (14);
    EXPECT_EQ (juce::String ("14.1"), f->getSubFixture (1)->name);
    EXPECT_EQ (juce::String ("14 - Spot"), f->niceName);
}

TEST_F (FixtureTest, ColoursComeFromTheFixtureTheTypeOrWhite)
{
    auto* f = addFixture();
    EXPECT_TRUE (f->layoutFillColor->hideInEditor);
    EXPECT_TRUE (f->layoutStrokeColor->hideInEditor);
    EXPECT_EQ (juce::Colours::white, f->getFillColor());
    EXPECT_EQ (juce::Colours::white, f->getStrokeColor());

    // Both custom colour switches of the fixture are still off, so the colours of the type show
    // through as soon as it is assigned.
    auto* t = addType ("Coloured");
    t->layoutFillColor->setColor (juce::Colours::red);
    t->layoutStrokeColor->setColor (juce::Colours::blue);
    f->devTypeParam->setTargetContainer (t);
    EXPECT_EQ (juce::Colours::red, f->getFillColor());
    EXPECT_EQ (juce::Colours::blue, f->getStrokeColor());

    // The two switches are independent: the fill becomes the fixture's own green while the stroke
    // stays the type's blue.
    f->useCustomLayoutFillColor->setValue (true);
    f->layoutFillColor->setColor (juce::Colours::green);
    EXPECT_FALSE (f->layoutFillColor->hideInEditor);
    EXPECT_EQ (juce::Colours::green, f->getFillColor());
    EXPECT_EQ (juce::Colours::blue, f->getStrokeColor());
}

// Most fixtures keep their type's colours and no notes: those parameters are
// made when first needed, where the saved form and the inspector have them.
TEST_F (FixtureTest, NotesAndLayoutColoursAreMadeWhenFirstNeededInTheirPlace)
{
    auto* f = addFixture();
    // Joins the parameter names in their order and cuts off what comes before "Fixture type". It
    // reads the list anew at each call, so parameters made in between show up.
    auto names = [f]
    {
        juce::StringArray n;
        for (auto* c : f->controllables)
            n.add (c->niceName);
        return n.joinIntoString (" | ").fromFirstOccurrenceOf ("Fixture type", true, false);
    };
    EXPECT_EQ (names(), "Fixture type | Position | Rotation");
    EXPECT_EQ (juce::Colours::white, f->getFillColor());
    EXPECT_EQ (names(), "Fixture type | Position | Rotation") << "the type's colour is read without them";

    // Using these two members makes both parameters, and they go between the type and the
    // position, not to the end of the list.
    f->useCustomLayoutFillColor->setValue (true);
    f->layoutFillColor->setColor (juce::Colours::green);
    EXPECT_EQ (names(), "Fixture type | Custom fill Color | Fill color | Position | Rotation");
    EXPECT_FALSE (f->layoutFillColor->hideInEditor);

    // Opening an editor makes the rest. The stroke pair lands before the fill pair although it is
    // made later, so the place does not depend on the order of creation.
    std::unique_ptr<juce::InspectableEditor> editor (f->createEditor (true));
    EXPECT_EQ (names(), "Fixture type | Infos | Custom stroke Color | Stroke Color | Custom fill Color | Fill color | Position | Rotation");
    EXPECT_TRUE (f->layoutStrokeColor->hideInEditor) << "made late, it still follows its switch";
    EXPECT_TRUE (f->infos->multiline);
}

TEST_F (FixtureTest, PatchEditsMarkEveryChannelDirtyAndMappingEditsDoNot)
{
    auto* t = addType ("Par");
    addChannel (t, "8bits", "Intensity", 0);
    addChannel (t, "8bits", "Red", 1);
    auto* f = addFixture (t);
    auto* p = f->patchs.addItem (nullptr, juce::var(), false);
    auto* m = f->mappings.addItem (nullptr, juce::var(), false);
    // A parameter added just to have something inside the mapping that can change.
    auto* probe = new juce::FloatParameter ("Probe", "", 0);
    m->addControllable (probe);

    // Collects the channels afresh at each call, so no pointer is kept across an edit that might
    // rebuild the sub-fixtures.
    auto channels = [f]
    {
        juce::Array<SubFixtureChannel*> all;
        for (auto* sf : f->getAllSubFixtures())
            all.addArray (sf->channelsList);
        return all;
    };
    auto clearDirty = [&] { for (auto* ch : channels()) ch->isDirty = false; };
    auto allDirty = [&] { for (auto* ch : channels()) if (! ch->isDirty) return false; return true; };
    auto anyDirty = [&] { for (auto* ch : channels()) if (ch->isDirty) return true; return false; };

    // allDirty() is true for an empty list, so the count is pinned first; otherwise the checks
    // below could pass on nothing.
    ASSERT_EQ (2, channels().size());

    clearDirty();
    probe->setValue (0.5);
    EXPECT_FALSE (anyDirty());

    clearDirty();
    p->address->setValue (3);
    EXPECT_TRUE (allDirty());

    auto* c = p->corrections.addItem (nullptr, juce::var(), false);
    // Cleared after the correction is added, so that a mark found below comes from the offset and
    // not from the adding.
    clearDirty();
    c->offsetValue->setValue (0.2);
    EXPECT_TRUE (allDirty()) << "a correction is part of its patch";
}

TEST_F (FixtureTest, SavedFormCarriesTheTypeAndTheTwoListsAndLoadsBack)
{
    auto* t = addType ("Spot");
    addChannel (t, "8bits", "Intensity", 0);
    auto* di = addInterface();
    auto* f = addFixture (t);
    f->id->setValue (33);
    patch (f, di, 7)->corrections.addItem (nullptr, juce::var(), false)->offsetValue->setValue (0.5);

    // Taken before the removal, which also frees ID 33: with the old fixture still in the list,
    // the loaded one would have to slide to another ID.
    auto data = f->getJSONData();
    EXPECT_EQ (juce::String ("Fixture"), data["type"].toString());
    ASSERT_TRUE (data["containers"].hasProperty ("patch"));
    ASSERT_TRUE (data["containers"].hasProperty ("mappings"));

    FixtureManager::getInstance()->removeItem (f, false);
    // A throwaway channel reads the running creation number. If it gets 10, the loaded fixture's
    // channel must get 11; a fixture that built its channels twice would show 12.
    const auto lastCreated = std::make_unique<SubFixtureChannel>()->creationOrder;
    auto* loaded = FixtureManager::getInstance()->addItemFromJSON (data, false);
    ASSERT_NE (nullptr, loaded);
    EXPECT_EQ (33, loaded->id->intValue());
    EXPECT_EQ (t, loaded->getFixtureType());
    ASSERT_EQ (1, loaded->patchs.items.size());
    auto* p = loaded->patchs.items.getFirst();
    EXPECT_EQ (7, p->address->intValue());
    ASSERT_EQ (1, p->corrections.items.size());
    EXPECT_FLOAT_EQ (0.5f, p->corrections.items.getFirst()->offsetValue->floatValue());
    ASSERT_EQ (1, loaded->getAllSubFixtures().size());
    ASSERT_EQ (1, loaded->getAllSubFixtures()[0]->channelsList.size());
    EXPECT_EQ (lastCreated + 1, loaded->getAllSubFixtures()[0]->channelsList[0]->creationOrder)
        << "a loaded fixture builds its channels once, with all its data in";
}

TEST_F (FixtureTest, ALoadedFixtureIsNamedFromItsSavedIdAndName)
{
    auto* bar = addType ("Bar");
    addChannel (bar, "8bits", "Red", 0);
    addChannel (bar, "8bits", "Red", 1);
    // Stays in the project, so that 1 is the lowest free ID: a loaded fixture that ignored its
    // saved 21 would be noticed.
    addFixture()->id->setValue (5);
    auto* f = addFixture (bar);
    f->id->setValue (21);
    f->userName->setValue ("Wash");

    auto data = f->getJSONData();
    // Plants a wrong name in the saved data. The loaded fixture has to build its nice name from
    // the ID and the user name instead of taking this one.
    data.getDynamicObject()->setProperty ("niceName", "stale name");
    FixtureManager::getInstance()->removeItem (f, false);

    auto* loaded = FixtureManager::getInstance()->addItemFromJSON (data, false);
    ASSERT_NE (nullptr, loaded);
    EXPECT_EQ (juce::String ("21 - Wash"), loaded->niceName);
    ASSERT_NE (nullptr, loaded->getSubFixture (1));
    EXPECT_EQ (juce::String ("21.0"), loaded->getSubFixture (0)->name);
    EXPECT_EQ (juce::String ("21.1"), loaded->getSubFixture (1)->name);
    EXPECT_EQ (loaded, brain->getFixtureById (21));
}
