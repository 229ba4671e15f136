#pragma once

#include <juce_core/juce_core.h>

class Task;

/** One scheduled target and action of a started cue task: a value that runs
    from startValue at startTime to endValue at endTime (milliseconds of the
    Brain's clock). Owned by the Brain's RunningTasks; every field is read and
    written under the Brain's runningTasksLock. */
struct RunningTask
{
    int id = 0;                  // increasing in creation order
    Task* task = nullptr;        // not owned; the record is dropped before the task dies
    float delay = 0;             // ms
    float fade = 0;              // ms
    double startValue = -1;
    double endValue = -1;
    juce::int64 createdTime = 0;
    juce::int64 startTime = 0;
    juce::int64 endTime = 0;
    bool finished = false;
    juce::String targetType;     // "cuelist", "effect", "carousel", "mapper", "tracker", "action"
    int targetId = 0;
    juce::String action;
    int cuelistId = 0;           // the cuelist whose cue started the task

    /** Replaced, cancelled or orphaned: never applied again, deleted by the
        next sweep of the cycle (only the cycle deletes records). */
    bool dropped = false;

    /** The value at time now, or false before the start time. Sets finished
        once now reaches the end time: the end value is then exact. */
    bool valueAt (double now, double& value)
    {
        if (now >= (double) endTime)
        {
            finished = true;
            value = endValue;
            return true;
        }
        if (now < (double) startTime)
            return false;
        value = startValue + (endValue - startValue) * (now - (double) startTime) / (double) (endTime - startTime);
        return true;
    }
};
