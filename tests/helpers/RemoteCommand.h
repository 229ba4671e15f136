#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** A command of the remote control's WebSocket ({"COMMAND": command, "DATA":
    data's members}) as a client's text frame, handed over as the server
    thread hands it: applied on the message thread as it is pumped. */
inline void sendRemoteCommand (const juce::String& command, std::initializer_list<std::pair<const char*, juce::var>> data)
{
    auto* d = new juce::DynamicObject();
    for (auto& [name, value] : data)
        d->setProperty (name, value);
    auto* message = new juce::DynamicObject();
    message->setProperty ("COMMAND", command);
    message->setProperty ("DATA", juce::var (d));
    juce::OSCRemoteControl::getInstance()->messageReceived ("127.0.0.1:50000", juce::JSON::toString (juce::var (message), true));
}

} // namespace lumivar::test
