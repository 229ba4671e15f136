/*
 * Follows bytes from the fake MIDI backend's input pipe to two ends: a listener that notes
 * messages as words, and the timecode view, which reads the interface bound to the same input. The
 * backend is installed before the manager looks for devices. Teardown runs the other way: listener
 * and interface go first, then the fake devices, then the backend, and the folder last.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "Common/MIDI/FakeMIDIBackend.h"
#include "Common/MIDI/MIDIManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "UI/TimecodeView.h"
#include "helpers/MessageLoop.h"
#include "helpers/TempFolder.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The messages of an input as words, from the thread that delivers them. */
    struct FifoMessageWords : MIDIInputDevice::MIDIInputListener
    {
        // Messages arrive on the delivering thread while the test polls joined(), so both take the
        // lock.
        void add (const String& w)      { const ScopedLock sl (lock); words.add (w); }
        String joined() const           { const ScopedLock sl (lock); return words.joinIntoString ("|"); }

        void handleNoteOn (int c, int p, int v) override    { add ("on " + String (c) + " " + String (p) + " " + String (v)); }
        void handleNoteOff (int c, int p, int) override     { add ("off " + String (c) + " " + String (p)); }
        void handleFullFrame (const MidiMessage&) override  { add ("fullframe"); }
        void handleSysEx (const MidiMessage& m) override    { add ("sysex " + String (m.getRawDataSize())); }

        CriticalSection lock;
        StringArray words;
    };
}

// The fake backend as the program runs it (LUMIVAR_FAKE_MIDI): bytes written
// to DIR/in arrive as messages of "fake-in".
TEST (FakeMIDIFifo, AFullFrameWrittenToTheFifoReachesTheTimecodeView)
{
    const File dir = uniqueTempFolder ("lumivar-fake-midi");
    {
        FakeMIDIBackend fake (dir);
        MIDIBackend::setForTests (&fake);
        auto* manager = MIDIManager::getInstance();
        manager->checkDevices();
        ASSERT_NE (manager->getInputDeviceWithID ("fake-in"), nullptr);

        auto* midi = new MIDIInterface();
        InterfaceManager::getInstance()->addItem (midi, var(), false);
        midi->deviceParam->setInputDevice (manager->getInputDeviceWithID ("fake-in"));
        FifoMessageWords words;
        manager->getInputDeviceWithID ("fake-in")->addMIDIInputListener (&words);

        // A note with running status around the frame: the reader keeps its
        // place across both kinds.
        const uint8 bytes[] = { 0x90, 60, 100, 61, 100,
                                0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 2, 3, 4, 0xF7,
                                0x80, 60, 0 };
        // With O_NONBLOCK, opening a pipe that has no reader fails at once instead of hanging, so
        // a valid descriptor also shows that the backend has its end open.
        const int fd = ::open (dir.getChildFile ("in").getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE (fd, 0);
        EXPECT_EQ (::write (fd, bytes, sizeof (bytes)), (ssize_t) sizeof (bytes));
        ::close (fd);

        TimecodeView view;
        EXPECT_TRUE (pumpUntil ([&]
        {
            view.tickFromInterfaces();
            // The hour byte 0x61 holds the frame rate in its upper bits and the hour, 1, in the
            // lower five; 2, 3 and 4 are minutes, seconds and frames.
            return view.timeLabel.getText() == "01:02:03:04";
        })) << view.timeLabel.getText();
        EXPECT_EQ (view.statusLabel.getText(), midi->niceName + " - running");
        // 61 100 came without a status byte and still counts as a note on, under the 0x90 before
        // it.
        EXPECT_TRUE (pumpUntil ([&] { return words.joined() == "on 1 60 100|on 1 61 100|fullframe|off 1 60"; })) << words.joined();
        manager->getInputDeviceWithID ("fake-in")->removeMIDIInputListener (&words);

        InterfaceManager::getInstance()->clear();
        // The fake is a local of this block, so its devices are withdrawn and the backend pointer
        // is cleared before it is destroyed.
        fake.removeInput ("fake-in");
        fake.removeOutput ("fake-out");
        manager->checkDevices();
        MIDIBackend::setForTests (nullptr);
    }
    dir.deleteRecursively();
}
