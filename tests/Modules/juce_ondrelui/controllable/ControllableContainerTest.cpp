/*
 * These tests cover how a container names, finds, adds, removes and reports its members while the
 * tree around it changes. Two recorders write into one shared journal: a container that logs its
 * own hooks, and a listener that logs the notices it gets from outside. Joining that journal into
 * one string lets a test fix the exact order of hooks, direct notices and queued events. The
 * journal is cleared just before the step under test, so setup noise does not count. Containers
 * that are locals are detached before the test ends, whereas those added with true are deleted by
 * their parent.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;

namespace
{
/** Writes every hook, synchronous notice and queued event into one journal. */
struct RecordingContainer : public ControllableContainer,
                            public ControllableContainer::AsyncContainerListener
{
    // Does not register itself as a listener for events. A test that wants the container's own
    // "event" entries has to add it by hand.
    RecordingContainer (const String& name, StringArray& j) : ControllableContainer (name), journal (j) {}

    void onControllableAdded (Controllable* c) override         { journal.add ("hook added " + c->shortName); }
    void onControllableRemoved (Controllable* c) override       { journal.add ("hook removed " + c->shortName); }
    void onChildContainerAdded (ControllableContainer* c) override
    {
        // The suffix shows that the child's parent pointer is already set when the hook runs, so a
        // hook may rely on it.
        journal.add ("hook child added " + c->shortName + (c->parentContainer == this ? " (linked)" : ""));
    }
    void onChildContainerRemoved (ControllableContainer* c) override { journal.add ("hook child removed " + c->shortName); }
    void onOwnParameterChanged (Parameter* p) override           { journal.add ("own " + p->shortName); }
    void onListenedParameterChanged (Parameter* p) override      { journal.add ("listened " + p->shortName); }
    void onOwnTriggerFired (Trigger* t) override                 { journal.add ("own fired " + t->shortName); }
    void onListenedTriggerFired (Trigger* t) override            { journal.add ("listened fired " + t->shortName); }
    void onDescendantControllableChanged (ControllableContainer* s, Controllable* c) override
    {
        // Names the container in which the change happened and then the member, as in "descendant
        // item level".
        journal.add ("descendant " + s->shortName + " " + c->shortName);
    }
    void onWarningChanged (WarningTarget* source) override
    {
        // A null source is written as "none". Otherwise the cast tells a warning from a
        // controllable apart from one that came from a container.
        journal.add ("warning " + String (source == nullptr ? "none" : dynamic_cast<Controllable*> (source) != nullptr ? "controllable" : "container"));
    }

    // Events are logged by the number of their type. In the expected journals below, 0 and 1 go
    // with adding and removing a controllable, 2 and 3 with adding and removing a child container,
    // 4 with a value change and 6 with a change of structure.
    void newMessage (const ContainerAsyncEvent& e) override        { journal.add ("event " + String ((int) e.type)); }
    // Warning events must still reach the container's own handling. Overriding the other overload
    // hides this one by name, hence the explicit forward.
    void newMessage (const WarningTarget::WarningTargetEvent& e) override { ControllableContainer::newMessage (e); }

    StringArray& journal;
};

// Hears a container from outside, through both the direct listener interface and the queued
// events. The destructor unregisters from the target, so the recorder has to be destroyed before
// it.
struct ContainerRecorder : public ControllableContainerListener,
                           public ControllableContainer::AsyncContainerListener
{
    // The prefix tells recorders apart when two of them share a journal, as with "root " for the
    // one on the engine.
    ContainerRecorder (ControllableContainer& c, StringArray& j, const String& prefix = {})
        : target (c), journal (j), tag (prefix)
    {
        c.addControllableContainerListener (this);
        c.addAsyncContainerListener (this);
    }
    ~ContainerRecorder() override
    {
        target.removeControllableContainerListener (this);
        target.removeAsyncContainerListener (this);
    }

    void controllableAdded (Controllable* c) override               { journal.add (tag + "added " + c->shortName); }
    void controllableRemoved (Controllable* c) override             { journal.add (tag + "removed " + c->shortName); }
    void controllableContainerAdded (ControllableContainer* c) override   { journal.add (tag + "child added " + c->shortName); }
    void controllableContainerRemoved (ControllableContainer* c) override { journal.add (tag + "child removed " + c->shortName); }
    void controllableFeedbackUpdate (ControllableContainer* s, Controllable* c) override { journal.add (tag + "feedback " + s->shortName + " " + c->shortName); }
    void childStructureChanged (ControllableContainer*) override    { journal.add (tag + "structure"); }
    void newMessage (const ContainerAsyncEvent& e) override          { journal.add (tag + "event " + String ((int) e.type)); }

    ControllableContainer& target;
    StringArray& journal;
    String tag;
};

