#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <functional>
#include <utility>

class Cue;
class CueManager;

/** The renumbering that a move or a duplication of cues makes, kept in the
    undo step of that move or duplication. The new IDs are planned on the
    first perform, once the list has changed; undo and redo then only set
    the values back and forth, each cue found by its place in the list (an
    undo and redo re-create a duplicated cue under another name), without the cuelist's reaction to an ID edit: the
    step holds every number it changes. */
class CueIdChange : public juce::UndoableAction
{
public:
    using Plan = std::function<juce::Array<std::pair<Cue*, float>>()>;

    CueIdChange (CueManager& manager, Plan plan);
    ~CueIdChange() override;

    bool perform() override;
    bool undo() override;

private:
    juce::WeakReference<juce::ControllableContainer> managerRef;
    Plan plan;
    struct Change { int index; float before, after; };
    juce::Array<Change> changes;

    void apply (bool forward);

    JUCE_DECLARE_NON_COPYABLE (CueIdChange)
};
