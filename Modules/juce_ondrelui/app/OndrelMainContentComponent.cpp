namespace juce
{

OndrelMainContentComponent::OndrelMainContentComponent()
{
    setSize (800, 600);
    installLookAndFeel();
}

OndrelMainContentComponent::~OndrelMainContentComponent()
{
    if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
        removeChildComponent (&m->rootContainer);
    ShapeShifterManager::deleteInstance();
    OndrelUITimers::deleteInstance();
    tooltipWindow.reset();
}

void OndrelMainContentComponent::paint (Graphics& g)
{
    g.fillAll (Colour::fromFloatRGBA (0.0952f, 0.0952f, 0.0952f, 1.0f));
}

void OndrelMainContentComponent::resized()
{
    if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
        m->rootContainer.setBounds (getLocalBounds());
}

void OndrelMainContentComponent::setupPanelsAndCommands()
{
    if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<TooltipWindow> (this);

    if (auto* factory = ShapeShifterFactory::getInstance())
    {
        factory->addDefinition ("Inspector", [] (const String& name) -> ShapeShifterContent* { return new InspectorUI (name); });
        factory->addDefinition ("Outliner", [this] (const String& name) -> ShapeShifterContent* { return createOutliner (name); });
    }

    if (auto* m = ShapeShifterManager::getInstance())
    {
        addAndMakeVisible (m->rootContainer);
        resized();
        if (auto* commands = OndrelApplication::getCommandManager())
            m->registerLayoutCommands (*commands);
    }
}

Outliner* OndrelMainContentComponent::createOutliner (const String& contentName)
{
    return new Outliner (contentName);
}

void OndrelMainContentComponent::afterInit()
{
    auto* props = OndrelApplication::getAppProperties();
    auto* settings = props != nullptr ? props->getUserSettings() : nullptr;
    if (auto* m = ShapeShifterManager::getInstance())
        m->restoreLayoutAtStart (settings != nullptr ? settings->getValue ("lastVersion", "0") : String ("0"),
                                 OndrelApplication::getAppVersion());

    if (isShowing())
        grabKeyboardFocus();
}

StringArray OndrelMainContentComponent::getMenuBarNames()
{
    return { "View" };
}

PopupMenu OndrelMainContentComponent::getMenuForIndex (int, const String& menuName)
{
    if (menuName == "View")
        if (auto* m = ShapeShifterManager::getInstance())
            return m->createViewMenu();
    return {};
}

void OndrelMainContentComponent::menuItemSelected (int menuItemID, int topLevelMenuIndex)
{
    if (topLevelMenuIndex == 0)
        if (auto* m = ShapeShifterManager::getInstance())
            m->handleViewMenuCommand (menuItemID);
}

} // namespace juce
