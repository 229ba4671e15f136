/*
 * Answers the application's menu and keyboard commands from one static table of ids, texts,
 * enabling conditions and default keys. Listing the ids, describing a command and performing it
 * all turn to that table first and then to the command sets registered by name. Most edit commands
 * read the selection at the moment of the call, so nothing about the target is kept between
 * describing a command and running it. Document commands may have to wait for the user, so they
 * finish in callbacks that check again whether the engine still exists.
 */
namespace juce
{

namespace
{
    using Cmd = OndrelMainComponentCommands;

    // The map is created on first use, so a set can be registered during static initialisation
    // too. As a std::map it is walked in the order of the names, not in the order of registration.
    std::map<String, Cmd::CommandSet>& commandSets()
    {
        static std::map<String, Cmd::CommandSet> sets;
        return sets;
    }

    /** What enables a command. */
    enum class Needs { nothing, container, item, clipboardText, undo, redo };

    // One row of the table. A new row also needs a case in perform, because an id found here is
    // not offered to the command sets.
    struct CommandEntry
    {
        CommandID id;
        // Text ending in a space, such as "Copy " or "Undo ", is a prefix that getCommandInfo
        // completes with the subject of the command. Null for quit, whose texts come from the JUCE
        // application.
        const char* shortName;
        const char* description;
        Needs needs;
        // All of these trigger the command; an empty list means no default shortcut.
        std::vector<KeyPress> keys;
    };

    // commandModifier is Ctrl on Windows and Linux and Cmd on macOS, so one table serves all
    // platforms. The extra flags are or-ed in: ctrl ('s', shiftModifier) is Ctrl+Shift+S.
    KeyPress ctrl (int key, int extra = 0)  { return KeyPress (key, ModifierKeys (ModifierKeys::commandModifier | extra), 0); }

    const std::vector<CommandEntry>& commandTable()
    {
        // The order is the order of getAllCommands.
        static const std::vector<CommandEntry> table
        {
            { Cmd::newFile, "New", "Creates a new filter graph file", Needs::nothing, { ctrl ('n') } },
            { Cmd::open, "Open...", "Opens a filter graph file", Needs::nothing, { ctrl ('o') } },
            { Cmd::openLastDocument, "Open Last Document", "Opens a filter graph file", Needs::nothing, { ctrl ('o', ModifierKeys::shiftModifier) } },
            { Cmd::save, "Save", "Saves the current graph to a file", Needs::nothing, { ctrl ('s') } },
            { Cmd::saveAs, "Save As...", "Saves a copy of the current graph to a file", Needs::nothing, { ctrl ('s', ModifierKeys::shiftModifier) } },
            { Cmd::saveCopy, "Save Copy", "Saves a copy of the current graph to a file", Needs::nothing, { ctrl ('s', ModifierKeys::altModifier) } },
            { Cmd::checkForUpdates, "Check for updates", "Check if updates are available and download latest software", Needs::nothing, {} },
            { Cmd::updateDashboardFiles, "Update Dashboard Files", "Update the Dashboard server files", Needs::nothing, {} },
            { Cmd::quit, nullptr, nullptr, Needs::nothing, {} },
            { Cmd::selectAll, "Select all", "Select all the containing items or siblings", Needs::nothing, { ctrl ('a') } },
            { Cmd::copyItems, "Copy ", "Copy the selected items", Needs::container, { ctrl ('c') } },
            { Cmd::cutItems, "Cut ", "Cut the selected items", Needs::item, { ctrl ('x') } },
            { Cmd::pasteItems, "Paste", "Paste whatever is in the clipboard", Needs::clipboardText, { ctrl ('v') } },
            { Cmd::duplicateItems, "Duplicate ", "Duplicate the selected items", Needs::item, { ctrl ('d') } },
            { Cmd::deleteItems, "Delete ", "Delete the selected items", Needs::item,
              { KeyPress (KeyPress::deleteKey), KeyPress (KeyPress::backspaceKey) } },
            { Cmd::toggleDashboardEditMode, "Toggle Dashboard Edit Mode", "Toggle between edit and play mode for the dashboard", Needs::nothing, { ctrl ('e') } },
            { Cmd::preferences, "Preferences", "Edit the general settings related to this application", Needs::nothing, { ctrl (',') } },
            { Cmd::clearPreferences, "Clear Preferences",
              "If you got some funky things going on, just clear your preferences and hopefully everything will be awesome again !", Needs::nothing, {} },
            { Cmd::projectSettings, "Project Settings...", "Edit the settings related to this project", Needs::nothing, { ctrl (';') } },
            { Cmd::toggleKioskMode, "Toggle Fullscreen", "Toggle between window mode and kiosk mode", Needs::nothing, { KeyPress (KeyPress::F11Key) } },
            { Cmd::selectPreviousItem, "Select Previous Item", "Select previous item in the list", Needs::item,
              { KeyPress (KeyPress::upKey), KeyPress (KeyPress::upKey, ModifierKeys::shiftModifier, 0) } },
            { Cmd::selectNextItem, "Select Next Item", "Select next item in the list", Needs::item,
              { KeyPress (KeyPress::downKey), KeyPress (KeyPress::downKey, ModifierKeys::shiftModifier, 0) } },
            { Cmd::moveToPrevious, "Move to previous", "Swap this item with the previous one", Needs::item,
              { KeyPress (KeyPress::upKey, ModifierKeys::altModifier, 0) } },
            { Cmd::moveToNext, "Move to next", "Swap this item with the next one", Needs::item,
              { KeyPress (KeyPress::downKey, ModifierKeys::altModifier, 0) } },
            { Cmd::undo, "Undo ", "Undo the last action", Needs::undo, { ctrl ('z') } },
            { Cmd::redo, "Redo ", "Redo the undone action", Needs::redo, { ctrl ('z', ModifierKeys::shiftModifier), ctrl ('y') } },
        };
        return table;
    }

