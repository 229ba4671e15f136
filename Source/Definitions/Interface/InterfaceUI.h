#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseItemUI.h>
#include "Interface.h"

/** The row of one interface in "Interfaces": the framework's item view,
    without resize handle. The kinds that need more derive from it
    (Interface::createInterfaceUI chooses). Message thread. */
class InterfaceUI : public juce::BaseItemUI<Interface>
{
public:
    explicit InterfaceUI (Interface* item);
    ~InterfaceUI() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InterfaceUI)
};
