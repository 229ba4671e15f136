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

    /** True while an action handed to this undo master is being performed. */
    bool isPerformingAction() const noexcept     { return performingDepth > 0; }

private:
    static bool mainEngineIsLoading();

    int performingDepth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoMaster)
};

} // namespace juce
