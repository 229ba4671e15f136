/*
 * Checks patching end to end, from a saved project to the datagrams on the wire. A project file is
 * built in this process with its DMX device aimed at a loopback receiver, then the real
 * application is started headless on it. The test reads datagrams until one carries the expected
 * bytes, checks the log for one accepted and one refused patch, and asks the application to quit.
 * The same body runs once for Art-Net and once for sACN, with the packet layout passed in as the
 * parameter.
 */
#include "FixtureFixtures.h"
#include "helpers/ProcessRunner.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Common/DMX/device/DMXSACNDevice.h"

#include <csignal>
#include <unistd.h>
#include "helpers/TempFolder.h"
#include "RigProjectFile.h"
#include "helpers/TestPaths.h"

using namespace lumivar::test;

namespace
{
    struct Output
    {
        int deviceType;
        int dataOffset;            // index of DMX address 1 in the datagram
        // Index in the datagram at which the identifier below starts.
        int headerOffset;
        juce::String header;       // the protocol's identifier there
    };

    // GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to
    // stay in the same namespace as Output.
    void PrintTo (const Output& o, std::ostream* os)     { *os << o.header; }

    /** The real program loads a project file built here: one fixture of a
        4-slot type patched at 10 (intensity 0.6, 16-bit pan 0.5, inverted
        tilt 0.2), and a second fixture saved enabled at 12 over it. */
    struct FixturePatchOutputTest : public ::testing::TestWithParam<Output>, public FixtureWorld
    {
        // Returns an empty File when there is no device, which the caller's existsAsFile()
        // assertion then catches. ASSERT_NE can't be used inside, because it needs a function
        // returning void.
        juce::File writeProject (int port)
        {
            auto* t = addType ("Mover");
            auto* intensity = addChannel (t, "8bits", "Intensity");
            intensity->defaultValue->setValue (0.6);
            addChannel (t, "16bits", "Pan")->defaultValue->setValue (0.5);
            auto* tilt = addChannel (t, "8bits", "Tilt");
            tilt->defaultValue->setValue (0.2);
            tilt->invertOutput->setValue (true);

            auto* di = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->addItem (new DMXInterface(), juce::var(), false));
            di->setNiceName ("Universe");
            di->dmxType->setValueWithData (GetParam().deviceType);
            auto* device = di->getCurrentDMXDevice();
            EXPECT_NE (nullptr, device);
            if (device == nullptr)
                return {};
            // Frames at the send rate, so a frame sent before the sender was
            // ready is followed by others.
            device->alwaysSend->setValue (true);

            if (auto* sacn = dynamic_cast<DMXSACNDevice*> (device))
            {
                sacn->multicast->setValue (false);
                sacn->remoteHost->setValue ("127.0.0.1");
                sacn->remotePort->setValue (port);
            }
            else if (auto* artnet = dynamic_cast<DMXArtNetDevice*> (device))
            {
                artnet->remoteHost->setValue ("127.0.0.1");
                artnet->remotePort->setValue (port);
            }

            auto* first = addFixture (t);
            patch (first, di, 10);
            auto* second = addFixture (t);
            // Patched clear of the first fixture at 20, then switched off before moving to 12. The
            // second argument true switches it on without running the address check, so the file
            // holds an overlap on 12 and 13 for the application to find.
            auto* overlapping = patch (second, di, 20);
            overlapping->enabled->setValue (false);
            overlapping->address->setValue (12);
            overlapping->enabled->setValue (true, true);

            return writeProjectFile (folder, "patched.vesk", mainEngine.engine.getJSONData()["metaData"], rigParts(), di);
        }

        ~FixturePatchOutputTest() override     { folder.deleteRecursively(); }

        juce::File folder = lumivar::test::uniqueTempFolder ("patch-output");
    };
}

TEST_P (FixturePatchOutputTest, APatchedFixtureSendsItsBytesAtItsAddressesAndTheOverlapStaysOff)
{
    // Opened before the project is written, because its port number goes into the file.
    LoopbackReceiver receiver;
    const auto project = writeProject (receiver.getPort());
    ASSERT_TRUE (project.existsAsFile());

    ProcessRunner app;
    ASSERT_TRUE (app.start ({ LUMIVAR_APP_PATH, "-f", project.getFullPathName(), "-headless" }));
    ASSERT_TRUE (app.waitForOutput ("started (headless)", 20000)) << app.getOutput();

    const auto& out = GetParam();
    bool found = false;
    Bytes datagram;
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (! found && juce::Time::getMillisecondCounter() < end)
    {
        if (! receiver.receive (datagram, 500))
            continue;
        // Address 13 sits at dataOffset + 12, so at least dataOffset + 13 bytes are needed. This
        // also covers the header read below, which ends well before that in both layouts.
        if ((int) datagram.size() < out.dataOffset + 13)
            continue;
        if (juce::String ((const char*) datagram.data() + out.headerOffset, (size_t) out.header.length()) != out.header)
            continue;

        // Address 1 is at dataOffset itself, hence the - 1: address 10 is index 27 for Art-Net and
        // 135 for sACN.
        const int a = out.dataOffset + 10 - 1;
        // Intensity is 0.6 * 255 = 153, pan at half of 16 bits is 128 then 0 with the high byte
        // first, and the inverted tilt is 0.8 * 255 = 204. Had the second fixture written at 12,
        // its 153 and 128 would stand in place of 0 and 204.
        found = datagram[(size_t) a] == 153 && datagram[(size_t) a + 1] == 128
             && datagram[(size_t) a + 2] == 0 && datagram[(size_t) a + 3] == 204;
    }

    EXPECT_TRUE (found) << "no packet with 153, 128, 0, 204 at 10..13; " << app.getOutput();
    EXPECT_TRUE (app.getOutput().contains ("You cannot patch on address 12... you're writing on other fixtures.")) << app.getOutput();
    EXPECT_TRUE (app.getOutput().contains ("Patched at address 10")) << app.getOutput();

    ASSERT_TRUE (app.sendSignal (SIGTERM));
    EXPECT_EQ (0, app.waitForExit (20000)) << app.getOutput();
}

// The last argument supplies the test names, as GoogleTest doesn't accept the dashes in the
// headers there.
INSTANTIATE_TEST_SUITE_P (Devices, FixturePatchOutputTest,
                          ::testing::Values (Output { DMXDevice::ARTNET, 18, 0, juce::String ("Art-Net") },
                                             Output { DMXDevice::SACN, 126, 4, juce::String ("ASC-E1.17") }),
                          [] (const auto& info) { return info.param.deviceType == DMXDevice::ARTNET ? "ArtNet" : "SACNUnicast"; });
