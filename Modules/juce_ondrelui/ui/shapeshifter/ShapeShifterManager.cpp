/*
 * Builds, shows, saves and restores the arrangement of panels. Showing a content first searches
 * openPanels and makes a new panel, docked or in a window, when none has it. Layouts travel as an
 * object with "mainLayout" and "windows": takeLiveLayout makes it, loadLayout clears everything
 * and rebuilds from it, and the file, default and full-view functions build on that pair.
 * openPanels owns the panels while containers and windows refer to them, so a panel is let go by
 * both before it is deleted. setLayoutFolderAndExtension has to run before layout files can be
 * found by name.
 */
namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (ShapeShifterManager)

/** The target of the ten layout-file commands. */
class ShapeShifterLayoutCommands : public ApplicationCommandTarget
{
public:
    explicit ShapeShifterLayoutCommands (ShapeShifterManager& m) : manager (m) {}

    // Null ends the command chain here: a command this target does not handle is not passed on to
    // another one.
    ApplicationCommandTarget* getNextCommandTarget() override     { return nullptr; }

    void getAllCommands (Array<CommandID>& commands) override
    {
        for (int i = 0; i < ShapeShifterManager::layoutFileCommandCount; ++i)
            commands.add (ShapeShifterManager::loadLayoutCommandFirst + i);
    }

    void getCommandInfo (CommandID commandID, ApplicationCommandInfo& result) override
    {
        manager.getLayoutCommandInfo (commandID, result);
    }

    bool perform (const InvocationInfo& info) override
    {
        return manager.handleLayoutMenuResult (info.commandID);
    }

private:
    ShapeShifterManager& manager;
};

ShapeShifterManager::ShapeShifterManager()
    : hasMainWindow ([] { return Engine::hasMainWindow(); })
{
    // The settings are not created just for this; without them, font size changes are not
    // followed.
    if (auto* gs = GlobalSettings::getInstanceWithoutCreating(); gs != nullptr && gs->fontSize != nullptr)
    {
        // Held as a WeakReference, so the destructor can tell whether the parameter still exists
        // before it unsubscribes.
        fontSizeParameter = gs->fontSize;
        gs->fontSize->addAsyncParameterListener (this);
    }
}

ShapeShifterManager::~ShapeShifterManager()
{
    // This comes first because the layout is read from the live containers and windows, which the
    // steps below take apart.
    saveLastSessionLayout();

    if (auto* p = fontSizeParameter.get())
        p->removeAsyncParameterListener (this);

    // Each window is cleared while its panel still exists; the panels are deleted last.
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
        showPanelWindow (panel, getNewWindowBounds (content->floatingSize));
    else
        rootContainer.insertPanelAt (panel, 0, true);

    return content;
}

// Takes over the content: without a main window it is deleted here, so the caller must not use it
// after a null return. A null content is allowed; loadLayout starts its floating panels that way.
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
    // Nothing resets this, so an arrangement whose panels were all closed again is still saved as
    // the last session.
    panelsWereShown = true;
    return panel;
}

void ShapeShifterManager::removePanel (ShapeShifterPanel* panel)
{
    // Only the pointer value is compared here, so a second removal of the same panel ends before
    // the deleted object is touched.
    if (panel == nullptr || ! openPanels.contains (panel))
        return;

    // A deleted panel must not stay the drop candidate, or setCurrentCandidatePanel would later
    // call setTargetMode on it.
    if (panel == candidatePanel)
    {
        panel->setTargetMode (false);
        candidatePanel = nullptr;
    }

    panel->removeShapeShifterPanelListener (this);
    if (auto* container = panel->parentContainer)
        container->removeShifter (panel, false, true, true);
    // This deletes the panel, so the listener and the parent container had to be released above.
    openPanels.removeObject (panel, true);
}

