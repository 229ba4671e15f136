#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{

/** Writes into home the preferences that turn the program's remote control
    on, on the given port, with incoming messages logged; returns the file. */
inline juce::File homeWithRemoteControl (const juce::File& home, int port)
{
    auto settings = home.getChildFile (".Lumivar/Lumivar.settings");
    settings.getParentDirectory().createDirectory();
    auto json = "{\"containers\": {\"oscRemoteControl\": {\"parameters\": ["
                "{\"controlAddress\": \"/enabled\", \"value\": true},"
                "{\"controlAddress\": \"/localPort\", \"value\": " + juce::String (port) + "},"
                "{\"controlAddress\": \"/logIncoming\", \"value\": true}]}}}";
    juce::XmlElement xml ("PROPERTIES");
    auto* value = xml.createNewChildElement ("VALUE");
    value->setAttribute ("name", "globalSettings");
    value->setAttribute ("val", json);
    xml.writeTo (settings);
    return settings;
}

} // namespace lumivar::test
