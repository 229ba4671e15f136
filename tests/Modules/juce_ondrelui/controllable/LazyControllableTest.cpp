#include <gtest/gtest.h>
#include "LazyControllableFixture.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using namespace lumivar::test;

// Each member appears where it was declared whichever is asked for first, by
// the member, by name or by address; reads through comparisons make nothing.
TEST (LazyControllable, MembersAreMadeWhereTheyWereDeclaredWhenFirstNeeded)
{
    ScopedMainEngine env;
    LazyOwner owner;
    EXPECT_EQ (owner.names(), "A | B");
    EXPECT_EQ (owner.second.getIfMade(), nullptr);
    EXPECT_FALSE (owner.a == owner.second);
    EXPECT_FALSE (owner.second == nullptr);
    EXPECT_EQ (owner.names(), "A | B");
    EXPECT_FALSE (JSON::toString (owner.getJSONData()).contains ("second"));

    auto* byName = owner.getControllableByName ("second");
    EXPECT_EQ (byName, owner.second.getIfMade());
    EXPECT_EQ (owner.names(), "Second | A | B");
    owner.last->setValue (0.5f);
    EXPECT_EQ (owner.names(), "Second | A | B | Last");
    auto* byAddress = owner.getControllableForAddress ("/first");
    EXPECT_EQ (byAddress, owner.first.getIfMade());
    EXPECT_EQ (owner.names(), "First | Second | A | B | Last");
    EXPECT_TRUE (owner.getControllableForAddress ("/first") == owner.first) << "made once";
    EXPECT_EQ (owner.getControllableByName ("nothing"), nullptr);
    EXPECT_EQ (owner.controllables.size(), 5);
}

// A project saved by a container loads into a fresh one that makes only what
// the file names, and saves the same text again.
TEST (LazyControllable, LoadingMakesWhatTheSavedDataNamesAndSavesTheSameAgain)
{
    ScopedMainEngine env;
    LazyOwner saved;
    saved.last->setValue (0.25f);
    saved.second->setValue (0.75f);
    saved.a->setValue (0.5f);
    saved.first.get();     // made, at its default: not saved
    const var data = saved.getJSONData();

    LazyOwner loaded;
    loaded.loadJSONData (data);
    EXPECT_EQ (loaded.names(), "Second | A | B | Last");
    EXPECT_FLOAT_EQ (loaded.second->floatValue(), 0.75f);
    EXPECT_FLOAT_EQ (loaded.last->floatValue(), 0.25f);
    EXPECT_EQ (JSON::toString (loaded.getJSONData()), JSON::toString (data));
}

// Names stay taken before the member is made, a removed member is made again
// in its place, and a cleared container starts over.
TEST (LazyControllable, UnmadeMembersKeepTheirNamesAndRemovedOnesComeBackInPlace)
{
    ScopedMainEngine env;
    LazyOwner owner;
    EXPECT_EQ (owner.makeUniqueChildName ("First"), "First 1");
    EXPECT_EQ (owner.makeUniqueChildName ("last"), "last 1");
    EXPECT_TRUE (owner.hasOtherChildNamed ("Second", true));
    EXPECT_TRUE (owner.hasOtherChildNamed ("second", false));

    auto* before = owner.first.get();
    owner.second.get();
    owner.removeControllable (before);
    EXPECT_EQ (owner.first.getIfMade(), nullptr);
    EXPECT_EQ (owner.names(), "Second | A | B");
    owner.first->setValue (1.0f);
    EXPECT_EQ (owner.names(), "First | Second | A | B");

    // The place follows the members before it when one of them goes.
    owner.removeControllable (owner.b);
    owner.b = nullptr;
    owner.last.get();
    EXPECT_EQ (owner.names(), "First | Second | A | Last");

    owner.clear();
    EXPECT_EQ (owner.first.getIfMade(), nullptr);
    owner.first.get();
    EXPECT_EQ (owner.names(), "First");
}

// An editor shows every visible member, made for it; the script object names
// the hidden ones too.
TEST (LazyControllable, EditorsMakeTheVisibleMembersAndScriptsAll)
{
    ScopedMainEngine env;
    LazyOwner owner;
    {
        std::unique_ptr<InspectableEditor> editor (owner.createEditor (true));
        ASSERT_NE (editor, nullptr);
    }
    EXPECT_EQ (owner.names(), "First | A | B | Last");

    const var object = owner.getScriptObject();
    ASSERT_NE (object.getDynamicObject(), nullptr);
    EXPECT_TRUE (object.getDynamicObject()->hasProperty ("second"));
    EXPECT_EQ (owner.names(), "First | Second | A | B | Last");
}

// Making a member (an editor or a panel asking for it) changes nothing a save
// writes, for its container or the engine above; a set of its value does.
TEST (LazyControllable, MakingAMemberLeavesTheSavedFormAsItIs)
{
    ScopedMainEngine env;
    auto* owner = new LazyOwner();
    env.engine.addChildContainer (owner, true);
    const auto text = JSON::toString (env.engine.getJSONData());
    const auto ownerStamp = owner->getSavedFormStamp(), engineStamp = env.engine.getSavedFormStamp();
    const auto count = ControllableContainer::getSavedFormChangeCount();

    ASSERT_NE (owner->getControllableByName ("first"), nullptr);
    ASSERT_NE (owner->last.get(), nullptr);
    EXPECT_EQ (owner->names(), "First | A | B | Last");
    EXPECT_EQ (JSON::toString (env.engine.getJSONData()), text);
    EXPECT_EQ (owner->getSavedFormStamp(), ownerStamp);
    EXPECT_EQ (env.engine.getSavedFormStamp(), engineStamp);
    EXPECT_EQ (ControllableContainer::getSavedFormChangeCount(), count);

    owner->last->setValue (0.5f);
    EXPECT_NE (env.engine.getSavedFormStamp(), engineStamp);
}
