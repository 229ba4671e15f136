/*
 * Builds the tree of project parameters and answers lookups on it. The constructor fills the
 * dashboard, defaults and custom containers, which are members, and attaches them to this
 * container; the destructor has to detach them again. addSize and addStyle make the per-type
 * entries that getDefaultItemSize and getDefaultItemStyle later pick by controllable type. Changes
 * to the server switch or port arrive in onDescendantControllableChanged and are passed on through
 * the applyServerSettings callback.
 */
namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (ProjectSettings)

ProjectSettings::ProjectSettings()
    : ControllableContainer ("Project Settings")
{
    saveAndLoadRecursiveData = true;
    hideInRemoteControl = true;
    defaultHideInRemoteControl = true;

    fullScreenOnStartup = addBoolParameter ("Full Screen on load", "If checked, the app will go full screen when loading the file, otherwise it will go to window mode", false);
    saveLayoutInFile = addBoolParameter ("Save Layout in file", "If checked, this will save the layout in the .tarvelin file", true);

    // The manager is looked up without creating it, so building the settings never brings a
    // dashboard manager into being; the target's root is whatever exists at this moment.
    showDashboardOnStartup = new TargetParameter ("Show Dashboard on startup", "If enabled, the selected dashboard will be the one displayed on startup", "",
                                                  DashboardManager::getInstanceWithoutCreating(), false);
    showDashboardOnStartup->targetType = TargetParameter::CONTAINER;
    showDashboardOnStartup->searchLevel = 0;
    showDashboardOnStartup->canBeDisabled = true;
    dashboardCC.addControllable (showDashboardOnStartup);

    enableServer = dashboardCC.addBoolParameter ("Enable Dashboard Server", "Activates / Deactivates exposing Dashboard as a webserver", false);
    serverPort = new IntParameter ("Server Port", "The port that the server binds to", 9999, 0, 65535, false);
    dashboardCC.addControllable (serverPort);
    password = new StringParameter ("Password", "Password for web clients to access the dashboard, leave empty public access", "");
    dashboardCC.addControllable (password);
    unlockOnce = dashboardCC.addBoolParameter ("Unlock Only Once", "If checked, this will allow to only have to unlock once per session. Refreshing the page will reset the lock.", false);

    dashboardDefaults.editorIsCollapsed = true;
    const String sizeUpper = "Default Size for this type", sizeLower = "Default size for this type", styleText = "Default style for this type";

    triggerSize = addSize ("Trigger Size", sizeUpper);
    boolSize = addSize ("Bool Size", sizeUpper);
    // The numbers are what getDefaultItemStyle hands out, so they must stay in step with the code
    // that reads a style. Lists share them: 10 and 11 are the colour styles for both Bool and
    // Float, and 0, 1, 5, 2 and 3 mean the same in Float and Int.
    boolStyle = addStyle ("Bool Style", styleText, { { "Toggle Checkbox", 22 }, { "Toggle Button", 23 }, { "Momentary Checkbox", 24 },
                                                     { "Momentary Button", 25 }, { "Color Circle", 10 }, { "Color Square", 11 } });
    floatSize = addSize ("Float Size", sizeUpper);
    floatStyle = addStyle ("Float Style", styleText, { { "Horizontal Slider", 0 }, { "Vertical Slider", 1 }, { "Rotary Slider", 5 },
                                                       { "Text", 2 }, { "Time", 3 }, { "Color Circle", 10 }, { "Color Square", 11 } });
    intSize = addSize ("Int Size", sizeLower);
    intStyle = addStyle ("Int Style", styleText, { { "Horizontal Slider", 0 }, { "Vertical Slider", 1 }, { "Rotary Slider", 5 },
                                                   { "Text", 2 }, { "Time", 3 } });
    stringSize = addSize ("String Size", sizeLower);
    // The enum pair carries each other's names; the saved keys follow the names.
    enumSize = addSize ("Enum Style", styleText);
    enumStyle = addStyle ("Enum Size", sizeLower, { { "Horizontal Bar", 20 }, { "Vertical Bar", 21 } });
    colorSize = addSize ("Color Size", sizeLower);
    targetSize = addSize ("Target Size", sizeLower);
    p2dSize = addSize ("Point2D Size", sizeLower);
    p3dSize = addSize ("Point3D Size", sizeLower);

    dashboardCC.addChildContainer (&dashboardDefaults);

    customRangesCC.userCanAddControllables = true;
    customRangesCC.userAddableTypes = StringArray { "Point2D" };
    customRangesCC.saveAndLoadRecursiveData = true;
    customDefinitionsCC.saveAndLoadRecursiveData = true;
    customDefinitionsCC.addChildContainer (&customRangesCC);
    dashboardCC.saveAndLoadRecursiveData = true;

    addChildContainer (&dashboardCC);
    addChildContainer (&customDefinitionsCC);
}