    // Null means that the id does not belong to the table, which is the signal to ask the command
    // sets. The pointer stays valid because the table is static and const.
    const CommandEntry* findEntry (CommandID id)
    {
        for (auto& e : commandTable())
            if (e.id == id)
                return &e;
        return nullptr;
    }

    /** Reading the clipboard needs a display; a headless run has none. */
    bool clipboardHoldsText()
    {
        // Either variable is enough to go on, so a session with only Wayland still gets its
        // clipboard read.
        if (SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()
            && SystemStats::getEnvironmentVariable ("WAYLAND_DISPLAY", {}).isEmpty())
            return false;
        return SystemClipboard::getTextFromClipboard().isNotEmpty();
    }

    // One container gives its own name, any other list its size: three objects become "3 items".
    // Callers test for an empty list first, as that would read "0 items".
    String subjectOf (const Array<Inspectable*>& objects)
    {
        if (objects.size() == 1)
            if (auto* cc = dynamic_cast<ControllableContainer*> (objects.getFirst()))
                return cc->niceName;
        return String (objects.size()) + " items";
    }

    // Array<T*> does not convert to Array<Inspectable*> even where T derives from Inspectable, so
    // the pointers are copied one by one. The objects themselves are not owned by either list.
    template <class T>
    Array<Inspectable*> asInspectables (const Array<T*>& list)
    {
        Array<Inspectable*> result;
        for (auto* t : list)
            result.add (t);
        return result;
    }

    UndoMaster* undoMaster()    { return UndoMaster::getInstance(); }

    // Skips the item itself, so a list that contains the item can be passed as it is.
    bool isAnyAncestorIn (BaseItem* item, const Array<BaseItem*>& list)
    {
        for (auto* other : list)
            if (other != item && other->isAncestorOf (item))
                return true;
        return false;
    }

    /** One step, or direct edits when there is no history to keep them. */
    void performAsOneStep (const String& name, Array<UndoableAction*> actions)
    {
        // Dropping the null entries first means that a list of nothing but nulls ends here too and
        // leaves no empty step in the history.
        actions.removeAllInstancesOf (nullptr);
        if (actions.isEmpty())
            return;

        if (auto* um = undoMaster())
        {
            um->performActions (name, actions);
            return;
        }
        // Without a history nobody keeps the actions for a later undo, so each one is run in list
        // order and deleted straight away.
        for (auto* a : actions)
        {
            a->perform();
            delete a;
        }
    }

    Engine* engine()    { return Engine::mainEngine; }

