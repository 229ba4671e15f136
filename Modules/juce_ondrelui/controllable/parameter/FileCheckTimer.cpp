namespace juce
{

JUCE_IMPLEMENT_SINGLETON (FileCheckTimer)

FileCheckTimer::FileCheckTimer()
{
    startTimer (checkIntervalMs);
}

FileCheckTimer::~FileCheckTimer()
{
    stopTimer();
    clearSingletonInstance();
}

void FileCheckTimer::addFileParameter (FileParameter* p)
{
    if (p == nullptr)
        return;

    const ScopedLock sl (paramsLock);
    params.addIfNotAlreadyThere (p);
}

void FileCheckTimer::removeFileParameter (FileParameter* p)
{
    const ScopedLock sl (paramsLock);
    params.removeFirstMatchingValue (p);
}

bool FileCheckTimer::isWatching (FileParameter* p) const
{
    const ScopedLock sl (paramsLock);
    return params.contains (p);
}

void FileCheckTimer::timerCallback()
{
    // A reload signal may lead a listener to delete or unwatch another listed
    // parameter: walk a copy and skip whatever left the list meanwhile.
    Array<FileParameter*> toCheck;
    {
        const ScopedLock sl (paramsLock);
        toCheck = params;
    }

    for (auto* p : toCheck)
        if (isWatching (p))
            p->checkForChange();
}

} // namespace juce
