#include "Source/LVEngineFixture.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "helpers/ProcessRunner.h"

#include <map>
#include <unistd.h>
#include "helpers/TestPaths.h"

using namespace lumivar::test;
using juce::String;
using juce::StringArray;

namespace
{
    // The first match in PATH order wins. Relative entries are skipped because juce::File expects
    // an absolute path. A missing tool gives a null File, whose existsAsFile() is false, and the
    // skip check in the test relies on that.
    juce::File findOnPath (const String& name)
    {
        for (auto& dir : StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/usr/sbin:/sbin"), ":", ""))
            if (juce::File::isAbsolutePath (dir) && juce::File (dir).getChildFile (name).existsAsFile())
                return juce::File (dir).getChildFile (name);
        return {};
    }

    // Run inside a network namespace of the test's own: a veth pair joins it
    // to a second one where OLA's daemon, as nobody, is an Art-Net node whose
    // input port feeds universe 1, where its dummy RDM responders sit. The
    // driver scans from the first; then OLA's own client reads the same
    // parameters. Every wait is bounded.
    const char* peerScript = R"script(
set -u
DRIVER=$1; SHOW=$2; CONF=$3; SCAN=$4
ip link set lo up
unshare --net sleep 300 & HOLDER=$!
OLAD=
trap 'kill $OLAD $HOLDER 2>/dev/null' EXIT
for i in $(seq 200); do [ "$(readlink /proc/$HOLDER/ns/net)" != "$(readlink /proc/self/ns/net)" ] && break; sleep 0.05; done
A="nsenter -t $HOLDER -n"
ip link add rdmB type veth peer name rdmA netns $HOLDER || exit 3
ip addr add 10.77.0.1/24 brd + dev rdmB && ip link set rdmB up || exit 3
$A ip link set lo up && $A ip addr add 10.77.0.2/24 brd + dev rdmA && $A ip link set rdmA up || exit 3
$A setpriv --reuid=65534 --regid=65534 --clear-groups olad -c "$CONF" --no-http --no-register-with-dns-sd -l 2 > "$CONF/olad.log" 2>&1 &
OLAD=$!
for i in $(seq 400); do [ "$($A ola_dev_info 2>/dev/null | grep -c 'patched to universe 1')" = 2 ] && break; sleep 0.05; done
"$DRIVER" --load "$SHOW" --rdm-scan "$SCAN" || exit 4
UIDS=$($A ola_rdm_discover -u 1)
echo "== discover"; echo "$UIDS"
for uid in $UIDS; do
  for pid in device_label manufacturer_label device_model_description software_version_label device_info dmx_start_address dmx_personality; do
    echo "== $uid $pid"; $A ola_rdm_get -u 1 --uid $uid $pid 2>&1
  done
done
exit 0
)script";

    void writeOlaConfig (const juce::File& conf)
    {
        conf.createDirectory();
        // One dimmer, one moving light, one ACK_TIMER and one sensor responder make 1 + 1 + 1 + 1
        // = 4, the number of UIDs the test asserts.
        const std::pair<const char*, const char*> files[] = {
            { "ola-artnet.conf", "enabled = true\nip = 10.77.0.2\nalways_broadcast = false\nuse_limited_broadcast = false\n"
                                 "net = 0\nsubnet = 0\ninput_ports = 1\noutput_ports = 1\n" },
            { "ola-dummy.conf", "enabled = true\ndimmer_count = 1\nmoving_light_count = 1\nack_timer_count = 1\n"
                                "advanced_dimmer_count = 0\ndimmer_subdevice_count = 0\ndummy_device_count = 0\n"
                                "network_device_count = 0\nsensor_device_count = 1\n" },
            // Dummy device 1 port 0 out, Art-Net device 2 port 0 in: both on universe 1.
            { "ola-port.conf", "1-1-O-0 = 1\n2-1-I-0 = 1\n" },
        };
        for (auto& f : files)
            conf.getChildFile (f.first).replaceWithText (f.second, false, false, "\n");
        // With these plugins disabled, the two patched ports configured above are the ones the
        // script waits for when it counts lines until it sees exactly 2.
        for (auto* p : { "dmx4linux", "e131", "espnet", "ftdidmx", "gpio", "karate", "kinet", "milinst", "nanoleaf",
                         "opendmx", "openpixelcontrol", "osc", "pathport", "renard", "sandnet", "shownet", "spi",
                         "stageprofi", "uartdmx", "usbdmx", "usbserial" })
            conf.getChildFile ("ola-" + String (p) + ".conf").replaceWithText ("enabled = false\n", false, false, "\n");

        // The daemon runs as nobody and writes its settings back.
        conf.setExecutePermission (true);
        ::chmod (conf.getFullPathName().toRawUTF8(), 0777);
        // Has to come after all the writes, since it reaches just the files that exist by now.
        for (auto& f : conf.findChildFiles (juce::File::findFiles, false))
            ::chmod (f.getFullPathName().toRawUTF8(), 0666);
    }

