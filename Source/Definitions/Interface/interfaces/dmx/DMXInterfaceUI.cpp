#include "DMXInterfaceUI.h"
#include "DMXInterface.h"
#include <juce_ondrelui/manager/ui/ItemViewHelpers.h>

using namespace juce;

DMXInterfaceUI::DMXInterfaceUI (DMXInterface* item)
    : InterfaceUI (item),
      dmxInterface (item)
{
    // A panel opened during a test shows it at once, not at the next change.
    applyChannelTestingLook();
}

DMXInterfaceUI::~DMXInterfaceUI() = default;

Colour DMXInterfaceUI::channelTestingBackground()
{
    // Each channel divided by 1.4 in floats: Colour::darker rounds on 8 bits
    // and would give 0x80 blue instead of 0x81.
    const auto pink = Colours::hotpink;
    auto darken = [] (float v) { return jlimit (0.0f, 1.0f, v / 1.4f); };
    return Colour::fromFloatRGBA (darken (pink.getFloatRed()), darken (pink.getFloatGreen()),
                                  darken (pink.getFloatBlue()), pink.getFloatAlpha());
}

void DMXInterfaceUI::itemParameterChanged (Controllable* c)
{
    InterfaceUI::itemParameterChanged (c);

    if (isItemAlive() && dmxInterface != nullptr && c == dmxInterface->channelTestingMode)
    {
        applyChannelTestingLook();
        repaint();
    }
}

void DMXInterfaceUI::applyChannelTestingLook()
{
    const bool testing = dmxInterface != nullptr && dmxInterface->channelTestingMode != nullptr
                      && dmxInterface->channelTestingMode->boolValue();
    backgroundColour = testing ? channelTestingBackground() : ItemViewHelpers::defaultBackground (baseItem);
}
