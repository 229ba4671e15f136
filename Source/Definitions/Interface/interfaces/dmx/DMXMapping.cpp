/*
 * Turns a matching input byte into a 0 to 1 value and hands it to the mapping's own actions.
 */
#include "DMXMapping.h"

using namespace juce;

DMXMapping::DMXMapping()
    : BaseItem ("DMX Mapping")
{
    saveAndLoadRecursiveData = true;
    // Edited inside its interface's editor, not alone.
    showInspectorOnSelect = false;
    channelNumber = static_cast<IntParameter*> (addControllable (new IntParameter ("Channel Number", "Desired channel", 1, 1, 512)));
    addChildContainer (&actionManager, false);
}

DMXMapping::~DMXMapping()
{
    // actionManager is a member, so it leaves the container tree here, before its own destructor
    // runs.
    removeChildContainer (&actionManager);
}

void DMXMapping::handleChannel (int channel, int value, const String& origin)
{
    if (! enabled->boolValue() || channel != channelNumber->intValue())
        return;

    const double scaled = (double) scaleInputValue (value);
    lastValue = scaled;
    actionManager.setValueAll (scaled, origin, 0, false);
}
