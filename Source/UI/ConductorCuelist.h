#pragma once

#include "LVEngine.h"
#include "Brain.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cue/Cue.h"

/** What the conductor panels (the cuelist sheet, "Conductor Infos") share:
    the cuelist that "Conductor ID" names, and its cues around the current one. */
namespace ConductorCuelist
{
    /** The cuelist of the engine's "Conductor ID"; null when none or being deleted. */
    inline Cuelist* find (LVEngine* engine)
    {
        if (engine == nullptr || engine->conductorId == nullptr)
            return nullptr;
        auto* brain = Brain::getInstanceWithoutCreating();
        auto* c = brain != nullptr ? brain->getCuelistById (engine->conductorId->intValue()) : nullptr;
        return c != nullptr && ! c->isDeleting ? c : nullptr;
    }

    /** Selects (into the Inspector) the cue offset places from the current one
        (before the first when none is current). */
    inline void inspectCue (LVEngine* engine, int offset)
    {
        auto* cuelist = find (engine);
        if (cuelist == nullptr)
            return;
        const auto list = cuelist->cues.getItemsArray();
        auto* current = cuelist->getCurrentCue();
        const int index = (current != nullptr ? list.indexOf (current) : -1) + offset;
        if (juce::isPositiveAndBelow (index, list.size()))
            list[index]->select (false, true);
    }
}
