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

bool UndoMaster::editsTheProject (UndoableAction& action)
{
    // Only an edit of a controllable known to lie outside what the project
    // saves (a preference, a dialog's own setting) is left out: its commit
    // may store the value its live edit stored already, which nobody hears.
    auto* engine = Engine::mainEngine;
    auto* edit = dynamic_cast<Controllable::ControllableAction*> (&action);
    if (engine == nullptr || edit == nullptr)
        return true;

    auto* c = edit->getControllable();
    return c == nullptr || c->isSavedWith (*engine);
}

void UndoMaster::finishOutermostTransaction()
{
    if (projectEdited && ! keepProjectMark)
        markProjectChanged();
    keepProjectMark = false;
    projectEdited = false;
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
    {
        // Asked first: performing may delete what the action edits.
        auto* action = owned.removeAndReturn (0);
        projectEdited = projectEdited || editsTheProject (*action);
        if (perform (action) && outermost && transactionName.isNotEmpty())
            setCurrentTransactionName (transactionName);
    }
    isPerforming = --performingDepth > 0;

    if (outermost)
        finishOutermostTransaction();
}

} // namespace juce
