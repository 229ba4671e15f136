#pragma once

namespace juce
{

class Parameter;

/** The parameters whose saved value was set on another thread than the
    message thread (the engine's, an expression's) since the message thread
    last looked. Their containers are marked changed on the message thread,
    before a saved text is made (noteAll): the tree above a parameter is the
    message thread's to walk, and a notice from another thread reaches it
    only later. */
class OffThreadSavedChanges
{
public:
    /** Any thread: the parameter is listed once until noteAll takes it. */
    static void add (Parameter& p);
    /** The parameter's destructor: it is taken off the list. */
    static void remove (Parameter& p);
    /** The message thread: marks each listed parameter's containers changed. */
    static void noteAll();
};

} // namespace juce
