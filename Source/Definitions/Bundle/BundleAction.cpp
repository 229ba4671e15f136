#include "BundleAction.h"

using namespace juce;

std::vector<std::pair<String, int>> BundleAction::entries()
{
    return { { "Bundle Start", 0 }, { "Bundle Stop", 1 }, { "Bundle Stop Instant", 12 }, { "Bundle Size", 2 }, { "Bundle Set Size", 3 }, { "Bundle Tap Tempo", 7 }, { "Bundle Speed", 4 }, { "Bundle Set Speed", 13 }, { "Bundle Double Speed", 5 }, { "Bundle Half Speed", 6 }, { "Bundle Flash", 8 }, { "Bundle Swop", 9 }, { "Bundle Timed Flash", 10 }, { "Bundle Timed Swop", 11 }, { "Bundle Set Fade", 14 }, { "Bundle Set Fade Fixed", 15 }, { "Bundle speed multiplier", 16 }, { "Bundle size multiplier", 17 }, { "Bundle speed multiplier fixed", 18 }, { "Bundle size multiplier fixed", 19 } };
}

const std::vector<ActionParameters::Spec>& BundleAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "Bundle ID", P::integer, 0, 0, P::maxInt, "Id of the target bundle" },
        { "Max Speed", P::number, 600, 0, P::maxInt, "Speed when your fader is up high", { 4 } },
        { "Speed", P::number, 600, 0, P::maxInt, "Speed you want to give", { 13 } },
        { "Adapt with beat by cycles", P::boolean, 0, 0, 0, "If checked, the speed will be set depending the tap tempo beat by cycle option", { 4, 13 } },
        { "Move HTP", P::boolean, 1, 0, 0, "Change size of HTP Level of cuelists", { 2, 3 } },
        { "Move LTP", P::boolean, 0, 0, 0, "Change size of LTP Level of cuelists", { 2, 3 } },
        { "Move Size", P::boolean, 1, 0, 0, "Change size of effects, carousels, mappers and trackers", { 2, 3 } },
        { "Move Flash", P::boolean, 0, 0, 0, "change flash levels", { 2, 3 } },
        { "Size", P::number, 0, 0, 1, "final size", { 3 } },
        { "Force fade", P::number, 0, 0, P::maxInt, "Force a fade time", { 0, 1 }, {}, true },
        { "In fade", P::boolean, 1, 0, 0, "For effects and carousels only", { 14, 15 } },
        { "Out fade", P::boolean, 1, 0, 0, "For cuelists, effects and carousels", { 14, 15 } },
        { "Fade duration from", P::number, 0, 0, P::maxInt, "", { 14 } },
        { "Fade duration to", P::number, 0, 0, P::maxInt, "", { 14 } },
        { "Fade duration", P::number, 0, 0, P::maxInt, "", { 15 } },
        { "From", P::number, 0, 0, P::maxInt, "Mult from value", { 16, 17 } },
        { "To", P::number, 1, 0, P::maxInt, "Mult from value", { 16, 17 } },
        { "Fixed value", P::number, 1, 0, P::maxInt, "Set the multiplicator to this value", { 18, 19 } } };
    return table;
}
