/*
 * Turns task events into listener calls on the message thread. The notifier is both the root of
 * its task tree and a listener of that root, so a start, report or end anywhere in the tree
 * reaches its task methods. These update the current task under fakeLock and post messages that
 * carry only a weak reference to the task.
 */
namespace juce
{

namespace
{
    /** A notice for the message thread; skipped when its task is gone, which
        also means the notifier (the tree's root) may be gone. */
    struct ProgressCallbackMessage : public CallbackMessage
    {
        using Call = std::function<void (ProgressNotifier::ProgressListener&, ProgressTask*)>;

        ProgressCallbackMessage (ProgressNotifier::ProgressListenerList& l, ProgressTask* t, Call c)
            : listeners (l), task (t), call (std::move (c)) {}

        void messageCallback() override
        {
            if (auto* t = task.get())
                listeners.call ([&] (ProgressNotifier::ProgressListener& l) { call (l, t); });
        }

        ProgressNotifier::ProgressListenerList& listeners;
        WeakReference<ProgressTask> task;
        Call call;
    };
}

ProgressNotifier::ProgressListener::ProgressListener (ProgressNotifier* n) : notifier (n)
{
    if (n != nullptr)
        n->addProgressListener (this);
}

ProgressNotifier::ProgressListener::~ProgressListener()
{
    // The weak reference is null once the notifier is destroyed, so a listener may outlive it.
    if (auto* n = dynamic_cast<ProgressNotifier*> (notifier.get()))
        n->removeProgressListener (this);
}

void ProgressNotifier::FakeProgress::timerCallback()
{
    // With a step of 0.02, about 50 ticks, or five seconds, reach 1.0; the cap holds the reported
    // value there. Going through setProgress sends it along the same path as a real report.
    value += step;
    if (auto* t = task.get())
        t->setProgress (jmin (value, 1.0f));
}

//==============================================================================
ProgressNotifier::ProgressNotifier() : ProgressTask ("mainTask", nullptr)
{
    addTaskListener (this);
}

ProgressNotifier::~ProgressNotifier()
{
    {
        const ScopedLock sl (fakeLock);
        fakeProgress.reset();
    }
    removeTaskListener (this);
    progressListeners.clear();
}

void ProgressNotifier::post (Kind kind, ProgressTask* task, float p)
{
    ProgressCallbackMessage::Call call;
    switch (kind)
    {
        case Kind::started:  call = [] (ProgressListener& l, ProgressTask* t) { l.progressStarted (t); }; break;
        case Kind::ended:    call = [] (ProgressListener& l, ProgressTask* t) { l.progressEnded (t); }; break;
        // p is captured by value because the call runs after post has returned.
        case Kind::progress: call = [p] (ProgressListener& l, ProgressTask* t) { l.progressUpdated (t, p); }; break;
    }

    (new ProgressCallbackMessage (progressListeners, task, std::move (call)))->post();
}

void ProgressNotifier::taskStarted (ProgressTask* task)
{
    const ScopedLock sl (fakeLock);

    // If B starts while A is current, listeners get ended for A before started for B. Restarting A
    // posts no ended.
    if (auto* previous = currentTask.get(); previous != nullptr && previous != task)
        post (Kind::ended, previous);

    currentTask = task;
    post (Kind::started, task);

    fakeProgress = std::make_unique<FakeProgress> (task);
    fakeProgress->startTimer (100);
}

void ProgressNotifier::taskProgress (ProgressTask*, float p)
{
    const ScopedLock sl (fakeLock);
    // The report goes out under the current task, whichever task made it, and is dropped when none
    // is current.
    if (auto* t = currentTask.get())
        post (Kind::progress, t, p);
}

void ProgressNotifier::taskEnded (ProgressTask*)
{
    // Nothing is posted: the end shows when the next task starts.
    const ScopedLock sl (fakeLock);
    fakeProgress.reset();
    currentTask = nullptr;
}

} // namespace juce
