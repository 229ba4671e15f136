/*
 * Turns a value from a key or fader into an operation on one cuelist. A value enters through
 * setValueInternal(), which finds the target under the structure lock and passes it to apply();
 * there the action's type selects a level move, a value-following change or a one-shot done on
 * press. Operations that touch programmer content or edit cues are queued by postJob() and carried
 * out later by runJob() on the message thread. getValue() goes the other way, turning the
 * cuelist's state back into a fader position. The parameter table decides which settings a type
 * owns, and the code reads them back by the same names.
 */
#include "CuelistAction.h"
#include "Cuelist.h"
#include "Brain.h"
#include "LVEngine.h"
#include "UserInputManager.h"
#include "Definitions/Actions/ActionFactory.h"
#include "Definitions/Actions/ActionParameters.h"
#include "Definitions/Cue/Cue.h"

using namespace juce;

namespace
{
    using P = ActionParameters;
    constexpr double maxInt = P::maxInt;

    // Walks the enum by number, so it relies on GO being the first enumerator, SIZE_MULT_FIXED the
    // last, and no gaps between them. A type added after SIZE_MULT_FIXED would be left out until
    // the loop bound is moved.
    std::vector<int> everyTypeBut (int excluded)
    {
        std::vector<int> types;
        for (int t = CuelistAction::GO; t <= CuelistAction::SIZE_MULT_FIXED; ++t)
            if (t != excluded)
                types.push_back (t);
        return types;
    }

    // A fader of the cuelist paired with the record of where its value came from. Both pointers
    // are null when the type moves no level, and callers test the parameter to find out.
    struct Level
    {
        FloatParameter* parameter;
        LevelOrigin* origin;
    };

    // Shared by apply() and getValue(), so that the level an action writes is also the one it
    // reports. The pointers lead into the cuelist and are good only as long as it lives, so use
    // them under the structure lock.
    Level levelOf (Cuelist& c, int type)
    {
        switch (type)
        {
            case CuelistAction::HTP_LEVEL:   return { c.htpLevel, &c.htpOrigin };
            case CuelistAction::LTP_LEVEL:   return { c.ltpLevel, &c.ltpOrigin };
            case CuelistAction::FLASH_LEVEL: return { c.flashLevel, &c.flashOrigin };
            case CuelistAction::CROSS_FADE:  return { c.crossFade, &c.crossFadeOrigin };
            case CuelistAction::UP_FADE:     return { c.upFade, &c.upFadeOrigin };
            case CuelistAction::DOWN_FADE:   return { c.downFade, &c.downFadeOrigin };
            default:                         return { nullptr, nullptr };
        }
    }

    // Switching off is a go without a cue, with wannaOff raised beforehand. The same time is
    // passed twice: 0 for the instant form, -1 for plain Off and Toggle.
    void switchOff (Cuelist& c, float times)
    {
        c.wannaOff = true;
        c.go (nullptr, times, times);
    }

    // Null when there is no input manager.
    Programmer* mainProgrammer()
    {
        auto* input = UserInputManager::getInstance();
        return input != nullptr ? input->getProgrammer (true) : nullptr;
    }
}

// Built once, on the first call, and shared from then on. The last column lists the types that own
// the row. The names double as lookup keys in the constructor, apply() and getValue(), so renaming
// a row means changing those strings too.
const std::vector<ActionParameters::Spec>& CuelistAction::parameterTable()
{
    static const std::vector<P::Spec> table {
        { "Use main conductor", P::boolean, 0, 0, 0, "", everyTypeBut (CuelistAction::GO_ALL_LOADED) },
        { "Cuelist ID", P::integer, 0, 0, maxInt, "Id oth the target cuelist", everyTypeBut (CuelistAction::GO_ALL_LOADED) },
        { "Cue ID", P::number, -1, -1, maxInt, "Insert here the id of the cue you want to load, -1 will prompt the cue choose window", { CuelistAction::LOAD, CuelistAction::LOAD_AND_GO } },
        { "Max Speed", P::number, 600, 0, maxInt, "Speed when your fader is up high", { CuelistAction::CHASER_SPEED } },
        { "Off time min", P::number, 0, 0, maxInt, "", { CuelistAction::OFF_TIME } },
        { "Off time max", P::number, 1, 0, maxInt, "", { CuelistAction::OFF_TIME } },
        { "Off time", P::number, 0, 0, maxInt, "", { CuelistAction::OFF_TIME_FIXED } },
        { "Fixed speed", P::number, 120, 0, maxInt, "Set at THIS speed !", { CuelistAction::CHASER_FIXED_SPEED } },
        { "From", P::number, 0, 0, maxInt, "Mult from value", { CuelistAction::SPEED_MULT, CuelistAction::SIZE_MULT } },
        { "To", P::number, 1, 0, maxInt, "Mult from value", { CuelistAction::SPEED_MULT, CuelistAction::SIZE_MULT } },
        { "Fixed value", P::number, 1, 0, maxInt, "Set the multiplicator to this value", { CuelistAction::SPEED_MULT_FIXED, CuelistAction::SIZE_MULT_FIXED } },
    };
    return table;
}

