#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
/** Root / Group / Level, and a target parameter held outside the tree. */
struct TargetFixture : public ::testing::Test
{
    TargetFixture()
    {
        group = new ControllableContainer ("Group");
        engine.engine.addChildContainer (group, true);
        level = new FloatParameter ("Level", "", 0.5, 0.0, 1.0);
        group->addControllable (level);
    }

    ScopedMainEngine engine;
    LogCapture log;
    ControllableContainer* group = nullptr;
    FloatParameter* level = nullptr;
    TargetParameter target { "Target", "", "" };
};
} // namespace

TEST_F (TargetFixture, LinksAndFollowsRenamesOfTheTargetAndItsAncestors)
{
    target.setValue ("/group/level");
    EXPECT_EQ (target.target.get(), level);
    EXPECT_EQ (target.ghostValue, "/group/level");
    EXPECT_TRUE (target.getWarningText().isEmpty());

    level->setNiceName ("Intensity");
    EXPECT_EQ (target.stringValue(), "/group/intensity");
    EXPECT_EQ (target.ghostValue, "/group/intensity");

    group->setNiceName ("Bank");
    EXPECT_EQ (target.stringValue(), "/bank/intensity");
    EXPECT_EQ (target.target.get(), level);
}

namespace
{
/** A list item with a level and a sub-container: a list finds its items by
    names it keeps in an index of its own. */
struct TargetListThing : public BaseItem
{
    TargetListThing() : BaseItem ("Thing")
    {
        level = new FloatParameter ("Level", "", 0.5, 0.0, 1.0);
        addControllable (level);
        addChildContainer (&part);
    }

    FloatParameter* level = nullptr;
    ControllableContainer part { "Part" };
};
} // namespace

// A list item's rename reaches its members' addresses before the list's own
// index of names: the target's text follows all the same, for a target in
// the item and one deeper below it.
TEST_F (TargetFixture, FollowsTheRenameOfAListItemAboveTheTarget)
{
    BaseManager<TargetListThing> things ("Things");
    engine.engine.addChildContainer (&things, false);
    auto* thing = things.addItem (nullptr, var(), false);

    TargetParameter inPart ("In part", "", "");
    inPart.targetType = TargetParameter::CONTAINER;
    target.setValue ("/things/thing/level");
    inPart.setValue ("/things/thing/part");
    ASSERT_EQ (target.target.get(), thing->level);
    ASSERT_EQ (inPart.targetContainer.get(), &thing->part);

    thing->setNiceName ("Front");
    EXPECT_EQ (target.stringValue(), "/things/front/level");
    EXPECT_EQ (target.ghostValue, "/things/front/level");
    EXPECT_EQ (target.target.get(), thing->level);
    EXPECT_EQ (inPart.stringValue(), "/things/front/part");
    EXPECT_EQ (inPart.ghostValue, "/things/front/part");
    EXPECT_EQ (inPart.targetContainer.get(), &thing->part);

    // The saved form holds the new address: read back, it links without a warning.
    for (auto* t : { &target, &inPart })
    {
        TargetParameter loaded ("Loaded", "", "");
        loaded.targetType = t->targetType;
        loaded.loadJSONData (t->getJSONData());
        EXPECT_TRUE (loaded.getWarningText().isEmpty()) << loaded.getWarningText();
        EXPECT_TRUE (loaded.getLinkedTarget() == thing->level || loaded.getLinkedContainer() == &thing->part);
    }
    EXPECT_FALSE (log.anyLineContains ("Link is broken")) << joined (log.getLines());

    things.clear();
    engine.engine.removeChildContainer (&things);
}

TEST_F (TargetFixture, BreaksWithTheWarningWhenDeletedAndRelinksWhenRecreated)
{
    target.setValue ("/group/level");
    group->removeControllable (level);
    level = nullptr;

    EXPECT_EQ (target.target.get(), nullptr);
    EXPECT_EQ (target.stringValue(), "");
    EXPECT_EQ (target.ghostValue, "/group/level");
    EXPECT_EQ (target.getWarningText(), "Link is broken : /group/level");
    EXPECT_TRUE (log.anyLineContains ("Link is broken : /group/level")) << joined (log.getLines());

    // A node elsewhere does not satisfy the link.
    engine.engine.addControllable (new FloatParameter ("Level", "", 0.0));
    EXPECT_EQ (target.target.get(), nullptr);

    auto* again = new FloatParameter ("Level", "", 0.1);
    group->addControllable (again);
    EXPECT_EQ (target.target.get(), again);
    EXPECT_EQ (target.stringValue(), "/group/level");
    EXPECT_TRUE (target.getWarningText().isEmpty());
    EXPECT_TRUE (log.anyLineContains ("Link is recovered /group/level")) << joined (log.getLines());
}

