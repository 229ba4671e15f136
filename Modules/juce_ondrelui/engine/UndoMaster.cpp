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

void UndoMaster::performAction (const String& transactionName, UndoableAction* action)
{
    std::unique_ptr<UndoableAction> owned (action);
    if (owned == nullptr || mainEngineIsLoading())
        return;

    if (performingDepth == 0)
        beginNewTransaction (transactionName);

    ++performingDepth;
    perform (owned.release());
    --performingDepth;
}

void UndoMaster::performActions (const String& transactionName, Array<UndoableAction*> actions)
{
    OwnedArray<UndoableAction> owned;
    for (auto* a : actions)
        if (a != nullptr)
            owned.add (a);

    if (actions.isEmpty() || mainEngineIsLoading())
        return;

    if (performingDepth == 0)
        beginNewTransaction (transactionName);

    ++performingDepth;
    while (! owned.isEmpty())
        perform (owned.removeAndReturn (0));
    --performingDepth;
}

} // namespace juce
