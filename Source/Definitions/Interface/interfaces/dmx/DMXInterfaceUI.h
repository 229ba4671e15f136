#pragma once

#include "Definitions/Interface/InterfaceUI.h"

class DMXInterface;

/** The row of a DMX interface: pink while the DMX tester tests channels
    through it ("Channel Testing Mode" on), the default grey otherwise.
    Message thread; a change made elsewhere arrives through the item's
    queued events. */
class DMXInterfaceUI : public InterfaceUI
{
public:
    explicit DMXInterfaceUI (DMXInterface* item);
    ~DMXInterfaceUI() override;

    /** Hot pink darkened by 0.4. */
    static juce::Colour channelTestingBackground();

    DMXInterface* dmxInterface;

    void itemParameterChanged (juce::Controllable* c) override;

private:
    /** The look that "Channel Testing Mode" asks for now. */
    void applyChannelTestingLook();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXInterfaceUI)
};
