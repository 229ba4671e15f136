/*
 * These tests pin down the JSON form in which a container tree is saved and what loading that form
 * changes. Most of them build a small tree, call getJSONData, check its key order or full text,
 * and then feed the data to a second container through loadJSONData. The fixture gives each test a
 * log capture, a main engine and a journal, so refused input can be checked by its log lines and
 * notices by their order. Children added with true belong to their parent, while children that are
 * locals are detached by hand before the test ends. The round-trip tests near the end compare
 * complete JSON texts, so a reordered key fails them just as a lost value does.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;

namespace
{
// Writes everything on one line, so comparing two results as strings checks nesting, values and
// key order at once.
String toJSON (const var& v)
{
    return JSON::toString (v, true);
}

/** The object's keys in order, joined with " | "; empty for no keys. */
String keysOf (const var& v)
{
    StringArray keys;
    // getDynamicObject gives null for anything that is not an object, so such a value also yields
    // an empty string. Tests that expect no keys therefore print the JSON as well.
    if (auto* d = v.getDynamicObject())
        for (auto& p : d->getProperties())
            keys.add (p.name.toString());
    return keys.joinIntoString (" | ");
}

/** Records the order of the load hooks and whether loading was flagged in each. */
struct HookedContainer : public ControllableContainer,
                         public ControllableContainer::AsyncContainerListener
{
    // The journal is held by reference and has to outlive the container; the fixture's journal
    // does, because test locals are destroyed before the fixture.
    explicit HookedContainer (StringArray& j) : ControllableContainer ("Hooked"), journal (j)
    {
        // The container listens to its own queued events, which puts them in the same journal as
        // its hooks. The destructor takes the registration back.
        addAsyncContainerListener (this);
    }
    ~HookedContainer() override { removeAsyncContainerListener (this); }

    // Both hooks append the loading flag as 0 or 1, so "internal 1" means the hook ran while the
    // load was still in progress.
    void loadJSONDataInternal (var) override  { journal.add ("internal " + String ((int) isCurrentlyLoadingData)); }
    void afterLoad() override                 { journal.add ("afterLoad " + String ((int) isCurrentlyLoadingData)); }
    void newMessage (const ContainerAsyncEvent& e) override
    {
        if (e.type == ContainerAsyncEvent::CONTAINER_LOADED)
            journal.add ("event loaded");
    }
    // Declaring the other newMessage overload hides the inherited ones by name, so this one is
    // declared too and passes warning events on to the container's own handling.
    void newMessage (const WarningTarget::WarningTargetEvent& e) override  { ControllableContainer::newMessage (e); }

    StringArray& journal;
};

// Stays registered for its whole lifetime and uses the target again in its destructor, so it must
// be declared after the container it watches.
struct LoadListener : public ControllableContainerListener
{
    LoadListener (ControllableContainer& c, StringArray& j) : target (c), journal (j) { c.addControllableContainerListener (this); }
    ~LoadListener() override { target.removeControllableContainerListener (this); }

    void containerLoaded (ControllableContainer* c) override
    {
        // The flag is read from the container at the moment of the notice, giving entries such as
        // "loaded hooked 0".
        journal.add ("loaded " + c->shortName + " " + String ((int) c->isCurrentlyLoadingData));
    }

    ControllableContainer& target;
    StringArray& journal;
};

// GoogleTest makes a new fixture for each test, so log lines and journal entries never carry over.
// The log capture is declared before the engine, which means it is already there when the engine
// is built and still there when it is torn down.
struct SavedFormTest : public ::testing::Test
{
    lumivar::test::LogCapture logs;
    lumivar::test::ScopedMainEngine root;
    StringArray journal;
};
} // namespace

// Members still at their defaults leave no trace: neither an untouched parameter, nor an unchanged
// trigger, nor a child while recursive saving is off. The result is an object without keys, not an
// object with empty lists.
TEST_F (SavedFormTest, ContainerWithNothingToSaveWritesNoKeys)
{
    ControllableContainer cc ("Plain");
    cc.addBoolParameter ("Untouched", "", false);
    cc.addTrigger ("Go", "");
    ControllableContainer child ("Child");
    cc.addChildContainer (&child); // not saved: saveAndLoadRecursiveData is off

    EXPECT_TRUE (keysOf (cc.getJSONData()).isEmpty()) << toJSON (cc.getJSONData());
    EXPECT_EQ (toJSON (cc.getJSONDataDefault()), toJSON (cc.getJSONData (true)));
    cc.removeChildContainer (&child);
}

