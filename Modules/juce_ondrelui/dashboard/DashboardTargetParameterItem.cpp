/*
 * Adds four naming settings to a parameter item and copies them into the data sent for it. A
 * setting that is switched off leaves its property out altogether, so absence differs from false
 * or a number.
 */
namespace juce
{

DashboardTargetParameterItem::DashboardTargetParameterItem (TargetParameter* t)
    : DashboardParameterItem (t)
{
    showFullAddress = addSetting (new BoolParameter ("Show Full Address", "If checked, this will force show the full address of the target", false, false), true);
    showParentName = addSetting (new BoolParameter ("Show Parent Name", "If checked, this will force show the parent name of the target", false, false), true);
    parentLabelLevel = addSetting (new IntParameter ("Parent Label Level", "If checked, this will force search through X level of parents", 2, 1, 20, false), true);
    showLearnButton = addSetting (new BoolParameter ("Show Learn Button", "If checked, show learn function", false, false), true);
}

var DashboardTargetParameterItem::getServerData()
{
    var data = DashboardParameterItem::getServerData();
    // Writing through o changes data itself, as a var shares its DynamicObject. The base must have
    // returned an object, since o is used unchecked.
    auto* o = data.getDynamicObject();
    if (showFullAddress->enabled)
        o->setProperty ("showFullAddress", showFullAddress->boolValue());
    if (showParentName->enabled)
        o->setProperty ("showParentName", showParentName->boolValue());
    if (parentLabelLevel->enabled)
        o->setProperty ("parentLabelLevel", parentLabelLevel->intValue());
    // Goes out as the number 1 or 0, unlike the two booleans above.
    if (showLearnButton->enabled)
        o->setProperty ("showLearnButton", showLearnButton->boolValue() ? 1 : 0);
    return data;
}

} // namespace juce
