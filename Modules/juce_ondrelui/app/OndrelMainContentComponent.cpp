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

    // Last: every window still open draws with it until here.
    if (&LookAndFeel::getDefaultLookAndFeel() == lookAndFeelOD.get())
        LookAndFeel::setDefaultLookAndFeel (nullptr);
    lookAndFeelOD.reset();
}

void OndrelMainContentComponent::installLookAndFeel()
{
    lookAndFeelOD = std::make_unique<LookAndFeelOD>();
    // Tells every desktop component, so windows already open redraw with it.
    LookAndFeel::setDefaultLookAndFeel (lookAndFeelOD.get());

    // The interface font of the settings, glyph caches cleared. Not through
    // applyFontFamily: its deferred relayout has nothing to lay out yet and
    // would outlive a run that ends at once.
    Typeface::clearTypefaceCache();
    if (auto* gs = GlobalSettings::getInstanceWithoutCreating(); gs != nullptr && gs->fontFamily != nullptr)
        lookAndFeelOD->setDefaultSansSerifTypefaceName (gs->fontFamily->getValueDataAsString());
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
    }
}

Outliner* OndrelMainContentComponent::createOutliner (const String& contentName)
{
    return new Outliner (contentName);
}

void OndrelMainContentComponent::afterInit()
{
    auto* m = ShapeShifterManager::getInstance();
    if (m != nullptr && m->openPanels.isEmpty())
        m->loadDefaultLayout();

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