// Addresses in the saved form are relative to the container being saved. Params sits two levels
// below the engine, yet its parameter is stored as "/second" rather than with the path through the
// group. "First" still has its default and is left out, so the array has one element.
TEST_F (SavedFormTest, OnlyControllablesWithDataAreSavedWithRelativeAddresses)
{
    ControllableContainer group ("Group"), cc ("Params");
    root.engine.addChildContainer (&group);
    group.addChildContainer (&cc);

    cc.addBoolParameter ("First", "", false);
    cc.addBoolParameter ("Second", "", false)->setValue (true);

    const var data = cc.getJSONData();
    EXPECT_EQ (keysOf (data), "parameters");
    const var params = data["parameters"];
    ASSERT_EQ (params.size(), 1);
    EXPECT_EQ (params[0]["controlAddress"].toString(), "/second");
    EXPECT_TRUE ((bool) params[0]["value"]);

    group.removeChildContainer (&cc);
    root.engine.removeChildContainer (&group);
}

// A trigger has no value to save, so the changed visibility is the only thing that could be
// written here. Even that is dropped until includeTriggersInSaveLoad is set.
TEST_F (SavedFormTest, TriggersNeedIncludeTriggersOnceTheirVisibilityChanged)
{
    ControllableContainer cc ("Params");
    auto* t = cc.addTrigger ("Go", "");
    t->hideInRemoteControl = true;

    EXPECT_FALSE (cc.getJSONData().hasProperty ("parameters"));

    cc.includeTriggersInSaveLoad = true;
    const var params = cc.getJSONData()["parameters"];
    ASSERT_EQ (params.size(), 1);
    EXPECT_EQ (params[0]["controlAddress"].toString(), "/go");
    EXPECT_TRUE ((bool) params[0]["hideInRemoteControl"]);

    // A user-made trigger is saved in full whatever the container says.
    cc.includeTriggersInSaveLoad = false;
    // Visibility is put back to its default first, so the entry found afterwards can only be due
    // to saveValueOnly being off.
    t->hideInRemoteControl = false;
    t->saveValueOnly = false;
    EXPECT_EQ (cc.getJSONData()["parameters"][0]["type"].toString(), "Trigger");
}

// Checks the complete key list as one string, so a new or moved key in the saved form has to be
// entered here at the right place.
TEST_F (SavedFormTest, SwitchesAreWrittenInOrderOnlyWhenSet)
{
    ControllableContainer parent ("Parent");
    auto* cc = new ControllableContainer ("Layer");
    // Passing true hands the container to the parent. That saves a delete here and is also what
    // allows the last two keys to be written.
    parent.addChildContainer (cc, true);

    cc->saveAndLoadName = true;
    cc->setCustomShortName ("lay");
    cc->editorIsCollapsed = true;
    cc->hideInEditor = true;
    cc->hideInRemoteControl = true;
    cc->setCustomData ("note");
    cc->removable = true;
    cc->includeTriggersInSaveLoad = true;
    // A changed parameter is needed as well, otherwise the "parameters" key at the head of the
    // expected list would be missing.
    cc->addBoolParameter ("On", "", false)->setValue (true);

    const var data = cc->getJSONData();
    EXPECT_EQ (keysOf (data), "parameters | niceName | shortName | editorIsCollapsed | hideInEditor | hideInRemoteControl | customData | removable | includeTriggers");
    EXPECT_EQ (data["shortName"].toString(), "lay");
    EXPECT_EQ (data["customData"].toString(), "note");

    // Only a parent that owns the container lets it save "removable" and
    // "includeTriggers"; customData only while it is saved.
    ControllableContainer other ("Other"), alone ("Alone");
    // Added without true, so "other" only refers to this container, and the two switches set below
    // stay out of its data.
    other.addChildContainer (&alone);
    alone.removable = true;
    alone.includeTriggersInSaveLoad = true;
    alone.setCustomData (3);
    alone.saveCustomData = false;
    EXPECT_TRUE (keysOf (alone.getJSONData()).isEmpty()) << toJSON (alone.getJSONData());
    other.removeChildContainer (&alone);
}

