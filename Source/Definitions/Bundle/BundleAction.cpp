/*
 * Maps one control value, from a button or fader, to an operation of the bundle chosen by "Bundle
 * ID", and turns the bundle's last applied values back into a fader position. setValueInternal()
 * finds the bundle and apply() picks the operation by actionType; getValue() runs the other way
 * and has to invert the scaling done in apply(). All three read their settings by the names given
 * in parameterTable(), so a renamed entry must be renamed at each use.
 */
#include "BundleAction.h"
#include "Bundle.h"
#include "Brain.h"

using namespace juce;

// A new type needs its label here, a case in apply(), its parameters in the table and, if a fader
// shows it, a case in getValue().
std::vector<std::pair<String, int>> BundleAction::entries()
{
    return { { "Bundle Start", START }, { "Bundle Stop", STOP }, { "Bundle Stop Instant", STOP_INSTANT }, { "Bundle Size", SIZE },
             { "Bundle Set Size", SET_SIZE }, { "Bundle Tap Tempo", TAP_TEMPO }, { "Bundle Speed", SPEED },
             { "Bundle Set Speed", SET_SPEED }, { "Bundle Double Speed", DOUBLE_SPEED }, { "Bundle Half Speed", HALF_SPEED },
             { "Bundle Flash", FLASH }, { "Bundle Swop", SWOP }, { "Bundle Timed Flash", TIMED_FLASH },
             { "Bundle Timed Swop", TIMED_SWOP }, { "Bundle Set Fade", SET_FADE }, { "Bundle Set Fade Fixed", SET_FADE_FIXED },
             { "Bundle speed multiplier", SPEED_MULT }, { "Bundle size multiplier", SIZE_MULT },
             { "Bundle speed multiplier fixed", SPEED_MULT_FIXED }, { "Bundle size multiplier fixed", SIZE_MULT_FIXED } };
}

const std::vector<ActionParameters::Spec>& BundleAction::parameterTable()
{
    using P = ActionParameters;
    // Built once, on the first call, so the returned reference stays valid. The braces after a
    // description name the action types that use the entry; "Bundle ID" has none, as every type
    // needs it.
    static const std::vector<P::Spec> table {
        { "Bundle ID", P::integer, 0, 0, P::maxInt, "Id of the target bundle" },
        { "Max Speed", P::number, 600, 0, P::maxInt, "Speed when your fader is up high", { SPEED } },
        { "Speed", P::number, 600, 0, P::maxInt, "Speed you want to give", { SET_SPEED } },
        { "Adapt with beat by cycles", P::boolean, 0, 0, 0, "If checked, the speed will be set depending the tap tempo beat by cycle option", { SPEED, SET_SPEED } },
        { "Move HTP", P::boolean, 1, 0, 0, "Change size of HTP Level of cuelists", { SIZE, SET_SIZE } },
        { "Move LTP", P::boolean, 0, 0, 0, "Change size of LTP Level of cuelists", { SIZE, SET_SIZE } },
        { "Move Size", P::boolean, 1, 0, 0, "Change size of effects, carousels, mappers and trackers", { SIZE, SET_SIZE } },
        { "Move Flash", P::boolean, 0, 0, 0, "change flash levels", { SIZE, SET_SIZE } },
        { "Size", P::number, 0, 0, 1, "final size", { SET_SIZE } },
        { "Force fade", P::number, 0, 0, P::maxInt, "Force a fade time", { START, STOP }, {}, true },
        { "In fade", P::boolean, 1, 0, 0, "For effects and carousels only", { SET_FADE, SET_FADE_FIXED } },
        { "Out fade", P::boolean, 1, 0, 0, "For cuelists, effects and carousels", { SET_FADE, SET_FADE_FIXED } },
        { "Fade duration from", P::number, 0, 0, P::maxInt, "", { SET_FADE } },
        { "Fade duration to", P::number, 0, 0, P::maxInt, "", { SET_FADE } },
        { "Fade duration", P::number, 0, 0, P::maxInt, "", { SET_FADE_FIXED } },
        { "From", P::number, 0, 0, P::maxInt, "Mult from value", { SPEED_MULT, SIZE_MULT } },
        { "To", P::number, 1, 0, P::maxInt, "Mult from value", { SPEED_MULT, SIZE_MULT } },
        { "Fixed value", P::number, 1, 0, P::maxInt, "Set the multiplicator to this value", { SPEED_MULT_FIXED, SIZE_MULT_FIXED } } };
    return table;
}

void BundleAction::setValueInternal (const var& value, const String&, int, bool isRelative)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return;

    // Bundles are deleted under the structure lock: the one found stays for the call.
    const BrainStructureLock structure;
    // An ID without a bundle makes the action do nothing. The lock stays held through apply(), and
    // the bundle's operations take it again on the same thread.
    if (auto* b = brain->getBundleById ((int) number ("Bundle ID")))
        apply (*b, toFloat (value), isRelative);
}

