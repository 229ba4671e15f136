#pragma once

namespace juce
{

/** Writes saved texts (SavedText) to files on a thread of its own, one after
    the other, each as ProjectFileWriter writes a file (a failure leaves the
    old file as it was), and tells the message thread how each went. The
    texts never change, so nothing is held on the message thread meanwhile;
    a write still running when the writer goes is abandoned (the old file
    stays) rather than waited out. */
class ProjectTextWriter : private Thread
{
public:
    ProjectTextWriter();
    ~ProjectTextWriter() override;

    using Callback = std::function<void (const ProjectFileWriter::WriteResult&)>;

    /** Queues the write; done is called on the message thread once it is
        written or failed (never when the writer or the loop went first). */
    void write (const File& target, SavedText::Ptr text, bool allOnOneLine, Callback done);

    /** True while a write is queued or running. */
    bool isBusy() const;

    /** Waits (at most timeoutMs, -1 without end) until nothing is queued or running. */
    bool waitUntilIdle (int timeoutMs);

    /** Whether the last write it finished was to target, and wrote it. */
    bool lastWroteTo (const File& target) const;

    /** While paused, queued writes wait and none starts (one already under
        way finishes): what is queued stays busy until resume() lets the
        writes go, in their order. */
    void pause();
    void resume();

private:
    struct Job
    {
        File target;
        SavedText::Ptr text;
        bool allOnOneLine = true;
        Callback done;
    };

    void run() override;

    CriticalSection lock;
    std::deque<Job> jobs;
    bool running = false, paused = false;
    File lastTarget;
    bool lastWritten = false;
    WaitableEvent jobAdded, idle { true };

    JUCE_DECLARE_NON_COPYABLE (ProjectTextWriter)
};

} // namespace juce
