#include "InterfaceFixtures.h"
#include "Common/DMX/device/DMXEnttecProDevice.h"
#include "Common/DMX/device/DMXSACNDevice.h"
#include "Source/Common/Serial/SerialTestFixtures.h"

using namespace lumivar::test;
using juce::String;

namespace
{
    /** A project file's text, as the console writes it, holding two
        universes: Art-Net at its rate with ArtSync, and sACN unicast sent on
        every change. */
    String projectText (int artnetPort, int sacnPort)
    {
        return String (R"({
  "metaData": { "version": "1.0.1", "versionNumber": 65537 },
  "interfaces": { "items": [
    { "type": "DMX", "niceName": "Stage",
      "parameters": [ { "controlAddress": "/dmxType", "value": "Art-Net" } ],
      "containers": { "artNet": { "containers": { "output": { "parameters": [
          { "controlAddress": "/remoteHost", "value": "127.0.0.1" },
          { "controlAddress": "/remotePort", "value": ARTNET_PORT },
          { "controlAddress": "/universe", "value": 2 },
          { "controlAddress": "/targetSendRate", "value": 40 },
          { "controlAddress": "/sendArtSync", "value": true } ] } } } } },
    { "type": "DMX", "niceName": "Wash",
      "parameters": [ { "controlAddress": "/dmxType", "value": "sACN" } ],
      "containers": { "sACN": {
          "parameters": [
            { "controlAddress": "/multicast", "value": false },
            { "controlAddress": "/remoteHost", "value": "127.0.0.1" },
            { "controlAddress": "/remotePort", "value": SACN_PORT },
            { "controlAddress": "/universe", "value": 9 } ],
          "containers": { "output": { "parameters": [ { "controlAddress": "/alwaysSend", "value": false } ] } } } } }
  ] }
})").replace ("ARTNET_PORT", String (artnetPort)).replace ("SACN_PORT", String (sacnPort));
    }
}

TEST_F (InterfaceTest, ALoadedProjectSendsTheInterfacesValuesOverArtNetAndSACN)
{
    LoopbackReceiver artnetNode, sacnNode;

    juce::var project;
    ASSERT_TRUE (juce::JSON::parse (projectText (artnetNode.getPort(), sacnNode.getPort()), project).wasOk());
    const auto t0 = juce::Time::getMillisecondCounterHiRes();   // Art-Net sends from here on
    manager->loadJSONData (project.getProperty ("interfaces", {}));

    auto list = manager->getDMXInterfaces();
    ASSERT_EQ (list.size(), 2);
    auto* stage = list[0];
    auto* wash = list[1];
    auto* sacn = dynamic_cast<DMXSACNDevice*> (wash->getCurrentDMXDevice());
    ASSERT_NE (sacn, nullptr);
    EXPECT_EQ (sacn->getDestinationHost(), String ("127.0.0.1")) << "unicast, nothing multicast";
    EXPECT_TRUE (sacnNode.receiveFor (100).empty()) << "loading sent nothing";

    // What the engine's channel output does: one call per byte, a 16-bit
    // channel as coarse then fine.
    for (auto* di : { stage, wash })
    {
        di->sendDMXValue (1, 255);
        di->sendDMXValue (10, 0x12);
        di->sendDMXValue (11, 0x34);
        di->sendDMXValue (512, 0x42);
    }

    // Three engine cycles, each ending with the ArtSync step.
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        EXPECT_EQ (DMXArtNetDevice::sendArtSyncsForCycle(), 1);
        juce::Thread::sleep (100);
    }
    const auto toArtnet = artnetNode.receiveFor (200);
    const double elapsed = juce::Time::getMillisecondCounterHiRes() - t0;

    const auto traffic = sortArtnetTraffic (toArtnet);
    EXPECT_TRUE (traffic.others.empty()) << traffic.others.size() << " unexpected datagrams";
    const int artDmx = (int) traffic.artDmx.size(), artSync = traffic.artSync;
    const Bytes* last = traffic.artDmx.empty() ? nullptr : traffic.artDmx.back();

    // Frames keep coming, never more than 40 per second; a busy machine may
    // let through fewer.
    EXPECT_GE (artDmx, 1);
    EXPECT_LE (artDmx, (int) (elapsed / 25.0) + 3);
    EXPECT_EQ (artSync, 3);
    ASSERT_NE (last, nullptr);
    EXPECT_EQ ((*last)[14], 2) << "universe";
    EXPECT_EQ ((*last)[18], 255);
    EXPECT_EQ ((*last)[18 + 9], 0x12);
    EXPECT_EQ ((*last)[18 + 10], 0x34);
    EXPECT_EQ ((*last)[529], 0x42);

    // sACN: one 638-byte packet per change, the last with all four values.
    const auto toSacn = sacnNode.receiveFor (200);
    ASSERT_EQ (toSacn.size(), 4u);
    const auto& packet = toSacn.back();
    ASSERT_EQ (packet.size(), 638u);
    EXPECT_EQ ((packet[113] << 8) | packet[114], 9) << "universe";
    EXPECT_EQ (packet[125], 0) << "start code";
    EXPECT_EQ (packet[126], 255);
    EXPECT_EQ (packet[126 + 9], 0x12);
    EXPECT_EQ (packet[126 + 10], 0x34);
    EXPECT_EQ (packet[637], 0x42);

    stage->getCurrentDMXDevice()->alwaysSend->setValue (false);
}

TEST_F (InterfaceTest, AnEnttecProOnAPortCarriesTheInterfacesValuesInLabelSixFrames)
{
    ASSERT_NE (SerialManager::getInstance(), nullptr);
    PtyWidget widget;
    ASSERT_TRUE (widget.isValid());
    widget.plug();

    auto* di = addDMX (false);
    di->dmxType->setValueWithKey ("Enttec DMX Pro");
    auto* pro = dynamic_cast<DMXEnttecProDevice*> (di->getCurrentDMXDevice());
    ASSERT_NE (pro, nullptr);
    ASSERT_TRUE (pro->alwaysSend->boolValue());

    di->sendDMXValue (1, 255);
    di->sendDMXValue (2, 0x80);
    di->sendDMXValue (512, 0x107);

    ASSERT_TRUE (pro->portParam->setValueWithKey (widget.label()));

    // The set-up (serial number request, receive on change), then frames at
    // the send rate: 7E 06, length 513, start code 0, the universe, E7.
    EXPECT_EQ (hex (widget.expectBytes (11)), hex (bytes ({ 0x7E, 0x0A, 0x00, 0x00, 0xE7, 0x7E, 0x08, 0x01, 0x00, 0x00, 0xE7 })));

    std::string universe (512, '\0');
    universe[0] = (char) 255;
    universe[1] = (char) 0x80;
    universe[511] = 0x07;
    const std::string frame = bytes ({ 0x7E, 0x06, 0x01, 0x02, 0x00 }) + universe + bytes ({ 0xE7 });

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (hex (widget.expectBytes (518)), hex (frame)) << "frame " << i;

    di->setCurrentDMXDevice (nullptr);
    widget.unplug();
}
