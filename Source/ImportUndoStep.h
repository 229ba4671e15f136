#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <functional>

/** Makes one import of a file one undo step, however many objects it adds
    and however it adds them. The import runs inside an undoable action, so
    every addition it makes acts directly; the objects it added to the
    project's channel families and types, fixture types, interfaces,
    fixtures and layouts are then removed together by an undo and made again
    by a redo. Message thread only. */
class ImportUndoStep
{
public:
    /** Runs the import as the step of that name. While a project file loads
        (nothing is undoable then) it simply runs. */
    static void run (const juce::String& stepName, const std::function<void()>& import);
};