// Created anew for each test. The engine is a real root, so addresses and notices in these tests
// run up to it.
struct ContainerTest : public ::testing::Test
{
    lumivar::test::LogCapture logs;
    lumivar::test::ScopedMainEngine root;
    StringArray journal;
};
} // namespace

// Each row lists the names already taken, the wanted name and the result. A number at the end is
// counted up instead of being extended: with "Dimmer 3" and "Dimmer 4" taken, "Dimmer 3" becomes
// "Dimmer 5". Letters behind the number are dropped, so "Take 5b" becomes "Take 6". Nice names put
// a space before the number and short names an underscore.
TEST_F (ContainerTest, UniqueChildNames)
{
    struct Case { StringArray existing; String baseName; bool niceName; String expected; };
    const Case cases[] = {
        { {}, "Free", true, "Free" },
        { { "Dimmer" }, "Dimmer", true, "Dimmer 1" },
        { { "Dimmer", "Dimmer 1" }, "Dimmer", true, "Dimmer 2" },
        { { "Dimmer 3" }, "Dimmer 3", true, "Dimmer 4" },
        { { "Dimmer 3", "Dimmer 4" }, "Dimmer 3", true, "Dimmer 5" },
        { { "Layer 0" }, "Layer 0", true, "Layer 1" },
        { { "Take 5b" }, "Take 5b", true, "Take 6" },
        { { "Fader" }, "fader", false, "fader_1" },
        { { "Fader_x" }, "fader_x", false, "fader_x_1" },
        { { "fader" }, "FADER", true, "FADER 1" }, // short names clash ignoring case
    };

    for (auto& c : cases)
    {
        // A new container for each row keeps the names of one case from clashing with those of the
        // next.
        ControllableContainer cc ("Params");
        for (auto& name : c.existing)
            cc.addControllable (new Trigger (name, ""));
        EXPECT_EQ (cc.makeUniqueChildName (c.baseName, c.niceName), c.expected) << c.baseName;
    }

    // A child container clashes by its short name too, case ignored.
    ControllableContainer cc ("Params"), child ("Dimmer");
    cc.addChildContainer (&child);
    // Controllables and containers share one set of names, since either can be the next segment of
    // an address.
    EXPECT_EQ (cc.makeUniqueChildName ("dimmer", false), "dimmer_1");
    cc.removeChildContainer (&child);
}

TEST_F (ContainerTest, TypedCreationNamesUniquelyExceptWhileLoading)
{
    ControllableContainer cc ("Params");
    auto* a = cc.addBoolParameter ("Speed", "", false);
    auto* b = cc.addBoolParameter ("Speed", "", false);
    EXPECT_EQ (b->niceName, "Speed 1");
    // The short name is derived from the nice name after that was made unique, so it reads
    // "speed1" and not "speed_1".
    EXPECT_EQ (b->shortName, "speed1");
    EXPECT_EQ (cc.controllables.indexOf (a), 0);

    // While a file is loading, names are taken as given and a third "Speed" is allowed. The flag
    // belongs to the engine, so it is reset at once; the renaming below depends on the check being
    // active again.
    root.engine.isLoadingFile = true;
    auto* c = cc.addBoolParameter ("Speed", "", false);
    root.engine.isLoadingFile = false;
    EXPECT_EQ (c->niceName, "Speed");

    // A child renamed to a sibling's name gets the next free one.
    ControllableContainer layer ("Layer"), other ("Other");
    root.engine.addChildContainer (&layer);
    root.engine.addChildContainer (&other);
    ContainerRecorder rootListener (root.engine, journal);
    other.setNiceName ("Layer");
    EXPECT_EQ (other.niceName, "Layer 1");
    // A rename counts as a change of structure and is reported up to the engine, not only to
    // listeners of the renamed container.
    EXPECT_TRUE (journal.contains ("structure"));
    root.engine.removeChildContainer (&layer);
    root.engine.removeChildContainer (&other);
}