    /** "Name: value" lines of one ola_rdm_get answer. */
    std::map<String, String> fieldsOf (const StringArray& lines)
    {
        // Splitting at the first ": " keeps any later one inside the value. Lines without the
        // separator are dropped, and a repeated name keeps its last value.
        std::map<String, String> fields;
        for (auto& l : lines)
            if (l.contains (": "))
                fields[l.upToFirstOccurrenceOf (": ", false, false).trim()] = l.fromFirstOccurrenceOf (": ", false, false).trim();
        return fields;
    }
}

// The controller against a real RDM stack: what the test driver's table shows
// for each of OLA's dummy responders (behind an ACK_TIMER one too) is what
// OLA's own ola_rdm_get reads from them.
TEST_F (ConsoleEngineTest, RDMScanAgreesWithOLAsDummyResponders)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "network namespaces need root";
    for (auto* tool : { "bash", "olad", "ola_rdm_get", "ola_rdm_discover", "ola_dev_info", "setpriv", "nsenter", "unshare", "ip" })
        if (! findOnPath (tool).existsAsFile())
            GTEST_SKIP() << tool << " is not installed";

    startNewProject();
    auto interfaces = InterfaceManager::getInstance()->getDMXInterfaces();
    ASSERT_EQ (interfaces.size(), 1);
    auto* device = dynamic_cast<DMXArtNetDevice*> (interfaces[0]->getCurrentDMXDevice());
    ASSERT_NE (device, nullptr);
    // The driver is a separate process that learns these settings from the show file, so they must
    // be set before saveDocument.
    device->alwaysSend->setValue (false);
    device->remoteHost->setValue ("10.77.0.2");
    device->outputUniverse->setValue (1);
    const auto show = folder.getChildFile ("show.vesk");
    ASSERT_TRUE (engine.saveDocument (show).wasOk());

    const auto conf = folder.getChildFile ("ola");
    // The configuration lies inside the test folder, so the unprivileged daemon needs search
    // permission on that parent as well, hence the 0755 after this call.
    writeOlaConfig (conf);
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    const auto script = folder.getChildFile ("peer.sh");
    ASSERT_TRUE (script.replaceWithText (peerScript, false, false, "\n"));

    ProcessRunner run;
    // The four arguments after the script path become $1 to $4: driver, show, configuration
    // directory and scan value. Their order must match the script's second line.
    ASSERT_TRUE (run.start ({ findOnPath ("unshare").getFullPathName(), "--net", findOnPath ("bash").getFullPathName(), script.getFullPathName(), LUMIVAR_TEST_DRIVER_PATH,
                              show.getFullPathName(), conf.getFullPathName(), "10" }));
    // Exit code 3 means the network setup failed and 4 that the driver did. The script's ready
    // loops last about 200 x 0.05 = 10 s and 400 x 0.05 = 20 s of sleeping, then carry on
    // regardless, so a daemon that never came up shows as a later failure. The 300 s sleep holding
    // the second namespace outlasts this 120 s limit.
    const int exitCode = run.waitForExit (120000);
    const String output = run.getOutput();
    ASSERT_EQ (exitCode, 0) << output << conf.getChildFile ("olad.log").loadFileAsString();

    juce::var table;
    std::map<String, StringArray> sections;
    String section;
    // A heading "== UID device_label" opens the section keyed "UID device_label", and the lines
    // below it collect there. Other text before the first heading is ignored.
    for (auto& l : StringArray::fromLines (output))
    {
        if (l.startsWith ("{"))
            table = juce::JSON::parse (l);
        else if (l.startsWith ("== "))
            section = l.substring (3).trim();
        else if (section.isNotEmpty() && l.isNotEmpty())
            sections[section].add (l.trim());
    }

    // Without a JSON line the table stays void and this pointer is null. It points into table,
    // which must therefore stay unchanged while rows is in use.
    const auto* rows = table["devices"].getArray();
    ASSERT_NE (rows, nullptr) << output;
    StringArray ours, theirs;
    for (auto& row : *rows)
        ours.add (row["UID"].toString().toLowerCase());
    theirs = sections["discover"];
    // The two discovery orders need not agree, so both lists are sorted. Comparing lists rather
    // than sets also exposes a UID reported twice.
    ours.sort (false);
    theirs.sort (false);
    // Checked first, so that two empty lists cannot pass as equal.
    ASSERT_EQ (ours.size(), 4) << output;
    EXPECT_EQ (ours, theirs) << output;

    for (auto& row : *rows)
    {
        const String uid = row["UID"].toString().toLowerCase();
        SCOPED_TRACE (uid);
        // A section that was never filled reads as an empty string, because operator[] inserts an
        // empty array.
        const auto text = [&] (const char* pid) { return sections[uid + " " + pid].joinIntoString ("\n"); };
        const auto info = fieldsOf (sections[uid + " device_info"]);
        const auto address = fieldsOf (sections[uid + " dmx_start_address"]);
        const auto personality = fieldsOf (sections[uid + " dmx_personality"]);
        // The value argument is built before the call even when the answer was a NACK, so callers
        // test count() before using at(), which would throw on the absent field.
        const auto nackOrValue = [] (const std::map<String, String>& f, const String& value)
        {
            return f.count ("Request NACKed") > 0 ? String ("NACK 0x0") : value;   // unknown PID is reason 0
        };

        EXPECT_EQ (row["Label"].toString(), text ("device_label"));
        EXPECT_EQ (row["Manufacturer"].toString(), text ("manufacturer_label"));
        EXPECT_EQ (row["Model"].toString(), text ("device_model_description"));
        EXPECT_EQ (row["Firmware"].toString(), text ("software_version_label"));
        // Footprint 5, personality 1 of 3, address 1 and no sensors would read "5 ch | Mode 1/3 |
        // Addr 1 | Sensors 0" after the model. Here at() is unguarded: each responder must answer
        // device_info, and a missing field throws and fails the test.
        EXPECT_EQ (row["Device info"].toString(),
                   "Model " + info.at ("Device Model") + " | " + info.at ("DMX Footprint") + " ch | Mode "
                   + info.at ("Current Personality") + "/" + info.at ("Personality Count") + " | Addr "
                   + info.at ("DMX Start Address") + " | Sensors " + info.at ("Sensor Count"));
        EXPECT_EQ (row["DMX address"].toString(), nackOrValue (address, address.count ("DMX Address") ? address.at ("DMX Address") : String()));
        // Unlike the mode above, this column has spaces around the slash: "1 / 3".
        EXPECT_EQ (row["Personality"].toString(),
                   nackOrValue (personality, personality.count ("Current Personality")
                                                 ? personality.at ("Current Personality") + " / " + personality.at ("Personality Count") : String()));
        // Device hours are left out: the dummy moving light counts them up as they are read.
    }
}
