/*
 * Builds the parameters of one selection line and turns them into a plain Recipe, so a reader
 * works on copied values instead of live parameters. The display of the last ID follows the range
 * switch, and a change there also asks the editor to rebuild.
 */
#include "BundleSelection.h"
#include "Definitions/Common/ParameterFactory.h"

using namespace juce;

BundleSelection::BundleSelection (var creationData)
    : BaseItem (ParameterFactory::textOr (creationData, "name", "Selection")),
      params (creationData)
{
    action = new EnumParameter ("Action", "Do you wan to add or remove elements to selection ?");
    action->addOption ("+", "add")->addOption ("-", "remove");
    addControllable (action);

    targetType = new EnumParameter ("Target type", "What kinf of element are you targetting ?");
    targetType->addOption ("Cuelist", "cuelist")->addOption ("Effect", "effect")->addOption ("Carousel", "carousel")
               ->addOption ("Mapper", "mapper")->addOption ("Tracker", "tracker")->addOption ("Solo pool", "solopool");
    addControllable (targetType);

    firstId = ParameterFactory::addInteger (*this, "ID", "ID of the first element", 0, 0);
    thru = addBoolParameter ("Thru", "Do you want to add multiple elements ?", false);
    lastId = ParameterFactory::addInteger (*this, "Last ID", "ID of the last element (only if thru checked)", 0, 0);

    updateVisibility();
}

BundleSelection::~BundleSelection() = default;

BundleSelection::Recipe BundleSelection::getRecipe()
{
    Recipe r;
    r.adds = action->getValueData().toString() == "add";
    r.kind = targetType->getValueData().toString();
    r.low = firstId->intValue();
    // Without the range both ends are the first ID, so a leftover last ID has no effect.
    r.high = thru->boolValue() ? lastId->intValue() : r.low;
    // Keeps low <= high: 8 thru 3 is read as low 3 and high 8.
    if (r.high < r.low)
        std::swap (r.low, r.high);
    return r;
}

void BundleSelection::updateVisibility()
{
    lastId->hideInEditor = ! thru->boolValue();
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void BundleSelection::onOwnParameterChangedInternal (Parameter* p)
{
    // A new target type changes no visibility here, but it still needs the editor rebuild that
    // updateVisibility posts.
    if (p == thru || p == targetType)
        updateVisibility();
}
