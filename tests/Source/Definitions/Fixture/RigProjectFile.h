#pragma once

#include <gtest/gtest.h>
#include "Common/DMX/device/DMXArtNetDevice.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

#include <utility>
#include <vector>

namespace lumivar::test
{
    /** Project files built in a test for the real program or the test driver to load. */
    using ProjectParts = std::vector<std::pair<juce::String, juce::var>>;

    /** A DMX interface in the project's list that sends Art-Net to 127.0.0.1:port at every cycle (frames at
        the send rate, so one sent before the receiver was ready is followed by others); null, with a
        failure, when it has no Art-Net device. */
    inline DMXInterface* addLoopbackArtNetInterface (int port)
    {
        auto* di = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->addItem (new DMXInterface(), juce::var(), false));
        di->dmxType->setValueWithData (DMXDevice::ARTNET);
        auto* artnet = dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice());
        EXPECT_NE (artnet, nullptr);
        if (artnet == nullptr)
            return nullptr;
        artnet->alwaysSend->setValue (true);
        artnet->remoteHost->setValue ("127.0.0.1");
        artnet->remotePort->setValue (port);
        return di;
    }

    /** The saved lists every rig needs, keyed as a project file keys them: families, interfaces, types, fixtures. */
    inline ProjectParts rigParts()
    {
        return { { "channelFamilies", ChannelFamilyManager::getInstance()->getJSONData() },
                 { "interfaces", InterfaceManager::getInstance()->getJSONData() },
                 { "fixtureType", FixtureTypeManager::getInstance()->getJSONData() },
                 { "fixture", FixtureManager::getInstance()->getJSONData() } };
    }

    /** metaData, then the parts in their order, as folder/name. The sending interface's device goes first,
        so this process sends nothing more. */
    inline juce::File writeProjectFile (const juce::File& folder, const juce::String& name, const juce::var& metaData,
                                        const ProjectParts& parts, DMXInterface* sending)
    {
        juce::var project (new juce::DynamicObject());
        auto* o = project.getDynamicObject();
        o->setProperty ("metaData", metaData);
        for (auto& [key, data] : parts)
            o->setProperty (key, data);

        if (sending != nullptr)
            sending->setCurrentDMXDevice (nullptr);

        auto file = folder.getChildFile (name);
        EXPECT_TRUE (folder.createDirectory());
        EXPECT_TRUE (file.replaceWithText (juce::JSON::toString (project)));
        return file;
    }
}
