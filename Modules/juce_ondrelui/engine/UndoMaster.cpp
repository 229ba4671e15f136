namespace juce
{

JUCE_IMPLEMENT_SINGLETON (UndoMaster)

UndoMaster::~UndoMaster()
{
    clearSingletonInstance();
}

bool UndoMaster::mainEngineIsLoading()
{
    return Engine::mainEngine != nullptr && Engine::mainEngine->isLoadingFile;
}

void UndoMaster::markProjectChanged()
{
    if (auto* e = Engine::mainEngine)
        e->changed();
}

void UndoMaster::finishOutermostTransaction()
{
    if (! keepProjectMark)
        markProjectChanged();
    keepProjectMark = false;
}

bool UndoMaster::undo()
{
    if (! canUndo())
        return false;

    undoRefused = false;
    UndoManager::undo();
    if (! undoRefused)
        return true;

    // The refusing action left its item in place, so its perform finds
    // nothing to do; the step's other actions are done again.
    undoRefused = false;
    UndoManager::redo();
    return false;
}

void UndoMaster::refuseCurrentUndo() noexcept
{
    if (auto* um = getInstanceWithoutCreating(); um != nullptr && um->isPerformingUndoRedo())
        um->undoRefused = true;
}

void UndoMaster::performAction (const String& transactionName, UndoableAction* action)
{
    if (action == nullptr)
        return;

    performActions (transactionName, { action });
}

void UndoMaster::performActions (const String& transactionName, Array<UndoableAction*> actions)
{
    OwnedArray<UndoableAction> owned;
    for (auto* a : actions)
        if (a != nullptr)
            owned.add (a);

    if (actions.isEmpty() || mainEngineIsLoading())
        return;

    const bool outermost = performingDepth == 0;
    if (outermost)
        beginNewTransaction (transactionName);

    ++performingDepth;
    isPerforming = true;
    while (! owned.isEmpty())
        if (perform (owned.removeAndReturn (0)) && outermost && transactionName.isNotEmpty())
            setCurrentTransactionName (transactionName);
    isPerforming = --performingDepth > 0;

    if (outermost)
        finishOutermostTransaction();
}

} // namespace juce
