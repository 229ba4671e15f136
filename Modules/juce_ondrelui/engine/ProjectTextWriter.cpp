/*
 * Writes queued texts on one low-priority thread, in the order they came. write() adds a job and
 * wakes run(), which takes one job at a time under the lock, writes it with the lock released,
 * then records the outcome. The same lock guards the queue, the flags and the last result, while
 * the idle event lets other threads wait for the queue to drain.
 */
namespace juce
{

ProjectTextWriter::ProjectTextWriter() : Thread ("Project text writer")
{
    // Nothing is queued yet, so waitUntilIdle() returns at once before the first write.
    idle.signal();
}

ProjectTextWriter::~ProjectTextWriter()
{
    // Told to stop and waited for: a write in progress stops at its next run of bytes.
    signalThreadShouldExit();
    // run() may be in its endless wait, which the exit flag alone does not end.
    jobAdded.signal();
    waitForThreadToExit (-1);
}

void ProjectTextWriter::write (const File& target, SavedText::Ptr text, bool allOnOneLine, Callback done)
{
    {
        const ScopedLock sl (lock);
        jobs.push_back ({ target, std::move (text), allOnOneLine, std::move (done) });
        idle.reset();
    }
    if (! isThreadRunning())
        startThread (Thread::Priority::low);
    jobAdded.signal();
}

bool ProjectTextWriter::isBusy() const
{
    const ScopedLock sl (lock);
    return running || ! jobs.empty();
}

bool ProjectTextWriter::waitUntilIdle (int timeoutMs)
{
    return idle.wait (timeoutMs);
}

bool ProjectTextWriter::lastWroteTo (const File& target) const
{
    const ScopedLock sl (lock);
    return lastWritten && lastTarget == target;
}

void ProjectTextWriter::pause()
{
    const ScopedLock sl (lock);
    paused = true;
}

void ProjectTextWriter::resume()
{
    {
        const ScopedLock sl (lock);
        paused = false;
    }
    jobAdded.signal();
}

void ProjectTextWriter::run()
{
    while (! threadShouldExit())
    {
        Job job;
        {
            const ScopedLock sl (lock);
            if (! jobs.empty() && ! paused)
            {
                job = std::move (jobs.front());
                jobs.pop_front();
                running = true;
            }
        }

        if (job.text == nullptr)
        {
            // The queue is empty or paused. A signal sent since the check above is kept by the
            // event, so the wait then returns at once and no job is missed.
            jobAdded.wait (-1);
            continue;
        }

        auto result = ProjectFileWriter::writeText (job.target, *job.text, job.allOnOneLine, [this] { return threadShouldExit(); });
        // Let go of the text here: the message thread only gets the outcome.
        job.text.reset();

        const bool written = result.wasWritten();
        if (job.done != nullptr && ! threadShouldExit())
            MessageManager::callAsync ([done = std::move (job.done), result] { done (result); });

        const ScopedLock sl (lock);
        lastTarget = job.target;
        lastWritten = written;
        running = false;
        if (jobs.empty())
            idle.signal();
    }

    // Jobs still queued are dropped without calling done, and waiters are let go.
    const ScopedLock sl (lock);
    jobs.clear();
    running = false;
    idle.signal();
}

} // namespace juce
