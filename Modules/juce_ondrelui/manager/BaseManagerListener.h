#pragma once

namespace juce
{

/** Told synchronously, on the thread that changed a manager's list, with no
    lock of the manager held. A removed item still exists during the call. */
template <class T>
class BaseManagerListener
{
public:
    virtual ~BaseManagerListener() = default;

    virtual void itemWasAdded (T*) {}
    virtual void itemsWereAdded (Array<T*>) {}
    virtual void itemWasRemoved (T*) {}
    virtual void itemsWereRemoved (Array<T*>) {}
    virtual void itemsWereReordered() {}
};

} // namespace juce
