/*
 * Runs actions through the undo master of a scoped main engine and checks what ends up in the undo
 * history. A counting action tallies its performs, undos and deletions in variables of the test,
 * so they can be read after the action itself is deleted. The engine's loading flag is switched
 * between calls to show that actions handed over meanwhile are dropped, and the last test uses
 * real rename and attribute actions on a trigger.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;

namespace
{
struct CountingAction : public UndoableAction
{
    CountingAction (int& p, int& u, int& d) : performs (p), undos (u), deletions (d) {}
    ~CountingAction() override { ++deletions; }
    bool perform() override { ++performs; return true; }
    bool undo() override { ++undos; return true; }

    int& performs;
    int& undos;
    int& deletions;
};
} // namespace

TEST (UndoMaster, ActionsAreOneTransactionAndSkippedWhileLoading)
{
    int performs = 0, undos = 0, deletions = 0; // outlive the engine, which deletes the undo history
    lumivar::test::ScopedMainEngine root;
    auto* undo = UndoMaster::getInstance();
    ASSERT_NE (undo, nullptr);

    // The null entry is passed over, leaving two performs. A single undo then reverts both actions
    // and empties the history, which shows they were one transaction.
    undo->performActions ("Set on selected", { new CountingAction (performs, undos, deletions), nullptr,
                                                new CountingAction (performs, undos, deletions) });
    EXPECT_EQ (performs, 2);
    EXPECT_EQ (undo->getUndoDescription(), "Set on selected");
    EXPECT_TRUE (undo->undo());
    EXPECT_EQ (undos, 2);
    EXPECT_FALSE (undo->canUndo());

    undo->performAction ("Rename", nullptr);
    undo->performAction ("Rename", new CountingAction (performs, undos, deletions));
    EXPECT_EQ (undo->getUndoDescription(), "Rename");

    // Counted from here because the two undone actions may have been deleted already when "Rename"
    // was performed.
    const int deletedBefore = deletions;
    root.engine.isLoadingFile = true;
    undo->performAction ("Ignored", new CountingAction (performs, undos, deletions));
    undo->performActions ("Ignored", { new CountingAction (performs, undos, deletions) });
    root.engine.isLoadingFile = false;
    // Two performs from the first transaction and one from "Rename" make 3; the ignored actions
    // add none, but both are deleted rather than leaked.
    EXPECT_EQ (performs, 3);
    EXPECT_EQ (deletions, deletedBefore + 2);
    EXPECT_EQ (undo->getUndoDescription(), "Rename");
}

TEST (UndoMaster, RenameActionThroughTheUndoMaster)
{
    lumivar::test::ScopedMainEngine root;
    ControllableContainer cc ("Items");
    root.engine.addChildContainer (&cc);
    auto* t = cc.addTrigger ("Go", "");

    UndoMaster::getInstance()->performAction ("Rename Go", t->makeChangeNameAction ("Launch"));
    EXPECT_EQ (t->niceName, "Launch");
    UndoMaster::getInstance()->undo();
    EXPECT_EQ (t->niceName, "Go");

    // Performed and undone directly, outside the undo master, so the test owns the action. It goes
    // from 0 to 2 and back.
    std::unique_ptr<Controllable::ControllableSetAttributeAction> setAttr (
        new Controllable::ControllableSetAttributeAction (t, "labelLevel", 0, 2));
    setAttr->perform();
    EXPECT_EQ (t->labelLevel, 2);
    setAttr->undo();
    EXPECT_EQ (t->labelLevel, 0);
    // The container is a local that is destroyed before the engine, so it must leave the engine's
    // children first.
    root.engine.removeChildContainer (&cc);
}