// Two members may show the same nice name here, but addresses are built from short names, so the
// later one still gets a distinct short name.
TEST_F (ContainerTest, DuplicateNiceNamesAllowedKeepShortNamesApart)
{
    ControllableContainer cc ("Params");
    cc.allowDuplicateNiceNames = true;
    auto* first = cc.addBoolParameter ("Level", "", false);
    auto* second = cc.addBoolParameter ("Other", "", false);

    second->setNiceName ("Level");
    EXPECT_EQ (second->niceName, "Level");
    EXPECT_EQ (second->shortName, "level_1");
    EXPECT_EQ (first->shortName, "level");

    // Unique again: back to the automatic short name, and no endless renaming.
    second->setNiceName ("Solo");
    EXPECT_EQ (second->shortName, "solo");
    // The "level_1" was a stopgap and must not be left marked as the user's choice, or later
    // renames would no longer update the short name.
    EXPECT_FALSE (second->hasCustomShortName);
}

// The address table shows the matching rules. The leading slash is optional and container names
// match in any case, but the name of the controllable itself must match exactly. An address that
// ends at a container finds no controllable.
TEST_F (ContainerTest, AddressesAndLookups)
{
    ControllableContainer fixtures ("Fixtures"), fix1 ("Fix 1");
    root.engine.addChildContainer (&fixtures);
    fixtures.addChildContainer (&fix1);
    auto* dimmer = fix1.addBoolParameter ("Dimmer", "", false);
    auto* slashed = fix1.addTrigger ("Slashed", "");
    // A slash inside a short name would split the address in two. The table shows that "a/b" is
    // found only when that segment is quoted.
    slashed->setCustomShortName ("a/b");

    EXPECT_EQ (root.engine.getControlAddress(), "");
    EXPECT_EQ (fixtures.getControlAddress(), "/fixtures");
    EXPECT_EQ (fix1.getControlAddress (&fixtures), "/fix1");
    EXPECT_EQ (dimmer->getControlAddress(), "/fixtures/fix1/dimmer");
    // With a reference container given, the path starts below it: "/fixtures" is cut off and
    // "/fix1/dimmer" remains.
    EXPECT_EQ (dimmer->getControlAddress (&fixtures), "/fix1/dimmer");

    struct Case { String address; Controllable* expected; };
    const Case cases[] = {
        { "fixtures/fix1/dimmer", dimmer },
        { "/fixtures/fix1/dimmer", dimmer },
        { "/Fixtures/FIX1/dimmer", dimmer },
        { "/fixtures/fix1/Dimmer", nullptr },
        { "/fixtures/\"fix1\"/dimmer", dimmer },
        { "/fixtures/fix1/\"a/b\"", slashed },
        { "/fixtures/fix1/a/b", nullptr },
        { "/fixtures/fix1", nullptr },
        { "/nothing/dimmer", nullptr },
        { "", nullptr },
        { "/", nullptr },
    };
    for (auto& c : cases)
        EXPECT_EQ (root.engine.getControllableForAddress (c.address), c.expected) << c.address;

    EXPECT_EQ (root.engine.getContainerForAddress ("/FIXTURES/Fix1"), &fix1);
    EXPECT_EQ (root.engine.getContainerForAddress ("fixtures"), &fixtures);
    EXPECT_EQ (root.engine.getContainerForAddress ("/fixtures/fix1/dimmer"), nullptr);
    // An empty address means the container that is asked, whereas the controllable lookup above
    // gives null for it.
    EXPECT_EQ (root.engine.getContainerForAddress (""), &root.engine);
    // With these extra arguments the upper-case spelling finds nothing, although the plain call
    // above accepts it.
    EXPECT_EQ (root.engine.getContainerForAddress ("/FIXTURES", true, false, false), nullptr);

    // A matching child whose subtree lacks the rest does not end the search.
    ControllableContainer dupA ("Dup"), dupB ("Other"), inner ("Inner");
    fixtures.addChildContainer (&dupA);
    fixtures.addChildContainer (&dupB);
    // "dup" and "DUP" are now both candidates for the same segment. The first has no children, so
    // the lookup must go on to the second to reach Inner.
    dupB.setCustomShortName ("DUP");
    dupB.addChildContainer (&inner);
    EXPECT_EQ (fixtures.getContainerForAddress ("/dup/inner"), &inner);

    dupB.removeChildContainer (&inner);
    fixtures.removeChildContainer (&dupA);
    fixtures.removeChildContainer (&dupB);
    fixtures.removeChildContainer (&fix1);
    root.engine.removeChildContainer (&fixtures);
}

