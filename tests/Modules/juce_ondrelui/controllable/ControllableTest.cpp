/*
 * Checks how a controllable names itself, announces changes, saves and loads, and copes with
 * removal and undo. A recorder writes listener calls and async events into one log, so tests can
 * compare their order as well as their number, and Listened attaches that recorder for the length
 * of a scope. Tests that need a main engine create a ScopedMainEngine first, and containers added
 * to its engine are detached before they go out of scope.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;

namespace
{
// Implements both listener kinds on one object. Events are logged by the number of their type: in
// the tests below a state change gives "state | event 0", an address change "address | event 2"
// and a name change "name | event 3".
struct ControllableRecorder : public Controllable::ControllableListener,
                              public Controllable::AsyncListener
{
    void controllableStateChanged (Controllable*) override                 { log.add ("state"); }
    void controllableFeedbackOnlyChanged (Controllable*) override          { log.add ("feedbackOnly"); }
    void controllableControlAddressChanged (Controllable*) override        { log.add ("address"); }
    void controllableNameChanged (Controllable*) override                  { log.add ("name"); }
    void controllableAttributeChanged (Controllable*, String a) override   { log.add ("attribute " + a); }
    void newMessage (const Controllable::ControllableEvent& e) override    { log.add ("event " + String ((int) e.type)); }

    StringArray log;
};

// Must be declared after the controllable it listens to: locals are destroyed in reverse order,
// and the destructor still uses the target reference.
struct Listened
{
    explicit Listened (Controllable& c) : target (c)
    {
        c.addControllableListener (&recorder);
        c.addAsyncControllableListener (&recorder);
    }
    ~Listened()
    {
        // This runs before the recorder member is destroyed, so the target is not left with
        // pointers to a dead listener.
        target.removeControllableListener (&recorder);
        target.removeAsyncControllableListener (&recorder);
    }

    Controllable& target;
    ControllableRecorder recorder;
};

// JUCE returns a void var for malformed text, so a typo in a literal shows up as missing values
// and not as a parse error.
var parse (const String& json)  { return JSON::parse (json); }
} // namespace

TEST (Controllable, NamesAndDetachedAddress)
{
    // A slash becomes an underscore and the letter after it keeps its capital, as in in_Out. Names
    // that leave nothing usable fall back to ***.
    struct Case { String niceName; bool slashToUnderscore; String shortName; };
    const Case cases[] = {
        { "Fade Time", true, "fadeTime" },
        { "DMX Output", true, "dmxOutput" },
        { "In/Out", true, "in_Out" },
        { "?!", true, "***" },
        { "", true, "***" },
    };

    for (auto& c : cases)
    {
        Trigger t ("x", "");
        // The setting has to be in place before setNiceName, which derives the short name from it.
        t.slashToUnderscore = c.slashToUnderscore;
        t.setNiceName (c.niceName);
        EXPECT_EQ (t.shortName, c.shortName) << c.niceName;
        EXPECT_EQ (t.getControlAddress(), "/" + c.shortName);
    }

    Trigger empty ("", "");
    EXPECT_EQ (empty.shortName, "***");
}

TEST (Controllable, AutoShortNameFollowsEachSlashSetting)
{
    // Short names are remembered per name: the slash setting must still tell
    // two controllables of the same name apart, whichever came first.
    for (const bool firstReplaces : { true, false })
        for (const bool replaces : { firstReplaces, ! firstReplaces })
        {
            Trigger t ("x", "");
            t.slashToUnderscore = replaces;
            // The suffix gives each outer round its own name, Pan/Tilt 1 and then Pan/Tilt 0, so
            // the second round does not meet a short name remembered by the first.
            t.setNiceName ("Pan/Tilt " + String ((int) firstReplaces));
            EXPECT_EQ (t.shortName, toShortName (t.niceName, replaces)) << t.niceName << " " << (int) replaces;
        }
}

TEST (Controllable, RenamingNotifiesOnlyOnChange)
{
    lumivar::test::ScopedMainEngine root;
    Trigger t ("Fade Time", "");
    Listened l (t);

    t.setNiceName ("Fade Time");
    EXPECT_TRUE (l.recorder.log.isEmpty());

    t.setNiceName ("Fade In");
    EXPECT_EQ (t.shortName, "fadeIn");
    // The address is announced first, because the short name went from fadeTime to fadeIn, and the
    // name follows. Each listener call comes before its event.
    EXPECT_EQ (lumivar::test::joined (l.recorder.log), "address | event 2 | name | event 3");

    // A custom short name survives later renames, which still announce the name.
    l.recorder.log.clear();
    t.setCustomShortName ("ft");
    t.setNiceName ("Fade Out");
    EXPECT_EQ (t.shortName, "ft");
    EXPECT_EQ (t.getControlAddress(), "/ft");
    // Two calls, but a single address pair: the rename to Fade Out leaves the address at /ft, so
    // no second address change is announced.
    EXPECT_EQ (lumivar::test::joined (l.recorder.log), "address | event 2 | name | event 3 | name | event 3");
}

TEST (Controllable, EnabledAndReadOnlyStates)
{
    Trigger t ("Go", "");
    Listened l (t);

    // An unchanged value is not announced unless the third argument forces it, and a true second
    // argument changes the state silently. The log therefore goes from 0 to 2 entries and stays
    // there.
    t.setEnabled (true, false, false);
    EXPECT_TRUE (l.recorder.log.isEmpty());
    t.setEnabled (true, false, true);
    EXPECT_EQ (lumivar::test::joined (l.recorder.log), "state | event 0");
    t.setEnabled (false, true, false);
    EXPECT_FALSE (t.enabled);
    EXPECT_EQ (l.recorder.log.size(), 2);

    t.setFeedbackOnly (false);
    EXPECT_EQ (l.recorder.log.size(), 2);
    t.setFeedbackOnly (true);
    // Entries 0 and 1 came from the forced set, so index 2 is the first one this call adds.
    EXPECT_EQ (l.recorder.log[2], "feedbackOnly");
}

TEST (Controllable, DisplayAndWarningNames)
{
    lumivar::test::ScopedMainEngine root;
    ControllableContainer effect ("Effect 1");
    root.engine.addChildContainer (&effect);
    auto* speed = effect.addTrigger ("Speed", "");

    EXPECT_EQ (speed->getDisplayName(), "Speed");
    // Level 1 shows the parent's name in place of the trigger's own; labelWithOwnName then appends
    // the own name after a colon.
    speed->labelLevel = 1;
    EXPECT_EQ (speed->getDisplayName(), "Effect 1");
    speed->labelWithOwnName = true;
    EXPECT_EQ (speed->getDisplayName(), "Effect 1 : Speed");
    // Level 5 reaches beyond the top of the hierarchy, so the ancestor's part is empty while the
    // separator stays. Without the own name appended, the result would be empty and falls back to
    // Speed.
    speed->labelLevel = 5;
    EXPECT_EQ (speed->getDisplayName(), " : Speed");
    speed->labelWithOwnName = false;
    EXPECT_EQ (speed->getDisplayName(), "Speed");

    EXPECT_EQ (speed->getWarningSourceName(), "Effect 1 > Speed");
    // The container is a local that the engine does not own, so it is detached before it is
    // destroyed.
    root.engine.removeChildContainer (&effect);
}

TEST (Controllable, Attributes)
{
    Trigger t ("Go", "");
    Listened l (t);

    // Negative levels are raised to 0, numeric text is converted, 1.5 rounds up to 2, and text
    // that is no number counts as 0.
    struct Case { var value; int expected; };
    const Case cases[] = { { -3, 0 }, { "2", 2 }, { 1.5, 2 }, { "abc", 0 } };
    for (auto& c : cases)
    {
        t.setAttribute ("labelLevel", c.value);
        EXPECT_EQ (t.labelLevel, c.expected) << c.value.toString();
    }
    // Four sets make two entries each. That includes 1.5, which leaves the level at the 2 set just
    // before it, so an unchanged result is still announced.
    EXPECT_EQ (l.recorder.log.size(), 8); // each set was handled: listener call and event

    // Both spellings, readonly and readOnly, reach the same feedbackOnly state, for setting as
    // well as for reading.
    t.setAttribute ("readonly", true);
    EXPECT_TRUE (t.feedbackOnly);
    EXPECT_TRUE ((bool) t.getAttribute ("readOnly"));
    t.setAttribute ("readOnly", false);
    EXPECT_FALSE ((bool) t.getAttribute ("readonly"));

    l.recorder.log.clear();
    t.setAttribute ("noSuchAttribute", 1);
    EXPECT_TRUE (l.recorder.log.isEmpty());
    EXPECT_TRUE (t.getAttribute ("noSuchAttribute").isVoid());
}

TEST (Controllable, SavedFormAndLoading)
{
    Trigger t ("Go", "Fires");
    EXPECT_FALSE (t.hasDataToSave());
    // The value-only form of an untouched trigger holds just its address; the description is not
    // part of it.
    EXPECT_EQ (JSON::toString (t.getJSONData(), true), R"({"controlAddress": "/go"})");

    t.userCanSetReadOnly = true;
    t.feedbackOnly = true;
    // A read-only state that the user may set still counts as data to save when savable is false.
    t.savable = false;
    EXPECT_TRUE (t.hasDataToSave());
    EXPECT_TRUE (t.getJSONData().hasProperty ("feedbackOnly"));

    // Loading a full form makes the next save full too, with a custom short name.
    Trigger u ("Go", "");
    // Set beforehand to show that a full form resets it: the key is absent from the loaded data,
    // and the flag ends up false.
    u.hideInRemoteControl = true;
    u.loadJSONData (parse (R"({"type": "Trigger", "niceName": "Launch", "shortName": "lx"})"));
    EXPECT_FALSE (u.saveValueOnly);
    EXPECT_EQ (u.niceName, "Launch");
    EXPECT_TRUE (u.hasCustomShortName);
    EXPECT_FALSE (u.hideInRemoteControl);
    const var saved = u.getJSONData();
    EXPECT_EQ (saved["type"].toString(), "Trigger");
    EXPECT_EQ (saved["shortName"].toString(), "lx");

    // Neither a void value nor plain text is an object, so both loads leave the trigger as it was.
    u.loadJSONData (var());
    u.loadJSONData ("not an object");
    EXPECT_EQ (u.niceName, "Launch");
}

TEST (Controllable, CustomDataIsSavedLoadedAndClearedAsAKeyOfItsOwn)
{
    // Custom data lives apart from the object until it is set: a save must
    // find it there, a load must put it there.
    Trigger t ("Go", "");
    EXPECT_FALSE (t.hasCustomData());
    t.setCustomData (var());                       // clearing what was never set
    EXPECT_FALSE (t.hasCustomData());
    EXPECT_FALSE (t.hasDataToSave());

    t.setCustomData (parse (R"({"row": 3})"));
    EXPECT_TRUE (t.hasDataToSave());
    const var saved = t.getJSONData();
    EXPECT_EQ ((int) saved["customData"]["row"], 3);

    Trigger u ("Go", "");
    u.loadJSONData (saved);
    EXPECT_EQ ((int) u.getCustomData()["row"], 3);
    u.loadJSONData (parse (R"({"controlAddress": "/go"})"));   // a form without it keeps it
    EXPECT_TRUE (u.hasCustomData());

    // The flag holds back saving only; the data stays on the object.
    u.saveCustomData = false;
    EXPECT_FALSE (u.hasDataToSave());
    EXPECT_FALSE (u.getJSONData().hasProperty ("customData"));

    // Saving is switched on again first, so that the missing key below is due to the cleared data
    // and not to the flag.
    u.saveCustomData = true;
    u.setCustomData (var());
    EXPECT_FALSE (u.hasDataToSave());
    EXPECT_FALSE (u.getJSONData().hasProperty ("customData"));
}

TEST (Controllable, DefinitionReadsFeedbackOnlyOnlyWithoutReadOnly)
{
    Trigger t ("Go", "");
    // The presence of readOnly decides, not its value: here it is false and still wins over
    // feedbackOnly.
    t.applyDefinition (parse (R"({"readOnly": false, "feedbackOnly": true, "description": "d", "labelLevel": 2})"));
    EXPECT_FALSE (t.feedbackOnly);
    EXPECT_EQ (t.description, "d");
    EXPECT_EQ (t.labelLevel, 2);

    t.applyDefinition (parse (R"({"feedbackOnly": true})"));
    EXPECT_TRUE (t.feedbackOnly);
}

TEST (Controllable, RemoveRequestDeletesSafely)
{
    lumivar::test::ScopedMainEngine root;
    ControllableContainer cc ("Items");
    auto* t = cc.addTrigger ("Go", "");
    WeakReference<Controllable> ref (t);

    // The container deletes the trigger while its own listener list is being called.
    ControllableRecorder after;
    t->addControllableListener (&after);
    // The trigger is deleted before this returns, so t dangles afterwards and the weak reference
    // is checked instead.
    t->remove (false);

    EXPECT_EQ (ref.get(), nullptr);
    EXPECT_EQ (cc.controllables.size(), 0);
}

TEST (Controllable, RenameUndoFindsRecreatedControllableByAddress)
{
    lumivar::test::ScopedMainEngine root;
    ControllableContainer cc ("Fixtures");
    root.engine.addChildContainer (&cc);

    // The action is owned here, so the test can call undo and perform on it directly, even after
    // the trigger it was made for has been removed.
    std::unique_ptr<Controllable::ControllableChangeNameAction> action (cc.addTrigger ("Go", "")->makeChangeNameAction ("Launch"));
    ASSERT_NE (action, nullptr);
    cc.removeControllable (cc.getControllableByName ("go"));

    EXPECT_TRUE (action->undo()); // nothing there: succeeds, changes nothing

    // The new trigger has the same address as the removed one, which is how the action finds it.
    auto* recreated = cc.addTrigger ("Go", "");
    EXPECT_TRUE (action->perform());
    EXPECT_EQ (recreated->niceName, "Launch");

    // While a file loads, the rename is applied at once and no action is returned, so there is
    // nothing to undo.
    root.engine.isLoadingFile = true;
    EXPECT_EQ (recreated->makeChangeNameAction ("Now"), nullptr);
    EXPECT_EQ (recreated->niceName, "Now");
    root.engine.isLoadingFile = false;
    root.engine.removeChildContainer (&cc);
}
