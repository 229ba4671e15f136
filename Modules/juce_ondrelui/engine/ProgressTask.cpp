/*
 * Builds and walks the task tree, and sends each event to the root's listeners in the calling
 * thread. Parents own their sub-tasks, while parentTask is a plain pointer used to climb. Overall
 * progress comes from leaf positions, with each leaf weighing the same.
 */
namespace juce
{

ProgressTask::ProgressTask (const String& n, ProgressTask* parent)
    : name (n), parentTask (parent)
{
    // Made here so that weak references taken on other threads only share it.
    WeakReference<ProgressTask> ref (this);
}

ProgressTask::~ProgressTask()
{
    subTasks.clear();
    masterReference.clear();
}

template <typename Fn>
void ProgressTask::callRoot (Fn&& fn)
{
    getRootTask()->taskListeners.call ([&] (TaskListener& l) { fn (l); });
}

ProgressTask* ProgressTask::addTask (const String& taskName)
{
    // Added to the array before the listeners hear of it, so they can already ask for its index or
    // path.
    auto* t = subTasks.add (new ProgressTask (taskName, this));
    callRoot ([t] (TaskListener& l) { l.taskAdded (t); });
    return t;
}

void ProgressTask::clearTasks()
{
    // Deletes the whole subtree without telling listeners; weak references to its tasks become
    // null.
    subTasks.clear();
}

void ProgressTask::start()
{
    callRoot ([this] (TaskListener& l) { l.taskStarted (this); });
}

void ProgressTask::end()
{
    callRoot ([this] (TaskListener& l) { l.taskEnded (this); });
}

void ProgressTask::setProgress (float p)
{
    // Stored first, so a listener that asks for the normalized progress gets the new value.
    progress = p;
    callRoot ([this, p] (TaskListener& l) { l.taskProgress (this, p); });
}

int ProgressTask::getNumLeafTasks() const
{
    const ScopedLock sl (subTasks.getLock());
    // A task without sub-tasks counts as one leaf, so the divisor in getNormalizedProgress is at
    // least 1.
    if (subTasks.isEmpty())
        return 1;

    int n = 0;
    for (auto* t : subTasks)
        n += t->getNumLeafTasks();
    return n;
}

ProgressTask* ProgressTask::getRootTask()
{
    auto* t = this;
    while (t->parentTask != nullptr)
        t = t->parentTask;
    return t;
}

ProgressTask* ProgressTask::getFirstLeaf()
{
    auto* t = this;
    while (! t->isLeaf())
        t = t->subTasks.getFirst();
    return t;
}

ProgressTask* ProgressTask::getNextLeaf()
{
    // Climbs until an ancestor has a following sibling, then descends to that sibling's first
    // leaf.
    for (auto* t = this; t->parentTask != nullptr; t = t->parentTask)
    {
        const int index = t->getIndexInParent();
        if (index >= 0 && index + 1 < t->parentTask->subTasks.size())
            return t->parentTask->subTasks[index + 1]->getFirstLeaf();
    }
    return nullptr;
}

int ProgressTask::getLeafIndex()
{
    auto* target = getFirstLeaf();
    int index = 0;
    for (auto* leaf = getRootTask()->getFirstLeaf(); leaf != nullptr && leaf != target; leaf = leaf->getNextLeaf())
        ++index;
    return index;
}

float ProgressTask::getNormalizedProgress()
{
    // With leaves A1, A2 and B, A2 at 0.5 gives (1 + 0.5) / 3 = 0.5.
    return ((float) getLeafIndex() + progress.load()) / (float) getRootTask()->getNumLeafTasks();
}

StringArray ProgressTask::getTaskPath() const
{
    StringArray path;
    // Inserting at the front while climbing puts the root's name first.
    for (auto* t = this; t != nullptr; t = t->parentTask)
        path.insert (0, t->name);
    return path;
}

int ProgressTask::getIndexInParent() const
{
    return parentTask == nullptr ? 0 : parentTask->subTasks.indexOf (this);
}

bool ProgressTask::isLeaf() const
{
    return subTasks.isEmpty();
}

} // namespace juce
