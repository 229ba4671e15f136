#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <functional>
#include <set>
#include <type_traits>

/** The whole ASCII import as one undo step. Its first perform runs the
    import, which makes its objects without undo steps of their own and
    reports here what it made and which existing objects it is about to
    change. Undo puts the changed objects back as they were (so nothing of
    theirs names the new objects any more), then removes what the import
    made, newest first; redo does the reverse. */
class AsciiImportUndo : public juce::UndoableAction
{
public:
    explicit AsciiImportUndo (std::function<void (AsciiImportUndo&)> runImport);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override  { return 10 + created.size() + touched.size(); }

    /** An item the import added to a manager (which may itself go away later);
        make builds it again on redo when its kind is not made from its data. */
    template <class T>
    void wasCreated (juce::BaseManager<T>& manager, T* item, std::function<T*()> make = nullptr)
    {
        if (item == nullptr)
            return;
        Created c;
        c.item = item;
        c.manager = &manager;
        c.remove = [] (juce::ControllableContainer* list, juce::ControllableContainer* cc)
        {
            auto* m = dynamic_cast<juce::BaseManager<T>*> (list);
            if (auto* t = dynamic_cast<T*> (cc); m != nullptr && t != nullptr)
                m->removeItem (t, false, true, false);
        };
        c.add = [make] (juce::ControllableContainer* list, const juce::var& data) -> juce::ControllableContainer*
        {
            auto* m = dynamic_cast<juce::BaseManager<T>*> (list);
            if (m == nullptr)
                return nullptr;
            if (make)
                return m->addItem (make(), data, false);
            // Made from its data, so it has its own "ID" from the start.
            if constexpr (std::is_constructible_v<T, juce::var>)
                return m->addItem (new T (data), data, false);
            else
                return m->addItemFromJSON (data, false);
        };
        created.add (std::move (c));
        known.insert (item);
        madeItems.insert (item);
    }

    /** True for an item this import made (what it holds goes with it). */
    bool madeByImport (juce::ControllableContainer* c) const   { return madeItems.count (c) > 0; }

    /** An existing object the import is about to change: its state is kept
        the first time. Objects the import made need nothing. */
    void aboutToChange (juce::ControllableContainer* c);
    /** A setting the import is about to change: its value is kept the first time. */
    void aboutToSet (juce::Parameter* p);

private:
    struct Created
    {
        juce::WeakReference<juce::ControllableContainer> item, manager;
        juce::var data;
        std::function<void (juce::ControllableContainer*, juce::ControllableContainer*)> remove;
        std::function<juce::ControllableContainer* (juce::ControllableContainer*, const juce::var&)> add;
    };

    struct Touched
    {
        juce::WeakReference<juce::ControllableContainer> object;
        juce::var before, after;
    };

    struct SetValue
    {
        juce::WeakReference<juce::Controllable> parameter;
        juce::var before, after;
    };

    std::function<void (AsciiImportUndo&)> runImport;
    bool ran = false;
    juce::Array<Created> created;
    juce::Array<Touched> touched;
    juce::Array<SetValue> settings;
    /** Every object of both lists, for the look-ups of a long run. */
    std::set<juce::ControllableContainer*> known, madeItems;

    JUCE_DECLARE_NON_COPYABLE (AsciiImportUndo)
};
