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

bool UndoMaster::undo()     { return takeStep (false); }
bool UndoMaster::redo()     { return takeStep (true); }

bool UndoMaster::takeStep (bool forward)
{
    if (! (forward ? canRedo() : canUndo()))
        return false;

    stepRefused = false;
    forward ? UndoManager::redo() : UndoManager::undo();
    if (! stepRefused)
        return true;

    // The refusing action kept what it would have changed, so it finds
    // nothing to do on the way back; the step's other actions are taken back.
    stepRefused = false;
    forward ? UndoManager::undo() : UndoManager::redo();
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
