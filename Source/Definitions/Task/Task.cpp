/*
 * Describes an action on a numbered target, with its timing, and carries that action out. The
 * target type picks which action parameter counts; updateDisplay then shows the settings that fit
 * the pair and updateName derives the title from it. applyAction takes type, id, action and value
 * from its caller, and from the task itself reads only the forced fade and the generic actions.
 * The data strings given to the choices in the constructor tie these steps together, as each
 * compares against them.
 */
#include "Task.h"
#include "Brain.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Tracker/Tracker.h"

using namespace juce;
using namespace ParameterFactory;

const ConsoleItemKind Task::kind { "Task" };

namespace
{
    // Pairs are written data first, then label, the reverse of addOption's order. Each option's
    // data is the string later returned by getValueDataAsString.
    EnumParameter* addChoice (Task& t, const String& name, std::initializer_list<std::pair<const char*, const char*>> options)
    {
        auto* p = new EnumParameter (name, "");
        for (auto& [data, key] : options)
            p->addOption (key, data);
        t.addControllable (p);
        return p;
    }

    BoolParameter* addSwitch (Task& t, const String& name, const String& desc, bool def)
    {
        auto* p = new BoolParameter (name, desc, def);
        t.addControllable (p);
        return p;
    }

    /** A kind that does not play yet keeps its "Size" and "Speed" under these
        names once it does; until then there is none and the set does nothing. */
    FloatParameter* namedLevel (ControllableContainer* target, const String& name)
    {
        if (target == nullptr)
            return nullptr;
        return dynamic_cast<FloatParameter*> (target->getControllableByName (name, true));
    }

    // Accepts null so that a lookup by name that finds nothing can be passed straight in.
    void setLevel (FloatParameter* p, double value)
    {
        if (p != nullptr)
            p->setValue ((float) value);
    }
}

Task::Task (var params)
    : ConsoleItem (params, kind)
{
    dataType = "Task";
    saveAndLoadRecursiveData = true;

    // The data strings here and in the action choices below are repeated in actionParameterFor,
    // updateDisplay and applyAction. A label can be reworded freely, but a changed data string
    // must be changed there too.
    targetType = addChoice (*this, "Target type", { { "cuelist", "Cuelist" }, { "effect", "Effect" }, { "carousel", "Carousel" },
                                                    { "mapper", "Mapper" }, { "tracker", "Tracker" }, { "bundle", "Bundle" },
                                                    { "action", "Generic actions" } });
    targetId = addInteger (*this, "Target ID", "", 0, 0);
    targetThru = addSwitch (*this, "target Thru", "multiple targets ?", false);
    targetIdTo = addInteger (*this, "Target ID To", "", 0, 0);
    cuelistAction = addChoice (*this, "Cuelist action", { { "go", "Go" }, { "off", "Off" }, { "gorandom", "Go random" },
                                                          { "htplevel", "HTP Level" }, { "flashlevel", "Flash Level" },
                                                          { "ltplevel", "LTP Level" }, { "canceltasks", "Cancel tasks" },
                                                          { "speed", "Set Speed" } });
    effectAction = addChoice (*this, "Effect action", { { "start", "Start" }, { "stop", "Stop" }, { "doublespeed", "Double Speed" },
                                                        { "halfspeed", "Half Speed" }, { "size", "Set Size" }, { "speed", "Set Speed" } });
    carouselAction = addChoice (*this, "Carousel Action", { { "start", "Start" }, { "stop", "Stop" }, { "toggle", "Toggle" },
                                                            { "taptempo", "Tap tempo" }, { "doublespeed", "Double Speed" },
                                                            { "halfspeed", "Half Speed" }, { "size", "Set Size" }, { "speed", "Set Speed" } });
    mapperAction = addChoice (*this, "Mapper Action", { { "start", "Start" }, { "stop", "Stop" }, { "toggle", "Toggle" }, { "size", "Set Size" } });
    trackerAction = addChoice (*this, "Tracker Action", { { "start", "Start" }, { "stop", "Stop" }, { "toggle", "Toggle" }, { "size", "Set Size" } });
    bundleAction = addChoice (*this, "Bundle Action", { { "start", "Start" }, { "stop", "Stop" }, { "size", "Set Size" }, { "speed", "Set Speed" } });
    moveHTP = addSwitch (*this, "Move HTP", "Change size of HTP Level of cuelists", false);
    moveLTP = addSwitch (*this, "Move LTP", "Change size of LTP Level of cuelists", false);
    moveSize = addSwitch (*this, "Move Size", "Change size of effects, carousels, mappers and trackers", true);
    moveFlash = addSwitch (*this, "Move Flash", "change flash levels", false);
    targetValue = addFloat (*this, "Target Value", "target value", 0, 0);
    delay = addFloat (*this, "Delay", "delay of the first element (in seconds)", 0, 0);
    fade = addFloat (*this, "Fade", "fade of the first element (in seconds)", 0, 0);
    forceFade = addFloat (*this, "Force fade", "Force a fade time", 0, 0);
    // Starts disabled, which applyAction turns into -1. Once enabled, its 0 is passed on as a real
    // fade time.
    forceFade->canBeDisabled = true;
    forceFade->setEnabled (false);

    addChildContainer (&actionManager);
    updateDisplay();
}