Rectangle<int> ShapeShifterManager::getNewWindowBounds (Point<int> size) const
{
    // Without a shown panel area there is nothing to keep clear.
    if (! rootContainer.isShowing())
        return { 100, 100, size.x, size.y };

    // Inside the panel area, below the window's menu bar, one step further
    // for each window already open so none hides another.
    const int step = 24 * (openWindows.size() % 8);
    // The cascade starts over after eight windows. With 3 open the step is 72, so an area at (10,
    // 50) gives a window at (122, 162); with 8 open the step is 0 again.
    const auto area = rootContainer.getScreenBounds();
    Rectangle<int> bounds (area.getX() + 40 + step, area.getY() + 40 + step, size.x, size.y);

    // The display is the one showing the panel area, so the window opens on the main window's
    // screen. constrainedWithin moves the bounds inside the user area and shrinks them if they are
    // larger than it.
    if (auto* display = Desktop::getInstance().getDisplays().getDisplayForRect (area))
        bounds = bounds.constrainedWithin (display->userArea);
    return bounds;
}

// openWindows owns the window, while the panel still belongs to openPanels. A null return
// therefore leaves a given panel alive but in no window.
ShapeShifterWindow* ShapeShifterManager::showPanelWindow (ShapeShifterPanel* panel, Rectangle<int> bounds)
{
    if (panel == nullptr || ! hasMainWindow())
        return nullptr;

    auto* w = new ShapeShifterWindow (panel, bounds);
    openWindows.add (w);
    w->toFront (true);
    return w;
}

// With doRemovePanel false the panel outlives its window: it stays in openPanels and can be placed
// elsewhere.
void ShapeShifterManager::closePanelWindow (ShapeShifterWindow* window, bool doRemovePanel)
{
    if (window == nullptr || ! openWindows.contains (window))
        return;

    // Kept in a local because the window is cleared before the panel is removed.
    auto* panel = window->panel;
    window->clear();
    window->removeFromDesktop();
    if (doRemovePanel)
        removePanel (panel);
    openWindows.removeObject (window, true);
}

void ShapeShifterManager::clearAllPanelsAndWindows()
{
    // Windows go first and take their panels with them. Each loop fetches the first item again
    // because every removal changes the array being emptied. The last loop drops what the root
    // still holds once no panel is left.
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
    return takeLiveLayout();
}

var ShapeShifterManager::takeLiveLayout()
{
    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("mainLayout", rootContainer.getCurrentLayout());

    // Starts void and becomes an array at the first append. With no window open, "windows" is
    // therefore saved as void, which loadLayout reads as no windows.
    var windowsData;
    for (auto* w : openWindows)
        windowsData.append (w->getCurrentLayout());
    data.getDynamicObject()->setProperty ("windows", windowsData);
    return data;
}

void ShapeShifterManager::loadLayout (var layout)
{
    // JUCE counts arrays as objects too: "[]" must not empty the arrangement.
    if (layout.getDynamicObject() == nullptr)
        return;

    if (! hasMainWindow())
    {
        windowlessLayout = layout;
        return;
    }

    clearAllPanelsAndWindows();
    // The contents went with their panels. A pointer left here would make the next toggle restore
    // the old layout instead of entering the full view.
    fullViewContent = nullptr;

    // The root stays a column whatever the record says.
    rootContainer.loadLayout (layout.getProperty ("mainLayout", var()));

    if (auto* windows = layout.getProperty ("windows", var()).getArray())
    {
        for (auto& w : *windows)
        {
            // The panel is made empty and then filled from its record. A position or size missing
            // from the record is passed on as 0.
            if (auto* panel = createPanel (nullptr))
            {
                panel->loadLayout (w.getProperty ("panel", var()));
                showPanelWindow (panel, { (int) w.getProperty ("x", 0), (int) w.getProperty ("y", 0),
                                          (int) w.getProperty ("width", 0), (int) w.getProperty ("height", 0) });
            }
        }
    }

    // JUCE expects a component to be showing when it grabs the keyboard focus, so a panel that is
    // not on screen is left alone.
    if (auto* first = openPanels.getFirst(); first != nullptr && first->isShowing())
        first->grabKeyboardFocus();
}

