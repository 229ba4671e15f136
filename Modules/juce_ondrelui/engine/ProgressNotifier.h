#pragma once

namespace juce
{

/** The root of a task tree that forwards "started", "ended" and "progress" of
    its tasks to its listeners on the message thread, and fills the gaps of a
    step with a slowly advancing fake progress. */
class ProgressNotifier : public ProgressTask,
                         public ProgressTask::TaskListener
{
public:
    class ProgressListener
    {
    public:
        explicit ProgressListener (ProgressNotifier* n = nullptr);
        virtual ~ProgressListener();

        virtual void progressStarted (ProgressTask*) {}
        virtual void progressEnded (ProgressTask*) {}
        virtual void progressUpdated (ProgressTask*, float /*progress*/) {}
        virtual void progressReserved() {}

        WeakReference<ProgressTask> notifier;
    };

    /** Advances its task by a step every 100 ms until a real report comes. */
    class FakeProgress : public Timer
    {
    public:
        explicit FakeProgress (ProgressTask* t) : task (t) {}
        void timerCallback() override;

        WeakReference<ProgressTask> task;
        float step = 0.02f;
        float value = 0.0f;
    };

    ProgressNotifier();
    ~ProgressNotifier() override;

    void addProgressListener (ProgressListener* l)       { if (l != nullptr) progressListeners.add (l); }
    void removeProgressListener (ProgressListener* l)    { progressListeners.remove (l); }

    void taskStarted (ProgressTask* task) override;
    void taskProgress (ProgressTask* task, float p) override;
    void taskEnded (ProgressTask* task) override;

    ProgressTask* getCurrentTask() const                 { const ScopedLock sl (fakeLock); return currentTask.get(); }

    using ProgressListenerList = SafeListenerList<ProgressListener>;

private:
    enum class Kind { started, ended, progress };
    void post (Kind kind, ProgressTask* task, float p = 0.0f);

    // Weak: a tree emptied by a new load deletes the task that was current.
    WeakReference<ProgressTask> currentTask;
    CriticalSection fakeLock;
    std::unique_ptr<FakeProgress> fakeProgress;
    ProgressListenerList progressListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressNotifier)
};

} // namespace juce
