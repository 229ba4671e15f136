/*
 * Gives dashboard items their visibility setting, their basic description for web clients and the
 * feedback of their own parameters. Value changes and state changes both end in
 * notifyParameterFeedback(), which builds its object through the virtual getFeedbackData(), so a
 * kind's override applies to both. The static helpers turn enum options and 2D editor flags into
 * the form clients read.
 */
namespace juce
{

DashboardItem::DashboardItem (const String& name)
    : BaseItem (name, false)
{
    isVisible = addBoolParameter ("Is Visible", "Should this item be visible", true);

    // The manager's editor lists no item; the inspector edits the item's place.
    hideInEditor = true;
    viewUIPosition->hideInEditor = false;
    viewUISize->hideInEditor = false;
    locked->hideInEditor = false;

    viewUISize->setPoint (400, 300);
}

DashboardItem::~DashboardItem()
{
    // The flag goes up before the BaseItem part is torn down, so changes made during that teardown
    // reach no feedback listener.
    stopBroadcasting();
}

bool DashboardItem::engineIsClearing()
{
    auto* engine = Engine::mainEngine;
    // Without an engine the answer is false, and reporting goes on.
    return engine != nullptr && engine->isClearing;
}

ColorParameter* DashboardItem::newColourSetting (const String& name, const String& description,
                                                 std::array<float, 4> rgba, bool enabled)
{
    auto* p = new ColorParameter (name, description, Colours::black, enabled);
    // The constructor's black is only a placeholder. The four components become the default, and
    // resetValue() then brings the value to it: { 0.4f, 0.4f, 0.4f, 0.05f } gives a grey at 5%
    // opacity.
    p->setDefaultValue (Array<var> { (double) rgba[0], (double) rgba[1], (double) rgba[2], (double) rgba[3] }, false);
    p->resetValue (true);
    return p;
}

Array<var> DashboardItem::getOptionsData (EnumParameter* e)
{
    Array<var> options;
    for (auto& key : e->getAllKeys())
    {
        var option (new DynamicObject());
        option.getDynamicObject()->setProperty ("key", key);
        // A key without an entry still gives an option, but one with no "id".
        if (auto* entry = e->getEntryForKey (key))
            option.getDynamicObject()->setProperty ("id", entry->data);
        options.add (option);
    }
    return options;
}

void DashboardItem::addCanvasFlags (DynamicObject& o, Point2DParameter* p)
{
    o.setProperty ("stretchMode", p->extendedEditorStretchMode);
    o.setProperty ("invertX", p->extendedEditorInvertX);
    o.setProperty ("invertY", p->extendedEditorInvertY);
}

Dashboard* DashboardItem::findParentDashboard() const
{
    // The climb starts at the item's parent and passes through groups, so an item nested in
    // several groups finds the same dashboard as its outermost group. An item that is not placed
    // gives null.
    for (auto* cc = parentContainer.get(); cc != nullptr; cc = cc->parentContainer.get())
        if (auto* d = dynamic_cast<Dashboard*> (cc))
            return d;
    return nullptr;
}

var DashboardItem::getServerData()
{
    var data (new DynamicObject());
    auto* o = data.getDynamicObject();
    o->setProperty ("name", shortName);
    o->setProperty ("itemControlAddress", getControlAddress (DashboardManager::getInstanceWithoutCreating()));
    o->setProperty ("type", getTypeString());
    o->setProperty ("position", viewUIPosition->getValue());
    o->setProperty ("size", viewUISize->getValue());
    o->setProperty ("isVisible", isVisible->boolValue());
    return data;
}

void DashboardItem::onOwnParameterChangedInternal (Parameter* p)
{
    notifyParameterFeedback (p);
}

void DashboardItem::onControllableStateChanged (Controllable* c)
{
    BaseItem::onControllableStateChanged (c);

    // Only the item's own settings; a trigger's state says nothing to clients.
    if (c != nullptr && c->parentContainer.get() == this)
        if (auto* p = dynamic_cast<Parameter*> (c))
            notifyParameterFeedback (p);
}

} // namespace juce