//==============================================================================
ShapeShifterPanel* ShapeShifterManager::checkCandidateTargetForPanel (ShapeShifterPanel* dragged, Point<int> screenPoint)
{
    ShapeShifterPanel* found = nullptr;

    // Windows are tried before docked panels, the latest opened first, so a docked panel under a
    // window is not picked when both contain the point.
    for (int i = openWindows.size(); --i >= 0;)
    {
        auto* p = openWindows.getUnchecked (i)->panel;
        if (p != nullptr && p != dragged && p->getScreenBounds().contains (screenPoint))
        {
            found = p;
            break;
        }
    }

    if (found == nullptr)
    {
        for (auto* p : openPanels)
        {
            // Only panels held by a container count here; those in windows were tried above.
            if (p != dragged && p->parentContainer != nullptr && p->getScreenBounds().contains (screenPoint))
            {
                found = p;
                break;
            }
        }
    }

    ShapeShifterPanel* candidate = nullptr;
    // The search does not go on when the panel found has no attach zone at this point. The
    // candidate is then null, and the call below takes the previous one out of target mode.
    if (found != nullptr && found->checkAttachZone (screenPoint) != AttachZone::NONE)
        candidate = found;

    setCurrentCandidatePanel (candidate);
    return candidate;
}

// Keeps the target mode on one panel at a time, the one in candidatePanel. Null clears it, and the
// same panel again changes nothing, so this can be called on every move of a drag.
void ShapeShifterManager::setCurrentCandidatePanel (ShapeShifterPanel* panel)
{
    if (panel == candidatePanel)
        return;

    if (candidatePanel != nullptr)
        candidatePanel->setTargetMode (false);
    candidatePanel = panel;
    if (candidatePanel != nullptr)
        candidatePanel->setTargetMode (true);
}

bool ShapeShifterManager::checkDropOnCandidateTarget (WeakReference<ShapeShifterPanel> dragged)
{
    if (dragged == nullptr || candidatePanel == nullptr || candidatePanel == dragged.get())
        return false;

    const bool moved = candidatePanel->attachPanel (dragged.get());
    // The candidate leaves target mode whether or not tabs moved, so a refused drop leaves no
    // panel marked.
    setCurrentCandidatePanel (nullptr);
    return moved;
}

void ShapeShifterManager::toggleTemporaryFullContent (ShapeShifterContent* content)
{
    if (fullViewContent != nullptr || content == nullptr)
    {
        // If no full view was ever entered this is void, and loadLayout then changes nothing.
        const var before = layoutBeforeFullView;
        fullViewContent = nullptr;
        loadLayout (before);
        return;
    }

    // Taken before a tab is closed. While the full view is on, saveCurrentLayoutToFile and
    // saveLastSessionLayout write this record instead of the reduced arrangement.
    layoutBeforeFullView = getCurrentLayout();
    const String keep = content->contentName;

    // Tabs are gathered first and closed afterwards, because closing changes the arrays walked
    // here. A SafePointer turns null if its tab is deleted along the way.
    Array<Component::SafePointer<ShapeShifterPanelTab>> toClose;
    for (auto* p : openPanels)
        for (auto* t : p->header.tabs)
            if (t->content != nullptr && t->content->contentName != keep && t->content->contentName != "Inspector")
                toClose.add (t);

    // Closing a panel's last tab deletes the panel: every tab is looked up again.
    for (auto& t : toClose)
    {
        if (t == nullptr)
            continue;
        for (auto* p : openPanels)
        {
            if (p->header.tabs.contains (t.getComponent()))
            {
                p->closeTab (t.getComponent());
                break;
            }
        }
    }

    fullViewContent = content;
}

void ShapeShifterManager::setPanelsLocked (bool locked)
{
    panelsLocked = locked;
    NLOG ("ShapeShifterManager", "Panels are now " << (panelsLocked ? "locked" : "unlocked") << ".");
}

