#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The console's application commands beside the framework's: the two
    exchange-file commands of the "File" menu and the "Direct Commands", keys
    that type keypad words into the command line or switch playback and the
    main programmer. One row per command; the table's order is the
    registration order, so of two commands sharing a default key (L: "Label"
    and "Cuelist") the earlier one runs. Message thread. */
struct ConsoleCommands
{
    enum IDs : juce::CommandID
    {
        exportSelection = 0x800, importFiles = 0x801,
        clear = 0x60101, enter = 0x60102, thru = 0x60103, backspace = 0x60104, plus = 0x60105, minus = 0x60106, clearAll = 0x60107,
        record = 0x60201, edit = 0x60202, copy = 0x60203, deleteWord = 0x60204, label = 0x60205,
        fixture = 0x60301, group = 0x60302, preset = 0x60303, cuelist = 0x60304, cue = 0x60305, effect = 0x60306,
        carousel = 0x60307, mapper = 0x60308, assistant = 0x60309, subfixture = 0x60310,
        highlight = 0x60320, blind = 0x60321, goMainCuelist = 0x60322, goBackMainCuelist = 0x60323,
        key1 = 0x60401, key0 = 0x60410
    };

    struct Command
    {
        juce::CommandID id;
        juce::String shortName;
        juce::String category;
        juce::String description;
        int flags;
        juce::Array<juce::KeyPress> defaultKeys;
        /** The keypad word it sends; empty for the commands that act themselves. */
        juce::String word;
    };

    /** The 38 commands in registration order. */
    static const std::vector<Command>& getTable();
    /** Null for an id not in the table. */
    static const Command* find (juce::CommandID id);
    static void fillInfo (const Command& command, juce::ApplicationCommandInfo& info);
    /** The "File" menu's "Import..." and "Export Selection", then a separator. */
    static void addFileMenuItems (juce::PopupMenu& menu, juce::ApplicationCommandManager* commands);

    /** "Hightlight": the main programmer's "Highlight" switched; nothing without programmer 1. */
    static void toggleHighlight();
    /** "Blind": the main programmer's "Edition mode" between "Blind" and
        "Not timed"; nothing without programmer 1. */
    static void toggleBlind();
    /** GO (or GO back) on the cuelist whose ID is the "Conductor ID"; nothing without one. */
    static void goConductorCuelist (bool back);
    /** The assistant, alone in the selection, so that the inspector shows it. */
    static void selectAssistant();
};