// Follows three kinds of children through a save and a load: one owned by its parent, one only
// referenced, and one excluded from recursive saving. Only the owned one carries what a plain load
// needs to make it again.
TEST_F (SavedFormTest, OwnedChildrenSaveOwnershipAndAreCreatedAgainOnLoad)
{
    auto configure = [] (ControllableContainer& c) { c.saveAndLoadRecursiveData = true; };

    ControllableContainer source ("Source");
    configure (source);
    auto* sub = new ControllableContainer ("Sub");
    source.addChildContainer (sub, true);
    // Gives the child a switch of its own to save, so the load can be seen to restore its state
    // and not merely its existence.
    sub->editorIsCollapsed = true;

    ControllableContainer referenced ("Shared"), skipped ("Skipped");
    source.addChildContainer (&referenced);
    source.addChildContainer (&skipped);
    skipped.includeInRecursiveSave = false;
    referenced.hideInEditor = true;

    const var data = source.getJSONData();
    const var containers = data["containers"];
    EXPECT_EQ (keysOf (containers), "sub | shared");
    // The name goes with the ownership mark although saveAndLoadName was never set on the child;
    // the container made on load takes its nice name "Sub" from it.
    EXPECT_EQ (keysOf (containers["sub"]), "editorIsCollapsed | owned | niceName");
    EXPECT_TRUE ((bool) containers["sub"]["owned"]);
    EXPECT_EQ (containers["sub"]["niceName"].toString(), "Sub");
    // A child that is only referenced is not marked owned.
    EXPECT_EQ (keysOf (containers["shared"]), "hideInEditor");

    ControllableContainer target ("Target");
    configure (target);
    StringArray loads;
    // Declared after the target so that the listener unregisters while the target still exists.
    LoadListener listener (target, loads);
    target.loadJSONData (data);

    // The owned child is made again; the referenced one is not (it was never
    // owned and creation was not asked for).
    ASSERT_EQ (target.controllableContainers.size(), 1);
    auto* made = target.controllableContainers[0].get();
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->niceName, "Sub");
    EXPECT_TRUE (made->editorIsCollapsed);
    EXPECT_TRUE (target.ownedContainers.contains (made));
    // One entry for the whole load, made after the loading flag has gone back to 0.
    EXPECT_EQ (lumivar::test::joined (loads), "loaded target 0");
    EXPECT_EQ (keysOf (target.getJSONData()["containers"]), "sub");

    // With creation asked for, the referenced child is made too.
    ControllableContainer creating ("Creating");
    // The second argument asks for creation, so "shared" is made although its data has no
    // ownership mark: two children instead of one. The container never had recursive saving set;
    // finding "containers" in the data turns it on.
    creating.loadJSONData (data, true);
    EXPECT_EQ (creating.controllableContainers.size(), 2);
    EXPECT_TRUE (creating.saveAndLoadRecursiveData);

    source.removeChildContainer (&referenced);
    source.removeChildContainer (&skipped);
}

