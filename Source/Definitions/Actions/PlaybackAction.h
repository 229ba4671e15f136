#pragma once

#include "ActionKind.h"
#include "Brain.h"

/** What the effect and carousel actions share: one design on two target
    kinds (start and stop with a fade, flash and swop, size with pick-up,
    speeds, seeks, the rows' buddying, blocks and wings, the multipliers).

    Kind names its target's "ID" parameter (`idName`) and tells the few
    differences: how to find the target (`find`), its position in cycles
    (`cyclePositionOf`), whether "Add Seek" stops at 0 (`addSeekStopsAtZero`),
    how its rows change (`changeRows`, on the message thread) and the
    feedback of a type that has none (`noFeedback`).

    Runs on the thread that delivers the value; the target is used under the
    engine's structure lock. */
template <class Kind, class Target>
class PlaybackAction : public ActionKind<Kind>
{
public:
    enum Type
    {
        START = 0, STOP, SIZE, FLASH, SWOP, SPEED, DOUBLE_SPEED, HALF_SPEED,
        TOGGLE = 9, BUDDY_BLOCK_WING, STOP_INSTANT, SET_SEEK, ADD_SEEK, SEEK,
        FLASH_PRESS, FLASH_RELEASE, SWOP_PRESS, SWOP_RELEASE, FIXED_SPEED,
        SPEED_MULT, SIZE_MULT, SPEED_MULT_FIXED, SIZE_MULT_FIXED
    };

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override
    {
        const float v = Action::toFloat (value);
        const int id = (int) this->number (Kind::idName);

        // Held while the target is used: targets are deleted under it.
        const BrainStructureLock structure;
        auto* brain = Brain::getInstanceWithoutCreating();
        if (auto* target = brain != nullptr ? Kind::find (*brain, id) : nullptr)
            apply (*target, v, origin, incrementIndex, isRelative);
    }

    juce::var getValue() override
    {
        const BrainStructureLock structure;
        auto* brain = Brain::getInstanceWithoutCreating();
        auto* t = brain != nullptr ? Kind::find (*brain, (int) this->number (Kind::idName)) : nullptr;
        if (t == nullptr)
            return Kind::noFeedback();

        switch (this->actionType)
        {
            case SIZE:       return (double) t->sizeValue->floatValue();
            case SPEED:      return t->speed->floatValue() / juce::jmax (0.001, this->number ("Max Speed"));
            case SPEED_MULT: return Action::positionOf (t->speedMultiplier->floatValue(), this->number ("From"), this->number ("To"));
            case SIZE_MULT:  return Action::positionOf (t->sizeMultiplier->floatValue(), this->number ("From"), this->number ("To"));
            default:         return Kind::noFeedback();
        }
    }

protected:
    using ActionKind<Kind>::ActionKind;

private:
    void apply (Target& t, float v, const juce::String& origin, int incrementIndex, bool isRelative)
    {
        const bool press = Action::isPress (v);
        auto& position = Kind::cyclePositionOf (t);
        switch (this->actionType)
        {
            // Every value.
            case SIZE:       this->moveLevel (*t.sizeValue, t.sizeOrigin, v, origin, incrementIndex, isRelative); return;
            case FLASH:      t.flash (press, false); return;
            case SWOP:       t.flash (press, true); return;
            case SPEED:
            {
                const float s = (float) this->number ("Max Speed") * v;
                t.speed->setValue (isRelative ? t.speed->floatValue() + s : s);
                return;
            }
            case SEEK:       position = (double) Action::lerp ((float) this->number ("Seek From"), (float) this->number ("Seek To"), v); return;
            case SPEED_MULT: t.speedMultiplier->setValue (Action::lerp ((float) this->number ("From"), (float) this->number ("To"), v)); return;
            case SIZE_MULT:  t.sizeMultiplier->setValue (Action::lerp ((float) this->number ("From"), (float) this->number ("To"), v)); return;
            default:         break;
        }

        if (! press)
            return;

        switch (this->actionType)
        {
            case START:            t.userStart ((float) this->number ("Force fade", -1)); break;
            case STOP:             t.stop ((float) this->number ("Force fade", -1)); break;
            case DOUBLE_SPEED:     t.speed->setValue (t.speed->floatValue() * 2.0f); break;
            case HALF_SPEED:       t.speed->setValue (t.speed->floatValue() * 0.5f); break;
            case TOGGLE:
                if (t.isOn)
                    t.stop (-1);
                else
                    t.userStart (-1);
                break;
            case STOP_INSTANT:     t.stop (0); break;
            case SET_SEEK:         position = juce::jmax (0.0, this->number ("Seek")); break;
            case ADD_SEEK:
            {
                const double moved = position.load() + this->number ("Seek");
                position = Kind::addSeekStopsAtZero ? juce::jmax (0.0, moved) : moved;
                break;
            }
            case FLASH_PRESS:      t.flash (true, false); break;
            case FLASH_RELEASE:    t.flash (false, false); break;
            case SWOP_PRESS:       t.flash (true, true); break;
            case SWOP_RELEASE:     t.flash (false, false); break;
            case FIXED_SPEED:      t.speed->setValue (this->number ("Fixed speed")); break;
            case SPEED_MULT_FIXED: t.speedMultiplier->setValue (this->number ("Fixed value")); break;
            case SIZE_MULT_FIXED:  t.sizeMultiplier->setValue (this->number ("Fixed value")); break;
            case BUDDY_BLOCK_WING:
            {
                auto* which = dynamic_cast<juce::EnumParameter*> (this->param ("Parameter"));
                auto* mode = dynamic_cast<juce::EnumParameter*> (this->param ("Action"));
                const juce::String part = which != nullptr ? which->getValueKey() : juce::String ("Buddy");
                const bool add = mode != nullptr && mode->getValueKey() == "Add";
                const int amount = (int) this->number ("Amount"), row = (int) this->number ("Row"), paramNumber = (int) this->number ("Param");
                // Rows are edited on the message thread; a receiver thread never waits for it.
                juce::MessageManager::callAsync ([target = t.getWeakSelf(), part, add, amount, row, paramNumber]
                {
                    if (auto* alive = dynamic_cast<Target*> (target.get()))
                        Kind::changeRows (*alive, part, add, amount, row, paramNumber);
                });
                break;
            }
            default:
                break;
        }
    }
};
