#pragma once

namespace juce
{

/** One node of a tree of named steps of a long operation. Every notification
    goes to the listeners of the tree's root. start, end, setProgress and
    addTask may be called from any thread. */
class ProgressTask
{
public:
    class TaskListener
    {
    public:
        virtual ~TaskListener() = default;
        virtual void taskAdded (ProgressTask*) {}
        virtual void taskProgress (ProgressTask*, float /*progress*/) {}
        virtual void taskStarted (ProgressTask*) {}
        virtual void taskEnded (ProgressTask*) {}
    };

    ProgressTask (const String& name, ProgressTask* parent);
    virtual ~ProgressTask();

    /** Appends a new sub-task; the root's listeners hear taskAdded. */
    ProgressTask* addTask (const String& taskName);
    void clearTasks();

    void start();
    void end();
    void setProgress (float p);

    int getNumLeafTasks() const;
    ProgressTask* getRootTask();
    ProgressTask* getFirstLeaf();
    /** The next task without sub-tasks in depth-first order; null after the last. */
    ProgressTask* getNextLeaf();
    /** The number of leaves of the whole tree before this task's first leaf. */
    int getLeafIndex();
    /** (leaf index + own progress) / the root's number of leaves. */
    float getNormalizedProgress();
    StringArray getTaskPath() const;
    /** -1 when not among the parent's sub-tasks, 0 for a root. */
    int getIndexInParent() const;
    bool isLeaf() const;

    void addTaskListener (TaskListener* l)       { if (l != nullptr) taskListeners.add (l); }
    void removeTaskListener (TaskListener* l)    { taskListeners.remove (l); }

    std::atomic<float> progress { 0.0f };
    String name;
    ProgressTask* parentTask;
    OwnedArray<ProgressTask, CriticalSection> subTasks;

protected:
    SafeListenerList<TaskListener> taskListeners;

private:
    template <typename Fn>
    void callRoot (Fn&& fn);

    JUCE_DECLARE_WEAK_REFERENCEABLE (ProgressTask)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressTask)
};

} // namespace juce
