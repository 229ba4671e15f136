#pragma once

#include "Definitions/Common/StructureLockedDestruction.h"
#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Actions/ActionManager.h"

/** An item of a cue's "Tasks" or "Tasks off": when the cue runs it, the
    Brain turns it into running records (RunningTasks) that act on cuelists,
    effects, carousels, mappers, trackers, a bundle's members or a list of
    generic actions, after its delay and over its fade.

    Threads: edited and destroyed on the message thread; the destructor
    takes the structure lock first and drops the task's records, so the
    engine never applies a record of a deleted task. applyAction runs on the
    engine thread with the structure lock held. */
class Task : public StructureLockedDestruction, public ConsoleItem
{
public:
    explicit Task (juce::var params = juce::var());
    ~Task() override;

    static const ConsoleItemKind kind;

    juce::EnumParameter* targetType = nullptr;
    juce::IntParameter* targetId = nullptr;
    juce::BoolParameter* targetThru = nullptr;
    juce::IntParameter* targetIdTo = nullptr;
    juce::EnumParameter* cuelistAction = nullptr;
    juce::EnumParameter* effectAction = nullptr;
    juce::EnumParameter* carouselAction = nullptr;
    juce::EnumParameter* mapperAction = nullptr;
    juce::EnumParameter* trackerAction = nullptr;
    juce::EnumParameter* bundleAction = nullptr;
    juce::BoolParameter* moveHTP = nullptr;
    juce::BoolParameter* moveLTP = nullptr;
    juce::BoolParameter* moveSize = nullptr;
    juce::BoolParameter* moveFlash = nullptr;
    juce::FloatParameter* targetValue = nullptr;
    juce::FloatParameter* delay = nullptr;
    juce::FloatParameter* fade = nullptr;
    juce::FloatParameter* forceFade = nullptr;

    /** "Generic Actions": fired by a task of type "action". */
    ActionManager actionManager { "Generic Actions" };

    /** The data of "Target type" ("cuelist", ..., "action"). */
    juce::String getTargetType();
    /** The data of the action choice of the task's type; empty for "action". */
    juce::String getAction();

    /** One step of the task on one target. The one-shot actions (go, off,
        start, stop ...) act only on a value of exactly 1; levels, sizes and
        speeds follow the value. Engine thread, structure lock held. */
    static void applyAction (Task* task, const juce::String& type, int id, const juce::String& action,
                             double value, int taskId);

    void updateDisplay();
    void updateName();

protected:
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

private:
    juce::EnumParameter* actionParameterFor (const juce::String& type) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Task)
};
