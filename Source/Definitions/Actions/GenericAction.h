#pragma once

#include "Action.h"

/** An action that reaches any single control of the project by its address
    ("Target"): "Set Parameter Value" puts the action's own "Value" (a
    parameter of the target's kind, remade when the target changes) into the
    target parameter; "Trigger a control" fires a trigger.

    Both act on the message thread: from another thread the set or the
    firing is posted, holding the action and the target weakly, so an object
    deleted meanwhile is never reached. An action created while a project
    loads keeps its saved data until the load ends, so a target that loads
    after it still resolves and its "Value" comes back. */
class GenericAction : public Action,
                      public juce::EngineListener
{
public:
    enum Type
    {
        SET_PARAMETER_VALUE = 0,
        TRIGGER_A_CONTROL = 1
    };

    explicit GenericAction (juce::var params = {});
    ~GenericAction() override;

    const int actionType;

    juce::TargetParameter* target = nullptr;
    /** The current "Value"; null while "Target" names no parameter. */
    juce::WeakReference<juce::Parameter> valueParameter;

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    void triggerInternal() override;

    /** Replaces "Value" by the given parameter (owned from now on), handing it
        what the previous one held; null removes it and keeps its data. */
    void setValueParameter (juce::Parameter* parameter);

    void loadJSONDataInternal (juce::var data) override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    void endLoadFile() override;

    /** Adds this kind's entries to the factory's "Generic" menu. */
    static void addDefinitions (juce::Factory<Action>& factory);

    /** A new parameter of the same kind as p, with its range, options or
        target settings, at its kind's default value; null for a trigger or
        a kind the factory cannot make. */
    static juce::Parameter* createParameterCopy (juce::Parameter* p);

private:
    /** The target's value := "Value"; message thread. */
    void applyValueToTarget();

    juce::var previousValueData;
    juce::var pendingLoadData;
    bool waitingForLoad = true;
    bool listeningToEngine = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAction)
};
