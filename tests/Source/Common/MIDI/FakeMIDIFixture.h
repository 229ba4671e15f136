#pragma once

#include <gtest/gtest.h>
#include "Common/MIDI/FakeMIDIBackend.h"
#include "Common/MIDI/MIDIManager.h"

namespace lumivar::test
{

/** The MIDI manager over an in-process fake with the ports the test adds;
    at the end every device goes (with the fake still there to close on). */
class FakeMIDITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MIDIBackend::setForTests (&fake);
        manager = MIDIManager::getInstance();
        manager->checkDevices();
    }

    void TearDown() override
    {
        for (auto& i : fake.getInputs())  fake.removeInput (i.identifier);
        for (auto& o : fake.getOutputs()) fake.removeOutput (o.identifier);
        manager->checkDevices();
        MIDIBackend::setForTests (nullptr);
    }

    void plugIn (const juce::String& inId, const juce::String& outId, const juce::String& name = "Desk")
    {
        if (inId.isNotEmpty())  fake.addInput (inId, name);
        if (outId.isNotEmpty()) fake.addOutput (outId, name);
        manager->checkDevices();
    }

    static juce::String hex (const std::vector<juce::uint8>& bytes)
    {
        juce::StringArray parts;
        for (auto b : bytes)
            parts.add (juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase());
        return parts.joinIntoString (" ");
    }

    FakeMIDIBackend fake;
    MIDIManager* manager = nullptr;
};

} // namespace lumivar::test