void ShapeShifterManager::newMessage (const Parameter::ParameterEvent& e)
{
    // An event from another parameter is ignored, and so is one that arrives after the font size
    // parameter is gone, since the weak reference then gives null.
    if (e.type != Parameter::ParameterEvent::VALUE_CHANGED || e.parameter == nullptr || e.parameter != fontSizeParameter.get())
        return;

    if (auto* engine = Engine::mainEngine; engine != nullptr && (engine->isLoadingFile || engine->isClearing))
        return;

    const Font font ((float) e.parameter->intValue());
    for (auto* p : openPanels)
    {
        for (auto* t : p->header.tabs)
            t->setLabelFont (font);
        // Called after the panel's tabs all have the new font, so the header is laid out once
        // rather than once per tab.
        p->header.resized();
    }

    // After the item views' own font updates, which this change posted first:
    // the lists then place rows of the new height, and the inspectors make
    // their editors again for the same objects.
    MessageManager::callAsync ([]
    {
        // The manager may be gone when this message runs, so it is looked up again instead of
        // being captured.
        auto* m = getInstanceWithoutCreating();
        if (m == nullptr)
            return;
        for (auto* p : m->openPanels)
            for (auto* c : p->contents)
            {
                if (auto* ui = dynamic_cast<InspectorUI*> (c); ui != nullptr && ui->inspector != nullptr)
                {
                    // A copy, because the next call empties the inspector's own list before the
                    // same objects are set again.
                    const auto shown = ui->inspector->currentInspectables;
                    ui->inspector->setCurrentInspectables ({}, false);
                    ui->inspector->setCurrentInspectables (shown, false);
                }
                else if (auto* component = c->contentComponent)
                {
                    // Called by hand: the component's size has not changed, so JUCE would not call
                    // resized() itself.
                    component->resized();
                    component->repaint();
                }
            }
    });
}

//==============================================================================
void ShapeShifterManager::setLayoutFolderAndExtension (const String& extension, const String& subfolder)
{
    // Until this has run, layoutFolder equals File(): getLayoutFile returns no file,
    // getLayoutFiles returns an empty list and saveLastSessionLayout writes nothing.
    layoutExtension = extension;
    layoutSubfolder = subfolder;
    layoutFolder = File::getSpecialLocation (File::userDocumentsDirectory).getChildFile (layoutSubfolder);

    // A failure is only logged and the path is kept; saving a layout or opening a chooser tries to
    // create the folder again.
    if (! layoutFolder.isDirectory() && layoutFolder.createDirectory().failed())
        NLOGERROR ("ShapeShifterManager", "Could not create layout folder in " << layoutFolder.getFullPathName() << ", is it accessible ?");
}

File ShapeShifterManager::getLayoutFile (const String& name) const
{
    if (layoutFolder == File())
        return {};
    // The extension is stored without its dot: "default" with the extension "layout" gives
    // "default.layout".
    return layoutFolder.getChildFile (name + "." + layoutExtension);
}

Array<File> ShapeShifterManager::getLayoutFiles() const
{
    Array<File> files;
    if (layoutFolder == File() || ! layoutFolder.isDirectory())
        return files;

    files = layoutFolder.findChildFiles (File::findFiles, false, "*." + layoutExtension);
    // The position in this order is the number of the layout command, so the menu, the command
    // names and the handler all rely on it. Case counts: "Zoom" comes before "_lastSession", which
    // comes before "default". The last session's file has the same extension and so takes a number
    // too.
    std::sort (files.begin(), files.end(), [] (const File& a, const File& b)
    {
        return a.getFileNameWithoutExtension().compare (b.getFileNameWithoutExtension()) < 0;
    });
    return files;
}

bool ShapeShifterManager::saveCurrentLayoutToFile (const File& file)
{
    if (layoutFolder != File() && ! layoutFolder.isDirectory())
        layoutFolder.createDirectory();

    const var layout = fullViewContent != nullptr ? layoutBeforeFullView : getCurrentLayout();

    // Through a temporary file: the old one stays whole until the new one is.
    const auto result = ProjectFileWriter::writeJSON (file, layout, false);
    if (result.outcome != ProjectFileWriter::Outcome::written)
    {
        NLOGERROR ("Shape Shifter", "Error saving the layout file " << file.getFullPathName() << "\nMaybe it is read-only ?");
        return false;
    }
    return true;
}

