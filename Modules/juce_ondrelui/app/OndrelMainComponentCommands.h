#pragma once

namespace juce
{

/** The framework's application commands: one table of ids, names,
    descriptions, default keys and enabling, and what each command does. The
    ids are stored with the user's key mappings, so they never change. A
    command set of another area (layouts) is added with addCommandSet. */
class OndrelMainComponentCommands
{
public:
    enum CommandIDs : CommandID
    {
        open = 0x30000, save = 0x30001, saveAs = 0x30002, newFile = 0x30003, openLastDocument = 0x30004,
        checkForUpdates = 0x30005, updateDashboardFiles = 0x30006, saveCopy = 0x30008,
        undo = 0x40001, redo = 0x40002, duplicateItems = 0x40003, deleteItems = 0x40004,
        selectAll = 0x40005, toggleDashboardEditMode = 0x40006,
        projectSettings = 0x50001, preferences = 0x50002, toggleKioskMode = 0x50003, clearPreferences = 0x50004,
        selectPreviousItem = 0x70001, selectNextItem = 0x70002, moveToPrevious = 0x70003, moveToNext = 0x70004,
        copyItems = StandardApplicationCommandIDs::copy, cutItems = StandardApplicationCommandIDs::cut,
        pasteItems = StandardApplicationCommandIDs::paste, quit = StandardApplicationCommandIDs::quit
    };

    /** Another area's commands, asked after the framework's own. */
    struct CommandSet
    {
        std::function<void (Array<CommandID>&)> getAllCommands;
        /** True when it knows the id. */
        std::function<bool (CommandID, ApplicationCommandInfo&)> getCommandInfo;
        /** True when it handled the id. */
        std::function<bool (const ApplicationCommandTarget::InvocationInfo&)> perform;
    };
    static void addCommandSet (const String& name, CommandSet set);
    static void removeCommandSet (const String& name);

    /** The 26 framework ids in menu-table order, then those of the added sets. */
    static void getAllCommands (Array<CommandID>& commands);
    /** False for an id nobody here knows (the application's own then). */
    static bool getCommandInfo (CommandID id, ApplicationCommandInfo& info);
    /** False for an id nobody here handles. */
    static bool perform (const ApplicationCommandTarget::InvocationInfo& info);

    //==============================================================================
    /** The selection the commands act on: the active selection manager's when
        it holds anything, else the main one's. */
    static InspectableSelectionManager* getCommandSelection();

    /** What copy puts on the clipboard: {"itemType", "items"} for selected
        items, a container's data (an array for several) otherwise; void when
        nothing is selected. The number of entries and whether they are items
        are reported for the log line. */
    static var createCopyData (InspectableSelectionManager& selection, int& count, bool& areItems);
    /** Copies (and for cut removes) the selection; the log line is written here. */
    static void copySelection (bool cut);
    /** With several items: grouped by parent, each manager's group added back
        in one step with "index" after the group's last item. */
    static void duplicateSelection();
    /** Grouped by manager, one undo step each; items inside another selected
        item go with it. */
    static void deleteSelection();
    static void pasteIntoSelection();

    static constexpr const char* logSource = "OndrelMainComponentCommands";
};

} // namespace juce
