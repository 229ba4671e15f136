#pragma once

#include "VirtualFaderElement.h"
#include "Definitions/VirtualButton/PlaybackButtonParameters.h"

/** A button above or below the fader of a virtual fader column. Its press
    and release act as a virtual button's on its effective target; its place
    is its column's page and column and its number in its list, and it
    reports its text and status on "/virtabove/P/C/N" or "/virtbelow/P/C/N".

    Threads: pressed, released and refreshed on the message thread (the
    column manager posts presses from other threads there). */
class VirtualFaderButton : public VirtualFaderElement,
                           public PlaybackButtonParameters
{
public:
    explicit VirtualFaderButton (juce::var params = juce::var());
    ~VirtualFaderButton() override;

    static const ConsoleItemKind kind;


    /** The status last handled by updateStatus; -1 before the first, which always sends. */
    int lastStatus = -1;

    /** The effective target with the button's actions. */
    PlaybackButtonTarget getTarget();

    void press();
    void release();
    /** Sends the status when it changed or when forced. */
    void updateStatus (bool force);
    /** The cell's text; columnType is the column's getTargetType. */
    juce::String displayText (const juce::String& columnType);
    void sendTextFeedback (const juce::String& text);
    void sendStatusFeedback (int status);

    /** Whether it sits in its column's "Above Buttons" (else the below ones). */
    bool isAbove();
    /** Its number in its list, from 1; 0 without a column. */
    int getNumber();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

protected:
    void refreshOwnVisibleParameters (const juce::String& effectiveType) override;

private:
    void sendFeedback (const juce::var& value);
    void act (bool down);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderButton)
};