void ShapeShifterManager::loadLayoutFromFile (const File& file)
{
    if (file == File() || ! file.existsAsFile())
        return;

    FileInputStream in (file);
    if (! in.openedOk())
    {
        NLOGERROR ("ShapeShifterManager", "Error loading layout");
        return;
    }

    // Text that is not valid JSON parses to a void var, which loadLayout ignores, so a damaged
    // file leaves the arrangement as it is.
    loadLayout (JSON::parse (in.readEntireStreamAsString()));
}

/** Launches a chooser in the layouts folder; the picked file goes to onPicked.
    The chooser goes once its callback has returned. */
static void launchLayoutChooser (std::unique_ptr<FileChooser>& holder, const String& title, const File& folder,
                                 const String& extension, int flags, std::function<void (const File&)> onPicked,
                                 std::function<void()> release)
{
    if (folder != File() && ! folder.isDirectory())
        folder.createDirectory();

    // The chooser works asynchronously and has to outlive this function, so the caller's holder
    // keeps it. Launching another one replaces it.
    holder = std::make_unique<FileChooser> (title, folder, "*." + extension);
    holder->launchAsync (flags | FileBrowserComponent::canSelectFiles, [onPicked, release] (const FileChooser& chooser)
    {
        // Cancelling gives an empty File: onPicked is skipped, but the chooser is still released.
        if (const File picked = chooser.getResult(); picked != File())
            onPicked (picked);
        // Posted rather than called, because releasing here would delete the chooser while its own
        // callback is running.
        MessageManager::callAsync (release);
    });
}

void ShapeShifterManager::saveLayoutWithChooser()
{
    auto releaseChooser = []
    {
        if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
            m->fileChooser.reset();
    };
    // The extension is applied before asking about overwriting, so the question is about the file written.
    launchLayoutChooser (fileChooser, "Save layout", layoutFolder, layoutExtension, FileBrowserComponent::saveMode,
                         [ext = layoutExtension] (const File& picked)
    {
        // An extension typed by the user is replaced: with "layout" set, "stage.txt" becomes
        // "stage.layout".
        const File target = picked.withFileExtension (ext);
        // This may run from the alert box long after the chooser's callback has returned, so it
        // holds its own copy of the target and looks the manager up again.
        auto save = [target]
        {
            if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
                m->saveCurrentLayoutToFile (target);
        };

        if (! target.exists())
        {
            save();
            return;
        }

        // With a callback given, the box returns at once and the answer comes later; 0 means
        // Cancel, and nothing is written.
        AlertWindow::showOkCancelBox (MessageBoxIconType::WarningIcon, "Save layout",
                                      "File " + target.getFileName() + " already exists. Do you want to replace it ?",
                                      "Replace", "Cancel", nullptr,
                                      ModalCallbackFunction::create ([save] (int result) { if (result != 0) save(); }));
    }, releaseChooser);
}

void ShapeShifterManager::loadLayoutWithChooser()
{
    auto releaseChooser = []
    {
        if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
            m->fileChooser.reset();
    };
    launchLayoutChooser (fileChooser, "Load layout", layoutFolder, layoutExtension, FileBrowserComponent::openMode,
                         [] (const File& picked)
    {
        if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
            m->loadLayoutFromFile (picked);
    }, releaseChooser);
}

void ShapeShifterManager::loadDefaultLayout (bool forceBuiltIn)
{
    const File f = getLayoutFile ("default");

    if (forceBuiltIn || f == File() || ! f.existsAsFile())
    {
        if (defaultLayoutText.isEmpty())
            return;
        // Loaded before the save below, which writes the arrangement now on screen and not this
        // text. Without a main window no panels are built from it, so no file is written either.
        loadLayout (JSON::parse (defaultLayoutText));
        // A user's own "default" survives a new version.
        if (f != File() && ! f.existsAsFile() && hasMainWindow())
            saveCurrentLayoutToFile (f);
        return;
    }

    loadLayoutFromFile (f);
}

