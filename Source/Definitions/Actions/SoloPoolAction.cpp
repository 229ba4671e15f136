/*
 * Turns an incoming control value into operations on one solo pool or on a range of them.
 * setValueInternal() works out which pools are meant, and applyToPool() picks the operation from
 * the action type and decides whether a press, a release or every value counts. The operations go
 * through the Pools interface; the implementation here forwards them to the engine and does
 * nothing while there is no engine. Settings are read by name from the parameter table, so a name
 * changed in the table must be changed in the code that reads it too.
 */
#include "SoloPoolAction.h"
#include "ActionFactory.h"
#include "ActionParameters.h"
#include "Brain.h"

using namespace juce;

namespace
{
    using P = ActionParameters;
    using T = SoloPoolAction;

    /** The engine's solo-pool operations. */
    struct BrainPools : public SoloPoolAction::Pools
    {
        void random (int pool) override                     { if (auto* b = brain()) b->soloPoolStartRandom (pool); }
        void start (int pool, float fade) override          { if (auto* b = brain()) b->soloPoolStart (pool, fade); }
        void stop (int pool, float fade) override           { if (auto* b = brain()) b->soloPoolStop (pool, fade); }
        void flash (int pool, bool on, bool timed, bool swop) override
                                                            { if (auto* b = brain()) b->soloPoolFlash (pool, on, timed, swop); }
        void setSize (int pool, float v, bool size, bool htp, bool ltp, bool flash) override
                                                            { if (auto* b = brain()) b->soloPoolSetSize (pool, v, size, htp, ltp, flash); }
        void addSize (int pool, float d, bool size, bool htp, bool ltp, bool flash) override
                                                            { if (auto* b = brain()) b->soloPoolMoveSize (pool, d, size, htp, ltp, flash); }
        void setSpeed (int pool, float v, bool adapt) override { if (auto* b = brain()) b->soloPoolSetSpeed (pool, v, adapt); }
        void addSpeed (int pool, float d, bool adapt) override { if (auto* b = brain()) b->soloPoolMoveSpeed (pool, d, adapt); }
        void multiplySpeed (int pool, float f) override     { if (auto* b = brain()) b->soloPoolMultiplySpeed (pool, f); }
        void setFadeIn (int pool, float s) override         { if (auto* b = brain()) b->soloPoolSetFadeIn (pool, s); }
        void setFadeOut (int pool, float s) override        { if (auto* b = brain()) b->soloPoolSetFadeOut (pool, s); }
        void tapTempo (int pool) override                   { if (auto* b = brain()) b->soloPoolTapTempo (pool); }
        // Without an engine the range is empty, so the "Thru" loop in setValueInternal() simply
        // runs zero times.
        Array<int> poolsBetween (int lo, int hi) override   { auto* b = brain(); return b != nullptr ? b->getSoloPoolsBetween (lo, hi) : Array<int>(); }

        // Asked for anew on each call and without creating one, so a value that arrives while no
        // engine exists does not bring one into being.
        static Brain* brain()                               { return Brain::getInstanceWithoutCreating(); }
    };
}

SoloPoolAction::Pools& SoloPoolAction::brainPools()
{
    // One stateless object serves every action and is built on first use, so the pointer each
    // constructor stores needs no owner and is not deleted by the action.
    static BrainPools pools;
    return pools;
}