CuelistAction::CuelistAction (var params)
    : ActionKind (params)
{
    // Both lookups leave null for GO_ALL_LOADED, because the table gives that type neither row.
    // Code using these pointers has to allow for that.
    useMainConductor = dynamic_cast<BoolParameter*> (param ("Use main conductor"));
    cuelistId = dynamic_cast<IntParameter*> (param ("Cuelist ID"));
}

CuelistAction::~CuelistAction() = default;

// Pairs a menu label with its type. The order here is independent of the enum, so entries can be
// moved without changing what they do.
std::vector<std::pair<String, int>> CuelistAction::entries()
{
    return {
        { "Go All Loaded", GO_ALL_LOADED }, { "Go", GO }, { "Go back", GO_BACK }, { "Go instant", GO_INSTANT },
        { "Go back instant", GO_BACK_INSTANT }, { "Go random", GO_RANDOM }, { "Flash", FLASH }, { "Swop", SWOP },
        { "Timed Flash", TIMED_FLASH }, { "Timed Swop", TIMED_SWOP }, { "Off", OFF }, { "Off Instant", OFF_INSTANT },
        { "Toggle", TOGGLE }, { "Load", LOAD }, { "Load and Go", LOAD_AND_GO }, { "HTP Level", HTP_LEVEL },
        { "Flash Level", FLASH_LEVEL }, { "LTP Level", LTP_LEVEL }, { "Chaser Speed", CHASER_SPEED },
        { "Chaser Fixed Speed", CHASER_FIXED_SPEED }, { "Chaser Tap tempo", CHASER_TAP_TEMPO },
        { "Cross fade", CROSS_FADE }, { "Up fade", UP_FADE }, { "Down fade", DOWN_FADE },
        { "Load content", LOAD_CONTENT }, { "Load content with tracking", LOAD_CONTENT_TRACKING },
        { "Insert before", INSERT_BEFORE }, { "Insert after", INSERT_AFTER }, { "Take selection", TAKE_SELECTION },
        { "Go and add timecode", GO_ADD_TIMECODE }, { "Go and replace timecode", GO_REPLACE_TIMECODE },
        { "Off time", OFF_TIME }, { "Off time fixed", OFF_TIME_FIXED }, { "Flash Press", FLASH_PRESS },
        { "Flash Release", FLASH_RELEASE }, { "Swop Press", SWOP_PRESS }, { "Swop Release", SWOP_RELEASE },
        { "Cuelist speed multiplier", SPEED_MULT }, { "Cuelist size multiplier", SIZE_MULT },
        { "Cuelist speed multiplier fixed", SPEED_MULT_FIXED }, { "Cuelist size multiplier fixed", SIZE_MULT_FIXED } };
}

// The conductor wins when the box is ticked and a console engine exists. Without an engine the
// action falls back to its own "Cuelist ID", and to 0 if it has no such parameter.
int CuelistAction::getTargetId()
{
    if (useMainConductor != nullptr && useMainConductor->boolValue())
        if (auto* engine = LVEngine::getConsoleEngine())
            return engine->conductorId->intValue();
    return cuelistId != nullptr ? cuelistId->intValue() : 0;
}

void CuelistAction::setValueInternal (const var& value, const String& origin, int incrementIndex, bool isRelative)
{
    const float v = toFloat (value);
    // Handled before any lookup, since this type has no target cuelist.
    if (actionType == GO_ALL_LOADED)
    {
        goAllLoaded();
        return;
    }

    const int id = getTargetId();
    // Held while the cuelist is used: cuelists are deleted under it.
    const BrainStructureLock structure;
    // Does not create a Brain just to serve a value: with no Brain, or no cuelist of that id, the
    // value is dropped silently.
    auto* brain = Brain::getInstanceWithoutCreating();
    if (auto* cuelist = brain != nullptr ? brain->getCuelistById (id) : nullptr)
        apply (*cuelist, v, origin, incrementIndex, isRelative);
}