TEST_F (TargetFixture, DeletingTheWholeBranchAndRecreatingItRelinks)
{
    target.setValue ("/group/level");
    engine.engine.removeChildContainer (group);
    EXPECT_EQ (target.target.get(), nullptr);
    EXPECT_EQ (target.getWarningText(), "Link is broken : /group/level");

    auto* g = new ControllableContainer ("Group");
    auto* l = new FloatParameter ("Level", "", 0.2);
    g->addControllable (l);
    engine.engine.addChildContainer (g, true);
    EXPECT_EQ (target.target.get(), l);
    EXPECT_TRUE (target.getWarningText().isEmpty());
}

TEST_F (TargetFixture, ATargetMissingDuringALoadIsRetriedOnceTheLoadFinishes)
{
    engine.engine.isLoadingFile = true;
    target.loadJSONData (JSON::parse (R"({"value": "/later/x"})"));
    EXPECT_TRUE (target.getWarningText().isEmpty());

    auto* later = new ControllableContainer ("Later");
    engine.engine.addChildContainer (later, true);
    auto* x = later->addBoolParameter ("X", "", false);

    engine.engine.isLoadingFile = false;
    engine.engine.notifyProjectLoadFinished();
    EXPECT_EQ (target.target.get(), x);
    EXPECT_TRUE (target.getWarningText().isEmpty());
}

TEST_F (TargetFixture, SavedFormKeepsTheGhostOfABrokenLinkOnly)
{
    // A value that never resolves keeps its address as ghost and warns.
    target.loadJSONData (JSON::parse (R"({"value": "/nothing/here"})"));
    EXPECT_EQ (target.ghostValue, "/nothing/here");
    EXPECT_EQ (target.getWarningText(), "Link is broken : /nothing/here");

    target.setValue ("/group/level");
    group->removeControllable (level);
    auto saved = target.getJSONData();
    EXPECT_EQ (saved.getProperty ("ghostValue", {}).toString(), "/group/level");

    TargetParameter loaded ("Target", "", "");
    loaded.loadJSONData (saved);
    EXPECT_EQ (loaded.ghostValue, "/group/level");
    EXPECT_EQ (loaded.getWarningText(), "Link is broken : /group/level");

    // Reset and choosing nothing are deliberate: no warning, no ghost saved.
    loaded.resetValue();
    EXPECT_TRUE (loaded.getWarningText().isEmpty());
    EXPECT_FALSE (loaded.getJSONData().hasProperty ("ghostValue"));

    target.setTargetControllable (nullptr);
    EXPECT_TRUE (target.getWarningText().isEmpty());
    EXPECT_FALSE (target.getJSONData().hasProperty ("ghostValue"));

    // The ghost dropped by a reset, the value empty before and after, is a
    // change of what its container saves.
    auto* held = new TargetParameter ("Held", "", "");
    group->addControllable (held);
    held->loadJSONData (saved);
    ASSERT_EQ (held->ghostValue, "/group/level");
    const auto stamp = group->getSavedFormStamp();
    held->resetValue();
    EXPECT_FALSE (held->getJSONData().hasProperty ("ghostValue"));
    EXPECT_NE (group->getSavedFormStamp(), stamp);
}

// A new root links the text again under it and forgets the lost address: the
// saved form loses its ghost, which is a change of what its container saves,
// whether the root comes from the code or from a script's "root". A target
// that holds its address saves no ghost: its new root moves nothing.
TEST_F (TargetFixture, ANewRootThatDropsTheGhostMarksItsContainer)
{
    auto* other = new ControllableContainer ("Other");
    engine.engine.addChildContainer (other, true);
    const auto saved = JSON::parse (R"({"value": "", "ghostValue": "/group/lost"})");

    const std::pair<const char*, std::function<void (TargetParameter&)>> ways[] = {
        { "set by the code", [&] (TargetParameter& t) { t.setRootContainer (other); } },
        { "a script's root", [&] (TargetParameter& t) { t.setAttribute ("root", other->getScriptObject()); } },
    };
    for (auto& [what, setRoot] : ways)
    {
        SCOPED_TRACE (what);
        auto* held = new TargetParameter ("Held", "", "");
        group->addControllable (held);
        held->loadJSONData (saved);
        ASSERT_EQ (held->getJSONData().getProperty ("ghostValue", {}).toString(), "/group/lost");

        const auto stamp = group->getSavedFormStamp();
        setRoot (*held);
        ASSERT_EQ (held->rootContainer.get(), other);
        EXPECT_FALSE (held->getJSONData().hasProperty ("ghostValue"));
        EXPECT_NE (group->getSavedFormStamp(), stamp);
        group->removeControllable (held);
    }

    auto* linked = new TargetParameter ("Linked", "", "");
    group->addControllable (linked);
    linked->loadJSONData (JSON::parse (R"({"value": "/group/level"})"));
    ASSERT_EQ (linked->target.get(), level);
    const auto form = JSON::toString (linked->getJSONData());
    const auto stamp = group->getSavedFormStamp();
    linked->setRootContainer (other);
    EXPECT_EQ (JSON::toString (linked->getJSONData()), form);
    EXPECT_EQ (group->getSavedFormStamp(), stamp);
}

