/*
 * Holds the main window's content together, in two stages: construction gives it a size and
 * installs the look and feel, and setupPanelsAndCommands later adds commands, renderer, engine
 * callbacks and the panel area. Commands from menus and keys go through the application's command
 * manager, which starts its search at this component; OndrelMainComponentCommands answers first,
 * then the application object. During a project load the engine's callbacks show and remove an
 * overlay, choose the window mode and then select the start-up dashboard. The destructor takes the
 * connections down in a deliberate order and has to work for a component that was never set up.
 */
#include <juce_ondrelui/help/HelpPanel.h>
#include <juce_ondrelui/warning/ui/WarningReporterPanel.h>
#include <juce_ondrelui/parrot/ui/ParrotManagerUI.h>
#include <juce_ondrelui/dashboard/ui/DashboardManagerView.h>

namespace juce
{

OndrelMainContentComponent::OndrelMainContentComponent()
{
    // Growing from 0 x 0 calls resized at once, before there is an overlay and perhaps before
    // there is a panel manager, which is why resized tests for both.
    setSize (800, 600);
    installLookAndFeel();
}

// The getInstanceWithoutCreating calls keep the teardown from making a singleton merely to
// disconnect from it.
OndrelMainContentComponent::~OndrelMainContentComponent()
{
    if (auto* e = Engine::mainEngine)
        e->removeEngineListener (this);
    if (auto* gs = GlobalSettings::getInstanceWithoutCreating())
    {
        // The renderer callback captures this component, and the settings object may live on, so
        // both callbacks are emptied before anything else is taken apart.
        gs->applyAlwaysOnTop = nullptr;
        gs->applyRendererSetting = nullptr;
    }
    // If another target has been installed since, it stays in place.
    if (auto* cm = OndrelApplication::getCommandManager(); cm != nullptr && cm->getFirstCommandTarget (0) == this)
        cm->setFirstCommandTarget (nullptr);
    loadingOverlay.reset();
    // The context is detached while this component and its children are still whole, and before
    // the X event watching stops, because the GL thread makes X calls until then. In a destructor
    // the virtual call reaches this class's version, as the derived part is already gone.
    clearOpenGL();
    if (auto* dispatcher = QueuedXEventsDispatcher::getInstanceWithoutCreating())
        dispatcher->setWatching (false);
    openGLContext.reset();
    // The container is a member of the manager, and being a child component gives no ownership. It
    // leaves the child list before deleteInstance destroys it.
    if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
        removeChildComponent (&m->rootContainer);
    ShapeShifterManager::deleteInstance();
    OndrelUITimers::deleteInstance();
    tooltipWindow.reset();

    // Last: every window still open draws with it until here.
    if (&LookAndFeel::getDefaultLookAndFeel() == lookAndFeelOD.get())
        LookAndFeel::setDefaultLookAndFeel (nullptr);
    // By now JUCE's default no longer points here: passing null to setDefaultLookAndFeel brings
    // back JUCE's built-in one.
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
    // Without settings, or without a font entry in them, the typeface LookAndFeelOD chose itself
    // stays.
    if (auto* gs = GlobalSettings::getInstanceWithoutCreating(); gs != nullptr && gs->fontFamily != nullptr)
        lookAndFeelOD->setDefaultSansSerifTypefaceName (gs->fontFamily->getValueDataAsString());
}

void OndrelMainContentComponent::paint (Graphics& g)
{
    // An opaque dark grey, about 24 of 255 in each channel, seen wherever no panel covers the
    // content.
    g.fillAll (Colour::fromFloatRGBA (0.0952f, 0.0952f, 0.0952f, 1.0f));
}

void OndrelMainContentComponent::resized()
{
    if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
        m->rootContainer.setBounds (getLocalBounds());
    if (loadingOverlay != nullptr)
        loadingOverlay->setBounds (getLocalBounds());
}

void OndrelMainContentComponent::setupPanelsAndCommands()
{
    // With this component as its parent, the tooltip window shows its tips inside the content
    // instead of as a desktop window of its own.
    if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<TooltipWindow> (this);
    if (fileDialogKeyboard == nullptr)
        fileDialogKeyboard = std::make_unique<FileDialogKeyboard>();

    registerCommands();
    connectWindowSettings();
    // Applies the renderer setting for the first time; the callback stored just before runs the
    // same method again.
    setupOpenGL();
    // Listening starts here and not in the constructor, so a component that is never set up gets
    // no load callbacks and leaves the window mode alone.
    if (auto* e = Engine::mainEngine)
        e->addEngineListener (this);

    if (auto* factory = ShapeShifterFactory::getInstance())
    {
        factory->addDefinition ("Inspector", [] (const String& name) -> ShapeShifterContent* { return new InspectorUI (name); });
        // Goes through the virtual createOutliner, so a derived application can supply its own
        // Outliner; the capture of this is for that call.
        factory->addDefinition ("Outliner", [this] (const String& name) -> ShapeShifterContent* { return createOutliner (name); });
        factory->addDefinition ("Dashboard", &DashboardManagerView::create);
        factory->addDefinition (ParrotManager::panelName, &ParrotManagerUI::create);
        factory->addDefinition (Detective::panelName, &DetectivePanel::create);
        factory->addDefinition ("Help", [] (const String& name) -> ShapeShifterContent* { return new HelpPanel (name); });
        factory->addDefinition ("Warnings", [] (const String& name) -> ShapeShifterContent* { return new WarningReporterPanel (name); });
        factory->addDefinition ("Logger", [] (const String& name) -> ShapeShifterContent* { return new CustomLoggerUI (name, CustomLogger::getInstance()); });
    }

    if (auto* m = ShapeShifterManager::getInstance())
    {
        addAndMakeVisible (m->rootContainer);
        // This component already has its size, so no resize need follow; without this call the new
        // container would keep its old bounds until the window changes.
        resized();
    }
}

Outliner* OndrelMainContentComponent::createOutliner (const String& contentName)
{
    return new Outliner (contentName);
}

void OndrelMainContentComponent::afterInit()
{
    auto* settings = OndrelApplication::getPreferences();
    // A missing preferences store and a missing "lastVersion" entry both give "0", so a first run
    // is treated as coming from another version.
    if (auto* m = ShapeShifterManager::getInstance())
        m->restoreLayoutAtStart (settings != nullptr ? settings->getValue ("lastVersion", "0") : String ("0"),
                                 OndrelApplication::getAppVersion());

    // JUCE can give keyboard focus only to a component that is showing.
    if (isShowing())
        grabKeyboardFocus();
}

namespace
{
    /** The engine's "recentFiles", most recent first. */
    RecentlyOpenedFilesList readRecentFiles()
    {
        RecentlyOpenedFilesList recent;
        // Set before restoring, because the list cuts itself to its limit while it restores, and
        // JUCE's own limit is 10.
        recent.setMaxNumberOfItems (Engine::maxRecentFiles);
        if (auto* e = Engine::mainEngine; e != nullptr && e->getPreferences() != nullptr)
            recent.restoreFromString (e->getPreferences()->getValue ("recentFiles"));
        return recent;
    }
}

StringArray OndrelMainContentComponent::getMenuBarNames()
{
    // The order matters: getMenuForIndex goes by name, but menuItemSelected knows View by its
    // position, 2.
    return { "File", "Edit", "View" };
}

PopupMenu OndrelMainContentComponent::getMenuForIndex (int, const String& menuName)
{
    if (menuName == "File")
        return createFileMenu();
    if (menuName == "Edit")
        return createEditMenu();
    if (menuName == "View")
    {
        PopupMenu menu;
        if (auto* m = ShapeShifterManager::getInstance())
            menu = m->createViewMenu();
        menu.addSeparator();
        if (auto* cm = OndrelApplication::getCommandManager())
            menu.addCommandItem (cm, OndrelMainComponentCommands::toggleKioskMode);
        return menu;
    }
    return {};
}

void OndrelMainContentComponent::menuItemSelected (int menuItemID, int topLevelMenuIndex)
{
    if (topLevelMenuIndex == 2)
    {
        // The command manager runs the kiosk toggle itself, yet the chosen id still arrives here.
        // It is held back so that the panel manager gets its own entries' ids alone.
        if (menuItemID != OndrelMainComponentCommands::toggleKioskMode)
            if (auto* m = ShapeShifterManager::getInstance())
                m->handleViewMenuCommand (menuItemID);
        return;
    }

    // A recent file replaces the project through the save prompt like any open.
    if (menuItemID >= firstRecentFileID && menuItemID < firstRecentFileID + 100)
    {
        // The list is read afresh, so the position is checked against its present length: id 103
        // means position 3, which is ignored when three files are left.
        const auto recent = readRecentFiles();
        const int index = menuItemID - firstRecentFileID;
        if (auto* e = Engine::mainEngine; e != nullptr && index < recent.getNumFiles())
            e->openFileAfterSaveCheck (recent.getFile (index));
    }
}

PopupMenu OndrelMainContentComponent::createFileMenu()
{
    using C = OndrelMainComponentCommands;
    PopupMenu menu;
    auto* cm = OndrelApplication::getCommandManager();
    if (cm == nullptr)
        return menu;

    // Name, enabled state and shortcut come from the manager's registered commands. An id that is
    // not registered adds no entry, so registerCommands has to run before the menus are of use.
    menu.addCommandItem (cm, C::newFile);
    menu.addCommandItem (cm, C::open);
    menu.addCommandItem (cm, C::openLastDocument);

    // Files that are gone are left out; the others keep their stored positions' ids.
    PopupMenu recentMenu;
    const auto recent = readRecentFiles();
    // With three stored files and the middle one gone, the entries get ids 100 and 102, so
    // menuItemSelected still finds the right file by subtracting 100.
    for (int i = 0; i < recent.getNumFiles(); ++i)
        if (recent.getFile (i).existsAsFile())
            recentMenu.addItem (firstRecentFileID + i, recent.getFile (i).getFullPathName());
    // JUCE shows the submenu disabled when it has no entries.
    menu.addSubMenu ("Open recent file", recentMenu);

    menu.addCommandItem (cm, C::save);
    menu.addCommandItem (cm, C::saveAs);
    menu.addCommandItem (cm, C::saveCopy);
    menu.addSeparator();
    menu.addCommandItem (cm, C::projectSettings);
    menu.addCommandItem (cm, C::preferences);
    menu.addCommandItem (cm, C::clearPreferences);
    // Entries added here must keep their ids outside 100 to 199, which menuItemSelected takes for
    // recent files.
    addFileMenuItems (menu);
    menu.addSeparator();
    menu.addCommandItem (cm, C::checkForUpdates);
    menu.addCommandItem (cm, C::updateDashboardFiles);
    menu.addSeparator();
    menu.addCommandItem (cm, C::quit);
    return menu;
}

PopupMenu OndrelMainContentComponent::createEditMenu()
{
    using C = OndrelMainComponentCommands;
    PopupMenu menu;
    auto* cm = OndrelApplication::getCommandManager();
    if (cm == nullptr)
        return menu;

    for (auto id : { C::undo, C::redo })
        menu.addCommandItem (cm, id);
    menu.addSeparator();
    for (auto id : { C::selectAll, C::selectPreviousItem, C::selectNextItem, C::copyItems, C::cutItems, C::pasteItems, C::deleteItems })
        menu.addCommandItem (cm, id);
    menu.addSeparator();
    menu.addCommandItem (cm, C::toggleDashboardEditMode);
    return menu;
}

//==============================================================================
ApplicationCommandTarget* OndrelMainContentComponent::getNextCommandTarget()
{
    // The panel system's layout commands come next in the chain.
    if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
        return m->getLayoutCommandTarget();
    // Reached while there is no panel manager; the search then goes on through the parent
    // components.
    return findFirstTargetParentComponent();
}

void OndrelMainContentComponent::getAllCommands (Array<CommandID>& commands)
{
    OndrelMainComponentCommands::getAllCommands (commands);
}

void OndrelMainContentComponent::getCommandInfo (CommandID commandID, ApplicationCommandInfo& result)
{
    if (! OndrelMainComponentCommands::getCommandInfo (commandID, result))
        if (auto* app = JUCEApplication::getInstance())
            app->getCommandInfo (commandID, result);
}

bool OndrelMainContentComponent::perform (const InvocationInfo& info)
{
    // The same order as in getCommandInfo, so an id is carried out by the side that described it.
    if (OndrelMainComponentCommands::perform (info))
        return true;
    auto* app = JUCEApplication::getInstance();
    return app != nullptr && app->perform (info);
}

void OndrelMainContentComponent::registerCommands()
{
    auto* cm = OndrelApplication::getCommandManager();
    if (cm == nullptr)
        return;

    // Calls back into getAllCommands and getCommandInfo of this object to fill the manager's
    // table.
    cm->registerAllCommandsForTarget (this);
    // Before the user's keys are restored, so changed layout keys come back too.
    if (auto* m = ShapeShifterManager::getInstance())
        m->registerLayoutCommands (*cm);
    cm->setFirstCommandTarget (this);
    // Clears all mappings and takes the default keys of the commands registered so far. It
    // therefore follows both registrations and precedes restoreKeyMappings; the other way round it
    // would wipe the user's keys.
    cm->getKeyMappings()->resetToDefaultMappings();
    // Key presses that the focused child leaves unused travel up to this component and are looked
    // up in the mappings here.
    addKeyListener (cm->getKeyMappings());
    if (auto* gs = GlobalSettings::getInstanceWithoutCreating())
        gs->restoreKeyMappings();
}

void OndrelMainContentComponent::connectWindowSettings()
{
    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    if (gs == nullptr)
        return;

    // The window is looked up at each call instead of being captured, so a call while there is
    // none does nothing.
    gs->applyAlwaysOnTop = [] (bool onTop)
    {
        if (auto* w = OndrelApplication::getMainWindow())
            w->setAlwaysOnTop (onTop);
    };
    gs->applyRendererSetting = [this] { setupOpenGL(); };
}

void OndrelMainContentComponent::setupOpenGL()
{
    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    // LUMIVAR_FORCE_NO_GL=1 keeps the software renderer, as -forceNoGL does:
    // the sanitised test stage sets it, because the GL driver leaks at exit.
    const bool forcedOff = SystemStats::getEnvironmentVariable ("LUMIVAR_FORCE_NO_GL", {}) == "1";
    // Without settings the software renderer is used. Of the variable's values just "1" forces
    // that; "0" or an unset variable leaves the choice to the setting.
    const bool wanted = ! forcedOff && gs != nullptr && gs->useGLRenderer != nullptr && gs->useGLRenderer->boolValue();
    // X calls made outside JUCE's event handler leave events in Xlib's queue,
    // where the message loop does not look: the GL renderer's thread makes
    // them for every frame, and with the software renderer the message
    // thread's own painting does, which a slow machine shows as lost clicks.
    if (auto* dispatcher = QueuedXEventsDispatcher::getInstance())
        dispatcher->setWatching (true);
    if (! wanted)
    {
        // Also covers the setting being switched off while running. The context object is kept, so
        // switching it on again attaches the same one.
        clearOpenGL();
        return;
    }

    if (openGLContext == nullptr)
        openGLContext = std::make_unique<OpenGLContext>();
    if (! openGLContext->isAttached())
        openGLContext->attachTo (*this);
    // Runs on each call that wants OpenGL, even when the context was attached already, so an
    // override must bear being called repeatedly.
    setupOpenGLInternal();
}

void OndrelMainContentComponent::clearOpenGL()
{
    // detach does nothing harmful on a context that is not attached, so this may be called twice,
    // as a switch to software followed by the destructor does.
    if (openGLContext != nullptr)
        openGLContext->detach();
}

//==============================================================================
void OndrelMainContentComponent::startLoadFile()
{
    // Components may be made and changed on the message thread alone, so a load that runs on
    // another thread gets no overlay.
    if (! MessageManager::existsAndIsCurrentThread())
        return;

    // Released first, because make_unique would otherwise build the new overlay while the old one
    // still exists.
    loadingOverlay.reset();
    loadingOverlay = std::make_unique<ProgressWindow> ("Loading File...", Engine::mainEngine);
    addAndMakeVisible (*loadingOverlay);
    loadingOverlay->setBounds (getLocalBounds());
    // False raises the overlay without giving it the keyboard focus.
    loadingOverlay->toFront (false);
}

void OndrelMainContentComponent::loadFileProgress (float progress)
{
    // With no overlay, as after a load begun off the message thread, the progress is dropped.
    if (loadingOverlay != nullptr)
        loadingOverlay->progression.setValue (progress);
}

void OndrelMainContentComponent::showStartupDashboard (ProjectSettings& ps)
{
    auto* target = ps.showDashboardOnStartup;
    if (target == nullptr || ! target->enabled)
        return;

    auto* panels = ShapeShifterManager::getInstanceWithoutCreating();

    // The settings load before the dashboards: the link is made again now that they exist.
    if (target->getLinkedContainer() == nullptr)
        target->relinkFromGhost();

    // The cast gives null both for a link that is still empty and for a container that is no
    // dashboard; either way the stored address is tried next.
    auto* dashboard = dynamic_cast<Dashboard*> (target->getLinkedContainer());
    if (auto* dm = DashboardManager::getInstanceWithoutCreating(); dashboard == nullptr && dm != nullptr && target->stringValue().isNotEmpty())
        dashboard = dynamic_cast<Dashboard*> (dm->getContainerForAddress (target->stringValue()));
    if (dashboard == nullptr)
    {
        // The call is a toggle, so it is made only when some panel is maximised.
        if (panels != nullptr && panels->fullViewContent != nullptr)
            panels->toggleTemporaryFullContent (nullptr);
        return;
    }

    if (ps.fullScreenOnStartup->boolValue() && panels != nullptr)
    {
        // A dashboard panel that is already maximised is left alone. If another panel is
        // maximised, that one is put back first, and with no dashboard panel open nothing is
        // maximised.
        if (auto* view = DashboardManagerView::findOpenPanel(); view != nullptr && panels->fullViewContent != view)
        {
            if (panels->fullViewContent != nullptr)
                panels->toggleTemporaryFullContent (nullptr);
            // The layout is rebuilt around the panel: it is looked up again.
            if (auto* again = DashboardManagerView::findOpenPanel())
                panels->toggleTemporaryFullContent (again);
        }
    }

    // Comes after the layout changes, so the dashboard is selected when the panel that shows it is
    // in its final place.
    if (auto* sm = InspectableSelectionManager::mainSelectionManager)
        sm->selectInspectable (dashboard, true, true);
}

void OndrelMainContentComponent::fileLoaded()
{
    // Right after endLoadFile, once the selection takes objects again.
    if (! MessageManager::existsAndIsCurrentThread())
        return;
    if (auto* ps = ProjectSettings::getInstanceWithoutCreating())
        showStartupDashboard (*ps);
}

void OndrelMainContentComponent::endLoadFile()
{
    if (! MessageManager::existsAndIsCurrentThread())
        return;
    // Removed before the checks below, so the content is uncovered even when there are no project
    // settings or no main window.
    loadingOverlay.reset();

    // The project decides the window mode it opens in.
    auto* ps = ProjectSettings::getInstanceWithoutCreating();
    auto* window = OndrelApplication::getMainWindow();
    if (ps == nullptr || window == nullptr)
        return;
    auto& desktop = Desktop::getInstance();
    if (ps->fullScreenOnStartup->boolValue())
    {
        // False hides the system's menus and bars too. A window already in kiosk mode is not put
        // into it again.
        if (desktop.getKioskModeComponent() != window)
            desktop.setKioskModeComponent (window, false);
    }
    else if (desktop.getKioskModeComponent() == window)
    {
        // A project without full screen also ends a kiosk mode that was on before the load, but
        // only this window's: another component in kiosk mode keeps it.
        desktop.setKioskModeComponent (nullptr);
    }
}

} // namespace juce
