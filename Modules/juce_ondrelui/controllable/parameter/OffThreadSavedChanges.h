#pragma once

namespace juce
{

class Inspectable;
class Parameter;
class ControllableContainer;

/** The parameters whose saved value was set, and the containers whose saved
    form changed, on another thread than the message thread (the engine's, an
    expression's, a recording's) since the message thread last looked. Their
    containers are marked changed on the message thread, before a saved text
    is made (noteAll): the tree above an object is the message thread's to
    walk, and a notice from another thread reaches it only later. */
class OffThreadSavedChanges
{
public:
    /** Any thread: the object is listed once until noteAll takes it. */
    static void add (Parameter& p);
    static void add (ControllableContainer& c);
    /** The object's destructor: it is taken off the list. */
    static void remove (Parameter& p);
    static void remove (ControllableContainer& c);
    /** The message thread: marks each listed object's containers changed. */
    static void noteAll();

    /** Marks the object's saved form changed now on the message thread (or
        without one), else lists it for noteAll. */
    template <class Object>
    static void noteOnAnyThread (Object& object)
    {
        auto* mm = MessageManager::getInstanceWithoutCreating();
        if (mm == nullptr || mm->isThisTheMessageThread())
            object.noteSavedFormChanged();
        else
            add (object);
    }

private:
    static void add (Inspectable& object, std::atomic<bool>& listed);
    static void remove (Inspectable& object, std::atomic<bool>& listed);
};

} // namespace juce
