#include <gtest/gtest.h>
#include "Common/Zeroconf/ZeroconfAnnouncer.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"

#include <cstdlib>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Its own dbus-daemon and avahi-daemon in a network namespace made for
        the test (avahi ignores loopback, so a veth link with multicast),
        with its pid namespace: when the runner goes, every daemon goes.
        The bus is a socket file, which this process reaches from its own
        namespace. */
    struct AvahiInNamespace
    {
        AvahiInNamespace()
        {
            folder = uniqueTempFolder ("lumivar-avahi");
            folder.createDirectory();
            folder.getChildFile ("run").createDirectory();
            busAddress = "unix:path=" + folder.getChildFile ("bus").getFullPathName();

            folder.getChildFile ("bus.conf").replaceWithText (
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
                "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>system</type><listen>" + busAddress + "</listen><auth>EXTERNAL</auth>"
                "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow receive_sender=\"*\"/></policy></busconfig>\n", false, false, "\n");
            folder.getChildFile ("avahi.conf").replaceWithText (
                "[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=zc0\nenable-dbus=yes\n"
                "[publish]\npublish-hinfo=no\npublish-workstation=no\n", false, false, "\n");

            const String dir = folder.getFullPathName();
            folder.getChildFile ("run.sh").replaceWithText (
                "set -e\n"
                "ip link set lo up\n"
                "ip link add zc0 type veth peer name zc1\n"
                "ip link set zc0 multicast on\n"
                "ip addr add 10.77.0.1/24 dev zc0\n"
                "ip link set zc1 up\n"
                "ip link set zc0 up\n"
                "mkdir -p /run/avahi-daemon\n"
                "mount --bind " + dir + "/run /run/avahi-daemon\n"
                "dbus-daemon --config-file=" + dir + "/bus.conf --nofork --nopidfile &\n"
                "for i in $(seq 100); do [ -S " + dir + "/bus ] && break; sleep 0.1; done\n"
                "export DBUS_SYSTEM_BUS_ADDRESS=" + busAddress + "\n"
                "exec avahi-daemon -f " + dir + "/avahi.conf --no-drop-root --no-chroot --no-rlimits --no-proc-title\n", false, false, "\n");

            started = daemons.start ({ "/usr/bin/unshare", "--net", "--mount", "--propagation", "private", "--pid", "--fork",
                                       "--kill-child", "/bin/bash", folder.getChildFile ("run.sh").getFullPathName() })
                   && daemons.waitForOutput ("Server startup complete", 20000);
        }

        ~AvahiInNamespace()
        {
            daemons.sendSignal (SIGTERM);
            daemons.waitForExit (10000);
            removeFolder (folder);
        }

        /** avahi-browse's resolved lines for the type, on this daemon. */
        String browse (const String& type)
        {
            ProcessRunner b;
            if (! b.start ({ "/usr/bin/avahi-browse", "-rtp", type }, { "DBUS_SYSTEM_BUS_ADDRESS=" + busAddress }))
                return {};
            b.waitForExit (20000);
            return b.getOutput();
        }

        File folder;
        String busAddress;
        ProcessRunner daemons;
        bool started = false;
    };

    /** Set before the first bus connection of the process: libdbus reads it once. */
    void useBus (const String& address)
    {
        ::setenv ("DBUS_SYSTEM_BUS_ADDRESS", address.toRawUTF8(), 1);
    }
}

// Without a daemon: one warning for the whole run, nothing announced or
// found, nothing logged as created, and OSC receives as ever.
TEST_F (OSCInterfaceTest, WithoutADaemonZeroconfWarnsOnceAndOSCKeepsWorking)
{
    const File nowhere = uniqueTempFolder ("lumivar-nobus");
    useBus ("unix:path=" + nowhere.getChildFile ("bus").getFullPathName());
    ZeroconfService::resetNoDaemonWarningForTests();
    LogCapture log;

    ZeroconfService service ("_osc._udp");
    EXPECT_FALSE (service.announce ("Carrowind - Test", 13000));
    EXPECT_TRUE (service.discover (50, 50).isEmpty());
    EXPECT_FALSE (service.isConnected());

    auto* osc = addOSC (freePort());
    ASSERT_TRUE (osc->isReceiving());
    osc->setNiceName ("Desk");
    auto& announcer = osc->getAnnouncer();
    ASSERT_TRUE (waitFor ([&] { return announcer.passes.load() > 0; }, 20000));
    const int before = announcer.passes;
    osc->setNiceName ("Desk 2");
    ASSERT_TRUE (waitFor ([&] { return announcer.passes.load() > before; }, 20000));

    int warnings = 0;
    for (auto& l : log.getLines())
        warnings += l.contains ("No zeroconf daemon") ? 1 : 0;
    EXPECT_EQ (1, warnings) << log.getLines().joinIntoString ("\n");
    EXPECT_FALSE (log.anyLineContains ("Zeroconf service created"));
    EXPECT_EQ (String(), announcer.getAnnouncedName());

    OSCSink sink;
    osc->sendOSC (OSCMessageData ("/direct", { OSCArg::fromInt (1) }), "127.0.0.1", sink.port());
    EXPECT_TRUE (sink.waitForCount (1));
}

