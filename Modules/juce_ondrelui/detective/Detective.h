#pragma once

#include <juce_ondrelui/detective/ParameterDetectiveWatcher.h>

namespace juce
{

/** "The Detective": the list of watched controls. Watchers come only from
    watchControllable (the widgets' and the outliner's "Watch this with The
    Detective"), never from an add button, and are not saved with the project.
    While it exists, it adds its entry to every watchable widget's menu. */
class Detective : public BaseManager<ControllableDetectiveWatcher>
{
public:
    Detective();
    ~Detective() override;

    LUMIVAR_DECLARE_SINGLETON (Detective)

    static constexpr const char* panelName = "The Detective";
    static constexpr const char* watchEntryText = "Watch this with The Detective";

    /** Makes sure one watcher watches c (an undoable add the first time),
        then opens the panel. */
    void watchControllable (Controllable* c);

    /** The watcher of c, null when none. */
    ControllableDetectiveWatcher* getWatcherFor (Controllable* c);

    /** A watcher re-made from its saved form (redo of an add, undo of a
        removal) is of the kind its control asks for, as the first one was. */
    ControllableDetectiveWatcher* createItemFromJSON (var data) override;

    /** Values the Detective can plot: numbers, booleans, points and colours. */
    static bool canWatch (const Controllable& c);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Detective)
};

} // namespace juce
