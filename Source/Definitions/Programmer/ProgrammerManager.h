#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Programmer.h"

/** The project's programmers ("Programmer"), in ascending "ID" order. */
class ProgrammerManager : public ConsoleManager<Programmer>
{
public:
    ProgrammerManager();
    ~ProgrammerManager() override;

    LUMIVAR_DECLARE_SINGLETON (ProgrammerManager)

    /** Kept in ID order: a file holding 3, 1, 2 lists 1, 2, 3. */
    void onItemAdded (Programmer* item, juce::var data) override;
    /** Built from its saved entry: a loaded programmer gets no empty command
        of its own, even when it was saved without commands. */
    Programmer* createItemFromJSON (juce::var data) override;

    /** Two programmers pass through one name while they swap IDs: the list
        may then have given one a made-up short name, which goes once the
        names differ again. */
    void refreshShortNames();

    /** A new project's "programmer": "1 - New programmer" holding one
        command "fixture". */
    static juce::var getDefaultContent();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgrammerManager)
};