// The data says "SUB" while the child's short name is "sub". A match must reuse the existing
// child, so the child count stays at 1 and the local object itself receives the values.
TEST_F (SavedFormTest, ChildrenMatchTheirKeyIgnoringCaseAndLoadWithCreation)
{
    ControllableContainer cc ("Params"), sub ("Sub");
    cc.addChildContainer (&sub);

    // The child's listed user-made parameter is created, as children always load with creation.
    auto* made = new BoolParameter ("Extra", "", false);
    made->saveValueOnly = false;
    made->setValue (true);
    // A throwaway container produces the array element, so the test loads exactly what a save
    // writes instead of a hand-built copy of the format.
    ControllableContainer scratch ("Scratch");
    scratch.addControllable (made);
    var element = scratch.getJSONData()["parameters"][0];

    var subData (new DynamicObject());
    subData.getDynamicObject()->setProperty ("editorIsCollapsed", true);
    subData.getDynamicObject()->setProperty ("parameters", Array<var> { element });
    var containers (new DynamicObject());
    containers.getDynamicObject()->setProperty ("SUB", subData);
    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("containers", containers);

    // Creation is not asked for on this call, yet the parameter inside the child is still made,
    // since permission is given anew one level down.
    cc.loadJSONData (data);
    EXPECT_EQ (cc.controllableContainers.size(), 1);
    EXPECT_TRUE (sub.editorIsCollapsed);
    auto* loaded = dynamic_cast<BoolParameter*> (sub.getControllableByName ("extra"));
    ASSERT_NE (loaded, nullptr);
    EXPECT_TRUE (loaded->boolValue());
    EXPECT_FALSE (loaded->saveValueOnly);

    cc.removeChildContainer (&sub);
}

// Loads a form holding just four keys into a container whose two visibility switches were moved
// beforehand. That shows both which keys take effect and what happens to a switch the form does
// not mention.
TEST_F (SavedFormTest, LoadingSwitchesNamesAndVisibility)
{
    ControllableContainer cc ("Params");
    cc.hideInRemoteControl = true;
    cc.editorIsCollapsed = true;

    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("niceName", "Renamed");
    data.getDynamicObject()->setProperty ("shortName", "rn");
    data.getDynamicObject()->setProperty ("removable", true);
    data.getDynamicObject()->setProperty ("includeTriggers", true);
    cc.loadJSONData (data);

    // Names load whatever saveAndLoadName says; absent switches keep their
    // value, except the remote-control visibility, which goes back to its default.
    EXPECT_EQ (cc.niceName, "Renamed");
    EXPECT_EQ (cc.shortName, "rn");
    EXPECT_TRUE (cc.hasCustomShortName);
    EXPECT_TRUE (cc.removable);
    EXPECT_TRUE (cc.includeTriggersInSaveLoad);
    EXPECT_TRUE (cc.editorIsCollapsed);
    EXPECT_FALSE (cc.hideInRemoteControl);
    EXPECT_FALSE (cc.isCurrentlyLoadingData);
}

TEST_F (SavedFormTest, CustomDataComesBackWithTheContainer)
{
    ControllableContainer source ("Layer");
    source.setCustomData (JSON::parse (R"({"row": 3, "tags": ["a"]})"));
    const var saved = source.getJSONData();

    ControllableContainer loaded ("Layer");
    loaded.loadJSONData (saved);
    // Compared as text because two separately parsed objects are different instances, and var
    // equality on objects looks at the instance, not at the contents.
    EXPECT_EQ (JSON::toString (loaded.getCustomData(), true), JSON::toString (source.getCustomData(), true));
    EXPECT_EQ (JSON::toString (loaded.getJSONData(), true), JSON::toString (saved, true));

    // A form without it keeps what the container holds.
    loaded.loadJSONData (JSON::parse (R"({"niceName": "Layer"})"));
    EXPECT_EQ ((int) loaded.getCustomData()["row"], 3);
}

// One array mixes elements that load, elements that are refused and elements that are no objects
// at all. The good ones must still load whatever stands next to them.
TEST_F (SavedFormTest, ParametersLoadByAddressAndOnlyWhenSavable)
{
    ControllableContainer cc ("Params");
    auto* on = cc.addBoolParameter ("On", "", false);
    auto* locked = cc.addBoolParameter ("Locked", "", false);
    locked->savable = false;
    auto* go = cc.addTrigger ("Go", "");

    auto element = [] (const String& address, var extra = {})
    {
        var e (new DynamicObject());
        e.getDynamicObject()->setProperty ("controlAddress", address);
        // A default-constructed var is void, so calling the lambda with the address alone leaves
        // the "value" key out altogether instead of writing an empty one.
        if (! extra.isVoid())
            e.getDynamicObject()->setProperty ("value", extra);
        return e;
    };

    var goData = element ("/go");
    // A var shares its object by reference, so this adds the key to the very object that goes into
    // the array below.
    goData.getDynamicObject()->setProperty ("hideInRemoteControl", true);

    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("parameters", Array<var> { 12, element ("/on", true), element ("/locked", true),
                                                                    goData, element ("/missing", true), "text" });
    cc.loadJSONData (data);

    EXPECT_TRUE (on->boolValue());
    EXPECT_FALSE (locked->boolValue());
    EXPECT_TRUE (go->hideInRemoteControl);
    EXPECT_EQ (cc.controllables.size(), 3); // no creation without a type or permission
    EXPECT_EQ (logs.count ("ControllableContainer::!!Params : skipped a saved parameter that is not an object"), 2);
    // The two lines are those for 12 and "text". The total has to be checked too, since that is
    // what shows that "/missing" and "/locked" were passed over without a message.
    EXPECT_EQ (logs.getLines().size(), 2) << lumivar::test::joined (logs.getLines()); // an unmatched address is no error
}

