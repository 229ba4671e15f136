#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Actions/ActionManager.h"
#include "PlaybackButtonParameters.h"

/** One programmable button of the virtual button grid, placed on a page, row
    and column (page 0: every page; row or column 0: shown nowhere, still
    pressed by address). A press and a release act on a cuelist, effect,
    carousel, mapper or tracker found by "Target ID", or on its own "Generic
    Actions"; its text and status go to the controllers as feedback.

    Threads: pressed, released and refreshed on the message thread (the
    manager and the grid post there); its parameters' changes post the grid's
    rebuild. */
class VirtualButton : public ConsoleItem,
                      public PlaybackButtonParameters
{
public:
    explicit VirtualButton (juce::var params = juce::var());
    ~VirtualButton() override;

    static const ConsoleItemKind kind;

    juce::IntParameter* pageNumber = nullptr;
    juce::IntParameter* rowNumber = nullptr;
    juce::IntParameter* colNumber = nullptr;
    juce::StringParameter* customText = nullptr;
    juce::BoolParameter* useCustomColor = nullptr;
    juce::ColorParameter* customColor = nullptr;
    juce::EnumParameter* targetType = nullptr;
    juce::IntParameter* targetId = nullptr;

    ActionManager actionManager { "Generic Actions" };

    /** The status last handled by updateStatus; -1 before the first, which always sends. */
    int lastStatus = -1;

    /** The target as the parameters give it now. */
    PlaybackButtonTarget getTarget();

    void press();
    void release();
    /** The cell's label: "Custom Text", else the target's. */
    juce::String displayText();
    /** Recomputes the status; sends the text always, the status when it changed or when forced. */
    void updateStatus (bool forceStatusFeedback);
    void sendTextFeedback (const juce::String& text);
    void sendStatusFeedback (int status);

    /** "/virtbutton/P/C/R" and "/virtbutton/0/C/R". */
    juce::String getOwnAddress() const;
    juce::String getCurrentPageAddress() const;
    /** "P/C/R", the manager's address key. */
    juce::String getAddressKey() const;

    void refreshVisibleParameters();
    /** "VirtualButton p0 c0 r0 " while the name starts with "VirtualButton". */
    void updateName();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

private:
    /** The value to the button's address and, while its page is shown, to the current page's. */
    void sendFeedback (const juce::var& value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualButton)
};
