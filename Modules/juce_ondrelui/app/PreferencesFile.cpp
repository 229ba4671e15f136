/*
 * Keeps the writing of the preferences in this class: the base is built with its saving switched
 * off, while mayWrite and saveDelayMs hold what the caller asked for. A change marks the file as
 * due in propertyChanged; the timer, saveIfNeeded or the destructor then leads to save, which
 * writes under the properties' lock.
 */
namespace juce
{

PreferencesFile::PreferencesFile (const Options& options)
    : PreferencesFile (options.getDefaultFile(), options)
{
}

PreferencesFile::PreferencesFile (const File& file, const Options& options)
    : PropertiesFile (file, withoutJUCESaving (options)),
      mayWrite (! options.doNotSave),
      saveDelayMs (options.doNotSave ? -1 : options.millisecondsBeforeSaving)
{
}

PreferencesFile::~PreferencesFile()
{
    saveTimer.stopTimer();
    saveIfNeeded();
}

PropertiesFile::Options PreferencesFile::withoutJUCESaving (Options options)
{
    options.doNotSave = true;
    options.millisecondsBeforeSaving = -1;
    return options;
}

bool PreferencesFile::saveIfNeeded()
{
    const ScopedLock sl (getLock());
    return ! needsToBeSaved() || save();
}

bool PreferencesFile::save()
{
    const ScopedLock sl (getLock());
    saveTimer.stopTimer();
    if (! mayWrite)
        return false;

    // JUCE reads a value either way: as the attribute written here, or as
    // the child element its own save makes of a value that reads as XML.
    const auto text = createXml ("PROPERTIES")->toString().toStdString();
    if (! FileReplacer::replaceWithBytes (getFile(), text.data(), text.size()))
    {
        NLOGERROR ("OndrelApplication", "Could not save the preferences to " << getFile().getFullPathName());
        return false;
    }

    setNeedsToBeSaved (false);
    return true;
}

void PreferencesFile::propertyChanged()
{
    sendChangeMessage();
    setNeedsToBeSaved (true);

    // Each change restarts the countdown, so a burst gives one write: with a delay of 2000,
    // changes at 0 and 1500 ms are saved at about 3500 ms.
    if (saveDelayMs > 0)
        saveTimer.startTimer (saveDelayMs);
    else if (saveDelayMs == 0)
        saveIfNeeded();
}

} // namespace juce
