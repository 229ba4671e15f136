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

    if (mainEngine == this)
        mainEngine = nullptr;
}

void Engine::clear()
{
    if (auto* undo = UndoMaster::getInstanceWithoutCreating())
        undo->clearUndoHistory();

    isClearing = true;
    ControllableContainer::clear();
    isClearing = false;
}

} // namespace juce
