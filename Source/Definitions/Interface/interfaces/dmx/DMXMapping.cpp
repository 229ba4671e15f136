#include "DMXMapping.h"

using namespace juce;

DMXMapping::DMXMapping()
    : BaseItem ("DMX Mapping")
{
    saveAndLoadRecursiveData = true;
    channelNumber = static_cast<IntParameter*> (addControllable (new IntParameter ("Channel Number", "Desired channel", 1, 1, 512)));
}

void DMXMapping::handleChannel (int channel, int value, const String&)
{
    if (! enabled->boolValue() || channel != channelNumber->intValue())
        return;

    lastValue = (double) scaleInputValue (value);
}
