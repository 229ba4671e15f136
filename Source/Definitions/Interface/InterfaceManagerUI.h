#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "InterfaceManager.h"
#include "InterfaceUI.h"

/** The "Interfaces" panel: the project's interfaces in the manager's order,
    each shown by the view its interface chooses; the add menu is the
    factory's ("DMX", "OSC", "MIDI"). */
class InterfaceManagerUI : public ConsoleManagerUI<Interface, InterfaceManager, InterfaceUI>
{
public:
    explicit InterfaceManagerUI (const juce::String& contentName);
    ~InterfaceManagerUI() override;

    static InterfaceManagerUI* create (const juce::String& contentName)     { return new InterfaceManagerUI (contentName); }

    InterfaceUI* createItemUI (Interface* item) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InterfaceManagerUI)
};
