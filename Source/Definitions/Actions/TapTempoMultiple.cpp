/*
 * On a press, taps the tempo of each registered cuelist or effect whose ID lies in the range given
 * by two parameters, both ends included. The objects are collected and sorted first and tapped
 * afterwards, all under one hold of the engine's structure lock, so none can be deleted between
 * being found and being tapped.
 */
#include "TapTempoMultiple.h"
#include "ActionFactory.h"
#include "ActionParameters.h"
#include "Brain.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Effect/Effect.h"

using namespace juce;

const std::vector<ActionParameters::Spec>& TapTempoMultiple::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "First ID", P::integer, 0, 0, P::maxInt, "Id of the first target" },
        { "Last ID", P::integer, 0, 0, P::maxInt, "Id of the last target" } };
    return table;
}

TapTempoMultiple::TapTempoMultiple (var params)
    : ActionKind (params)
{
}

TapTempoMultiple::~TapTempoMultiple() = default;

std::vector<std::pair<String, int>> TapTempoMultiple::entries()
{
    return { { "Cuelist", CUELISTS }, { "FX", EFFECTS }, { "Carousel", CAROUSELS } };
}

void TapTempoMultiple::setValueInternal (const var& value, const String&, int, bool)
{
    if (! isPress (toFloat (value)) || actionType == CAROUSELS)   // carousels keep no tempo yet
        return;

    const int first = (int) number ("First ID"), last = (int) number ("Last ID");
    // The IDs may be entered either way round: 9 and 4 give the range 4 to 9.
    const int low = jmin (first, last), high = jmax (first, last);

    // The registered objects in the range, in ID order: the range may be far
    // wider than what exists. Held while they are tapped: objects die under it.
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return;

    // Generic, so that the same code serves the cuelist and the effect list; the element type is
    // taken from the list passed in.
    auto tapInRange = [low, high] (auto objects)
    {
        std::vector<std::pair<int, decltype (objects.getFirst())>> found;
        for (auto* o : objects)
            if (const int id = o->id->intValue(); id >= low && id <= high)
                found.emplace_back (id, o);
        // Compares the IDs alone, so the order of two objects with an equal ID is not defined.
        std::sort (found.begin(), found.end(), [] (auto& a, auto& b) { return a.first < b.first; });
        for (auto& entry : found)
            entry.second->tapTempo();
    };

    if (actionType == CUELISTS)
        tapInRange (brain->getAllCuelists());
    else
        tapInRange (brain->getAllEffects());
}
