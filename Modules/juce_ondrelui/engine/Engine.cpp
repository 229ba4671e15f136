namespace juce
{

Engine* Engine::mainEngine = nullptr;

Engine::Engine (const String& typeName, const String& extension)
    : ControllableContainer ("Root"), fileTypeName (typeName), fileExtension (extension)
{
}

Engine::~Engine()
{
    isClearing = true;
    ControllableContainer::clear();
    controllableContainerListeners.clear();

    UndoMaster::deleteInstance();
    OSCRemoteControl::deleteInstance();
    ControllableFactory::deleteInstance();
    FileCheckTimer::deleteInstance();

    if (mainEngine == this)
        mainEngine = nullptr;

    engineListeners.clear();
}

void Engine::clear()
{
    if (auto* undo = UndoMaster::getInstanceWithoutCreating())
        undo->clearUndoHistory();

    isClearing = true;
    ControllableContainer::clear();
    isClearing = false;
}

//==============================================================================
void Engine::addEngineListener (EngineListener* l)
{
    if (l != nullptr)
        engineListeners.add (l);
}

void Engine::removeEngineListener (EngineListener* l)
{
    if (isBeingDestroyed)
        return;

    engineListeners.remove (l);
}

void Engine::notifyProjectLoadFinished()
{
    engineListeners.call ([] (EngineListener& l) { l.onProjectLoadFinished(); });
}

void Engine::notifyProjectSaved (bool savedUnderNewFile)
{
    engineListeners.call ([savedUnderNewFile] (EngineListener& l) { l.onProjectSaved (savedUnderNewFile); });
}

//==============================================================================
EngineListener::~EngineListener()
{
    if (auto* e = Engine::mainEngine)
        e->removeEngineListener (this);
}

} // namespace juce
