#pragma once

#include "RunningTask.h"
#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

class Brain;
class Task;

/** The Brain's running cue tasks: scheduling (runTask), cancellation and the
    engine cycle's step that hands each record its value.

    Threads and locks (docs/concurrency.md): the list is guarded by the
    Brain's runningTasksLock, a leaf. runTask looks its targets up and reads
    their start values before taking it; the step computes (record, value)
    pairs under it and applies them after releasing it, holding the Brain's
    structureLock, so an action may go a cuelist, start tasks or cancel them
    without meeting the lock again. Replacing, cancelling, a task's deletion
    and a clear only mark records: the step's sweep deletes them. */
class RunningTasks
{
public:
    RunningTasks (Brain& owner, juce::CriticalSection& listLock);
    ~RunningTasks();

    /** Schedules one record per target of the task (a range walks the
        registered IDs only; a bundle expands to its members). now and the
        records' times are milliseconds of the Brain's clock; a forced time of
        0 or more (ms) replaces the task's own. The caller holds
        BrainStructureLock or is the message thread: looked-up targets stay
        alive while their start values are read. */
    void runTask (Task* task, double now, int cuelistId, float forcedDelay, float forcedFade);

    /** Drops the records started by cuelistId's cues, only those with an id
        below beforeTaskId unless it is -1. */
    void cancelTasks (int cuelistId, int beforeTaskId);

    /** The cycle's step: each live record's value at now (its exact end
        value once, in the cycle that reaches its end time) goes to its task,
        then finished and dropped records are deleted. Takes structureLock for
        the applies: never call it holding a playback or leaf lock. */
    void step (double now);

    /** A task is going: none of its records is applied again. */
    void forgetTask (Task* task);
    /** Every record is dropped (project clear). */
    void clear();

    /** Copies of the live records, in creation order (panels and tests). */
    std::vector<RunningTask> getRecords() const;
    bool isEmpty() const;
    int getLastTaskId() const;

private:
    struct Target
    {
        juce::String type;
        int id;
        juce::String action;
        double startValue, endValue;
    };

    /** The (kind, ID, action) targets of a task with their start and end
        values; unregistered targets are left out. */
    juce::Array<Target> expand (Task& task);
    bool valuesFor (const juce::String& type, int id, const juce::String& action, double targetValue,
                    double& startValue, double& endValue);

    struct Application
    {
        RunningTask* record;
        double value;
    };

    Brain& brain;
    juce::CriticalSection& lock;
    std::vector<std::unique_ptr<RunningTask>> records;
    int lastTaskId = 0;
    /** Filled and emptied by step on the Brain thread, kept to reuse its storage. */
    std::vector<Application> applications;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RunningTasks)
};