// With a daemon of its own: the interface is announced as "Carrowind - "
// + its name on its port, a rename withdraws the old instance, and a
// service announced by another program is found with its address and port.
TEST_F (OSCInterfaceTest, AnnouncedBrowsedAndRenamedOnARealDaemon)
{
    AvahiInNamespace avahi;
    ASSERT_TRUE (avahi.started) << avahi.daemons.getOutput();
    useBus (avahi.busAddress);
    LogCapture log;

    auto* osc = addOSC (freePort());
    const int port = osc->localPort->intValue();
    auto& announcer = osc->getAnnouncer();
    ASSERT_TRUE (waitFor ([&] { return announcer.getAnnouncedName() == "OSC" && announcer.getAnnouncedPort() == port; }, 20000))
        << log.getLines().joinIntoString ("\n");
    // The announcer logs after it has published the name: wait for the line too.
    EXPECT_TRUE (waitFor ([&] { return log.anyLineContains ("Zeroconf service created : OSC:" + String (port)); }, 20000));
    String seen = avahi.browse ("_osc._udp");
    // The interface column is the daemon's index as the browsing side names it: not compared.
    EXPECT_TRUE (seen.contains (";IPv4;Carrowind\\032-\\032OSC;_osc._udp;local;")) << seen;
    EXPECT_TRUE (seen.contains (";10.77.0.1;" + String (port) + ";")) << seen;

    osc->setNiceName ("Desk");
    ASSERT_TRUE (waitFor ([&] { return announcer.getAnnouncedName() == "Desk"; }, 20000));
    EXPECT_TRUE (waitFor ([&] { return log.anyLineContains ("Zeroconf service created : Desk:" + String (port)); }, 20000))
        << log.getLines().joinIntoString ("\n");
    // The old instance's goodbye may reach a browse that started before it.
    bool onlyDesk = false;
    for (int attempt = 0; attempt < 20 && ! onlyDesk; ++attempt)
    {
        seen = avahi.browse ("_osc._udp");
        // The interface column varies with the host ("(null)", "ifb1" ...): not compared.
        bool deskResolved = false;
        for (auto& l : StringArray::fromLines (seen))
            deskResolved = deskResolved || (l.startsWith ("=;") && l.contains (";IPv4;Carrowind\\032-\\032Desk;_osc._udp;local;"));
        onlyDesk = deskResolved && ! seen.contains ("Carrowind\\032-\\032OSC;");
    }
    EXPECT_TRUE (onlyDesk) << seen;

    // Switching the input off withdraws it.
    osc->receiveCC.enabled->setValue (false);
    ASSERT_TRUE (waitFor ([&] { return announcer.getAnnouncedName().isEmpty(); }, 20000));

    ProcessRunner publisher;
    ASSERT_TRUE (publisher.start ({ "/usr/bin/avahi-publish", "-s", "Other Desk", "_osc._udp", "9000", "role=fader" },
                                  { "DBUS_SYSTEM_BUS_ADDRESS=" + avahi.busAddress }));
    ASSERT_TRUE (publisher.waitForOutput ("Established", 20000)) << publisher.getOutput();

    ZeroconfService browser ("_osc._udp");
    ZeroconfService::Instance other;
    for (int attempt = 0; attempt < 20 && other.port == 0; ++attempt)
        for (auto& f : browser.discover (300, 3000))
            if (f.name == "Other Desk")
                other = f;
    EXPECT_EQ (9000, other.port);
    EXPECT_EQ (String ("10.77.0.1"), other.ip);
    EXPECT_TRUE (other.host.isNotEmpty() && ! other.host.endsWithChar ('.')) << other.host;
    EXPECT_EQ (String ("fader"), other.keys["role"]);
}
