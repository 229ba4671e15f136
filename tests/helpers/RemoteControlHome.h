#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{

/** Writes into home the preferences that turn the program's remote control
    on, on the given port, with incoming messages logged; returns the file.
    moreContainers: further entries of the settings' "containers" object
    (JSON text such as "\"saveAndLoad\": {...}"). */
inline juce::File homeWithRemoteControl (const juce::File& home, int port, const juce::String& moreContainers = {})
{
    auto settings = home.getChildFile (".Lumivar/Lumivar.settings");
    settings.getParentDirectory().createDirectory();
    auto json = "{\"containers\": {\"oscRemoteControl\": {\"parameters\": ["
                "{\"controlAddress\": \"/enabled\", \"value\": true},"
                "{\"controlAddress\": \"/localPort\", \"value\": " + juce::String (port) + "},"
                "{\"controlAddress\": \"/logIncoming\", \"value\": true}]}"
                + (moreContainers.isNotEmpty() ? ", " + moreContainers : juce::String()) + "}}";
    juce::XmlElement xml ("PROPERTIES");
    auto* value = xml.createNewChildElement ("VALUE");
    value->setAttribute ("name", "globalSettings");
    value->setAttribute ("val", json);
    xml.writeTo (settings);
    return settings;
}

} // namespace lumivar::test
