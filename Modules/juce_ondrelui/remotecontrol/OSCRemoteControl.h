#pragma once

namespace juce
{

/** OSC and OSCQuery control of the whole tree. It has no receiver or OSCQuery
    server, hence no clients: its path notices reach nobody. */
class OSCRemoteControl : public EnablingControllableContainer
{
public:
    OSCRemoteControl();
    ~OSCRemoteControl() override;

    LUMIVAR_DECLARE_SINGLETON (OSCRemoteControl)

    void sendPathAddedFeedback (const String& address);
    void sendPathRemovedFeedback (const String& address);
    void sendPathRenamedFeedback (const String& oldAddress, const String& newAddress);
    void sendPathChangedFeedback (const String& address);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCRemoteControl)
};

} // namespace juce
