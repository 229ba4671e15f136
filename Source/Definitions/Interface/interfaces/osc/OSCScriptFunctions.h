#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class OSCInterface;

/** The OSC interface's script functions "send", "sendTo", "match" and
    "register", and the address checks they share. Every refusal is logged
    at error level under the interface's name and changes nothing. */
class OSCScriptFunctions
{
public:
    /** Adds the four functions to the interface's script object. */
    static void addTo (OSCInterface& osc);

    /** Empty when the text is a valid OSC address or, with allowPattern, a
        valid address pattern; else a description of what is wrong. */
    static juce::String describeAddressError (const juce::String& text, bool allowPattern);

    /** Not empty, and only letters, digits and "_-:#@$%". */
    static bool isValidCallbackName (const juce::String& name);

    static juce::var send (const juce::var::NativeFunctionArgs& a);
    static juce::var sendTo (const juce::var::NativeFunctionArgs& a);
    static juce::var match (const juce::var::NativeFunctionArgs& a);
    static juce::var registerCallback (const juce::var::NativeFunctionArgs& a);

private:
    OSCScriptFunctions() = delete;
};