Task::~Task()
{
    // The lock is requested before the brain is told to forget this task, so the removal comes
    // after it. The brain is not created just for this when it no longer exists.
    holdStructureLock();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->forgetTask (this);
}

String Task::getTargetType()
{
    return targetType->getValueDataAsString();
}

// Gives null for "action", which has a list of actions instead of a choice, and for an unknown
// type; getAction turns that into an empty string.
EnumParameter* Task::actionParameterFor (const String& type) const
{
    if (type == "cuelist")  return cuelistAction;
    if (type == "effect")   return effectAction;
    if (type == "carousel") return carouselAction;
    if (type == "mapper")   return mapperAction;
    if (type == "tracker")  return trackerAction;
    if (type == "bundle")   return bundleAction;
    return nullptr;
}

String Task::getAction()
{
    auto* p = actionParameterFor (getTargetType());
    return p != nullptr ? p->getValueDataAsString() : String();
}

void Task::onOwnParameterChangedInternal (Parameter* p)
{
    // Only the parameters that decide what is visible lead to updateDisplay. That method writes
    // "Fade" itself, and as "Fade" is not in this list the write does not lead back into it. The
    // name is refreshed on every change.
    if (p == targetType || p == targetThru || p == cuelistAction || p == effectAction || p == carouselAction
        || p == mapperAction || p == trackerAction || p == bundleAction)
        updateDisplay();
    updateName();
}

