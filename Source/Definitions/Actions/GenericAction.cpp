/*
 * Writes a stored value into one linked parameter, or fires one linked trigger. In the set mode a
 * change of "Target" rebuilds "Value" as a parameter of the target's type, and each delivered
 * value then copies "Value" into the target on the message thread. While waitingForLoad is set,
 * saved data is parked and no "Value" is made; endLoadFile() clears the flag first and only then
 * loads the parked data.
 */
#include "GenericAction.h"
#include "ActionFactory.h"

using namespace juce;

namespace
{
    bool engineIsLoading()
    {
        auto* engine = Engine::mainEngine;
        return engine != nullptr && engine->isLoadingFile.load();
    }
}

GenericAction::GenericAction (var params)
    : Action (params),
      actionType ((int) params.getProperty ("actionType", 0))
{
    // No "Value" while "Target" is being made.
    waitingForLoad = true;
    target = addParameter<TargetParameter> ("Target", "Target to set the value", "", nullptr, true);
    if (actionType == TRIGGER_A_CONTROL)
        target->allowedTypes.add ("Trigger");
    else
        target->excludedTypes.add ("Trigger");

    waitingForLoad = engineIsLoading();
}

GenericAction::~GenericAction()
{
    // Registered only between the arrival of saved data during a load and endLoadFile(), which
    // deregisters the action itself.
    if (listeningToEngine)
        if (auto* engine = Engine::mainEngine)
            engine->removeEngineListener (this);
}

void GenericAction::addDefinitions (Factory<Action>& factory)
{
    ActionFactory::addEntries (factory, "Generic", [] (juce::var params) -> Action* { return new GenericAction (params); }, { { "Set Parameter Value", SET_PARAMETER_VALUE }, { "Trigger a control", TRIGGER_A_CONTROL } });
}

Parameter* GenericAction::createParameterCopy (Parameter* p)
{
    auto* factory = ControllableFactory::getInstance();
    if (p == nullptr || p->type == Controllable::TRIGGER || factory == nullptr)
        return nullptr;

    // The unique_ptr owns the new object until the release at the end, so the early return for an
    // object that is no Parameter deletes it.
    std::unique_ptr<Controllable> made (factory->createControllable (p->getTypeString()));
    auto* copy = dynamic_cast<Parameter*> (made.get());
    if (copy == nullptr)
        return nullptr;

    if (auto* e = dynamic_cast<EnumParameter*> (p))
    {
        // The static_cast here and the one for targets rely on the factory making the same class
        // for the same type string.
        auto* to = static_cast<EnumParameter*> (copy);
        for (auto& key : e->getAllKeys())
            if (auto* entry = e->getEntryForKey (key))
                to->addOption (key, entry->data);
    }
    else if (auto* t = dynamic_cast<TargetParameter*> (p))
    {
        static_cast<TargetParameter*> (copy)->copySettingsFrom (*t);
    }
    else if (p->hasRange())
    {
        copy->setRange (p->minimumValue, p->maximumValue);
    }

    made.release();
    return copy;
}

void GenericAction::setValueInternal (const var& value, const String&, int, bool)
{
    if (actionType == SET_PARAMETER_VALUE)
    {
        // The incoming value is not used: every delivery sets the stored one.
        onMessageThread ([this] { applyValueToTarget(); });
    }
    else if (actionType == TRIGGER_A_CONTROL)
    {
        // Only exactly 1 fires; 0 or 0.5 does nothing.
        if ((float) (double) value == 1.0f)
            triggerInternal();
    }
}

void GenericAction::applyValueToTarget()
{
    auto* targetParameter = dynamic_cast<Parameter*> (target->getLinkedTarget());
    auto* v = valueParameter.get();
    if (targetParameter == nullptr || v == nullptr)
        return;

    if (auto* e = dynamic_cast<EnumParameter*> (targetParameter))
    {
        // The option stored in "Value", found by its data; none: unchanged.
        auto* stored = dynamic_cast<EnumParameter*> (v);
        e->setValueWithData (stored != nullptr ? stored->getValueData() : v->getValue());
        return;
    }

    targetParameter->setValue (v->getValue(), false, false, true);
}

void GenericAction::triggerInternal()
{
    if (target->getLinkedTarget() == nullptr)
        return;

    // Fired on the message thread, the target looked up there: it may be
    // deleted before the job runs.
    onMessageThread ([this]
    {
        if (auto* t = dynamic_cast<Trigger*> (target->getLinkedTarget()))
            t->trigger();
    }, true);
}

void GenericAction::onOwnParameterChangedInternal (Parameter* p)
{
    Action::onOwnParameterChangedInternal (p);
    if (p != target || actionType != SET_PARAMETER_VALUE || waitingForLoad)
        return;

    // Stays null for an unlinked target, a trigger or a kind that cannot be copied. Passing null
    // on is intended: it removes "Value" but keeps its data.
    Parameter* copy = nullptr;
    if (auto* targetParameter = dynamic_cast<Parameter*> (target->getLinkedTarget()))
        if ((copy = createParameterCopy (targetParameter)) != nullptr)
            copy->setNiceName ("Value");

    setValueParameter (copy);
}

void GenericAction::setValueParameter (Parameter* parameter)
{
    // Takes ownership at once, so each early return below deletes a parameter that is not used.
    std::unique_ptr<Parameter> owned (parameter);
    if (waitingForLoad)
        return;

    if (auto* old = valueParameter.get())
    {
        // Kept beyond the removal: if "Value" holds 5, the target is cleared and another one is
        // linked later, the 5 is loaded into the new "Value".
        previousValueData = old->getJSONData();
        valueParameter = nullptr;
        removeControllable (old);
    }

    if (dynamic_cast<Parameter*> (target->getLinkedTarget()) == nullptr || owned == nullptr)
        return;

    valueParameter = owned.get();
    addControllable (owned.release(), -1);

    if (! previousValueData.isVoid())
    {
        valueParameter->loadJSONData (previousValueData);
        previousValueData = var();
    }
}

void GenericAction::loadJSONDataInternal (var data)
{
    if (! waitingForLoad)
    {
        Action::loadJSONDataInternal (data);
        return;
    }

    // The target may belong to an object the project loads later: the data
    // waits for the end of the load.
    if (! listeningToEngine)
        if (auto* engine = Engine::mainEngine)
        {
            engine->addEngineListener (this);
            listeningToEngine = true;
        }
    // A deep copy, because a var shares its objects by reference. A second delivery during the
    // same load replaces the first.
    pendingLoadData = data.clone();
}

void GenericAction::endLoadFile()
{
    // Has to come before the load below: with the flag still set, loadJSONDataInternal() would
    // park the data again and setValueParameter() would make no "Value".
    waitingForLoad = false;
    // Cleared silently, so that loading the same address again is a change.
    target->setValue ("", true, false, true);
    if (! pendingLoadData.isVoid())
        loadJSONData (pendingLoadData);
    pendingLoadData = var();

    if (listeningToEngine)
        if (auto* engine = Engine::mainEngine)
            engine->removeEngineListener (this);
    listeningToEngine = false;
}
