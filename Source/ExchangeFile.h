#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class LVEngine;

/** The console's exchange files (".reder"): the selected objects of every
    manager written to a file, and such files (or GDTF fixture types) read
    back into the project. Which managers take part, and in which order, is
    the engine's manager table; imported objects never take an "ID" already
    in use (ExchangeIdRemapper).

    Message thread only. */
class ExchangeFile
{
public:
    explicit ExchangeFile (LVEngine& engine);

    /** The exchange keys in export order, "dashboards" included. */
    static juce::StringArray getKeys();

    /** The exchange data of the current selection; a selected fixture type
        selects the channel families of its channels' types first. */
    juce::var getSelectionData();
    /** Writes the selection to the file; the error is logged and returned. */
    juce::Result exportSelectionToFile (const juce::File& file);
    /** The "Export Selection" command: asks for a file, then writes it. */
    void exportSelection();

    /** The "Import..." command: exchange, GDTF, MVR and ASCII files chosen by
        the user; a chosen file of another kind is also shown in a message. */
    void importFiles();
    /** Imports one file by its extension (in any case). A file of another
        kind adds nothing, is named in a logged error, and gives false. */
    bool importFile (const juce::File& file);
    void importRederFile (const juce::File& file);
    /** Adds the objects of exchange data; an object whose "ID" is taken gets
        the next free one, and references inside the data follow. Every list
        is first checked whole, as a paste checks its entries: data that one
        of them refuses adds nothing at all, and one error names it by
        sourceName (the file's name), when given. */
    void importReder (juce::var data, const juce::String& sourceName = {});

    /** The file an export writes for a chosen name: the name itself when it
        ends in ".reder" (in any case), else the name with ".reder" added. */
    static juce::File withExchangeExtension (const juce::File& file);

private:
    /** Writes the selection to the file; a failure is shown as well as logged. */
    void exportSelectionWithMessage (const juce::File& file);

    /** Whether every kind's entries would be taken as new items; logs the
        refusal otherwise. Nothing is made. */
    static bool acceptsEntries (const juce::var& data, const juce::String& sourceName);

    LVEngine& engine;

    JUCE_DECLARE_NON_COPYABLE (ExchangeFile)
};
