#include "OSCInterface.h"

using namespace juce;

OSCInterface::OSCInterface()
    : Interface ("OSC")
{
    useInternalMappings = addBoolParameter ("Internal mappings", "parse ondrel and lumivar mappings", false);
    sendInternalFeedbacks = addBoolParameter ("Internal feedbacks", "send all internal feedbacks to outputs", false);

    localPort = static_cast<IntParameter*> (receiveCC.addControllable (
        new IntParameter ("Local Port", "Local Port to bind to receive OSC Messages", 13000, 1024, 65535)));
    addChildContainer (&receiveCC, false);
}

OSCInterface::~OSCInterface()
{
    removeChildContainer (&receiveCC);
}

void OSCInterface::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c)
{
    // The port can be edited only while reception is on.
    if (cc == &receiveCC && c == receiveCC.enabled)
        localPort->setEnabled (receiveCC.enabled->boolValue());
}
