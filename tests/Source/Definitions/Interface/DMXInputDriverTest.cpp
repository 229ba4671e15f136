#include "Source/Definitions/Fixture/FixtureFixtures.h"
#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Source/Common/DMX/device/ArtnetBytes.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistAction.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The addresses the test drives, read off the objects it saved. */
    struct Addresses
    {
        String htpLevel, inputToProgrammer;
    };

    /** A project with cuelist 1, an Art-Net interface receiving on the
        driver's port ("Log Incoming" on, output to a port nobody reads
        back), a mapping on channel 7 holding the cuelist's "HTP Level", and
        a 16-bit dimmer patched at 10. */
    File writeProject (FixtureWorld& w, const File& folder, int outputPort, Addresses& addresses)
    {
        auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        cuelist->id->setValue (1);

        auto* di = addLoopbackArtNetInterface (outputPort);
        if (di == nullptr)
            return {};
        auto* artnet = dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice());
        artnet->inputCC->enabled->setValue (true);
        di->logIncomingData->setValue (true);

        auto* mapping = di->mappingManager.addItem (nullptr, var(), false);
        mapping->channelNumber->setValue (7);
        auto* level = dynamic_cast<CuelistAction*> (mapping->actionManager.addItem (
            mapping->actionManager.factory->createByType ("HTP Level"), var(), false));
        EXPECT_NE (level, nullptr);
        if (level == nullptr)
            return {};
        level->cuelistId->setValue (1);

        auto* t = w.addType ("Fine dimmer");
        w.addChannel (t, "16bits", "Intensity");
        auto* f = w.addFixture (t);
        f->id->setValue (1);
        w.patch (f, di, 10);

        addresses.htpLevel = "/cuelist/" + cuelist->shortName + "/" + cuelist->htpLevel->shortName;
        addresses.inputToProgrammer = "/interfaces/" + di->shortName + "/" + di->inputToProgrammer->shortName;

        auto parts = rigParts();
        parts.push_back ({ "cuelist", CuelistManager::getInstance()->getJSONData() });
        auto file = writeProjectFile (folder, "input.vesk", w.mainEngine.engine.getJSONData()["metaData"], parts, di);
        CuelistManager::getInstance()->clear();
        return file;
    }

    String run (const StringArray& args)
    {
        return programOutput (args);
    }

    /** The parameter's value as OSCQuery gives it; NaN while there is none. */
    double queryValue (int port, const String& address)
    {
        const var node = JSON::parse (run ({ "curl", "-s", "--max-time", "5", "127.0.0.1:" + String (port) + address }));
        const var value = node["VALUE"];
        return value.isArray() && value.size() > 0 ? (double) value[0] : std::numeric_limits<double>::quiet_NaN();
    }

    /** Whether an OSCQuery node or one below it has a first "VALUE" near v. */
    bool holdsValueNear (const var& node, double v)
    {
        const var value = node["VALUE"];
        if (value.isArray() && value.size() > 0 && (value[0].isDouble() || value[0].isInt()) && std::abs ((double) value[0] - v) < 1e-6)
            return true;
        if (auto* contents = node["CONTENTS"].getDynamicObject())
            for (auto& child : contents->getProperties())
                if (holdsValueNear (child.value, v))
                    return true;
        return false;
    }

    /** Sends the frame until the level reads `expected` over OSCQuery (at most 30 s). */
    bool sendUntilLevel (const Bytes& frame, int artnetPort, int remotePort, const String& address, double expected)
    {
        DatagramSocket socket;
        // Sent again each try: input reports changes, and the first frames may
        // come before the mapping listens.
        return lumivar::test::waitFor ([&]
        {
            socket.write ("127.0.0.1", artnetPort, frame.data(), (int) frame.size());
            return std::abs (queryValue (remotePort, address) - expected) < 1e-5;
        }, 30000);
    }
}

// Art-Net input in a running project: channel 7 drives the cuelist's level
// through its mapping, and "Input to programmer" fired over the remote
// control records the 16-bit dimmer into programmer 1 of the saved project.
TEST (DMXInputDriver, ArtNetInputMovesACuelistLevelAndFillsTheProgrammer)
{
    const auto folder = uniqueTempFolder ("dmx-input");
    const auto home = folder.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    LoopbackReceiver output;
    const int artnetPort = freePort(), remotePort = freePort();
    ASSERT_GT (remotePort, 0);

    Addresses addresses;
    File project;
    {
        FixtureWorld w;
        project = writeProject (w, folder, output.getPort(), addresses);
    }
    ASSERT_TRUE (project.existsAsFile());

    const auto saved = folder.getChildFile ("saved.vesk"), done = folder.getChildFile ("done");
    ProcessRunner driver;
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--artnet-port", String (artnetPort),
                                 "--remote-control", String (remotePort), "--load", project.getFullPathName(),
                                 "--wait-for-file", done.getFullPathName(), "120", "--save", saved.getFullPathName() },
                               { "HOME=" + home.getFullPathName() }));

    // Input that arrives while the project loads reaches a mapping before its cuelist exists.
    ASSERT_TRUE (driver.waitForOutput ("Session loaded", 60000)) << driver.getOutput();

    const auto frame250 = artDmx (0, 0, 512, { 0, 0, 0, 0, 0, 0, 250, 0, 0, 0x12, 0x34 });
    EXPECT_TRUE (sendUntilLevel (frame250, artnetPort, remotePort, addresses.htpLevel, 250.0 / 255.0)) << driver.getOutput();
    const auto frame128 = artDmx (0, 0, 512, { 0, 0, 0, 0, 0, 0, 128, 0, 0, 0x12, 0x34 });
    EXPECT_TRUE (sendUntilLevel (frame128, artnetPort, remotePort, addresses.htpLevel, 128.0 / 255.0)) << driver.getOutput();

    EXPECT_EQ (run ({ "oscsend", "127.0.0.1", String (remotePort), addresses.inputToProgrammer }), "");
    const bool recorded = lumivar::test::waitFor ([&]
    {
        const var programmers = JSON::parse (run ({ "curl", "-s", "--max-time", "5", "127.0.0.1:" + String (remotePort) + "/programmer" }));
        return holdsValueNear (programmers, 4660.0 / 65535.0);
    }, 30000);
    EXPECT_TRUE (recorded) << "the command's value over OSCQuery\n" << driver.getOutput();
    ASSERT_TRUE (done.create());
    ASSERT_EQ (driver.waitForExit (120000), 0) << driver.getOutput();

    const String out = driver.getOutput();
    EXPECT_EQ (out.indexOf ("DMX Channel received: 7, value : 250"), out.lastIndexOf ("DMX Channel received: 7, value : 250"))
        << "logged once: repeated frames change nothing\n" << out;
    EXPECT_TRUE (out.contains ("DMX Channel received: 7, value : 250")) << out;

    const var file = JSON::parse (saved);
    const var programmers = file["programmer"]["items"];
    ASSERT_GE (programmers.size(), 1) << JSON::toString (file["programmer"]);
    const var commands = programmers[0]["containers"]["commands"]["items"];
    bool found = false;
    for (int i = 0; i < commands.size(); ++i)
    {
        const var values = commands[i]["containers"]["values"]["items"];
        for (int k = 0; k < values.size(); ++k)
            for (auto& p : *values[k]["parameters"].getArray())
                if (p["controlAddress"].toString() == "/value" && std::abs ((double) p["value"] - 0.071107) < 1e-6)
                    found = true;
    }
    EXPECT_TRUE (found) << JSON::toString (programmers[0]["containers"]["commands"]);
    removeFolder (folder);
}