void Task::updateDisplay()
{
    const String t = getTargetType();
    const String a = getAction();

    targetId->hideInEditor = t == "action";
    targetThru->hideInEditor = t == "action" || t == "bundle";
    targetIdTo->hideInEditor = t == "action" || t == "bundle" || ! targetThru->boolValue();

    // Exactly these six types have an action parameter, so the result can be used without a null
    // test; adding a name here needs a matching line in actionParameterFor.
    for (auto* type : { "cuelist", "effect", "carousel", "mapper", "tracker", "bundle" })
        actionParameterFor (type)->hideInEditor = t != type;
    actionManager.hideInEditor = t != "action";

    const bool bundleSize = t == "bundle" && a == "size";
    for (auto* p : { moveHTP, moveLTP, moveSize, moveFlash })
        p->hideInEditor = ! bundleSize;

    // Mappers and trackers are left out because applyAction starts and stops them without a fade
    // time.
    forceFade->hideInEditor = ! ((t == "bundle" || t == "effect" || t == "carousel") && (a == "start" || a == "stop"));

    // The upper end of "Target Value": 0 when the action takes none.
    float top = 0;
    // For a cuelist, "htplevel" gives 1, "speed" gives noUpperBound and "go" gives 0. A result of
    // 0 selects the last branch below, which hides the value and the fade.
    if (t == "cuelist")
        top = (a == "htplevel" || a == "ltplevel" || a == "flashlevel") ? 1.0f : a == "speed" ? noUpperBound : 0.0f;
    else if (t == "effect" || t == "carousel")
        top = a == "size" ? 1.0f : a == "speed" ? noUpperBound : 0.0f;
    else if (t == "mapper" || t == "tracker")
        top = a == "size" ? 1.0f : 0.0f;
    else if (t == "bundle")
        top = a == "size" ? 1.0f : a == "speed" ? 2000.0f : 0.0f;

    // Must be tested before top: generic actions leave top at 0 and would otherwise fall into the
    // last branch, which resets the fade.
    if (t == "action")
    {
        targetValue->hideInEditor = true;
        fade->hideInEditor = true;   // its value is kept: the actions fire all along it
    }
    else if (top > 0)
    {
        targetValue->hideInEditor = false;
        // The range follows the action: a bundle's speed accepts 0 to 2000, its size 0 to 1.
        targetValue->setRange (0, top);
        fade->hideInEditor = false;
    }
    else
    {
        targetValue->hideInEditor = true;
        fade->hideInEditor = true;
        // The fade is cleared as well as hidden, so no invisible time stays behind. Going from
        // "htplevel" with a fade of 3 to "go" sets it to 0, and going back does not restore the 3.
        fade->setValue (0);
    }

    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void Task::updateName()
{
    const String t = getTargetType();
    // A task with generic actions keeps the name it has.
    if (t == "action")
        return;

    String ids (targetId->intValue());
    if (targetThru->boolValue())
        ids << " thru " << targetIdTo->intValue();

    // Built from the data strings, not the labels: starting effects 3 to 7 gives "start effect 3
    // thru 7", while a bundle shows its number alone.
    setNiceName (t == "bundle" ? ids : getAction() + " " + t + " " + ids);
}

//==============================================================================
void Task::applyAction (Task* task, const String& type, int id, const String& action, double value, int taskId)
{
    // Handles a single id per call. Level, size and speed actions write the value on each call, so
    // successive calls can move them gradually, whereas one-shot actions ignore calls until the
    // value is exactly 1.0; at 0.99 a "go" matches no branch and nothing happens.
    auto* brain = Brain::getInstanceWithoutCreating();
    if (task == nullptr || brain == nullptr)
        return;

    // The one-shot actions act once the value has reached its end.
    const bool once = value == 1.0;
    // -1 stands for no forced time, which keeps it distinct from an enabled fade of 0.
    const float startStopFade = task->forceFade->enabled ? task->forceFade->floatValue() : -1.0f;

    if (type == "cuelist")
    {
        if (action == "canceltasks")
        {
            // Comes before the cuelist lookup and is not tied to the end value, so it runs on each
            // call, even for an id that has no cuelist.
            brain->cancelTasks (id, taskId);
            return;
        }
        auto* c = brain->getCuelistById (id);
        if (c == nullptr)
            return;
        // For "off", wannaOff is set before go() so that the flag is already in place when go()
        // runs with a null first argument.
        if (action == "go" && once)                 c->userGo();
        else if (action == "off" && once)           { c->wannaOff = true; c->go (nullptr, -1, -1); }
        else if (action == "gorandom" && once)      c->goRandom();
        else if (action == "htplevel")              c->setHTPLevel ((float) value);
        else if (action == "ltplevel")              c->setLTPLevel ((float) value);
        else if (action == "flashlevel")            c->setFlashLevel ((float) value);
        else if (action == "speed")                 setLevel (c->chaserSpeed, value);
    }
    else if (type == "effect")
    {
        auto* e = brain->getEffectById (id);
        if (e == nullptr)
            return;
        // Doubling and halving start from the current speed, so they must be one-shot: 1.5 becomes
        // 3 once, where repeating it on each step of a fade would multiply it again and again.
        if (action == "start" && once)              e->userStart (startStopFade);
        else if (action == "stop" && once)          e->stop (startStopFade);
        else if (action == "doublespeed" && once)   setLevel (e->speed, e->speed->floatValue() * 2.0);
        else if (action == "halfspeed" && once)     setLevel (e->speed, e->speed->floatValue() * 0.5);
        else if (action == "size")                  setLevel (e->sizeValue, value);
        else if (action == "speed")                 setLevel (e->speed, value);
    }
    else if (type == "carousel")
    {
        auto* c = brain->getCarouselById (id);
        if (c == nullptr)
            return;
        // Toggle goes by isOn and passes -1 both ways, leaving the forced fade out; updateDisplay
        // hides "Force fade" for it as well.
        if (action == "start" && once)              c->userStart (startStopFade);
        else if (action == "stop" && once)          c->stop (startStopFade);
        else if (action == "toggle" && once)        { if (c->isOn) c->stop (-1); else c->userStart (-1); }
        else if (action == "taptempo" && once)      c->tapTempo();
        else if (action == "doublespeed" && once)   setLevel (c->speed, c->speed->floatValue() * 2.0);
        else if (action == "halfspeed" && once)     setLevel (c->speed, c->speed->floatValue() * 0.5);
        else if (action == "size")                  setLevel (c->sizeValue, value);
        else if (action == "speed")                 setLevel (c->speed, value);
    }
    else if (type == "mapper" || type == "tracker")
    {
        // The common base type lets mapper and tracker share the size step below; it stays null
        // when the id finds nothing.
        ConsoleItem* target = nullptr;
        if (type == "mapper")
        {
            auto* m = brain->getMapperById (id);
            if (m != nullptr && once)
            {
                // A toggle on a stopped mapper takes the first branch and starts it. On a running
                // one the first test fails and the second stops it; the else keeps a mapper just
                // started from being stopped in the same call.
                if (action == "start" || (action == "toggle" && ! m->isRunning())) m->start();
                else if (action == "stop" || action == "toggle") m->stop();
            }
            target = m;
        }
        else
        {
            auto* t = brain->getTrackerById (id);
            if (t != nullptr && once)
            {
                if (action == "start" || (action == "toggle" && ! t->isRunning())) t->start();
                else if (action == "stop" || action == "toggle") t->stop();
            }
            target = t;
        }
        // Outside the one-shot test, so the size follows each value on its way. The parameter is
        // found by its name, and without one the call does nothing.
        if (target != nullptr && action == "size")
            setLevel (namedLevel (target, "Size"), value);
    }
    else if (type == "action")
    {
        // The id, action and value are not used here: the actions receive a fixed 1 on each call,
        // so a call with a value of 0.3 triggers them too.
        task->actionManager.setValueAllNoOrigin (1);
    }
}
