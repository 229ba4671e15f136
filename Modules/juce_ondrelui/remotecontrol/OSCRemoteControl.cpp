namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (OSCRemoteControl)

OSCRemoteControl::OSCRemoteControl()
    : EnablingControllableContainer ("OSC Remote Control", true)
{
    // Off until the user turns it on; the switch's default stays on.
    enabled->setValue (false);
}

OSCRemoteControl::~OSCRemoteControl() = default;

// The notices are meant for OSCQuery WebSocket clients; with no OSCQuery
// server there is no client to tell.

void OSCRemoteControl::sendPathAddedFeedback (const String&) {}
void OSCRemoteControl::sendPathRemovedFeedback (const String&) {}
void OSCRemoteControl::sendPathRenamedFeedback (const String&, const String&) {}
void OSCRemoteControl::sendPathChangedFeedback (const String&) {}

} // namespace juce
