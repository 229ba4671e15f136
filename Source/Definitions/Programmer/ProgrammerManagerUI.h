#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "Programmer.h"

/** The "Programmers" panel: the project's programmers in the manager's order. */
class ProgrammerManagerUI : public ConsoleManagerUI<Programmer>
{
public:
    explicit ProgrammerManagerUI (const juce::String& contentName);
    ~ProgrammerManagerUI() override;

    static ProgrammerManagerUI* create (const juce::String& contentName)     { return new ProgrammerManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgrammerManagerUI)
};