void ShapeShifterManager::loadLastSessionLayout()
{
    lastSessionFile = getLayoutFile ("_lastSession");
    if (lastSessionFile != File() && lastSessionFile.existsAsFile())
        loadLayoutFromFile (lastSessionFile);
    else
        loadDefaultLayout (false);
}

void ShapeShifterManager::restoreLayoutAtStart (const String& lastVersion, const String& currentVersion)
{
    // Panels already open are left alone, so an arrangement loaded earlier in start-up is not
    // replaced.
    if (! hasMainWindow() || ! openPanels.isEmpty())
        return;

    // Any difference between the two strings counts, a step back to an older version too. The last
    // session's file is then not read.
    if (lastVersion != currentVersion)
    {
        loadDefaultLayout (true);
        return;
    }

    loadLastSessionLayout();
    // Each fallback runs only if the one before left no panel open: the last session, then the
    // "default" file, then the built-in text. The forced call matters when "default" exists but
    // opens nothing.
    if (openPanels.isEmpty())
    {
        NLOGWARNING ("ShapeShifterManager", "The last session's layout opened no panel, loading the default layout");
        loadDefaultLayout (false);
        if (openPanels.isEmpty())
            loadDefaultLayout (true);
    }
}

void ShapeShifterManager::saveLastSessionLayout()
{
    // A run that never showed a panel (headless) has no arrangement worth keeping.
    if (! panelsWereShown || layoutFolder == File() || ! layoutFolder.isDirectory())
        return;

    // takeLiveLayout is used rather than getCurrentLayout because hasMainWindow may already say no
    // at shutdown, and the panels would then be passed over for windowlessLayout.
    const var layout = fullViewContent != nullptr ? layoutBeforeFullView : takeLiveLayout();
    const File target = getLayoutFile ("_lastSession");
    if (ProjectFileWriter::writeJSON (target, layout, false).outcome != ProjectFileWriter::Outcome::written)
        NLOGERROR ("Shape Shifter", "Error saving the layout file " << target.getFullPathName() << "\nMaybe it is read-only ?");
}

void ShapeShifterManager::registerLayoutCommands (ApplicationCommandManager& commands)
{
    commands.registerAllCommandsForTarget (getLayoutCommandTarget());
}

ApplicationCommandTarget* ShapeShifterManager::getLayoutCommandTarget()
{
    // Made at the first request and then reused. It holds a reference to this manager, which owns
    // it.
    if (layoutCommands == nullptr)
        layoutCommands = std::make_unique<ShapeShifterLayoutCommands> (*this);
    return layoutCommands.get();
}

void ShapeShifterManager::getLayoutCommandInfo (CommandID commandID, ApplicationCommandInfo& result) const
{
    const int i = commandID - loadLayoutCommandFirst;
    if (i < 0 || i >= layoutFileCommandCount)
        return;

    // Ctrl+Shift with the character an AZERTY keyboard gives on the same key without Shift.
    static const juce_wchar azerty[] = { 0x26, 0xE9, 0x22, 0x27, 0x28, 0x2D, 0xE8, 0x5F, 0xE7, 0xE0 };

    const auto files = getLayoutFiles();
    const String name = i < files.size() ? files.getReference (i).getFileNameWithoutExtension() : String ("empty");
    result.setInfo ("Load Layout " + String (i + 1) + " (" + name + ")", {}, "View", 0);
    // Slots 1 to 9 get their own digit and slot 10 gets 0: for i = 9, (9 + 1) % 10 is 0.
    result.addDefaultKeypress ('0' + (i + 1) % 10, ModifierKeys::commandModifier);
    // The table has one entry per slot, so it must grow together with layoutFileCommandCount.
    result.addDefaultKeypress (azerty[i], ModifierKeys::commandModifier | ModifierKeys::shiftModifier);
}

