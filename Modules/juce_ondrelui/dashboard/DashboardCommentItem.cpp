/*
 * Sets up a text item with its own size, colour and background alpha, and adds these to the data
 * the base item sends to web clients. It has no target, so its feedback carries the item's own
 * type as "targetType".
 */
namespace juce
{

DashboardCommentItem::DashboardCommentItem()
    : DashboardItem ("Comment")
{
    auto* app = JUCEApplicationBase::getInstance();
    // Without an application instance a fixed name fills the default text.
    const String appName = app != nullptr ? app->getApplicationName() : String ("Lumivar");

    text = addSetting (new StringParameter ("Text", "The comment text", "I Love " + appName + " !"));
    text->multiline = true;
    size = addSetting (new FloatParameter ("Size", "The text size", 14, 0, 80));
    size->defaultUI = FloatParameter::LABEL;

    // Comes first: the next lines use colorParameter.
    enableItemColor();
    // Changing the default leaves the current value to the reset below, so a new comment starts
    // light grey and that grey counts as its default.
    colorParameter->setDefaultValue (Array<var> { 0.8, 0.8, 0.8, 1.0 }, false);
    colorParameter->resetValue (true);

    bgAlpha = addSetting (new FloatParameter ("Background Alpha", "The alpha", 0, 0, 1));
}

var DashboardCommentItem::getServerData()
{
    var data = DashboardItem::getServerData();
    auto* o = data.getDynamicObject();
    o->setProperty ("text", text->stringValue());
    o->setProperty ("size", size->floatValue());
    o->setProperty ("color", colorParameter->getValue());
    o->setProperty ("backgroundAlpha", bgAlpha->floatValue());
    return data;
}

var DashboardCommentItem::getFeedbackData (Parameter* p)
{
    var data = DashboardItem::getFeedbackData (p);
    if (auto* o = data.getDynamicObject())
        o->setProperty ("targetType", getTypeString());
    return data;
}

} // namespace juce
