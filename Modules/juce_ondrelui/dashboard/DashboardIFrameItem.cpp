/*
 * Holds one URL setting, adds it to the description web clients receive, and tags the item's
 * feedback objects with its type, so that clients can tell which kind sent them.
 */
namespace juce
{

DashboardIFrameItem::DashboardIFrameItem (var)
    : DashboardItem ("IFrame")
{
    url = addSetting (new StringParameter ("URL", "URL of the iFrame to show", defaultURL));
}

var DashboardIFrameItem::getServerData()
{
    var data = DashboardItem::getServerData();
    data.getDynamicObject()->setProperty ("url", url->stringValue());
    return data;
}

var DashboardIFrameItem::getFeedbackData (Parameter* p)
{
    var data = DashboardItem::getFeedbackData (p);
    if (auto* o = data.getDynamicObject())
        o->setProperty ("targetType", getTypeString());
    return data;
}

} // namespace juce