// Works in three stages: level types are moved and return at once, then come the types that react
// to releases and intermediate values, and last the ones that need a press. The caller must hold
// the structure lock.
void CuelistAction::apply (Cuelist& c, float v, const String& origin, int incrementIndex, bool isRelative)
{
    const bool press = isPress (v);
    if (auto level = levelOf (c, actionType); level.parameter != nullptr)
    {
        moveLevel (*level.parameter, *level.origin, v, origin, incrementIndex, isRelative);
        return;
    }

    switch (actionType)
    {
        // Every value: the flashes follow the key, the faders follow the value.
        case FLASH:         c.flash (press, false, false); break;
        // The timed variants differ from the plain ones only in the second argument.
        case TIMED_FLASH:   c.flash (press, true, false); break;
        case SWOP:          c.flash (press, false, press); break;
        case TIMED_SWOP:    c.flash (press, true, press); break;
        case CHASER_SPEED:
        {
            // The value scales "Max Speed": with 600, a fader at 0.5 sets 300. A relative value is
            // a step instead, so 0.1 on a chaser running at 120 gives 120 + 60 = 180.
            const float s = (float) number ("Max Speed") * v;
            c.chaserSpeed->setValue (isRelative ? c.chaserSpeed->floatValue() + s : s);
            break;
        }
        case OFF_TIME:      c.offFade->setValue (lerp ((float) number ("Off time min"), (float) number ("Off time max"), v)); break;
        case OFF_TIME_FIXED: c.offFade->setValue (number ("Off time")); break;
        // The fader position is spread over the range: with From 0 and To 2, a value of 0.25 sets
        // a multiplier of 0.5. From may be larger than To, which reverses the fader.
        case SPEED_MULT:    c.speedMultiplier->setValue (lerp ((float) number ("From"), (float) number ("To"), v)); break;
        case SIZE_MULT:     c.sizeMultiplier->setValue (lerp ((float) number ("From"), (float) number ("To"), v)); break;
        default:
            break;
    }

    // Releases stop here, so the one-shots below do not run a second time when the key comes up.
    // Types that need the release must be handled in the switch above.
    if (! press)
        return;

    switch (actionType)
    {
        case GO:                 c.userGo(); break;
        case GO_BACK:            c.goBack (-1, -1); break;
        case GO_INSTANT:         c.userGoTimed (0, 0); break;
        case GO_BACK_INSTANT:    c.goBack (0, 0); break;
        case OFF:                switchOff (c, -1); break;
        case OFF_INSTANT:        switchOff (c, 0); break;
        case GO_RANDOM:          c.goRandom(); break;
        // Decided by the cuelist's state at the moment of the press, not by a state kept in the
        // action, so it stays right when something else has started or stopped the cuelist.
        case TOGGLE:
            if (c.isOn->boolValue())
                switchOff (c, -1);
            else
                c.userGo();
            break;
        case LOAD:
        case LOAD_AND_GO:
        {
            const float cue = (float) number ("Cue ID", -1);
            // -1 means no cue was chosen in advance, so the user is asked through a window and
            // nothing is loaded here. The exact comparison works because -1 is represented exactly
            // in a float.
            if (cue == -1.0f)
            {
                if (actionType == LOAD)
                    c.showLoadWindow();
                else
                    c.showLoadAndGoWindow();
                break;
            }
            // The id must be stored before userGo(), so that the go finds the cue just loaded.
            // Plain LOAD stops after storing it.
            c.nextCueId->setValue (cue);
            if (actionType == LOAD_AND_GO)
                c.userGo();
            break;
        }
        case CHASER_TAP_TEMPO:   c.tapTempo(); break;
        case FLASH_PRESS:        c.flash (true, false, false); break;
        case FLASH_RELEASE:      c.flash (false, false, false); break;
        case SWOP_PRESS:         c.flash (true, false, true); break;
        case SWOP_RELEASE:       c.flash (false, false, true); break;
        case CHASER_FIXED_SPEED: c.chaserSpeed->setValue (number ("Fixed speed")); break;
        case SPEED_MULT_FIXED:   c.speedMultiplier->setValue (number ("Fixed value")); break;
        case SIZE_MULT_FIXED:    c.sizeMultiplier->setValue (number ("Fixed value")); break;
        case LOAD_CONTENT:
        case LOAD_CONTENT_TRACKING:
        case INSERT_BEFORE:
        case INSERT_AFTER:
        case TAKE_SELECTION:
        case GO_ADD_TIMECODE:
        case GO_REPLACE_TIMECODE:
            postJob (c, actionType);
            break;
        default:
            break;
    }
}