// Uses TEST instead of the fixture, so no main engine is set up. The address then begins with the
// topmost container, whereas the engine in the tests above contributes nothing to it.
TEST (ContainerAddresses, WithoutEngineTheTopContainerIsPartOfTheAddress)
{
    ControllableContainer a ("A"), b ("B"), c ("C"), d ("D");
    a.addChildContainer (&b);
    a.addChildContainer (&c);
    b.addChildContainer (&d);
    auto* p = b.addTrigger ("P", "");
    EXPECT_EQ (p->getControlAddress(), "/a/b/p");
    // With no engine to compare against, the container counts as belonging to it.
    EXPECT_TRUE (ControllableContainer::isEngineOrChildOfEngine (&b));

    StringArray order;
    for (auto& ref : a.getAllContainers (true))
        order.add (ref->niceName);
    // The walk goes into each child before its next sibling: B, then D below it, then C. Going
    // level by level would give "B | C | D".
    EXPECT_EQ (lumivar::test::joined (order), "B | D | C");
    EXPECT_TRUE (a.isAncestorOf (&d));
    EXPECT_FALSE (d.isAncestorOf (&a));
    EXPECT_FALSE (a.isAncestorOf (nullptr));
}

// Fixes the whole chain for adding and removing: own hook first, then direct listeners, then the
// events, and the change of structure last.
TEST_F (ContainerTest, NoticeOrderOfAddingAndRemovingControllables)
{
    RecordingContainer cc ("Items", journal);
    root.engine.addChildContainer (&cc);
    // The container now listens to itself in addition to the recorder below, which is why its
    // events appear twice in the expected journals.
    cc.addAsyncContainerListener (&cc);
    ContainerRecorder listener (cc, journal);
    ContainerRecorder rootListener (root.engine, journal, "root ");

    auto* p = cc.addBoolParameter ("Dimmer", "", false);
    // No message loop is run before this check, so the events must already have been delivered by
    // the time the call returns. The engine's recorder hears only of the changed structure, not of
    // the added member.
    EXPECT_EQ (lumivar::test::joined (journal), "hook added dimmer | added dimmer | event 0 | event 0 | structure | root structure | root event 6 | event 6 | event 6");

    journal.clear();
    // A weak reference turns null when its object is deleted, so it can prove the deletion without
    // touching the old pointer.
    WeakReference<Controllable> ref (p);
    cc.removeControllable (p);
    EXPECT_EQ (ref.get(), nullptr);
    EXPECT_EQ (lumivar::test::joined (journal), "hook removed dimmer | removed dimmer | event 1 | event 1 | structure | root structure | root event 6 | event 6 | event 6");

    // Removing without deleting hands the controllable back, no longer heard.
    auto* t = cc.addTrigger ("Go", "");
    // With false the container lets go without deleting, and the caller has to delete the trigger,
    // as is done at the end. The journal is cleared after the removal, so anything logged later
    // could come only from firing it.
    cc.removeControllable (t, false);
    journal.clear();
    t->trigger();
    EXPECT_TRUE (journal.isEmpty());
    delete t;

    cc.removeAsyncContainerListener (&cc);
    root.engine.removeChildContainer (&cc);
}

TEST_F (ContainerTest, NoticeOrderOfChildContainers)
{
    RecordingContainer cc ("Items", journal);
    root.engine.addChildContainer (&cc);
    ContainerRecorder listener (cc, journal);

    auto* owned = new ControllableContainer ("Layer");
    WeakReference<ControllableContainer> ref (owned);
    cc.addChildContainer (owned, true);
    // The engine is not recorded here and the container does not listen to itself, so each event
    // shows up once.
    EXPECT_EQ (lumivar::test::joined (journal), "hook child added layer (linked) | child added layer | event 2 | structure | event 6");

    journal.clear();
    cc.removeChildContainer (owned);
    EXPECT_EQ (lumivar::test::joined (journal), "hook child removed layer | child removed layer | event 3 | structure | event 6");
    EXPECT_EQ (ref.get(), nullptr);

    ControllableContainer notOwned ("Layer");
    journal.clear();
    // The last argument turns off the change-of-structure notice for this addition.
    cc.addChildContainer (&notOwned, false, -1, false);
    EXPECT_FALSE (journal.contains ("structure"));
    cc.removeChildContainer (&notOwned);
    EXPECT_EQ (notOwned.parentContainer.get(), nullptr);
    // The earlier "Layer" is already gone, so the name was free and no number was added to it.
    EXPECT_EQ (notOwned.niceName, "Layer");

    root.engine.removeChildContainer (&cc);
}

