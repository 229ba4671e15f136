namespace juce
{

namespace
{
    String applicationName()
    {
        if (auto* app = JUCEApplicationBase::getInstance())
            return app->getApplicationName();
       #ifdef JUCE_APPLICATION_NAME_STRING
        return JUCE_APPLICATION_NAME_STRING;
       #else
        return {};
       #endif
    }

    String applicationVersion()
    {
        if (auto* app = JUCEApplicationBase::getInstance())
            return app->getApplicationVersion();
       #ifdef JUCE_APPLICATION_VERSION_STRING
        return JUCE_APPLICATION_VERSION_STRING;
       #else
        return {};
       #endif
    }

    bool isMessageThread()
    {
        auto* mm = MessageManager::getInstanceWithoutCreating();
        return mm != nullptr && mm->isThisTheMessageThread();
    }
}

//==============================================================================
String CustomLogger::LogEvent::toString() const
{
    return Time (time).toString (false, true, true, true) + " [" + type + "] " + source + " : " + content;
}

CustomLogger::FileWriter::FileWriter (const File& folder)
    : file (folder.getChildFile ("log_" + Time::getCurrentTime().formatted ("%Y-%m-%d_%H-%M-%S"))
                  .withFileExtension (".txt")
                  .getNonexistentSibling())
{
    append ("Log started: " + Time::getCurrentTime().toString (true, true));
}

bool CustomLogger::FileWriter::append (const String& text)
{
    const auto line = (text + NewLine::getDefault()).toStdString();
    if (FileReplacer::appendBytes (file, line.data(), line.size()))
    {
        failing = false;
        return true;
    }

    if (std::exchange (failing, true))
        return false;

    // Reported as the next line, not from inside this delivery; it will not
    // reach the file either while the write keeps failing.
    const String message = "Could not write to the log file " + file.getFullPathName();
    if (MessageManager::getInstanceWithoutCreating() != nullptr)
        MessageManager::callAsync ([message] { NLOGERROR ("CustomLogger", message); });
    else
        NLOGERROR ("CustomLogger", message);
    return false;
}

void CustomLogger::FileWriter::newMessage (const LogEvent& event)
{
    if (event.content.isNotEmpty())
        append (event.toString());
}

//==============================================================================
CustomLogger::CustomLogger()
    : welcomeMessage (applicationName() + " v" + applicationVersion() + " : ("
                      + Time::getCurrentTime().formatted ("%d/%m/%y (%R)") + ")"),
      logFolder (FileLogger::getSystemLogFileFolder().getChildFile (applicationName()))
{
}

CustomLogger::~CustomLogger()
{
    if (Logger::getCurrentLogger() == this)
        Logger::setCurrentLogger (nullptr);

    cancelPendingUpdate();

    {
        const ScopedLock sl (writerLock);
        if (fileWriter != nullptr)
        {
            notifier.removeListener (fileWriter.get());
            fileWriter.reset();
        }
    }
}

LUMIVAR_IMPLEMENT_SINGLETON (CustomLogger)

//==============================================================================
void CustomLogger::logMessage (const String& message)
{
    auto element = std::make_unique<LogElement> (message);
    std::unique_ptr<LogEvent> event;
    const bool onMessageThread = isMessageThread();

    {
        const ScopedLock sl (historyLock);

        while (history.size() >= maxHistorySize)
            history.remove (0);

        event = std::make_unique<LogEvent> (element->time, element->getJoinedLines(),
                                            element->source, element->getLevelWord());
        history.add (element.release());

        if (! onMessageThread)
        {
            if (! notifier.hasListeners())
                return;

            // Never wait here for the message thread to make room: this thread
            // may hold a lock the message thread is waiting for.
            if (notifier.getNumPendingMessages() < notifier.getCapacity() - 1)
            {
                notifier.addMessage (event.release());
            }
            else
            {
                ++droppedEvents;
                triggerAsyncUpdate();
            }
            return;
        }
    }

    // Older events of other threads first, so listeners see the log in order.
    notifier.deliverPendingMessages();
    reportDroppedEvents();
    notifier.addMessage (event.release());
}

void CustomLogger::handleAsyncUpdate()
{
    notifier.deliverPendingMessages();
    reportDroppedEvents();
}

void CustomLogger::reportDroppedEvents()
{
    const int dropped = droppedEvents.exchange (0);
    if (dropped > 0)
        logMessage (formatLine ("CustomLogger", String (dropped) + " log messages were not shown because the log queue was full", Level::warning));
}

void CustomLogger::addLogListener (LogListener* listener)
{
    if (listener == nullptr || notifier.isBeingDestroyed())
        return;

    // addListener ignores a listener that is already there.
    notifier.addListener (listener);
}

void CustomLogger::removeLogListener (LogListener* listener)
{
    notifier.removeListener (listener);
}

void CustomLogger::setFileLogging (bool shouldWriteFile)
{
    const ScopedLock sl (writerLock);

    if (shouldWriteFile && fileWriter == nullptr)
    {
        fileWriter = std::make_unique<FileWriter> (logFolder);
        addLogListener (fileWriter.get());
    }
    else if (! shouldWriteFile && fileWriter != nullptr)
    {
        removeLogListener (fileWriter.get());
        fileWriter.reset();
    }
}

bool CustomLogger::isFileLogging() const
{
    const ScopedLock sl (writerLock);
    return fileWriter != nullptr;
}

File CustomLogger::getLogFile() const
{
    const ScopedLock sl (writerLock);
    return fileWriter != nullptr ? fileWriter->getFile() : File();
}

void CustomLogger::setLogFolder (const File& folder)
{
    const ScopedLock sl (writerLock);
    logFolder = folder;
}

File CustomLogger::getLogFolder() const
{
    const ScopedLock sl (writerLock);
    return logFolder;
}

int CustomLogger::getNumLogElements() const
{
    const ScopedLock sl (historyLock);
    return history.size();
}

Array<LogElement> CustomLogger::getHistory() const
{
    const ScopedLock sl (historyLock);
    Array<LogElement> copy;
    copy.ensureStorageAllocated (history.size());
    for (auto* e : history)
        copy.add (*e);
    return copy;
}

void CustomLogger::clearHistory()
{
    const ScopedLock sl (historyLock);
    history.clear();
}

//==============================================================================
String CustomLogger::formatLine (const String& source, const String& text, Level level)
{
    const char* mark = level == Level::error ? "::!!!" : level == Level::warning ? "::!!" : "::";
    return source + mark + text;
}

void CustomLogger::log (const String& source, const String& text, Level level)
{
    Logger::writeToLog (formatLine (source, text, level));
}

String CustomLogger::sourceNameFromPath (const char* path)
{
    const String fileName = String (CharPointer_UTF8 (path)).fromLastOccurrenceOf ("/", false, false)
                                                            .fromLastOccurrenceOf ("\\", false, false);
    const String withoutExtension = fileName.upToLastOccurrenceOf (".", false, false);
    return withoutExtension.isEmpty() ? fileName : withoutExtension;
}

} // namespace juce