// Runs four elements through a container that lets users add members. "Unknown" is refused with a
// log line, the element without a type is passed over silently, and "Flag" and "Fire" are created
// in the order of the array.
TEST_F (SavedFormTest, UserAddableContainersCreateKnownTypesOnly)
{
    ControllableContainer cc ("Params");
    cc.userCanAddControllables = true;

    auto typed = [] (const String& type, const String& name)
    {
        var e (new DynamicObject());
        e.getDynamicObject()->setProperty ("controlAddress", "/" + name.toLowerCase());
        // An empty type leaves the key out, which makes the "Untyped" element one with no type
        // rather than one with an empty type.
        if (type.isNotEmpty())
            e.getDynamicObject()->setProperty ("type", type);
        e.getDynamicObject()->setProperty ("niceName", name);
        return e;
    };

    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("parameters", Array<var> { typed ("Unknown", "Mystery"), typed ({}, "Untyped"),
                                                                    typed ("Boolean", "Flag"), typed ("Trigger", "Fire") });
    StringArray added;
    struct AddListener : public ControllableContainerListener
    {
        explicit AddListener (StringArray& a) : list (a) {}
        void controllableAdded (Controllable* c) override { list.add (c->niceName); }
        StringArray& list;
    } addListener (added);
    // The listener is registered for this one load only, so its list holds exactly the members
    // that the load made.
    cc.addControllableContainerListener (&addListener);
    cc.loadJSONData (data);
    cc.removeControllableContainerListener (&addListener);

    EXPECT_EQ (lumivar::test::joined (added), "Flag | Fire");
    EXPECT_EQ (lumivar::test::joined (logs.getLines()), "ControllableContainer::!!Params : cannot create /mystery, unknown type Unknown");
    ASSERT_EQ (cc.controllables.size(), 2);
    EXPECT_NE (dynamic_cast<BoolParameter*> (cc.controllables[0]), nullptr);
    EXPECT_NE (dynamic_cast<Trigger*> (cc.controllables[1]), nullptr);
    // A created member is marked to be saved in full, so the next save writes its type again and
    // it can be made once more.
    EXPECT_FALSE (cc.controllables[0]->saveValueOnly);
    EXPECT_EQ (cc.controllables[1]->getControlAddress (&cc), "/fire");
}