TEST_F (TargetFixture, ValuesThatAreNotTextBecomeEmpty)
{
    target.setValue ("/group/level");
    for (auto v : { var (3), var (2.5), var (Array<var> { 1, 2 }), var (true) })
    {
        target.setValue ("/group/level");
        target.setValue (v);
        EXPECT_EQ (target.stringValue(), "") << v.toString();
    }
}

TEST_F (TargetFixture, AttributesAreBoundedAndContainerTargetsFollowRenames)
{
    target.setAttribute ("searchLevel", -5);
    target.setAttribute ("labelLevel", 0);
    target.setAttribute ("allowedTypes", "Float");
    EXPECT_EQ (target.searchLevel, -1);
    EXPECT_EQ (target.targetLabelLevel, 1);
    EXPECT_EQ (target.allowedTypes, StringArray ({ "Float" }));
    EXPECT_EQ (target.getAttribute ("targetType").toString(), "controllable");

    target.setAttribute ("targetType", "Container");
    EXPECT_EQ (target.targetType, (int) TargetParameter::CONTAINER);

    target.setValue ("/group");
    EXPECT_EQ (target.targetContainer.get(), group);
    group->setNiceName ("Bank");
    EXPECT_EQ (target.stringValue(), "/bank");

    engine.engine.removeChildContainer (group);
    EXPECT_EQ (target.targetContainer.get(), nullptr);
    EXPECT_EQ (target.getWarningText(), "Link is broken : /bank");
}

TEST_F (TargetFixture, ARootAttributeOnlyAcceptsAContainerOfTheTree)
{
    target.setAttribute ("root", group->getScriptObject());
    EXPECT_EQ (target.rootContainer.get(), group);

    // A forged object carrying some other pointer is ignored.
    DynamicObject::Ptr forged (new DynamicObject());
    forged->setProperty ("_ptr", (int64) 0x1234);
    target.setAttribute ("root", var (forged.get()));
    EXPECT_EQ (target.rootContainer.get(), group);

    target.setValue ("/level");
    EXPECT_EQ (target.target.get(), level);
}

TEST_F (TargetFixture, ChoosingTheCurrentTargetAgainAddsNoUndoStep)
{
    target.setTargetControllable (level, true);
    EXPECT_EQ (target.target.get(), level);
    auto* undo = UndoMaster::getInstance();
    undo->beginNewTransaction();
    const int before = undo->getNumActionsInCurrentTransaction();
    target.setTargetControllable (level, true);
    EXPECT_EQ (undo->getNumActionsInCurrentTransaction(), before);

    ASSERT_TRUE (undo->undo());
    EXPECT_EQ (target.stringValue(), "");
    EXPECT_EQ (target.target.get(), nullptr);
    ASSERT_TRUE (undo->redo());
    EXPECT_EQ (target.target.get(), level);
}

TEST_F (TargetFixture, RefusesToTargetItself)
{
    auto* own = new TargetParameter ("Own", "", "");
    group->addControllable (own);

    own->setTargetControllable (own);
    EXPECT_EQ (own->stringValue(), "");
    EXPECT_EQ (own->target.get(), nullptr);

    own->setValue ("/group/own");
    EXPECT_EQ (own->target.get(), nullptr);
    EXPECT_TRUE (log.anyLineContains ("cannot target itself")) << joined (log.getLines());
}

namespace
{
/** A root that records, on each lookup, whether the watched parameter's value
    lock was free and which thread looked. */
struct WatchingRoot : public ControllableContainer
{
    WatchingRoot() : ControllableContainer ("Watch") {}

