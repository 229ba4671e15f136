#include <csignal>
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "Common/MIDI/FakeMIDIBackend.h"
#include "Common/MIDI/MIDIManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "helpers/FreePort.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"
#include "helpers/TempFolder.h"

using lumivar::test::ProcessRunner;
using lumivar::test::freePort;
using namespace juce;

namespace
{
    bool run (const StringArray& args)
    {
        return lumivar::test::runProgram (args, 10000) == 0;
    }

    /** Preferences with the remote control on at port. */
    void enableRemoteControl (const File& home, int port)
    {
        auto settings = home.getChildFile (".Lumivar/Lumivar.settings");
        settings.getParentDirectory().createDirectory();
        auto json = "{\"containers\": {\"oscRemoteControl\": {\"parameters\": ["
                    "{\"controlAddress\": \"/enabled\", \"value\": true},"
                    "{\"controlAddress\": \"/localPort\", \"value\": " + String (port) + "}]}}}";
        XmlElement xml ("PROPERTIES");
        auto* value = xml.createNewChildElement ("VALUE");
        value->setAttribute ("name", "globalSettings");
        value->setAttribute ("val", json);
        xml.writeTo (settings);
    }

    /** The saved forms of an OSC interface (receiving on oscPort, logging,
        a grand master feedback to dumpPort) and a MIDI interface writing
        00 20 6B to "fake-out" at start. Built as a load builds them, so
        nothing binds here. */
    Array<var> interfaceItems (int oscPort, int dumpPort)
    {
        lumivar::test::ScopedMainEngine engine;
        engine.engine.isLoadingFile = true;

        OSCInterface osc;
        osc.logIncomingData->setValue (true);
        osc.localPort->setValue (oscPort);
        osc.outputManager->addItem (nullptr, var(), false)->remotePort->setValue (dumpPort);
        auto* f = osc.feedbackManager.addItem (nullptr, var(), false);
        f->source.sourceType->setValueWithData (FeedbackSource::grandMaster);
        f->address->setValue ("/gm");
        f->outputRange->setPoint (10.0f, 20.0f);

        FakeMIDIBackend fake;
        fake.addOutput ("fake-out", "fake-out");
        MIDIBackend::setForTests (&fake);
        MIDIManager::getInstance()->checkDevices();
        var midiData;
        {
            MIDIInterface midi;
            midi.deviceParam->setOutputDevice (MIDIManager::getInstance()->getOutputDeviceWithID ("fake-out"));
            midi.startSysexSize->setValue (3);
            static_cast<IntParameter*> (midi.startSysexCC.controllables[1])->setValue (0x20);
            static_cast<IntParameter*> (midi.startSysexCC.controllables[2])->setValue (0x6B);
            midiData = midi.getJSONData();
        }
        fake.removeOutput ("fake-out");
        MIDIManager::getInstance()->checkDevices();
        MIDIBackend::setForTests (nullptr);

        const var oscData = osc.getJSONData();
        osc.prepareForRemoval();
        return { oscData, midiData };
    }
}

// The whole road in the real program: OSC in and logged, a grand master set
// by remote control fed back remapped to a liblo peer, and the MIDI start
// message on the fake port after the project loads.
TEST (InterfacesApp, HeadlessProjectReceivesFeedsBackAndGreetsItsController)
{
    const File scratch = lumivar::test::uniqueTempFolder ("lumivar-interfaces");
    const File home = scratch.getChildFile ("home"), midiDir = scratch.getChildFile ("midi");
    ASSERT_TRUE (home.createDirectory());
    const int oscPort = freePort(), dumpPort = freePort(), remotePort = freePort();
    enableRemoteControl (home, remotePort);

    const File project = scratch.getChildFile ("show.vesk");
    {
        ProcessRunner driver;
        ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--new", "--save", project.getFullPathName() }, { "HOME=" + home.getFullPathName() }));
        ASSERT_EQ (driver.waitForExit (60000), 0) << driver.getOutput();
    }
    var data = JSON::parse (project.loadFileAsString());
    ASSERT_TRUE (data["interfaces"].isObject());
    data["interfaces"].getDynamicObject()->setProperty ("items", interfaceItems (oscPort, dumpPort));
    ASSERT_TRUE (project.replaceWithText (JSON::toString (data)));

    ProcessRunner dump;
    ASSERT_TRUE (dump.start ({ "/usr/bin/oscdump", "-L", String (dumpPort) }));

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", project.getFullPathName(), "-headless" },
                            { "HOME=" + home.getFullPathName(), "LUMIVAR_FAKE_MIDI=" + midiDir.getFullPathName() }));
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << app.getOutput();
    EXPECT_TRUE (app.getOutput().contains ("Now receiving on port : " + String (oscPort))) << app.getOutput();

    ASSERT_TRUE (run ({ "oscsend", "127.0.0.1", String (oscPort), "/fader/1", "fi", "0.5", "2" }));
    EXPECT_TRUE (app.waitForOutput ("/fader/1 : 0.5 2", 10000)) << app.getOutput();

    // oscdump may not listen at once: set the master until its line shows, bounded.
    bool seen = false;
    for (int attempt = 0; attempt < 50 && ! seen; ++attempt)
    {
        ASSERT_TRUE (run ({ "oscsend", "127.0.0.1", String (remotePort), "/inputPanel/grandMaster", "f", attempt % 2 == 0 ? "0.25" : "0.5" }));
        seen = dump.waitForOutput ("/gm f 12.5", 200);
    }
    EXPECT_TRUE (seen) << dump.getOutput() << "\n" << app.getOutput();

    // The output opens while "Device" loads, before the bytes have: the
    // message goes out once, after the load.
    MemoryBlock out;
    midiDir.getChildFile ("out").loadFileAsData (out);
    const uint8 greeting[] = { 0xF0, 0x00, 0x20, 0x6B, 0xF7 };
    EXPECT_TRUE (out == MemoryBlock (greeting, sizeof (greeting))) << String::toHexString (out.getData(), (int) out.getSize());

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (app.waitForExit (20000), 0) << app.getOutput();
    EXPECT_FALSE (app.getOutput().contains ("[error]")) << app.getOutput();
    scratch.deleteRecursively();
}