// Four calls are refused, each with one log line: A into itself, A into its own child B, B into A
// a second time, and the same trigger twice.
TEST_F (ContainerTest, RefusesCyclesAndDoubleMembership)
{
    ControllableContainer a ("A"), b ("B");
    a.addChildContainer (&b);
    a.addChildContainer (&a);
    b.addChildContainer (&a);
    a.addChildContainer (&b);
    EXPECT_EQ (a.controllableContainers.size(), 1);
    EXPECT_EQ (b.controllableContainers.size(), 0);

    auto* t = a.addTrigger ("Go", "");
    a.addControllable (t);
    EXPECT_EQ (a.controllables.size(), 1);
    EXPECT_EQ (logs.getLines().size(), 4);

    a.removeChildContainer (&b);
}

// An empty name at construction falls back to a placeholder, because there is no earlier name to
// keep. Later attempts leave the current name in place, and both paths log the same message, so
// its count goes from 1 to 2.
TEST_F (ContainerTest, EmptyNamesAreRefused)
{
    ControllableContainer unnamed ("");
    EXPECT_EQ (unnamed.niceName, "[NoName]");
    EXPECT_EQ (logs.count ("ControllableContainer::!!Container cannot have an empty name"), 1);

    ControllableContainer fixtures ("Fixtures");
    fixtures.setNiceName ("");
    EXPECT_EQ (fixtures.niceName, "Fixtures");
    EXPECT_EQ (logs.count ("ControllableContainer::!!Container cannot have an empty name"), 2);
    fixtures.setCustomShortName ("");
    EXPECT_EQ (fixtures.shortName, "fixtures");
    EXPECT_EQ (logs.count ("ControllableContainer::!!Container cannot have an empty shortName"), 1);
}

TEST_F (ContainerTest, ClearDeletesSilentlyAndForgetsReferencedChildren)
{
    // Declared before the parent and never owned by it, so it is still alive when the parent is
    // destroyed halfway through the test.
    ControllableContainer referenced ("Referenced");
    auto parent = std::make_unique<RecordingContainer> ("Parent", journal);
    auto listener = std::make_unique<ContainerRecorder> (*parent, journal);

    Array<WeakReference<Controllable>> params;
    for (auto name : { "A", "B", "C" })
        params.add (parent->addBoolParameter (name, "", false));
    // Weak references do not keep their objects alive. Both containers belong to nobody until the
    // next two calls hand them to the parent.
    WeakReference<ControllableContainer> owned1 (new ControllableContainer ("O1")), owned2 (new ControllableContainer ("O2"));
    parent->addChildContainer (owned1.get(), true);
    parent->addChildContainer (owned2.get(), true);
    parent->addChildContainer (&referenced);

    journal.clear();
    parent->clear();
    EXPECT_TRUE (parent->controllables.isEmpty());
    EXPECT_TRUE (parent->controllableContainers.isEmpty());
    for (auto& p : params)
        EXPECT_EQ (p.get(), nullptr);
    EXPECT_EQ (owned1.get(), nullptr);
    EXPECT_EQ (owned2.get(), nullptr);
    // Clearing runs no hooks and sends no notices, unlike removing the members one at a time. Code
    // that follows the members through those notices is not told.
    EXPECT_TRUE (journal.isEmpty());

    // The referenced child outlives its old parent; its warnings must not reach it.
    listener.reset();
    // The recorder went first because its destructor still unregisters from the parent.
    parent.reset();
    referenced.setWarningText ("Broken");
    EXPECT_EQ (referenced.getWarningText(), "Broken");
}

// A change in Item passes its own hook, then its ancestors up to the engine. All the containers
// share one journal, so the wording shows the role in which each was told.
TEST_F (ContainerTest, ValueAndTriggerChangesClimbTheTree)
{
    RecordingContainer items ("Items", journal), item ("Item", journal), observer ("Observer", journal);
    root.engine.addChildContainer (&items);
    items.addChildContainer (&item);
    ContainerRecorder rootListener (root.engine, journal, "root ");

    auto* level = item.addBoolParameter ("Level", "", false);
    level->addParameterListener (&observer);
    journal.clear();

    level->setValue (true);
    // The listener registered on the parameter itself comes last, after the tree has been told.
    // The engine passes the change on under its own name, hence "root feedback root level".
    EXPECT_EQ (lumivar::test::joined (journal), "own level | descendant item level | root feedback root level | root event 4 | listened level");

    auto* go = item.addTrigger ("Go", "");
    go->addTriggerListener (&observer);
    journal.clear();
    go->trigger();
    // For the trigger only the presence of the entries is checked, so its order is not fixed by
    // this test.
    EXPECT_TRUE (journal.contains ("own fired go"));
    EXPECT_TRUE (journal.contains ("listened fired go"));
    EXPECT_TRUE (journal.contains ("root feedback root go"));

    // The observer is a local that belongs to neither member, so it is unregistered by hand before
    // it goes away.
    go->removeTriggerListener (&observer);
    level->removeParameterListener (&observer);
    items.removeChildContainer (&item);
    root.engine.removeChildContainer (&items);
}