    Controllable* getControllableForAddress (const String& address, bool recursive) override
    {
        if (watched != nullptr)
        {
            const bool free = watched->valueLock.tryEnter();
            if (free)
                watched->valueLock.exit();
            lockWasFree = lockWasFree && free;
            ranOnMessageThread = ranOnMessageThread && MessageManager::getInstance()->isThisTheMessageThread();
            ++lookups;
        }
        return ControllableContainer::getControllableForAddress (address, recursive);
    }

    Parameter* watched = nullptr;
    std::atomic<bool> lockWasFree { true }, ranOnMessageThread { true };
    std::atomic<int> lookups { 0 };
};
} // namespace

TEST_F (TargetFixture, LinkingRunsOutsideTheValueLockAndOnTheMessageThread)
{
    auto* root = new WatchingRoot();
    engine.engine.addChildContainer (root, true);
    auto* p = root->addBoolParameter ("P", "", false);

    TargetParameter t ("T", "", "", root);
    root->watched = &t;

    t.setValue ("/p");
    EXPECT_EQ (t.target.get(), p);

    t.setValue ("");
    std::thread worker ([&t] { t.setValue ("/p"); });
    worker.join();
    ASSERT_TRUE (pumpUntil ([&t] { return t.target.get() != nullptr; }, 2000));
    EXPECT_EQ (t.target.get(), p);
    EXPECT_GE (root->lookups.load(), 2);
    EXPECT_TRUE (root->lockWasFree);
    EXPECT_TRUE (root->ranOnMessageThread);
    root->watched = nullptr;
}

// Both kinds of target share one link step: a container target breaks,
// warns and relinks as a controllable target does, but relinks without a
// log line.
TEST_F (TargetFixture, AContainerTargetBreaksAndRelinksLikeAControllableTarget)
{
    target.targetType = TargetParameter::CONTAINER;
    target.setValue ("/group");
    EXPECT_EQ (target.targetContainer.get(), group);

    engine.engine.removeChildContainer (group);
    group = nullptr;
    EXPECT_EQ (target.targetContainer.get(), nullptr);
    EXPECT_EQ (target.ghostValue, "/group");
    EXPECT_EQ (target.getWarningText(), "Link is broken : /group");

    auto* again = new ControllableContainer ("Group");
    engine.engine.addChildContainer (again, true);
    EXPECT_EQ (target.targetContainer.get(), again);
    EXPECT_TRUE (target.getWarningText().isEmpty());
    EXPECT_FALSE (log.anyLineContains ("Link is recovered")) << joined (log.getLines());
}

// A reset in code (clearing, loading, settings) records nothing; the user's
// reset is one undo step that brings the target back.
TEST_F (TargetFixture, OnlyTheUsersResetIsAnUndoStep)
{
    auto* undo = UndoMaster::getInstance();
    target.setValue ("/group/level");
    undo->clearUndoHistory();

    target.resetValue();
    EXPECT_EQ (target.target.get(), nullptr);
    EXPECT_EQ (target.stringValue(), "");
    EXPECT_FALSE (undo->canUndo());

    target.setValue ("/group/level");
    undo->clearUndoHistory();
    target.resetValueUndoable();
    EXPECT_EQ (target.target.get(), nullptr);
    ASSERT_TRUE (undo->canUndo());
    ASSERT_TRUE (undo->undo());
    EXPECT_EQ (target.target.get(), level);
    EXPECT_EQ (target.stringValue(), "/group/level");
    EXPECT_FALSE (undo->canUndo());
    ASSERT_TRUE (undo->redo());
    EXPECT_EQ (target.target.get(), nullptr);
}

// The engine reads links while the message thread relinks them: every read
// sees one of the two linked nodes or nothing, never a freed reference.
TEST_F (TargetFixture, LinksReadOnAnotherThreadWhileRelinking)
{
    auto* other = new ControllableContainer ("Other");
    engine.engine.addChildContainer (other, true);
    target.targetType = TargetParameter::CONTAINER;

    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 }, strangers { 0 };
    std::thread reader ([&]
    {
        while (! stop.load())
        {
            auto* c = target.getLinkedContainer();
            if (c != nullptr && c != group && c != other)
                ++strangers;
            ++reads;
        }
    });

    for (int i = 0; i < 2000; ++i)
        target.setValue (i % 2 == 0 ? "/group" : "/other");

    waitFor ([&] { return reads.load() > 0; }, 5000);
    stop = true;
    reader.join();

    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (strangers.load(), 0);
    EXPECT_EQ (target.getLinkedContainer(), other);
}
