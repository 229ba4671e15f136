#pragma once

namespace juce
{

/** The program's log. A line is a source name, a level mark ("::" information,
    "::!!" warning, "::!!!" error, "::!" debug) and the text.

    Installed as JUCE's current logger, it parses every message into a
    LogElement, keeps the newest 2000 in its history and hands a LogEvent to its
    listeners on the message thread. A thread other than the message thread
    never waits for room in the event queue: it could hold a lock the message
    thread is waiting for. When the queue is full its event is not delivered
    (the history still has it), and the number of such events is logged as a
    warning once the message thread runs again. */
class CustomLogger : public Logger,
                     private AsyncUpdater
{
public:
    enum class Level { info, warning, error };

    struct LogEvent
    {
        LogEvent (int64 t, const String& c, const String& s, const String& ty)
            : time (t), content (c), source (s), type (ty) {}

        /** "H:MM:SS [type] source : content", the line of the log files. */
        String toString() const;

        int64 time;
        String content;
        String source;
        String type;
    };

    using LogNotifier = QueuedNotifier<LogEvent, CriticalSection>;
    using LogListener = LogNotifier::Listener;

    /** Writes every event with a content to its own "log_<date>.txt" file,
        a whole line or nothing. A line that cannot be written (a full disk)
        is reported once as an error, until a line gets through again. */
    class FileWriter : public LogListener
    {
    public:
        /** A new, non-existing file in the folder, which is created if needed. */
        explicit FileWriter (const File& folder);

        void newMessage (const LogEvent& event) override;
        File getFile() const        { return file; }

    private:
        bool append (const String& text);

        File file;
        bool failing = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileWriter)
    };

    static constexpr int maxHistorySize = 2000;
    static constexpr int queueSlots = 5000;

    /** A private logger; the program uses getInstance. */
    CustomLogger();
    ~CustomLogger() override;

    /** The process's logger, made on first use; null while it is being made
        and after deleteInstance (it is never made again). */
    static CustomLogger* getInstance();
    static CustomLogger* getInstanceWithoutCreating() noexcept;
    /** The caller stops using it as JUCE's current logger first. */
    static void deleteInstance();

    void logMessage (const String& message) override;

    /** Null and repeated listeners are ignored. */
    void addLogListener (LogListener* listener);
    void removeLogListener (LogListener* listener);

    /** The "Save logs" switch: on starts a new file, off closes it. */
    void setFileLogging (bool shouldWriteFile);
    bool isFileLogging() const;
    File getLogFile() const;

    /** Where new log files go; defaults to the application's folder of the
        system's log location. */
    void setLogFolder (const File& folder);
    File getLogFolder() const;

    const String& getWelcomeMessage() const noexcept    { return welcomeMessage; }

    //==============================================================================
    int getNumLogElements() const;
    /** A copy of the history, oldest first. */
    Array<LogElement> getHistory() const;
    void clearHistory();

    /** Events not delivered to the listeners because the queue was full, since
        the last report of them. */
    int getNumDroppedEvents() const noexcept            { return droppedEvents.load(); }

    //==============================================================================
    /** "Source::text", "Source::!!text" or "Source::!!!text". */
    static String formatLine (const String& source, const String& text, Level level);

    static void log (const String& source, const String& text, Level level = Level::info);

    /** The file name of a source path without folders ("/" or "\") and
        extension, the source name of the LOG macros. */
    static String sourceNameFromPath (const char* path);

private:
    void handleAsyncUpdate() override;
    void reportDroppedEvents();

    const String welcomeMessage;

    mutable CriticalSection historyLock;
    OwnedArray<LogElement> history;

    // Other threads hand their events to the queue under historyLock, so a
    // free slot seen is still free when the event goes in and the queue keeps
    // the history's order.
    LogNotifier notifier { queueSlots };
    std::atomic<int> droppedEvents { 0 };

    mutable CriticalSection writerLock;
    std::unique_ptr<FileWriter> fileWriter;
    File logFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLogger)
};

} // namespace juce

#define LUMIVAR_LOG_AT(source, text, level) \
    do { juce::String lumivarLogText_; lumivarLogText_ << text; \
         juce::CustomLogger::log (source, lumivarLogText_, juce::CustomLogger::Level::level); } while (false)

#define LOG(text)                 LUMIVAR_LOG_AT (juce::CustomLogger::sourceNameFromPath (__FILE__), text, info)
#define LOGWARNING(text)          LUMIVAR_LOG_AT (juce::CustomLogger::sourceNameFromPath (__FILE__), text, warning)
#define LOGERROR(text)            LUMIVAR_LOG_AT (juce::CustomLogger::sourceNameFromPath (__FILE__), text, error)
#define NLOG(source, text)        LUMIVAR_LOG_AT (source, text, info)
#define NLOGWARNING(source, text) LUMIVAR_LOG_AT (source, text, warning)
#define NLOGERROR(source, text)   LUMIVAR_LOG_AT (source, text, error)