    /** New, Open... and Open Last Document go through the save prompt first. */
    void replaceDocumentAfterSaveCheck (CommandID id)
    {
        auto* e = engine();
        if (e == nullptr)
            return;

        // The save check may have to wait for an answer, and the engine can be deleted in the
        // meantime. The weak reference then gives null and the callback stops.
        WeakReference<ControllableContainer> ref (e);
        e->saveIfNeededThen ([ref, id] (bool mayProceed)
        {
            auto* eng = dynamic_cast<Engine*> (ref.get());
            if (eng == nullptr)
                return;
            if (! mayProceed)
            {
                // With a window a refusal may be the user's cancel, which stays silent.
                if (! Engine::hasMainWindow())
                    NLOGERROR (Cmd::logSource, "Could not save the document (Failed to write to file)\nCancelled loading of the new document");
                return;
            }

            if (id == Cmd::newFile)
            {
                // The flag is cleared after the session is created, so that whatever creating it
                // changed does not make the next save check ask about an untouched document.
                eng->createNewSession();
                eng->setChangedFlag (false);
            }
            else if (id == Cmd::openLastDocument)
            {
                // If that file no longer exists, nothing is loaded and the current document stays
                // open.
                const File last = eng->getLastDocumentOpened();
                if (last.existsAsFile())
                    eng->loadDocument (last);
            }
            else
            {
                // The file chooser is opened from a later message loop pass, once the save check's
                // callback has returned. The engine may go in that gap as well, so the reference
                // is resolved once more.
                MessageManager::callAsync ([ref]
                {
                    if (auto* target = dynamic_cast<Engine*> (ref.get()))
                        target->loadFromUserSpecifiedFileAsync (false, [] (Result r)
                        {
                            // A cancelled chooser also arrives as a failed result and can be told
                            // apart only by its text, so this string has to match the message of
                            // FileBasedDocument exactly.
                            if (r.failed() && r.getErrorMessage() != "User cancelled")
                                NLOGERROR (Cmd::logSource, "Load failed :" << r.getErrorMessage());
                        });
                });
            }
        });
    }

    void reportSave (FileBasedDocument::SaveResult result)
    {
        // A save cancelled by the user matches neither branch and logs nothing.
        if (result == FileBasedDocument::savedOk)
            NLOG (Cmd::logSource, "File saved.");
        else if (result == FileBasedDocument::failedToWriteToFile)
            NLOGERROR (Cmd::logSource, "Could not save the document (Failed to write to file)\nCancelled loading of the new document");
    }

    /** Save, Save As... or Save Copy, of what the fields hold once committed. */
    void saveAsCommanded (CommandID id)
    {
        // Looked up here and not by the caller, since the commit before the save may finish later.
        auto* e = engine();
        if (e == nullptr)
            return;
        // A plain save asks for a file only when the document has none yet, while "Save As..."
        // asks in any case and warns before overwriting. The copy does not report its result
        // through reportSave.
        if (id == Cmd::save)
            e->saveAsync (true, true, [] (FileBasedDocument::SaveResult r) { reportSave (r); });
        else if (id == Cmd::saveAs)
            e->saveAsInteractiveAsync (true, [] (FileBasedDocument::SaveResult r) { reportSave (r); });
        else
            e->saveCopy();
    }

