namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (ShapeShifterManager)

ShapeShifterManager::ShapeShifterManager()
    : hasMainWindow ([] { return Engine::hasMainWindow(); })
{
}

ShapeShifterManager::~ShapeShifterManager()
{
    for (auto* w : openWindows)
        w->clear();
    openWindows.clear();

    // The containers let go of the panels before the manager deletes them.
    for (auto* p : openPanels)
    {
        p->removeShapeShifterPanelListener (this);
        if (auto* container = p->parentContainer)
            container->removeShifter (p, false, true, false);
    }
    rootContainer.clear();
    openPanels.clear();
}

ShapeShifterContent* ShapeShifterManager::showContent (const String& contentName)
{
    if (! hasMainWindow())
        return nullptr;

    for (auto* p : openPanels)
    {
        if (auto* c = p->getContentForName (contentName))
        {
            p->setCurrentContent (c);
            for (auto* w : openWindows)
            {
                if (w->panel == p)
                {
                    w->toFront (true);
                    break;
                }
            }
            return p->currentContent;
        }
    }

    auto* factory = ShapeShifterFactory::getInstance();
    auto* content = factory != nullptr ? factory->createContentForName (contentName) : nullptr;
    if (content == nullptr)
        return nullptr;

    auto* panel = createPanel (content);
    if (! rootContainer.shifters.isEmpty())
        showPanelWindow (panel, { 100, 100, 300, 500 });
    else
        rootContainer.insertPanelAt (panel, 0, true);

    return content;
}

ShapeShifterPanel* ShapeShifterManager::createPanel (ShapeShifterContent* content, ShapeShifterPanelTab* sourceTab)
{
    if (! hasMainWindow())
    {
        delete content;
        return nullptr;
    }

    auto* panel = new ShapeShifterPanel (content, sourceTab);
    panel->addShapeShifterPanelListener (this);
    openPanels.add (panel);
    return panel;
}

void ShapeShifterManager::removePanel (ShapeShifterPanel* panel)
{
    if (panel == nullptr || ! openPanels.contains (panel))
        return;

    panel->removeShapeShifterPanelListener (this);
    if (auto* container = panel->parentContainer)
        container->removeShifter (panel, false, true, true);
    openPanels.removeObject (panel, true);
}

ShapeShifterWindow* ShapeShifterManager::showPanelWindow (ShapeShifterPanel* panel, Rectangle<int> bounds)
{
    if (panel == nullptr || ! hasMainWindow())
        return nullptr;

    auto* w = new ShapeShifterWindow (panel, bounds);
    openWindows.add (w);
    w->toFront (true);
    return w;
}

void ShapeShifterManager::closePanelWindow (ShapeShifterWindow* window, bool doRemovePanel)
{
    if (window == nullptr || ! openWindows.contains (window))
        return;

    auto* panel = window->panel;
    window->clear();
    window->removeFromDesktop();
    if (doRemovePanel)
        removePanel (panel);
    openWindows.removeObject (window, true);
}

void ShapeShifterManager::clearAllPanelsAndWindows()
{
    while (! openWindows.isEmpty())
        closePanelWindow (openWindows.getFirst(), true);
    while (! openPanels.isEmpty())
        removePanel (openPanels.getFirst());
    while (! rootContainer.shifters.isEmpty())
        rootContainer.removeShifter (rootContainer.shifters.getFirst(), true, true, true);
}

var ShapeShifterManager::getCurrentLayout()
{
    if (! hasMainWindow())
        return windowlessLayout;

    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("mainLayout", rootContainer.getCurrentLayout());

    var windowsData;
    for (auto* w : openWindows)
        windowsData.append (w->getCurrentLayout());
    data.getDynamicObject()->setProperty ("windows", windowsData);
    return data;
}

void ShapeShifterManager::loadLayout (var layout)
{
    if (! layout.isObject())
        return;

    if (! hasMainWindow())
    {
        windowlessLayout = layout;
        return;
    }

    clearAllPanelsAndWindows();

    // The root stays a column whatever the record says.
    rootContainer.loadLayout (layout.getProperty ("mainLayout", var()));

    if (auto* windows = layout.getProperty ("windows", var()).getArray())
    {
        for (auto& w : *windows)
        {
            if (auto* panel = createPanel (nullptr))
            {
                panel->loadLayout (w.getProperty ("panel", var()));
                showPanelWindow (panel, { (int) w.getProperty ("x", 0), (int) w.getProperty ("y", 0),
                                          (int) w.getProperty ("width", 0), (int) w.getProperty ("height", 0) });
            }
        }
    }

    if (auto* first = openPanels.getFirst(); first != nullptr && first->isShowing())
        first->grabKeyboardFocus();
}

void ShapeShifterManager::loadDefaultLayout()
{
    if (defaultLayoutText.isNotEmpty())
        loadLayout (JSON::parse (defaultLayoutText));
}

PopupMenu ShapeShifterManager::createViewMenu()
{
    PopupMenu menu;
    StringArray categoryOrder;
    std::map<String, PopupMenu> categoryMenus;

    auto* factory = ShapeShifterFactory::getInstance();
    if (factory == nullptr)
        return menu;

    for (int i = 0; i < factory->defs.size(); ++i)
    {
        const String& name = factory->defs.getUnchecked (i)->contentName;
        const int itemID = panelCommandBase + i + 1;

        if (! panelCategories.contains (name))
        {
            menu.addItem (itemID, name);
            continue;
        }

        const String category = panelCategories[name];
        categoryOrder.addIfNotAlreadyThere (category);
        categoryMenus[category].addItem (itemID, name);
    }

    for (auto& category : categoryOrder)
        if (category.isNotEmpty())
            menu.addSubMenu (category, categoryMenus[category]);

    return menu;
}

void ShapeShifterManager::handleViewMenuCommand (int commandID)
{
    auto* factory = ShapeShifterFactory::getInstance();
    const int n = commandID - panelCommandBase;
    if (factory != nullptr && n >= 1 && n <= factory->defs.size())
        showContent (factory->defs.getUnchecked (n - 1)->contentName);
}

} // namespace juce