// The mere presence of "containers" turns recursive saving on, whether the value is empty, filled
// or not an object.
TEST_F (SavedFormTest, EmptyContainersObjectSwitchesRecursiveSavingOn)
{
    ControllableContainer cc ("Params");
    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("containers", new DynamicObject());
    cc.loadJSONData (data);

    EXPECT_TRUE (cc.saveAndLoadRecursiveData);
    // The switch is on, but with no children there is nothing to write, so the key disappears
    // again on saving.
    EXPECT_FALSE (cc.getJSONData().hasProperty ("containers"));

    ControllableContainer child ("Child");
    cc.addChildContainer (&child);
    // The child has nothing of its own to save and still gets an entry under its short name.
    EXPECT_TRUE (cc.getJSONData()["containers"].hasProperty ("child"));
    cc.removeChildContainer (&child);

    // A "containers" value that is not an object still switches it on and loads the rest.
    ControllableContainer other ("Other");
    var bad (new DynamicObject());
    bad.getDynamicObject()->setProperty ("containers", "oops");
    bad.getDynamicObject()->setProperty ("editorIsCollapsed", true);
    other.loadJSONData (bad, true);
    EXPECT_TRUE (other.saveAndLoadRecursiveData);
    EXPECT_TRUE (other.editorIsCollapsed);
    EXPECT_TRUE (other.controllableContainers.isEmpty());
    EXPECT_EQ (logs.count ("ControllableContainer::!!Other : saved children are not an object, none loaded"), 1);

    // A child whose data is no object is skipped, even where creation is allowed.
    var members (new DynamicObject());
    members.getDynamicObject()->setProperty ("broken", 5);
    var withBroken (new DynamicObject());
    withBroken.getDynamicObject()->setProperty ("containers", members);
    // Uses the same container as the check above, which is why the two messages are counted by
    // their own text and not by the total number of lines.
    other.loadJSONData (withBroken, true);
    EXPECT_TRUE (other.controllableContainers.isEmpty());
    EXPECT_EQ (logs.count ("ControllableContainer::!!Other : skipped saved child broken, its data is not an object"), 1);
}

// Checks first that bad data causes no hook, listener call or event, and then the exact order for
// good data, even when that data is an empty object.
TEST_F (SavedFormTest, LoadOrderAndNoticesAndBadData)
{
    HookedContainer cc (journal);
    LoadListener listener (cc, journal);

    // Nothing happens for data that is not an object: no notices at all.
    for (const var& bad : { var(), var (3), var ("text"), var (Array<var> { 1, 2 }) })
        cc.loadJSONData (bad, true);
    // Events are queued, so the message loop has to run for a while before an empty journal proves
    // anything.
    lumivar::test::pumpMessagesFor (20);
    EXPECT_TRUE (journal.isEmpty()) << lumivar::test::joined (journal);
    // Four values are tried but three messages are expected: one of them is refused without a log
    // line.
    EXPECT_EQ (logs.count ("ControllableContainer::!!Hooked : saved data is not an object, nothing loaded"), 3);

    cc.loadJSONData (var (new DynamicObject()));
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return journal.contains ("event loaded"); }));
    // The queued notice may arrive at once on the message thread, so it is checked apart.
    journal.removeString ("event loaded");
    // The flag is 1 only inside the internal hook. It is cleared before the listeners are told,
    // and afterLoad comes last, so code in either of those already sees a finished load.
    EXPECT_EQ (lumivar::test::joined (journal), "internal 1 | loaded hooked 0 | afterLoad 0");
}

// Builds the same three-level tree twice, changes the first, and loads its text into the second.
// Saving the second must give the identical text.
TEST_F (SavedFormTest, LoadedTreeSavesBackToTheSameJSON)
{
    // Both trees have to come from the same builder, since saved parameters are matched to
    // existing members by address. The middle container is returned so that the caller can change
    // what lies below the top.
    auto build = [] (ControllableContainer& top)
    {
        top.saveAndLoadRecursiveData = true;
        top.saveAndLoadName = true;
        top.addBoolParameter ("Flag", "", false);
        top.addTrigger ("Fire", "");
        auto* layer = new ControllableContainer ("Layer");
        top.addChildContainer (layer, true);
        layer->saveAndLoadRecursiveData = true;
        layer->addBoolParameter ("Solo", "", true);
        auto* deep = new ControllableContainer ("Deep");
        layer->addChildContainer (deep, true);
        deep->addBoolParameter ("Mute", "", false);
        return layer;
    };

    ControllableContainer original ("Show");
    auto* layer = build (original);
    // Each value is set to the opposite of the default given in the builder: Flag and Mute become
    // true, Solo becomes false. Left at the default it would not be saved and the comparison would
    // not cover it.
    dynamic_cast<Parameter*> (original.controllables[0])->setValue (true);
    dynamic_cast<Parameter*> (layer->controllables[0])->setValue (false);
    layer->editorIsCollapsed = true;
    dynamic_cast<Parameter*> (layer->controllableContainers[0]->controllables[0])->setValue (true);
    // Renamed after building, so the name in the text differs from the "Show" that the second tree
    // starts with and must come from the load.
    original.setNiceName ("My Show");

    const String saved = toJSON (original.getJSONData());

    ControllableContainer fresh ("Show");
    build (fresh);
    fresh.loadJSONData (JSON::parse (saved));
    EXPECT_EQ (toJSON (fresh.getJSONData()), saved);
    EXPECT_EQ (fresh.niceName, "My Show");
}

