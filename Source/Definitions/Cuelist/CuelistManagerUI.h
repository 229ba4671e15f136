#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "Cuelist.h"

/** The "Cuelists" panel: the project's cuelists in the manager's order. */
class CuelistManagerUI : public ConsoleManagerUI<Cuelist>
{
public:
    explicit CuelistManagerUI (const juce::String& contentName);
    ~CuelistManagerUI() override;

    static CuelistManagerUI* create (const juce::String& contentName)     { return new CuelistManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CuelistManagerUI)
};
