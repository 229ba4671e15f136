#include "CuelistAction.h"
#include "Cuelist.h"
#include "Brain.h"
#include "LVEngine.h"

using namespace juce;

CuelistAction::CuelistAction (var params)
    : Action (params),
      actionType ((int) params.getProperty ("actionType", 0))
{
    useMainConductor = addBoolParameter ("Use main conductor", "", false);
    cuelistId = static_cast<IntParameter*> (addControllable (new IntParameter ("Cuelist ID", "Id oth the target cuelist", 0, 0, std::numeric_limits<int>::max())));
}

CuelistAction::~CuelistAction() = default;

void CuelistAction::addDefinitions (Factory<Action>& factory)
{
    const std::pair<const char*, int> entries[] = { { "HTP Level", HTP_LEVEL }, { "LTP Level", LTP_LEVEL }, { "Flash Level", FLASH_LEVEL } };
    for (auto& [name, type] : entries)
    {
        auto* def = Factory<Action>::SimpleDefinition::createDef ("Cuelist", name, [] (var params) -> Action* { return new CuelistAction (params); });
        def->addParam ("type", name)->addParam ("actionType", type);
        factory.definitions.add (def);
    }
}

int CuelistAction::getTargetId()
{
    if (useMainConductor->boolValue())
        if (auto* engine = LVEngine::getConsoleEngine())
            return engine->conductorId->intValue();
    return cuelistId->intValue();
}

namespace
{
    struct Level
    {
        FloatParameter* parameter;
        String* lastOrigin;
        String* nextOrigin;
    };

    Level levelOf (Cuelist& c, int type)
    {
        switch (type)
        {
            case CuelistAction::HTP_LEVEL:   return { c.htpLevel, &c.lastHTPOrigin, &c.nextHTPOrigin };
            case CuelistAction::LTP_LEVEL:   return { c.ltpLevel, &c.lastLTPOrigin, &c.nextLTPOrigin };
            case CuelistAction::FLASH_LEVEL: return { c.flashLevel, &c.lastFlashOrigin, &c.nextFlashOrigin };
            default:                         return { nullptr, nullptr, nullptr };
        }
    }
}

void CuelistAction::setValueInternal (const var& value, const String& origin, int incrementIndex, bool isRelative)
{
    const float v = (float) (double) value;
    const int id = getTargetId();

    // Held while the cuelist is used: cuelists are deleted under it.
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* cuelist = brain != nullptr ? brain->getCuelistById (id) : nullptr;
    if (cuelist == nullptr)
        return;

    auto level = levelOf (*cuelist, actionType);
    if (level.parameter == nullptr)
        return;

    const float current = level.parameter->floatValue();
    if (isRelative)
    {
        *level.nextOrigin = origin;
        level.parameter->setValue (current + v);
        return;
    }

    if (! acceptsLevelChange ((double) v, (double) current, origin, *level.lastOrigin, incrementIndex, false))
        return;

    *level.nextOrigin = origin;
    level.parameter->setValue (v);
    levelChangeApplied (incrementIndex);
}

var CuelistAction::getValue()
{
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* cuelist = brain != nullptr ? brain->getCuelistById (getTargetId()) : nullptr;
    if (cuelist == nullptr)
        return 0.0;

    auto level = levelOf (*cuelist, actionType);
    return level.parameter != nullptr ? (double) level.parameter->floatValue() : 0.0;
}

void CuelistAction::onOwnParameterChangedInternal (Parameter* p)
{
    Action::onOwnParameterChangedInternal (p);
    if (p == useMainConductor)
        cuelistId->hideInEditor = useMainConductor->boolValue();
}