ProjectSettings::~ProjectSettings()
{
    // The children are members: let go of them before they are destroyed.
    isClearing = true;
    ControllableContainer::clear();
}

Point2DParameter* ProjectSettings::addSize (const String& name, const String& description)
{
    auto* p = new Point2DParameter (name, description, false);
    // The same 200 by 40 is the fallback in getDefaultItemSize; change both together, or switching
    // an entry off would give another size than its untouched default.
    p->setDefaultPoint (200.0f, 40.0f);
    p->canBeDisabled = true;
    dashboardDefaults.addControllable (p);
    return p;
}

EnumParameter* ProjectSettings::addStyle (const String& name, const String& description, const std::vector<std::pair<const char*, int>>& options)
{
    auto* p = new EnumParameter (name, description, false);
    // -1 matches what getDefaultItemStyle returns for a disabled entry or a type without styles,
    // so choosing "Default" and switching the entry off have the same result.
    p->addOption ("Default", -1);
    for (auto& o : options)
        p->addOption (o.first, o.second);
    p->canBeDisabled = true;
    dashboardDefaults.addControllable (p);
    return p;
}

// Touches these two parameters only: the layout flag, the server options, the default looks and
// the custom ranges keep their current values here.
void ProjectSettings::reset()
{
    fullScreenOnStartup->resetValue();
    showDashboardOnStartup->resetValue();
}

// Both cases call the same callback, and it also runs when the server is switched off or when the
// port changes while it is off. The callback therefore has to look at the switch itself. It may be
// unset, which leaves the change stored but not applied.
void ProjectSettings::onDescendantControllableChanged (ControllableContainer*, Controllable* c)
{
    if (c == enableServer)
    {
        serverPort->setEnabled (enableServer->boolValue());
        if (applyServerSettings != nullptr)
            applyServerSettings();
    }
    else if (c == serverPort)
    {
        if (applyServerSettings != nullptr)
            applyServerSettings();
    }
}

Point<float> ProjectSettings::getDefaultItemSize (Controllable::Type type)
{
    Point2DParameter* p = nullptr;
    switch (type)
    {
        case Controllable::TRIGGER: p = triggerSize; break;
        case Controllable::BOOLEAN: p = boolSize; break;
        case Controllable::FLOAT:   p = floatSize; break;
        case Controllable::INTEGER: p = intSize; break;
        case Controllable::STRING:  p = stringSize; break;
        case Controllable::ENUM:    p = enumSize; break;
        case Controllable::COLOR:   p = colorSize; break;
        case Controllable::TARGET:  p = targetSize; break;
        case Controllable::POINT2D: p = p2dSize; break;
        case Controllable::POINT3D: p = p3dSize; break;
        case Controllable::CUSTOM:
        default: break;
    }

    // A stored size counts only while its entry is enabled: Float Size at (300, 60) gives 300 by
    // 60, and 200 by 40 once disabled, though the point keeps its value. Types without an entry
    // leave p null and take the same fallback.
    if (p != nullptr && p->enabled)
        return { p->x, p->y };

    return { 200.0f, 40.0f };
}

int ProjectSettings::getDefaultItemStyle (Controllable::Type type)
{
    EnumParameter* p = nullptr;
    switch (type)
    {
        case Controllable::BOOLEAN: p = boolStyle; break;
        case Controllable::FLOAT:   p = floatStyle; break;
        case Controllable::INTEGER: p = intStyle; break;
        case Controllable::ENUM:    p = enumStyle; break;
        case Controllable::CUSTOM:
        case Controllable::TRIGGER:
        case Controllable::STRING:
        case Controllable::POINT2D:
        case Controllable::POINT3D:
        case Controllable::TARGET:
        case Controllable::COLOR:
        default: break;
    }

    // The option's number is returned, not its position in the list: "Toggle Button" gives 23.
    // Types that have no style entry, such as TRIGGER or STRING, leave p null and end at -1.
    if (p != nullptr && p->enabled)
        return (int) p->getValueData();

    return -1;
}

// Reads the container afresh at each call, so the result is a snapshot that later edits don't
// change. A point (0, 10) becomes the range 0 to 10; controllables of other types are skipped.
Array<Point<float>> ProjectSettings::getCustomRanges()
{
    Array<Point<float>> ranges;
    for (auto& c : customRangesCC.getAllControllables())
        if (auto* p = dynamic_cast<Point2DParameter*> (c.get()))
            ranges.add ({ p->x, p->y });
    return ranges;
}

} // namespace juce
