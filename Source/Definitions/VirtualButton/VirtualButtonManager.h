#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "VirtualButton.h"
#include <unordered_map>

/** The project's virtual buttons ("VirtualButton", saved as "virtualButton"),
    with the map by address ("P/C/R") through which presses by address find
    their button.

    Threads: the map is guarded by addressLock, a leaf (nothing is taken while
    it is held). Buttons are pressed and released on the message thread only:
    setButtonValue from another thread posts itself there, in arrival order,
    and looks the button up when it runs, so a button deleted meanwhile is
    never reached. */
class VirtualButtonManager : public ConsoleManager<VirtualButton>
{
public:
    VirtualButtonManager();
    ~VirtualButtonManager() override;

    LUMIVAR_DECLARE_SINGLETON (VirtualButtonManager)

    /** Refills the map in list order (a later button on the same key wins),
        then, unless a project loads, has the grid resend its feedback. */
    void rebuildAddressMap();

    /** Presses (value above 0) or releases the button at page, column and
        row; a button on that page wins over one on page 0. The origin is not
        used. Any thread. */
    void setButtonValue (int page, int col, int row, float value, const juce::String& origin);

    /** The button pressed by address there, or null; message thread. */
    VirtualButton* getButtonAt (int page, int col, int row);

    void onOwnParameterChanged (juce::Parameter*) override {}
    void onItemAdded (VirtualButton* item, juce::var data) override;
    void onItemRemoved (VirtualButton* item) override;

private:
    juce::CriticalSection addressLock;
    std::unordered_map<juce::String, VirtualButton*> buttonsByAddress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualButtonManager)
};