const std::vector<ActionParameters::Spec>& SoloPoolAction::parameterTable()
{
    // The rows without a list of types are the ones setValueInternal() reads for every action
    // type. The others name the types whose case in applyToPool() reads them, so a case that
    // starts reading another setting needs its type added to that row.
    static const std::vector<P::Spec> table {
        { "Solo pool ID", P::integer, 1, 1, P::maxInt, "Id of the target solo pool" },
        { "Thru", P::boolean, 0, 0, 0, "" },
        { "Solo pool ID To", P::integer, 1, 1, P::maxInt, "Id of the last target solo pool" },
        { "Max Speed", P::number, 600, 0, P::maxInt, "Speed when your fader is up high", { T::SPEED } },
        { "Speed", P::number, 600, 0, P::maxInt, "Speed you want to give", { T::SET_SPEED } },
        { "Adapt with beat by cycles", P::boolean, 0, 0, 0, "If checked, the speed will be set depending the tap tempo beat by cycle option", { T::SPEED, T::SET_SPEED } },
        { "Move HTP", P::boolean, 1, 0, 0, "Change size of HTP Level of cuelists", { T::SIZE, T::SET_SIZE } },
        { "Move LTP", P::boolean, 0, 0, 0, "Change size of LTP Level of cuelists", { T::SIZE, T::SET_SIZE } },
        { "Move Size", P::boolean, 1, 0, 0, "Change size of effects, carousels, mappers and trackers", { T::SIZE, T::SET_SIZE } },
        { "Move Flash", P::boolean, 0, 0, 0, "change flash levels", { T::SIZE, T::SET_SIZE } },
        { "Size", P::number, 0, 0, 1, "final size", { T::SET_SIZE } },
        { "Force fade", P::number, 0, 0, P::maxInt, "Force a fade time", { T::STOP }, {}, true },
        { "In fade", P::boolean, 1, 0, 0, "For effects and carousels only", { T::SET_FADE, T::SET_FADE_FIXED } },
        { "Out fade", P::boolean, 1, 0, 0, "For cuelists, effects and carousels", { T::SET_FADE, T::SET_FADE_FIXED } },
        { "Fade duration from", P::number, 0, 0, P::maxInt, "", { T::SET_FADE } },
        { "Fade duration to", P::number, 0, 0, P::maxInt, "", { T::SET_FADE } },
        { "Fade duration", P::number, 0, 0, P::maxInt, "", { T::SET_FADE_FIXED } },
    };
    return table;
}

SoloPoolAction::SoloPoolAction (var params)
    : ActionKind (params),
      pools (&brainPools())
{
    // The base constructor has run by now, so param() can find "Thru" and the second ID field
    // starts out matching it.
    updateThruVisibility();
}

SoloPoolAction::~SoloPoolAction() = default;

std::vector<std::pair<String, int>> SoloPoolAction::entries()
{
    return {
        { "SoloPool Start", START }, { "SoloPool Stop", STOP }, { "SoloPool Random", RANDOM },
        { "SoloPool Stop Instant", STOP_INSTANT }, { "SoloPool Size", SIZE }, { "SoloPool Set Size", SET_SIZE },
        { "SoloPool Tap Tempo", TAP_TEMPO }, { "SoloPool Speed", SPEED }, { "SoloPool Set Speed", SET_SPEED },
        { "SoloPool Double Speed", DOUBLE_SPEED }, { "SoloPool Half Speed", HALF_SPEED }, { "SoloPool Flash", FLASH },
        { "SoloPool Swop", SWOP }, { "SoloPool Timed Flash", TIMED_FLASH }, { "SoloPool Timed Swop", TIMED_SWOP },
        { "SoloPool Set Fade", SET_FADE }, { "SoloPool Set Fade Fixed", SET_FADE_FIXED } };
}

void SoloPoolAction::setValueInternal (const var& value, const String&, int, bool isRelative)
{
    const float v = toFloat (value);
    const int first = (int) number ("Solo pool ID", 1);
    // Without "Thru" the pool ID goes straight to the operation, and poolsBetween() is not asked
    // whether such a pool exists.
    if (! param ("Thru")->getValue())
    {
        applyToPool (first, v, isRelative);
        return;
    }
    const int last = (int) number ("Solo pool ID To", 1);
    // The lower ID is passed first whichever way round the two were entered: 7 and 3 ask for the
    // pools from 3 to 7. With isRelative, each pool found gets the same delta.
    for (int pool : pools->poolsBetween (jmin (first, last), jmax (first, last)))
        applyToPool (pool, v, isRelative);
}

