#pragma once

namespace juce
{

/** The framework's undo manager. While the main engine loads a file, actions
    handed to it are deleted unperformed: loading makes no undo history. */
class UndoMaster : public UndoManager
{
public:
    UndoMaster() = default;
    ~UndoMaster() override;

    JUCE_DECLARE_SINGLETON (UndoMaster, false)

    /** Performs the action in a transaction of that name (joining the one that
        is open when called from inside another action); takes ownership. */
    void performAction (const String& transactionName, UndoableAction* action);

    /** Performs the actions in order as one transaction; null entries are skipped. */
    void performActions (const String& transactionName, Array<UndoableAction*> actions);

    /** Undoes the last step. A step whose undo an action refused (an item
        its list keeps, an item that would nest the project too deep where it
        comes back) stays where it was: what its other actions undid is done
        again, and false is returned. JUCE's own undo would drop the whole
        history on a failed step, so actions report refusal through
        refuseCurrentStep and answer true. */
    bool undo();

    /** Redoes the next step, with the same rule: a step whose redo an action
        refused stays undone, what its other actions redid is undone again,
        and false is returned. */
    bool redo();

    /** Called by an action from inside its undo or redo when it could not
        do it; the action keeps what it needs to try again later. */
    static void refuseCurrentStep() noexcept;

    /** True while an action handed to this undo master is being performed:
        edits made by an action's own perform step act directly. */
    bool isPerformingAction() const noexcept     { return isPerforming; }

    /** Called from inside a perform step whose edit is not part of the project
        (a per-machine setting): the transaction then leaves the project's
        unsaved-changes mark as it was. */
    void keepProjectMarkForCurrentAction() noexcept  { if (isPerforming) keepProjectMark = true; }

    bool isPerforming = false;
    /** Set by the engine around its clearing of the history. */
    bool isClearingHistory = false;

private:
    /** Undoes or redoes one step, taking back what its other actions did
        when one of them refused it (see undo). */
    bool takeStep (bool forward);

    static bool mainEngineIsLoading();
    /** Every performed edit of the project marks it changed. */
    static void markProjectChanged();
    /** False for an action on a controllable that a save of the project does not write. */
    static bool editsTheProject (UndoableAction& action);

    /** Marks the project when the finished transaction edited it, unless it asked not to. */
    void finishOutermostTransaction();

    int performingDepth = 0;
    bool stepRefused = false;
    bool keepProjectMark = false;
    /** An action of the open transaction, at any depth, edits the project. */
    bool projectEdited = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoMaster)
};

} // namespace juce