namespace
{
/** One member of every kind, as a console's code would declare them. */
void addEveryKind (ControllableContainer& cc)
{
    // Without this the trigger would stay out of the saved form and the member count checked by
    // the test would be one short.
    cc.includeTriggersInSaveLoad = true;
    cc.addTrigger ("Fire", "");
    cc.addBoolParameter ("Flag", "", false);
    cc.addControllable (new FloatParameter ("Speed", "", 1.0, 0.0, 10.0));
    cc.addControllable (new IntParameter ("Count", "", 3, 0, 100));
    cc.addControllable (new StringParameter ("Label", "", "none"));
    auto* mode = new EnumParameter ("Mode", "");
    // Keys and data differ on purpose, and the data mixes numbers with a string, so a mix-up
    // between an option's key and its data shows after loading.
    mode->addOption ("Linear", 0)->addOption ("Smooth", 1)->addOption ("Step", "step");
    cc.addControllable (mode);
    cc.addControllable (new Point2DParameter ("Pos", ""));
    cc.addControllable (new Point3DParameter ("Vec", ""));
    cc.addControllable (new ColorParameter ("Tint", "", Colours::white));
    cc.addControllable (new NetworkInterfaceParameter());
}

/** Moves every member away from its default so each one saves something. */
void changeEveryKind (ControllableContainer& cc)
{
    // Looks members up by short name, not by the nice name given on creation: "Speed" is found as
    // "speed".
    auto param = [&cc] (const String& name) { return dynamic_cast<Parameter*> (cc.getControllableByName (name)); };

    cc.getControllableByName ("fire")->hideInRemoteControl = true;
    param ("flag")->setValue (true);
    param ("speed")->setValue (7.25);
    param ("count")->setValue (-5); // clamped to 0: still a change from 3
    // Holds a letter outside ASCII and double quotes, so both the encoding and the escaping have
    // to survive the way through JSON text.
    param ("label")->setValue (String::fromUTF8 ("caf\xc3\xa9 \"quoted\""));
    dynamic_cast<EnumParameter*> (param ("mode"))->setValueWithKey ("Step");
    dynamic_cast<Point2DParameter*> (param ("pos"))->setPoint (0.5f, -2.0f);
    dynamic_cast<Point3DParameter*> (param ("vec"))->setVector (1.0f, 2.5f, -3.0f);
    // The alpha byte is 0x80 and not full opacity, so a form that kept only red, green and blue
    // would fail.
    dynamic_cast<ColorParameter*> (param ("tint"))->setColor (Colour (0x80ff8000));
    param ("networkInterface")->setValue ("Auto", false, true, true);
}
} // namespace

TEST_F (SavedFormTest, TreeOfEveryKindSavesLoadsAndSavesTheSameJSON)
{
    ControllableContainer original ("Show");
    original.saveAndLoadRecursiveData = true;
    auto* layer = new ControllableContainer ("Layer");
    original.addChildContainer (layer, true);
    addEveryKind (original);
    addEveryKind (*layer);
    changeEveryKind (original);
    changeEveryKind (*layer);

    const String saved = toJSON (original.getJSONData());
    // Makes sure that each of the ten members really wrote something. One still at its default
    // would be missing from both texts, and the comparison below would pass without having tested
    // it.
    ASSERT_EQ (original.getJSONData()["parameters"].size(), original.controllables.size()) << saved;

    ControllableContainer fresh ("Show");
    fresh.saveAndLoadRecursiveData = true;
    // The second tree gets its layer and members before loading. They are matched by address and
    // only filled with values, not created.
    auto* freshLayer = new ControllableContainer ("Layer");
    fresh.addChildContainer (freshLayer, true);
    addEveryKind (fresh);
    addEveryKind (*freshLayer);

    // Through text, as a file would carry it.
    fresh.loadJSONData (JSON::parse (saved));
    EXPECT_EQ (toJSON (fresh.getJSONData()), saved);

    // The values themselves came back, not just their text.
    auto* tint = dynamic_cast<ColorParameter*> (freshLayer->getControllableByName ("tint"));
    ASSERT_NE (tint, nullptr);
    EXPECT_EQ (tint->getColor(), Colour (0x80ff8000));
    auto* mode = dynamic_cast<EnumParameter*> (freshLayer->getControllableByName ("mode"));
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->getValueKey(), "Step");
    EXPECT_EQ (mode->getValueData().toString(), "step");
    EXPECT_TRUE (freshLayer->getControllableByName ("fire")->hideInRemoteControl);
}

