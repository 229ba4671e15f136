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

    stepRefused = false;
    UndoManager::undo();
    if (! stepRefused)
        return true;

    // The refusing action left its item in place, so its perform finds
    // nothing to do; the step's other actions are done again.
    stepRefused = false;
    UndoManager::redo();
    return false;
}

bool UndoMaster::redo()
{
    if (! canRedo())
        return false;

    stepRefused = false;
    UndoManager::redo();
    if (! stepRefused)
        return true;

    // The refusing action kept what it would have brought, so its undo finds
    // nothing to do; the step's other actions are undone again.
    stepRefused = false;
    UndoManager::undo();
    return false;
}

void UndoMaster::refuseCurrentStep() noexcept
{
    if (auto* um = getInstanceWithoutCreating(); um != nullptr && um->isPerformingUndoRedo())
        um->stepRefused = true;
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
