/*
 * Tests the port scanner against a made-up machine: a temporary folder holds a dev tree of empty
 * files and a sys tree of attribute files and links, and the scanner is pointed at both. SetUp
 * builds them with usbDevice, which writes a device's attributes, and ttyLink, which ties a tty
 * name to its place at or below an interface. The fixture's tests compare scan results with that
 * layout, including ports added by hand. The last test uses the process-wide functions on the real
 * machine with a pseudo-terminal.
 */
#include <gtest/gtest.h>

#include "Common/Serial/lib/serial/PortScanner.h"
#include "PseudoTerminal.h"

using juce::File;
using juce::String;
using juce::StringArray;

namespace
{
    /** A /dev and /sys pair laid out as the kernel shows USB serial adapters. */
    class FakeMachine : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            root = File::createTempFile ("ports");
            ASSERT_TRUE (root.createDirectory());
            dev = root.getChildFile ("dev");
            sys = root.getChildFile ("sys");
            ASSERT_TRUE (dev.createDirectory());

            // Seven names, of which five are to be listed: ttyS0 and lp0 are there to be left out.
            for (auto* name : { "ttyUSB0", "ttyUSB10", "ttyUSB2", "ttyUSB3", "ttyACM0", "ttyS0", "lp0" })
                ASSERT_TRUE (dev.getChildFile (name).replaceWithText (""));

            const auto usb = sys.getChildFile ("devices/pci0000:00/0000:00:14.0/usb1");

            // An FTDI adapter: ttyUSB0 sits below the interface, below the device.
            usbDevice (usb.getChildFile ("1-1"), { { "idVendor", "0403" }, { "idProduct", "6001" }, { "serial", "A6008isP" },
                                                   { "manufacturer", "FTDI" }, { "product", "FT232R USB UART" } });
            ttyLink ("ttyUSB0", usb.getChildFile ("1-1/1-1:1.0/ttyUSB0"), usb.getChildFile ("1-1/1-1:1.0"));

            // A CDC device whose interface has its own name: the tty is the interface's child.
            usbDevice (usb.getChildFile ("1-2"), { { "idVendor", "16c0" }, { "idProduct", "5dc" }, { "manufacturer", "Acme" } });
            // The product id "5dc" has three digits, which the expected hardware ID pads to 05DC.
            // The device has no product attribute, so its description comes from this interface
            // name.
            ttyLink ("ttyACM0", usb.getChildFile ("1-2/1-2:1.0"), usb.getChildFile ("1-2/1-2:1.0"), "DMX Port A");

            // Only vendor and maker known.
            usbDevice (usb.getChildFile ("1-3"), { { "idVendor", "0403" }, { "idProduct", "6010" }, { "manufacturer", "Acme" } });
            ttyLink ("ttyUSB10", usb.getChildFile ("1-3/1-3:1.1/ttyUSB10"), usb.getChildFile ("1-3/1-3:1.1"));

            // ttyUSB3 is a tty whose parents have no USB device; ttyUSB2 has no sysfs entry.
            const auto platformPort = sys.getChildFile ("devices/platform/serial8250/tty/ttyUSB3");
            ASSERT_TRUE (platformPort.createDirectory());
            ASSERT_TRUE (sys.getChildFile ("class/tty/ttyUSB3").createDirectory());
            // createSymbolicLink is called on the target and takes the link to create, so the
            // folder class/tty/ttyUSB3 has to exist first.
            ASSERT_TRUE (platformPort.createSymbolicLink (sys.getChildFile ("class/tty/ttyUSB3/device"), true));

            ASSERT_TRUE (dev.getChildFile ("serial/by-id").createDirectory());
            ASSERT_TRUE (dev.getChildFile ("ttyUSB0").createSymbolicLink (dev.getChildFile ("serial/by-id/usb-FTDI_FT232R-port0"), true));
        }

        void TearDown() override { root.deleteRecursively(); }

        // JUCE writes a file through a temporary beside it, so folders come first.
        void usbDevice (const File& folder, std::initializer_list<std::pair<const char*, const char*>> attributes)
        {
            ASSERT_TRUE (folder.createDirectory());
            // Each value ends in a newline, as in sysfs, so the scanner has to cope with it:
            // "FTDI\n" is expected back as "FTDI".
            for (auto& a : attributes)
                ASSERT_TRUE (folder.getChildFile (a.first).replaceWithText (String (a.second) + "\n"));
        }

        void ttyLink (const char* name, const File& ttyDevice, const File& usbInterface, const char* interfaceName = nullptr)
        {
            // ttyDevice is the interface itself or a folder below it, so creating it also creates
            // usbInterface, which the next writes need.
            ASSERT_TRUE (ttyDevice.createDirectory());
            ASSERT_TRUE (usbInterface.getChildFile ("bInterfaceNumber").replaceWithText ("00\n"));
            if (interfaceName != nullptr)
            {
                ASSERT_TRUE (usbInterface.getChildFile ("interface").replaceWithText (String (interfaceName) + "\n"));
            }
            ASSERT_TRUE (sys.getChildFile ("class/tty").getChildFile (name).createDirectory());
            ASSERT_TRUE (ttyDevice.createSymbolicLink (sys.getChildFile ("class/tty").getChildFile (name).getChildFile ("device"), true));
        }

        File root, dev, sys;
    };

    // The result points into the vector passed in, so it is valid only while that vector lives.
    // With a temporary scan result, just compare it with nullptr in the same expression.
    const serial::PortInfo* findPort (const std::vector<serial::PortInfo>& ports, const String& path)
    {
        for (auto& p : ports)
            if (p.port == path)
                return &p;
        return nullptr;
    }
}