void SoloPoolAction::applyToPool (int pool, float v, bool isRelative)
{
    const bool press = isPress (v);
    // The check boxes are read through number() like the other settings, and anything other than 0
    // counts as checked.
    auto flag = [this] (const char* name) { return number (name) != 0; };
    switch (actionType)
    {
        // The one-shot types act on the press alone; otherwise letting go of the button would run
        // the operation a second time.
        case RANDOM:       if (press) pools->random (pool); break;
        // The fallback of -1 lies below the range of "Force fade", so it cannot be confused with a
        // forced time. 0 is a real time, and it is what "Stop Instant" passes.
        case STOP:         if (press) pools->stop (pool, (float) number ("Force fade", -1)); break;
        case START:        if (press) pools->start (pool, -1); break;
        case STOP_INSTANT: if (press) pools->stop (pool, 0); break;
        case SIZE:
            // A relative value is a change to add to the size that is there, while an absolute one
            // replaces it, so an encoder and a fader need different calls.
            if (isRelative)
                pools->addSize (pool, v, flag ("Move Size"), flag ("Move HTP"), flag ("Move LTP"), flag ("Move Flash"));
            else
                pools->setSize (pool, v, flag ("Move Size"), flag ("Move HTP"), flag ("Move LTP"), flag ("Move Flash"));
            break;
        case SET_SIZE:
            if (press)
                pools->setSize (pool, (float) number ("Size"), flag ("Move Size"), flag ("Move HTP"), flag ("Move LTP"), flag ("Move Flash"));
            break;
        case SPEED:
        {
            // The value is scaled before the relative case is told apart, so a delta is scaled
            // too: with "Max Speed" at 600, a fader at 0.5 sets 300 and an encoder step of 0.01
            // adds 6.
            const float s = v * (float) number ("Max Speed");
            if (isRelative)
                pools->addSpeed (pool, s, flag ("Adapt with beat by cycles"));
            else
                pools->setSpeed (pool, s, flag ("Adapt with beat by cycles"));
            break;
        }
        case SET_SPEED:    if (press) pools->setSpeed (pool, (float) number ("Speed"), flag ("Adapt with beat by cycles")); break;
        // Doubling and halving go to the pool as a factor, so nothing here needs to know the
        // present speed.
        case DOUBLE_SPEED: if (press) pools->multiplySpeed (pool, 2.0f); break;
        case HALF_SPEED:   if (press) pools->multiplySpeed (pool, 0.5f); break;
        case TAP_TEMPO:    if (press) pools->tapTempo (pool); break;
        // The four flash types pass both edges on: a press arrives as on, a release as off.
        // Returning early on a release, as the one-shot types do, would leave the flash held.
        case FLASH:        pools->flash (pool, press, false, false); break;
        case SWOP:         pools->flash (pool, press, false, true); break;
        case TIMED_FLASH:  pools->flash (pool, press, true, false); break;
        case TIMED_SWOP:   pools->flash (pool, press, true, true); break;
        case SET_FADE:
        case SET_FADE_FIXED:
        {
            // Not limited to presses, because "Set Fade" follows each position of a fader. From 0
            // to 4 seconds, a value of 0.25 gives 1 second; "from" may also be the larger of the
            // two, which turns the fader round. The fixed type gives the same duration whatever
            // the value.
            const float d = actionType == SET_FADE ? lerp ((float) number ("Fade duration from"), (float) number ("Fade duration to"), v)
                                                   : (float) number ("Fade duration");
            // The two boxes are independent: with both checked the one duration is used for both
            // fades, and with neither the action changes nothing.
            if (flag ("In fade"))
                pools->setFadeIn (pool, d);
            if (flag ("Out fade"))
                pools->setFadeOut (pool, d);
            break;
        }
        default:
            break;
    }
}

void SoloPoolAction::onOwnParameterChangedInternal (Parameter* p)
{
    Action::onOwnParameterChangedInternal (p);
    // The change may come with no parameter at all, hence the null test before the name is
    // compared.
    if (p != nullptr && p->niceName == "Thru")
        updateThruVisibility();
}

void SoloPoolAction::updateThruVisibility()
{
    // The flag is set before the rebuild is requested, so an editor rebuilt in answer sees the new
    // state.
    if (auto* to = param ("Solo pool ID To"))
        to->hideInEditor = ! (bool) param ("Thru")->getValue();
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED, this);
}