TEST_F (ContainerTest, WarningsComposeAndRelay)
{
    RecordingContainer effect ("Effect 1", journal), parent ("Parent", journal);
    parent.addChildContainer (&effect);
    ControllableContainer quiet ("Quiet");
    effect.addChildContainer (&quiet);
    auto* speed = effect.addTrigger ("Speed", "");

    journal.clear();
    speed->setWarningText ("Out of range");
    // A container without a warning of its own reports that of a member, with the path in front:
    // "Effect 1 > Speed : " and then the text.
    EXPECT_EQ (effect.getWarningText(), "Effect 1 > Speed : Out of range");
    EXPECT_TRUE (journal.contains ("warning controllable"));
    EXPECT_TRUE (journal.contains ("warning container"));

    effect.setWarningText ("Own");
    // With "*" the text covers the container's own warning and those below it, one per line. Quiet
    // has no warning and adds no empty line.
    EXPECT_EQ (parent.getWarningText ("*"), "Own\nEffect 1 > Speed : Out of range");
    speed->clearWarningText();
    effect.clearWarningText ("*");
    EXPECT_EQ (parent.getWarningText ("*"), "");

    effect.removeChildContainer (&quiet);
    parent.removeChildContainer (&effect);
}

// The switch is an ordinary Boolean member that exists only while the container can be disabled;
// otherwise the pointer is null and has to be checked before use.
TEST_F (ContainerTest, EnablingContainerSwitch)
{
    EnablingControllableContainer plain ("Effects", false);
    EXPECT_EQ (plain.enabled, nullptr);
    EXPECT_TRUE (plain.controllables.isEmpty());

    EnablingControllableContainer effects ("Effects", true);
    ASSERT_NE (effects.enabled, nullptr);
    EXPECT_EQ (effects.controllables.getFirst(), effects.enabled);
    EXPECT_TRUE (effects.enabled->boolValue());
    EXPECT_TRUE (effects.enabled->hideInEditor);
    EXPECT_EQ (effects.enabled->niceName, "Enabled");

    // Asking for what is already set must not add a second switch.
    effects.setCanBeDisabled (true);
    EXPECT_EQ (effects.controllables.size(), 1);

    ContainerRecorder listener (effects, journal);
    WeakReference<Controllable> ref (effects.enabled);
    effects.setCanBeDisabled (false);
    // Turning it off deletes the member and also resets the pointer, so no stale address is left
    // in "enabled".
    EXPECT_EQ (effects.enabled, nullptr);
    EXPECT_EQ (ref.get(), nullptr);
    EXPECT_TRUE (journal.contains ("structure"));
}

// Members are listed under their short names, children as nested objects. The container's own
// "name" is its short name as well, "effect", while the target string uses the nice name.
TEST_F (ContainerTest, ScriptObjectListsIncludedMembers)
{
    ControllableContainer cc ("Effect"), sub ("Sub"), hidden ("Hidden");
    cc.addChildContainer (&sub);
    cc.addChildContainer (&hidden);
    // Set after the child was added and still honoured, because the object is only built by the
    // call below.
    hidden.includeInScriptObject = false;
    cc.addTrigger ("Go", "");

    const var obj = cc.getScriptObject();
    EXPECT_TRUE (obj.hasProperty ("sub"));
    EXPECT_TRUE (obj.hasProperty ("go"));
    EXPECT_FALSE (obj.hasProperty ("hidden"));
    EXPECT_EQ (obj["name"].toString(), "effect");
    EXPECT_EQ (obj["sub"]["niceName"].toString(), "Sub");
    EXPECT_EQ (cc.getScriptTargetString(), "[Effect: Container]");

    cc.removeChildContainer (&sub);
    cc.removeChildContainer (&hidden);
}
