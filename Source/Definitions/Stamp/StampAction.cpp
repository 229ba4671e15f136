/*
 * Routes a control value to one stamp, found by its ID on each call, and reports that stamp's size
 * back as feedback. Size follows the value, flash and swop need both press and release, and the
 * remaining types act on a press alone. The type numbers in entries() are the ones
 * setValueInternal and getValue branch on.
 */
#include "StampAction.h"
#include "Stamp.h"
#include "Brain.h"

using namespace juce;

std::vector<std::pair<String, int>> StampAction::entries()
{
    return { { "Stamp Start", START }, { "Stamp Stop", STOP }, { "Stamp Stop Instant", STOP_INSTANT }, { "Stamp Toggle", TOGGLE },
             { "Stamp Flash", FLASH }, { "Stamp Swop", SWOP }, { "Stamp Size", SIZE } };
}

const std::vector<ActionParameters::Spec>& StampAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "Stamp ID", P::integer, 0, 0, P::maxInt, "Id oth the target Stamp" },
        { "Force fade", P::number, 0, 0, P::maxInt, "Force a fade time", { START, STOP }, {}, true } };
    return table;
}

void StampAction::setValueInternal (const var& value, const String& origin, int incrementIndex, bool isRelative)
{
    const float v = toFloat (value);

    // Held while the stamp is used: stamps are deleted under it.
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* s = brain != nullptr ? brain->getStampById ((int) number ("Stamp ID")) : nullptr;
    if (s == nullptr)
        return;

    // These three come before the press test: a release must still reach flash() to end the flash,
    // and a size of 0 is a valid level.
    switch (actionType)
    {
        case SIZE:  moveLevel (*s->sizeValue, s->sizeOrigin, v, origin, incrementIndex, isRelative); return;
        case FLASH: s->flash (isPress (v), false); return;
        case SWOP:  s->flash (isPress (v), true); return;
        default:    break;
    }

    if (! isPress (v))
        return;

    switch (actionType)
    {
        // With "Force fade" switched off the fallback of -1 is passed, which forces no time; 0, as
        // in the instant stop, is a real fade time.
        case START:         s->userStart ((float) number ("Force fade", -1)); break;
        case STOP:          s->stop ((float) number ("Force fade", -1)); break;
        case TOGGLE:        if (s->isOn) s->stop (-1); else s->userStart (-1); break;
        case STOP_INSTANT:  s->stop (0); break;
        default:            break;
    }
}

var StampAction::getValue()
{
    if (actionType != SIZE)
        return {};
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* s = brain != nullptr ? brain->getStampById ((int) number ("Stamp ID")) : nullptr;
    if (s == nullptr)
        return {};
    return (double) s->sizeValue->floatValue();
}