    // Goes to the main selection manager even while another one is active, unlike the edit
    // commands.
    void selectOnly (Inspectable* i)
    {
        if (auto* s = InspectableSelectionManager::mainSelectionManager)
            s->selectInspectable (i, true);
    }
}

//==============================================================================
void OndrelMainComponentCommands::addCommandSet (const String& name, CommandSet set)
{
    // A set registered under a name already in use replaces the earlier one.
    commandSets()[name] = std::move (set);
}

// An unknown name is ignored. A set must not remove itself from within one of its own callbacks,
// because the loop that called it still refers to its entry.
void OndrelMainComponentCommands::removeCommandSet (const String& name)
{
    commandSets().erase (name);
}

void OndrelMainComponentCommands::getAllCommands (Array<CommandID>& commands)
{
    for (auto& e : commandTable())
        commands.add (e.id);
    // Every callback of a set is optional, so each is tested before it is called.
    for (auto& [name, set] : commandSets())
        if (set.getAllCommands != nullptr)
            set.getAllCommands (commands);
}

// An active selection manager counts only while it holds something; an empty one gives way to the
// main manager. The result may be null or hold an empty selection, and callers have to cope with
// both.
InspectableSelectionManager* OndrelMainComponentCommands::getCommandSelection()
{
    auto* active = InspectableSelectionManager::activeSelectionManager;
    if (active != nullptr && ! active->isEmpty())
        return active;
    return InspectableSelectionManager::mainSelectionManager;
}

bool OndrelMainComponentCommands::getCommandInfo (CommandID id, ApplicationCommandInfo& info)
{
    const auto* entry = findEntry (id);
    if (entry == nullptr)
    {
        // The first set that returns true ends the search, so two sets that share an id are
        // settled by the order of their names.
        for (auto& [name, set] : commandSets())
            if (set.getCommandInfo != nullptr && set.getCommandInfo (id, info))
                return true;
        return false;
    }

    // Has to come before the name is built, as the row for quit has neither name nor description.
    if (id == quit)
    {
        if (auto* app = JUCEApplication::getInstance())
            app->getCommandInfo (id, info);
        else
            info.setInfo ("Quit", "Quits the application", "General", 0);
        return true;
    }

    // Without a selection manager both lists stay empty, which disables the commands that need an
    // item or a container.
    auto* selection = getCommandSelection();
    const auto items = selection != nullptr ? selection->getSelectedBaseItems() : Array<BaseItem*>();
    const auto containers = selection != nullptr ? selection->getSelectedContainers() : Array<ControllableContainer*>();

    String name = entry->shortName;
    bool enabled = true;
    switch (entry->needs)
    {
        // Copy asks for containers and not for items because createCopyData falls back to plain
        // containers when no item is selected.
        case Needs::container:
            enabled = ! containers.isEmpty();
            name = enabled ? name + subjectOf (asInspectables (containers)) : String ("Nothing to duplicate");
            break;
        case Needs::item:
            enabled = ! items.isEmpty();
            // Only these three show their subject, for example "Delete 3 items". The select and
            // move commands keep the name from the table and are merely disabled.
            if (id == cutItems || id == duplicateItems || id == deleteItems)
                name = enabled ? name + subjectOf (asInspectables (items))
                               : String (id == deleteItems ? "Nothing to delete" : "Nothing to duplicate");
            break;
        case Needs::clipboardText:
            enabled = clipboardHoldsText();
            if (! enabled)
                name = "Nothing to paste";
            break;
        case Needs::undo:
            enabled = undoMaster() != nullptr && undoMaster()->canUndo();
            // The description is appended even when the command is disabled; if it is empty, "Undo
            // " is left and loses its space in the trimming below.
            name << (undoMaster() != nullptr ? undoMaster()->getUndoDescription() : String());
            break;
        case Needs::redo:
            enabled = undoMaster() != nullptr && undoMaster()->canRedo();
            name << (undoMaster() != nullptr ? undoMaster()->getRedoDescription() : String());
            break;
        case Needs::nothing:
            break;
    }

    info.setInfo (name.trimEnd(), entry->description, "General", 0);
    // Must follow setInfo, which overwrites the flags with its last argument and would make a
    // disabled command active again.
    info.setActive (enabled);
    // The caller may pass an info that was filled before; without clearing, its old shortcuts
    // would stay beside the new ones.
    info.defaultKeypresses.clear();
    for (auto& k : entry->keys)
        info.addDefaultKeypress (k.getKeyCode(), k.getModifiers());
    return true;
}

//==============================================================================
var OndrelMainComponentCommands::createCopyData (InspectableSelectionManager& selection, int& count, bool& areItems)
{
    count = 0;
    areItems = false;

    const auto items = selection.getSelectedBaseItems();
    if (! items.isEmpty())
    {
        areItems = true;
        count = items.size();
        auto* first = items.getFirst();
        Array<var> entries;
        for (auto* i : items)
            if (i->duplicableByUser)
                entries.add (i->getJSONData());

        auto* object = new DynamicObject();
        // The first item gives the type for the whole list, so in a mixed selection the types of
        // the others do not show here.
        object->setProperty ("itemType", first->dataType.isNotEmpty() ? first->dataType : first->getTypeString());
        object->setProperty ("items", entries);
        // The var takes a counted reference to the object, so nothing has to delete it.
        return var (object);
    }

    const auto containers = selection.getSelectedContainers();
    if (containers.isEmpty())
        return {};

    Array<var> entries;
    for (auto* c : containers)
        entries.add (c->getJSONData());
    count = entries.size();
    // A single container is copied as its bare data, several as an array of such data.
    return entries.size() == 1 ? entries.getFirst() : var (entries);
}

void OndrelMainComponentCommands::copySelection (bool cut)
{
    auto* selection = getCommandSelection();
    if (selection == nullptr)
        return;

    int count = 0;
    bool areItems = false;
    // The data is collected before a cut removes anything, since a removed item could no longer be
    // asked for it.
    const var data = createCopyData (*selection, count, areItems);
    if (data.isVoid())
        return;

    // Cutting removes items only; selected plain containers are copied and stay. Items the user
    // may not duplicate stay too, as they are not in the copied data.
    if (cut && areItems)
        for (auto* i : selection->getSelectedBaseItems())
            if (i->duplicableByUser)
                i->remove();

    SystemClipboard::copyTextToClipboard (JSON::toString (data));
    NLOG (logSource, String (count) << (areItems ? " items copied to clipboard" : " containers copied to clipboard"));
}

void OndrelMainComponentCommands::pasteIntoSelection()
{
    auto* selection = getCommandSelection();
    if (selection == nullptr)
        return;

    const auto selected = selection->getSelectedInspectables();
    if (selected.isEmpty())
        return;

    // The first selected object alone decides where the paste goes. If it is neither an item nor a
    // manager, nothing happens.
    if (auto* item = dynamic_cast<BaseItem*> (selected.getFirst()))
        item->paste();
    else if (auto* manager = dynamic_cast<BaseManagerCore*> (selected.getFirst()))
        manager->requestPaste();
}

// A single item duplicates itself. Several are grouped by parent, so that each manager receives
// its copies in one call and they end up together behind the originals.
void OndrelMainComponentCommands::duplicateSelection()
{
    auto* selection = getCommandSelection();
    if (selection == nullptr)
        return;

    const auto items = selection->getSelectedBaseItems();
    if (items.size() == 1)
    {
        if (items.getFirst()->duplicableByUser)
            items.getFirst()->duplicate();
        return;
    }

    // Each parent is entered once, in the order of the selection. Items without a parent drop out
    // here.
    Array<ControllableContainer*> parents;
    for (auto* i : items)
        if (i->duplicableByUser && i->parentContainer.get() != nullptr)
            parents.addIfNotAlreadyThere (i->parentContainer.get());

    for (auto* parent : parents)
    {
        Array<BaseItem*> group;
        for (auto* i : items)
            if (i->duplicableByUser && i->parentContainer.get() == parent)
                group.add (i);

        auto* manager = dynamic_cast<BaseManagerCore*> (parent);
        // Without a manager there is no list to add to, and one item needs no grouping, so the
        // items duplicate themselves.
        if (manager == nullptr || group.size() == 1)
        {
            for (auto* i : group)
                i->duplicate();
            continue;
        }

        // Finds the position after the last selected item. With items at 1 and 3 selected, next
        // goes from 0 to 2 to 4, and the copies get the indices 4 and 5.
        int next = 0;
        for (auto* i : group)
            next = jmax (next, manager->getBaseItemsArray().indexOf (i) + 1);

        Array<var> entries;
        for (auto* i : group)
        {
            var data = i->getJSONData();
            // Indices are given in the order of the selection, which need not be the order in the
            // manager's list. Data that is not an object uses up no index.
            if (auto* d = data.getDynamicObject())
                d->setProperty ("index", next++);
            entries.add (data);
        }
        manager->addBaseItemsFromJSON (entries, true);
    }
}

// Works in three passes: what the user may remove, then the topmost items among those, then one
// removal per manager. Each manager therefore makes an undo step of its own, so deleting from two
// managers takes two undos.
void OndrelMainComponentCommands::deleteSelection()
{
    auto* selection = getCommandSelection();
    if (selection == nullptr)
        return;

    Array<BaseItem*> candidates;
    for (auto* i : selection->getSelectedBaseItems())
        if (i->removableByUser)
            candidates.add (i);

    Array<BaseItem*> kept;
    // An item goes together with its ancestor, so removing it separately would handle it twice. If
    // a group and its child are both selected, only the group is kept. An ancestor that may not be
    // removed is not a candidate, and its child is still deleted.
    for (auto* i : candidates)
        if (! isAnyAncestorIn (i, candidates))
            kept.add (i);

    Array<BaseManagerCore*> managers;
    for (auto* i : kept)
    {
        if (auto* m = dynamic_cast<BaseManagerCore*> (i->parentContainer.get()))
            managers.addIfNotAlreadyThere (m);
        else
            i->remove();   // its listeners decide
    }

    for (auto* m : managers)
    {
        Array<BaseItem*> group;
        for (auto* i : kept)
            if (i->parentContainer.get() == m)
                group.add (i);
        // Both arguments are evaluated before any action runs, so the name is read while the items
        // still exist.
        performAsOneStep ("Remove " + subjectOf (asInspectables (group)), m->requestRemoveItems (group));
    }
}

//==============================================================================
bool OndrelMainComponentCommands::perform (const ApplicationCommandTarget::InvocationInfo& info)
{
    const auto id = info.commandID;
    if (findEntry (id) == nullptr)
    {
        for (auto& [name, set] : commandSets())
            if (set.perform != nullptr && set.perform (info))
                return true;
        return false;
    }

    // A save keeps what the fields show, and what the answer to a question
    // their commit asks made of it; "New" and "Open" commit it in their save check.
    if (id == save || id == saveAs || id == saveCopy)
    {
        // The id is captured by value because the function may run after perform has returned.
        TypedText::commitThen ([id] { saveAsCommanded (id); });
        return true;
    }

    auto* selection = getCommandSelection();
    // This is a copy of the list, so the loops below are not disturbed when a call changes the
    // selection.
    const auto items = selection != nullptr ? selection->getSelectedBaseItems() : Array<BaseItem*>();
    // A command chosen from a menu carries no key press, so the keys held down at the moment are
    // looked at as well.
    const bool shift = info.keyPress.getModifiers().isShiftDown() || ModifierKeys::currentModifiers.isShiftDown();

    switch (id)
    {
        case newFile: case open: case openLastDocument:
            replaceDocumentAfterSaveCheck (id);
            return true;

        case checkForUpdates:
            // Acts only if an updater already exists and has addresses to ask; the command does
            // not create one.
            if (auto* updater = AppUpdater::getInstanceWithoutCreating(); updater != nullptr && updater->hasAddresses())
            {
                AppUpdater::setSkipVersion ({});
                updater->startThread();
            }
            return true;

        case updateDashboardFiles:
            // The program's own client, from the program itself: nothing is downloaded.
            if (auto* dashboards = DashboardManager::getInstanceWithoutCreating())
                dashboards->updateDashboardFiles();
            return true;

        case undo:
            if (auto* um = undoMaster())
                um->undo();
            return true;

        case redo:
            if (auto* um = undoMaster())
                um->redo();
            return true;

        case copyItems:     copySelection (false); return true;
        case cutItems:      copySelection (true); return true;
        case pasteItems:    pasteIntoSelection(); return true;
        case duplicateItems: duplicateSelection(); return true;
        case deleteItems:   deleteSelection(); return true;

        case selectAll:
        {
            if (selection == nullptr)
                return true;
            // The first manager replaces the selection and the following ones add to it. With add
            // true from the start the old selection would remain, with false throughout only the
            // last manager's items would.
            bool add = false;
            const auto selected = selection->getSelectedInspectables();
            Array<BaseManagerCore*> managers;
            for (auto* i : selected)
                if (auto* m = dynamic_cast<BaseManagerCore*> (i))
                    managers.add (m);
            if (! managers.isEmpty())
            {
                for (auto* m : managers)
                {
                    m->requestSelectAll (add);
                    add = true;
                }
            }
            else
            {
                for (auto* i : items)
                    i->selectAll (true);
            }
            return true;
        }

        case selectPreviousItem: case selectNextItem: case moveToPrevious: case moveToNext:
            for (auto* i : items)
            {
                if (id == selectPreviousItem)       i->selectPrevious (shift);
                else if (id == selectNextItem)      i->selectNext (shift);
                else if (id == moveToPrevious)      i->moveBefore();
                else                                i->moveAfter();
            }
            return true;

        case toggleDashboardEditMode:
            if (auto* dashboards = DashboardManager::getInstanceWithoutCreating())
                dashboards->editMode->setValue (! dashboards->editMode->boolValue());
            return true;

        case projectSettings:   selectOnly (ProjectSettings::getInstance()); return true;
        case preferences:       selectOnly (GlobalSettings::getInstance()); return true;

        case toggleKioskMode:
        {
            auto& desktop = Desktop::getInstance();
            auto* window = OndrelApplication::getMainWindow();
            // Entering needs a window that is not already the kiosk component. In every other case
            // null is passed, which ends kiosk mode and does nothing if it was not on.
            if (window != nullptr && desktop.getKioskModeComponent() != window)
                desktop.setKioskModeComponent (window, false);
            else
                desktop.setKioskModeComponent (nullptr);
            return true;
        }

        case clearPreferences:
            // Null if the running application is not derived from OndrelApplication; the command
            // then has no effect.
            if (auto* app = OndrelApplication::getOndrelApp())
                app->askResetPreferences();
            return true;

        case quit:
            // Takes the same way as a quit request from the system, so an application's override
            // can still hold back the exit.
            if (auto* app = JUCEApplication::getInstance())
                app->systemRequestedQuit();
            return true;

        // Every id now in the table is handled above, so this is reached only when a row has been
        // added without a case.
        default:
            return false;
    }
}

} // namespace juce