bool ShapeShifterManager::handleLayoutMenuResult (CommandID commandID)
{
    const int i = commandID - loadLayoutCommandFirst;
    if (i < 0 || i >= layoutFileCommandCount)
        return false;

    const auto files = getLayoutFiles();
    // A slot past the last file loads nothing, yet true is returned so that the command counts as
    // handled.
    if (i < files.size())
        loadLayoutFromFile (files.getReference (i));
    return true;
}

//==============================================================================
PopupMenu ShapeShifterManager::createViewMenu()
{
    PopupMenu menu;

    PopupMenu layoutMenu;
    layoutMenu.addItem (layoutCommandBase + 1, "Save Current layout");
    layoutMenu.addItem (layoutCommandBase + 2, "Load Default Layout");
    layoutMenu.addItem (layoutCommandBase + 3, "Load Layout...");
    layoutMenu.addSeparator();
    {
        const auto files = getLayoutFiles();
        auto* commands = OndrelApplication::getCommandManager();
        // Files beyond the number of commands get no item; "Load Layout..." still reaches them.
        for (int i = 0; i < jmin (files.size(), layoutFileCommandCount); ++i)
        {
            // Registered commands show their key; without them the item still loads the file.
            if (commands != nullptr && commands->getCommandForID (loadLayoutCommandFirst + i) != nullptr)
                layoutMenu.addCommandItem (commands, loadLayoutCommandFirst + i, files.getReference (i).getFileNameWithoutExtension());
            else
                layoutMenu.addItem (loadLayoutCommandFirst + i, files.getReference (i).getFileNameWithoutExtension());
        }
    }
    menu.addSubMenu ("Layout", layoutMenu);
    menu.addItem (layoutCommandBase + 4, "Lock Panels", true, panelsLocked);
    menu.addSeparator();
    // The map sorts its keys, so this list remembers the order in which categories first appear,
    // and the submenus follow it.
    StringArray categoryOrder;
    std::map<String, PopupMenu> categoryMenus;

    auto* factory = ShapeShifterFactory::getInstance();
    if (factory == nullptr)
        return menu;

    for (int i = 0; i < factory->defs.size(); ++i)
    {
        const String& name = factory->defs.getUnchecked (i)->contentName;
        // The ID follows the position in defs, not the place in the menu: the third definition is
        // 0x31003 in whichever submenu it sits, and handleViewMenuCommand turns that back into
        // index 2.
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

    // A panel whose category is an empty string gets no menu entry, though showContent can still
    // open it.
    for (auto& category : categoryOrder)
        if (category.isNotEmpty())
            menu.addSubMenu (category, categoryMenus[category]);

    return menu;
}

void ShapeShifterManager::handleViewMenuCommand (int commandID)
{
    // The bits above the low twelve tell the groups apart: 0x32003 >> 12 is 0x32, so 0x32000 to
    // 0x32FFF are handled here, while 0x31003 gives 0x31 and goes on below.
    if (((commandID >> 12) & 0xFF) == 0x32)
    {
        switch (commandID - layoutCommandBase)
        {
            case 1: saveLayoutWithChooser(); break;
            case 2: loadDefaultLayout (false); break;
            case 3: loadLayoutWithChooser(); break;
            case 4: setPanelsLocked (! panelsLocked); break;
            default: break;
        }
        return;
    }

    // Takes the layout file items that createViewMenu added without a registered command.
    if (handleLayoutMenuResult (commandID))
        return;

    auto* factory = ShapeShifterFactory::getInstance();
    // Counted from 1, so an ID below the panel range gives zero or less and is ignored, as is one
    // past the last definition.
    const int n = commandID - panelCommandBase;
    if (factory != nullptr && n >= 1 && n <= factory->defs.size())
        showContent (factory->defs.getUnchecked (n - 1)->contentName);
}

} // namespace juce