void CuelistAction::goAllLoaded()
{
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->goAllLoadedCuelists();
}

// The job captures a weak reference and the type by value, not the action itself. Together with
// runJob() being static, this lets a queued job outlive the action that posted it.
void CuelistAction::postJob (Cuelist& c, int type)
{
    // Programmer transfers and cue edits belong to the message thread; the
    // cuelist may be deleted before the job runs.
    MessageManager::callAsync ([target = c.getWeakSelf(), type]
    {
        // A cuelist deleted in the meantime yields null here, and the job is dropped.
        if (auto* cuelist = dynamic_cast<Cuelist*> (target.get()))
            runJob (*cuelist, type);
    });
}

// Expects the message thread and is reached only through postJob().
void CuelistAction::runJob (Cuelist& c, int type)
{
    switch (type)
    {
        case LOAD_CONTENT:          c.loadContent (mainProgrammer()); break;
        case LOAD_CONTENT_TRACKING: c.loadContentWithTracking (mainProgrammer()); break;
        case INSERT_BEFORE:
        case INSERT_AFTER:
        {
            int index = 0;
            {
                // The lock covers only the reading of the position and is released before
                // insertProgCue() is called.
                const ScopedLock cl (c.cuesLock);
                const int current = c.cues.indexOf (c.getCurrentCue());
                // indexOf() gives -1 when there is no current cue. With five cues and the current
                // one at index 2, before gives 2 and after gives 3; with no current cue, before
                // gives 0 (the front) and after gives 5 (the end).
                index = type == INSERT_BEFORE ? jmax (0, current)
                                              : (current < 0 ? c.cues.items.size() : current + 1);
            }
            c.insertProgCue (index);
            break;
        }
        case TAKE_SELECTION:
        {
            Cue* cue = nullptr;
            {
                const ScopedLock cl (c.cuesLock);
                cue = c.getCurrentCue();
                // With no current cue the first one takes the selection; an empty cuelist leaves
                // null and the job does nothing.
                if (cue == nullptr && ! c.cues.items.isEmpty())
                    cue = c.cues.items.getFirst();
            }
            if (cue != nullptr)
            {
                mainProgrammer();
                cue->takeSelection();
            }
            break;
        }
        case GO_ADD_TIMECODE:
        case GO_REPLACE_TIMECODE:
            // On the message thread the go runs at once, so the current cue is the new one.
            c.userGo();
            if (auto* cue = c.getCurrentCue())
            {
                if (type == GO_ADD_TIMECODE)
                    cue->timecodes->addCurrent();
                else
                    cue->timecodes->replaceWithCurrent();
            }
            break;
        default:
            break;
    }
}

// Reports the position a fader or motor should show for the current state. Types without a
// position, and a missing cuelist, report 0.
var CuelistAction::getValue()
{
    if (actionType == GO_ALL_LOADED)
        return 0.0;

    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* c = brain != nullptr ? brain->getCuelistById (getTargetId()) : nullptr;
    if (c == nullptr)
        return 0.0;

    if (auto level = levelOf (*c, actionType); level.parameter != nullptr)
        return (double) level.parameter->floatValue();

    switch (actionType)
    {
        // Inverse of the scaling in apply(): a speed of 300 with "Max Speed" 600 reads 0.5. The
        // lower bound of 0.001 prevents a division by zero when "Max Speed" is 0.
        case CHASER_SPEED: return c->chaserSpeed->floatValue() / jmax (0.001, number ("Max Speed"));
        case OFF_TIME:     return positionOf (c->offFade->floatValue(), number ("Off time min"), number ("Off time max"));
        case SPEED_MULT:   return positionOf (c->speedMultiplier->floatValue(), number ("From"), number ("To"));
        case SIZE_MULT:    return positionOf (c->sizeMultiplier->floatValue(), number ("From"), number ("To"));
        default:           return 0.0;
    }
}

void CuelistAction::onOwnParameterChangedInternal (Parameter* p)
{
    Action::onOwnParameterChangedInternal (p);
    // The null test matters: useMainConductor is itself null for GO_ALL_LOADED, so a null p would
    // otherwise match it.
    if (p != nullptr && p == useMainConductor)
        updateConductorVisibility();
}

// Dereferences useMainConductor without a test, so call it only when that parameter exists, as the
// caller above ensures.
void CuelistAction::updateConductorVisibility()
{
    if (cuelistId == nullptr)
        return;
    // The id has no effect while the conductor is the target, so its field is hidden; the event
    // then asks for the editor to be rebuilt to show the change.
    cuelistId->hideInEditor = useMainConductor->boolValue();
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED, this);
}