TEST_F (SavedFormTest, UserMadeMembersOfEveryKindAreCreatedAgainFromTheirType)
{
    // Members the user added are saved in full, with their type, so an empty
    // container can make them again through the factory.
    ControllableContainer original ("Custom");
    original.userCanAddControllables = true;
    auto* factory = ControllableFactory::getInstance();
    ASSERT_NE (factory, nullptr);

    StringArray made;
    for (auto* def : factory->controllableDefs)
    {
        // Definitions that cannot be created on their own are left out, as calling them would give
        // the test nothing to add.
        if (! def->canCreate())
            continue;

        auto* c = def->createFunc();
        // Set before saving, so that type and description are written along with the value;
        // without the type the empty container could not make the member again.
        c->saveValueOnly = false;
        // The short name follows from this: type "Boolean" becomes "My Boolean" and is then found
        // as "myBoolean".
        c->setNiceName ("My " + def->controllableType);
        original.addControllable (c);
        made.add (def->controllableType);
    }
    // A guard for new types. When another creatable one is added, this number changes, and the
    // member needs a changed value below as well.
    EXPECT_EQ (made.size(), 11);

    // Every value is moved: a parameter saved at its default saves its value
    // once it has been loaded, so only changed values give the same text again.
    auto param = [&original] (const String& name) { return dynamic_cast<Parameter*> (original.getControllableByName (name)); };
    param ("myBoolean")->setValue (true);
    dynamic_cast<Point3DParameter*> (param ("myPoint3D"))->setVector (0.0f, 0.0f, 1.0f);
    // The range has to be widened before the value is set, so that 0.75 is judged against -1 to 1.
    param ("myFloat")->setRange (-1.0, 1.0);
    param ("myFloat")->setValue (0.75);
    param ("myInteger")->setValue (12);
    param ("myString")->setValue ("text");
    param ("myFile")->setValue ("media/clip.mov");
    dynamic_cast<EnumParameter*> (param ("myEnum"))->addOption ("One", 1)->addOption ("Two", 2);
    // The options must exist before one can be chosen by key. "Two" carries the data 2, which is
    // what the last check reads back as "2".
    dynamic_cast<EnumParameter*> (param ("myEnum"))->setValueWithKey ("Two");
    dynamic_cast<Point2DParameter*> (param ("myPoint2D"))->setPoint (3.0f, 4.0f);
    dynamic_cast<ColorParameter*> (param ("myColor"))->setColor (Colours::orange);

    const String saved = toJSON (original.getJSONData());

    ControllableContainer fresh ("Custom");
    fresh.userCanAddControllables = true;
    // Creation is not asked for in the call; userCanAddControllables on the container is enough to
    // permit it.
    fresh.loadJSONData (JSON::parse (saved));

    // Stops the test on a mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ (fresh.controllables.size(), original.controllables.size());
    for (int i = 0; i < fresh.controllables.size(); ++i)
    {
        // typeid on the dereferenced pointers compares the actual classes, so a member made as the
        // wrong kind is caught even if its name is right.
        EXPECT_EQ (typeid (*fresh.controllables[i]), typeid (*original.controllables[i]));
        EXPECT_EQ (fresh.controllables[i]->niceName, original.controllables[i]->niceName);
    }
    EXPECT_EQ (toJSON (fresh.getJSONData()), saved);
    EXPECT_EQ (dynamic_cast<EnumParameter*> (fresh.getControllableByName ("myEnum"))->getValueData().toString(), "2");
}