void BundleAction::apply (Bundle& b, float v, bool isRelative)
{
    // Button types act on the press alone and ignore the release; fader types use v itself at each
    // change.
    const bool press = isPress (v);
    // The four flags are all bool, so a swapped pair would still compile: the order is size, HTP,
    // LTP, flash, as in Bundle::setSize().
    const auto setOrAddSize = [&] (float x, bool relative)
    {
        if (relative)
            b.addSize (x, flag ("Move Size"), flag ("Move HTP"), flag ("Move LTP"), flag ("Move Flash"));
        else
            b.setSize (x, flag ("Move Size"), flag ("Move HTP"), flag ("Move LTP"), flag ("Move Flash"));
    };
    const auto setFades = [&] (float d)
    {
        if (flag ("In fade"))
            b.setInFade (d);
        if (flag ("Out fade"))
            b.setOutFade (d);
    };
    // Computed for every type, though only the two multiplier faders use it. From 1 to 3 with v =
    // 0.5 gives 2.
    const float between = lerp ((float) number ("From"), (float) number ("To"), v);

    switch (actionType)
    {
        // The fallback -1 is the value that leaves each member its own fade time, whereas the 0 of
        // STOP_INSTANT forces a fade of no length.
        case START:             if (press) b.start ((float) number ("Force fade", -1)); break;
        case STOP:              if (press) b.stop ((float) number ("Force fade", -1)); break;
        case STOP_INSTANT:      if (press) b.stop (0); break;
        case SIZE:              setOrAddSize (v, isRelative); break;
        // Passes false rather than isRelative, because "Size" is a final value and not a step.
        case SET_SIZE:          if (press) setOrAddSize ((float) number ("Size"), false); break;
        case SPEED:
        {
            // With "Max Speed" 600, a fader at 0.5 sets 300, and a relative step of 0.1 adds 60.
            const float s = v * (float) number ("Max Speed");
            if (isRelative)
                b.addSpeed (s, flag ("Adapt with beat by cycles"));
            else
                b.setSpeed (s, flag ("Adapt with beat by cycles"));
            break;
        }
        case SET_SPEED:         if (press) b.setSpeed ((float) number ("Speed"), flag ("Adapt with beat by cycles")); break;
        case DOUBLE_SPEED:      if (press) b.multiplySpeed (2.0f); break;
        case HALF_SPEED:        if (press) b.multiplySpeed (0.5f); break;
        case TAP_TEMPO:         if (press) b.tapTempo(); break;
        // The flash types have no press test: the release must get through as false, or the
        // members would stay flashed.
        case FLASH:             b.flash (press, false, false); break;
        case SWOP:              b.flash (press, false, true); break;
        case TIMED_FLASH:       b.flash (press, true, false); break;
        case TIMED_SWOP:        b.flash (press, true, true); break;
        case SET_FADE:          setFades (lerp ((float) number ("Fade duration from"), (float) number ("Fade duration to"), v)); break;
        case SET_FADE_FIXED:    setFades ((float) number ("Fade duration")); break;
        case SPEED_MULT:        b.setSpeedMultiplier (between); break;
        case SIZE_MULT:         b.setSizeMultiplier (between); break;
        case SPEED_MULT_FIXED:  if (press) b.setSpeedMultiplier ((float) number ("Fixed value")); break;
        case SIZE_MULT_FIXED:   if (press) b.setSizeMultiplier ((float) number ("Fixed value")); break;
        default:                break;
    }
}

var BundleAction::getValue()
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return {};

    // Copied out under the lock, so the rest needs no bundle and it may be deleted meanwhile.
    Bundle::Applied a;
    {
        const BrainStructureLock structure;
        auto* b = brain->getBundleById ((int) number ("Bundle ID"));
        if (b == nullptr)
            return {};
        a = b->getApplied();
    }

    switch (actionType)
    {
        case SIZE:
            // One fader can show one level only, so the first ticked flag in this order decides,
            // even if the action moves several.
            if (flag ("Move HTP"))      return a.htp;
            if (flag ("Move LTP"))      return a.ltp;
            if (flag ("Move Size"))     return a.size;
            if (flag ("Move Flash"))    return a.flash;
            return {};
        case SPEED:
            // Inverse of the SPEED case in apply(): 300 of 600 reads 0.5. The lower bound keeps a
            // "Max Speed" of 0 from dividing by zero.
            return a.speed / jmax (0.001, number ("Max Speed"));
        case SET_FADE:
        {
            const bool in = flag ("In fade"), out = flag ("Out fade");
            const int n = (in ? 1 : 0) + (out ? 1 : 0);
            // The mean of the ticked fades: 2 s in and 4 s out show as 3 s, with only one ticked
            // its own time counts, and with none the result is 0 without a division.
            const double f = n == 0 ? 0.0 : ((in ? a.inFade : 0.0) + (out ? a.outFade : 0.0)) / n;
            return positionOf (f, number ("Fade duration from"), number ("Fade duration to"));
        }
        // Leads back from the multiplier to the fader, against the lerp that apply() uses for the
        // same two bounds.
        case SPEED_MULT:    return positionOf (a.speedMultiplier, number ("From"), number ("To"));
        case SIZE_MULT:     return positionOf (a.sizeMultiplier, number ("From"), number ("To"));
        // Buttons and fixed values have no position to show, so they return a void var.
        default:            return {};
    }
}