TEST_F (FakeMachine, ListsUsbPortsInNaturalOrderWithTheirUsbDetails)
{
    const auto ports = serial::PortScanner (dev, sys).scan();

    StringArray names;
    for (auto& p : ports)
        names.add (File (p.port).getFileName());
    // Numbers sort by value, giving 2, 3, 10; plain text order would put ttyUSB10 before ttyUSB2.
    EXPECT_EQ (names.joinIntoString (","), "ttyACM0,ttyUSB0,ttyUSB2,ttyUSB3,ttyUSB10");

    struct Expected
    {
        const char* name;
        const char* description;
        const char* hardwareID;
        int vid, pid;
        const char* serialNumber;
        const char* manufacturer;
        const char* product;
    };
    // The descriptions step down as less is known: a product or interface name, then the maker
    // with "USB Serial Port", then plain "Serial Port". A known serial number ends the hardware
    // ID; without USB ids it is SERIAL and the port's name.
    const Expected expected[] = {
        { "ttyUSB0", "FT232R USB UART (ttyUSB0)", "USB\\VID_0403&PID_6001\\A6008isP", 0x0403, 0x6001, "A6008isP", "FTDI", "FT232R USB UART" },
        { "ttyACM0", "DMX Port A (ttyACM0)", "USB\\VID_16C0&PID_05DC", 0x16c0, 0x05dc, "", "Acme", "" },
        { "ttyUSB10", "Acme USB Serial Port (ttyUSB10)", "USB\\VID_0403&PID_6010", 0x0403, 0x6010, "", "Acme", "" },
        { "ttyUSB2", "Serial Port (ttyUSB2)", "SERIAL\\ttyUSB2", 0, 0, "", "", "" },
        { "ttyUSB3", "Serial Port (ttyUSB3)", "SERIAL\\ttyUSB3", 0, 0, "", "", "" },
    };

    for (auto& e : expected)
    {
        auto* p = findPort (ports, dev.getChildFile (e.name).getFullPathName());
        ASSERT_NE (p, nullptr) << e.name;
        EXPECT_EQ (p->description, e.description);
        EXPECT_EQ (p->hardwareID, e.hardwareID);
        EXPECT_EQ (p->vendorID, e.vid) << e.name;
        EXPECT_EQ (p->productID, e.pid) << e.name;
        EXPECT_EQ (p->serialNumber, e.serialNumber);
        EXPECT_EQ (p->manufacturer, e.manufacturer);
        EXPECT_EQ (p->product, e.product);

        // Consumers read the ids from fixed places of the hardware ID.
        if (e.vid != 0)
        {
            // The prefix "USB\VID_" fills positions 0 to 7, so the vendor digits sit at 8 to 11.
            // Then "&PID_" fills 12 to 16, which puts the product digits at 17 to 20.
            EXPECT_EQ (p->hardwareID.substring (8, 12).getHexValue32(), e.vid) << e.name;
            EXPECT_EQ (p->hardwareID.substring (17, 21).getHexValue32(), e.pid) << e.name;
        }
    }
}

TEST_F (FakeMachine, ExtraPortsFollowWhileTheyExist)
{
    serial::PortScanner scanner (dev, sys);
    const auto byId = dev.getChildFile ("serial/by-id/usb-FTDI_FT232R-port0").getFullPathName();
    const auto gone = dev.getChildFile ("ttyGone").getFullPathName();
    scanner.addExtraPort (byId);
    scanner.addExtraPort (gone);
    scanner.addExtraPort (byId);

    auto ports = scanner.scan();
    // Five ports plus one extra: byId counts once though added twice, and gone is not listed
    // because its file does not exist yet.
    ASSERT_EQ (ports.size(), 6u);
    EXPECT_EQ (ports.back().port, byId);
    // A link describes the USB device of the tty it points to.
    EXPECT_EQ (ports.back().hardwareID, "USB\\VID_0403&PID_6001\\A6008isP");
    // The name in brackets is the path below the dev folder, so a nested link keeps its
    // subfolders.
    EXPECT_EQ (ports.back().description, "FT232R USB UART (serial/by-id/usb-FTDI_FT232R-port0)");

    // An extra port stays registered while its file is missing. Creating the file lists it and
    // deleting the file hides it, with no further call to addExtraPort.
    ASSERT_TRUE (File (gone).replaceWithText (""));
    EXPECT_NE (findPort (scanner.scan(), gone), nullptr);
    ASSERT_TRUE (File (gone).deleteFile());
    EXPECT_EQ (findPort (scanner.scan(), gone), nullptr);

    // One removal is enough although the path was added twice.
    scanner.removeExtraPort (byId);
    EXPECT_EQ (findPort (scanner.scan(), byId), nullptr);
}

TEST (PortScanner, PseudoTerminalAddedToTheMachineList)
{
    lumivar::test::PseudoTerminal pty;
    ASSERT_TRUE (pty.isValid());
    const auto path = pty.getSlavePath();
    // For example, "/dev/pts/3" gives "pts/3", the form used in the description and the hardware
    // ID.
    const auto name = path.fromFirstOccurrenceOf ("/dev/", false, false);

    EXPECT_EQ (findPort (serial::listPorts(), path), nullptr);

    serial::addExtraPort (path);
    {
        const auto ports = serial::listPorts();
        auto* p = findPort (ports, path);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->description, "Serial Port (" + name + ")");
        EXPECT_EQ (p->hardwareID, "SERIAL\\" + name);
        EXPECT_EQ (p->vendorID, 0);
        for (auto& other : ports)
            EXPECT_TRUE (other.port == path || other.port.startsWith ("/dev/tty")) << other.port;
    }

    // The extra ports are shared by the whole process, so a path left registered would still be
    // listed in later tests.
    serial::removeExtraPort (path);
    EXPECT_EQ (findPort (serial::listPorts(), path), nullptr);
}
