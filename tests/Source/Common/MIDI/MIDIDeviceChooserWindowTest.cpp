#include <gtest/gtest.h>

#include "Common/MIDI/FakeMIDIBackend.h"
#include "Common/MIDI/MIDIDeviceParameterUI.h"
#include "Common/MIDI/MIDIManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/Interface/interfaces/midi/MIDIMappingEditor.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include <juce_ondrelui/controllable/parameter/ui/StringParameterTextUI.h>
#include "helpers/ComponentSearch.h"
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/TempFolder.h"
#include "helpers/WidgetCleanup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The fake MIDI system of LUMIVAR_FAKE_MIDI over a folder of this test:
        "fake-in" read from the FIFO DIR/in, "fake-out" appending to DIR/out. */
    struct MIDIDeviceChooserFifo
    {
        MIDIDeviceChooserFifo()
        {
            backend = std::make_unique<FakeMIDIBackend> (folder);
            MIDIBackend::setForTests (backend.get());
            MIDIManager::getInstance()->checkDevices();
        }

        ~MIDIDeviceChooserFifo()
        {
            backend->removeInput ("fake-in");
            backend->removeOutput ("fake-out");
            MIDIManager::getInstance()->checkDevices();
            MIDIBackend::setForTests (nullptr);
            backend.reset();
            folder.deleteRecursively();
        }

        File fifo() const   { return folder.getChildFile ("in"); }

        void write (std::initializer_list<uint8> bytes)
        {
            // Opens once the reader has the FIFO open: a FIFO made again is
            // picked up by the reader's thread.
            int fd = -1;
            ASSERT_TRUE (waitFor ([&] { fd = ::open (fifo().getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); return fd >= 0; }));
            const std::vector<uint8> data (bytes);
            EXPECT_EQ (::write (fd, data.data(), data.size()), (ssize_t) data.size());
            ::close (fd);
        }

        void unplug()
        {
            ASSERT_TRUE (fifo().deleteFile());
            MIDIManager::getInstance()->checkDevices();
        }

        void plugBackIn()
        {
            ASSERT_EQ (::mkfifo (fifo().getFullPathName().toRawUTF8(), 0600), 0);
            MIDIManager::getInstance()->checkDevices();
        }

        const File folder = uniqueTempFolder ("midi-chooser");
        std::unique_ptr<FakeMIDIBackend> backend;
    };

    /** The interface's editor filling the window; null when it has none. */
    std::unique_ptr<InspectableEditor> midiDeviceChooserEditorIn (TestWindow& window, MIDIInterface& midi)
    {
        std::unique_ptr<InspectableEditor> editor (midi.getEditor (true));
        if (editor == nullptr)
            return nullptr;
        window.addAndMakeVisible (editor.get());
        editor->setBounds (window.getLocalBounds());
        return editor;
    }

    StringArray midiDeviceChooserItems (ComboBox& box)
    {
        StringArray items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (String (box.getItemId (i)) + ":" + box.getItemText (i));
        return items;
    }
}

// A MIDI interface's editor widget: the two boxes, a pick that the FIFO's
// bytes then reach, unplugging (the FIFO removed) and coming back.
TEST (MIDIDeviceChooserWindow, PickUnplugAndComeBackThroughTheFakeSystem)
{
    WidgetCleanup cleanup;
    MIDIDeviceChooserFifo system;
    LogCapture log;
    MIDIInterface midi;
    midi.logIncomingData->setValue (true);

    {
        std::unique_ptr<ControllableUI> alone (midi.deviceParam->createWidget());
        auto* widget = dynamic_cast<MIDIDeviceParameterUI*> (alone.get());
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->getBounds(), Rectangle<int> (0, 0, 100, 40));
        EXPECT_EQ (widget->chooser.inputBox.getBounds(), Rectangle<int> (0, 0, 100, 18));
        EXPECT_EQ (widget->chooser.outputBox.getBounds(), Rectangle<int> (0, 22, 100, 18));
    }

    // The interface's editor shows the widget at its full height.
    TestWindow window (500, 600);
    auto editor = midiDeviceChooserEditorIn (window, midi);
    ASSERT_NE (editor, nullptr);
    auto* ui = findChild<MIDIDeviceParameterUI> (editor.get());
    ASSERT_NE (ui, nullptr);
    auto& in = ui->chooser.inputBox;
    auto& out = ui->chooser.outputBox;
    EXPECT_EQ (ui->getHeight(), 40);
    EXPECT_TRUE (in.isShowing() && out.isShowing());
    EXPECT_EQ (in.getBounds(), Rectangle<int> (0, 0, ui->getWidth(), 18));
    EXPECT_EQ (out.getBounds(), Rectangle<int> (0, 22, ui->getWidth(), 18));
    EXPECT_EQ (midiDeviceChooserItems (in).joinIntoString (" | "), "-1:Don't use input | 1:fake-in");
    EXPECT_EQ (midiDeviceChooserItems (out).joinIntoString (" | "), "-1:Don't use output | 1:fake-out");
    EXPECT_EQ (in.getSelectedId(), 0);
    EXPECT_EQ (in.getTextWhenNothingSelected(), "No MIDI In Selected");
    EXPECT_EQ (out.getTextWhenNothingSelected(), "No MIDI Out Selected");

    // The operator's picks.
    in.setSelectedId (1, sendNotificationSync);
    out.setSelectedId (1, sendNotificationSync);
    ASSERT_NE (midi.deviceParam->inputDevice, nullptr);
    EXPECT_EQ (midi.deviceParam->inputDevice->id, "fake-in");
    ASSERT_NE (midi.deviceParam->outputDevice, nullptr);
    EXPECT_EQ (midi.deviceParam->outputDevice->id, "fake-out");

    // An unrelated input plugged in: listed, the shown pick kept.
    system.backend->addInput ("other-in", "Other");
    MIDIManager::getInstance()->checkDevices();
    EXPECT_EQ (midiDeviceChooserItems (in).joinIntoString (" | "), "-1:Don't use input | 1:fake-in | 2:Other");
    EXPECT_EQ (in.getSelectedId(), 1);
    system.backend->removeInput ("other-in");
    MIDIManager::getInstance()->checkDevices();

    const String noteOn ("Note On received, channel : 1, pitch : 60, velocity : 100");
    system.write ({ 0x90, 0x3C, 0x64 });
    EXPECT_TRUE (pumpUntil ([&] { return log.anyLineContains (noteOn); }, 10000)) << joined (log.getLines());

    // Unplugged: the parameter lets go, the box lists only "Don't use input"
    // and shows the device it lost.
    system.unplug();
    EXPECT_EQ (midi.deviceParam->inputDevice, nullptr);
    EXPECT_EQ (midiDeviceChooserItems (in).joinIntoString (" | "), "-1:Don't use input");
    ASSERT_TRUE (pumpUntil ([&] { return in.getTextWhenNothingSelected() == "Disconnected : fake-in"; }))
        << in.getTextWhenNothingSelected();
    EXPECT_EQ (in.getSelectedId(), 0);
    EXPECT_EQ (out.getSelectedId(), 1) << "the output stays";

    // Back: taken up by itself, shown as selected, and the FIFO made again
    // is read through the port the interface opened anew.
    system.plugBackIn();
    ASSERT_NE (midi.deviceParam->inputDevice, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return in.getSelectedId() == 1; }));
    const auto notesOn = [&]
    {
        int n = 0;
        for (auto& line : log.getLines())
            n += line.contains (noteOn) ? 1 : 0;
        return n;
    };
    const int before = notesOn();
    system.write ({ 0x90, 0x3C, 0x64 });
    EXPECT_TRUE (pumpUntil ([&] { return notesOn() > before; }, 10000)) << joined (log.getLines());

    // "Don't use input" lets go for good.
    in.setSelectedId (-1, sendNotificationSync);
    EXPECT_EQ (midi.deviceParam->inputDevice, nullptr);
    EXPECT_EQ (midi.deviceParam->getValue()[0].toString(), "");
    window.removeChildComponent (editor.get());
}

// The header's "Learn" toggle clicked on, then a control change from
// "fake-in": the mapping learns it and saves it.
TEST (MIDIDeviceChooserWindow, HeaderLearnToggleLearnsAControlChange)
{
    WidgetCleanup cleanup;
    MIDIDeviceChooserFifo system;
    MIDIInterface midi;
    midi.deviceParam->setInputDevice (MIDIManager::getInstance()->getInputDeviceWithID ("fake-in"));
    ASSERT_NE (midi.deviceParam->inputDevice, nullptr);
    auto* mapping = midi.mappingManager.addItem (nullptr, var(), false);

    TestWindow window (500, 300);
    std::unique_ptr<InspectableEditor> owner (mapping->getEditor (false));
    auto* editor = dynamic_cast<MIDIMappingEditor*> (owner.get());
    ASSERT_NE (editor, nullptr);
    window.addAndMakeVisible (editor);
    editor->setBounds (0, 0, 500, 300);
    editor->resized();

    editor->learnBT->createComponentSnapshot (editor->learnBT->getLocalBounds());   // painted: it knows its button area
    window.click (editor->learnBT->getBounds().getCentre());
    ASSERT_TRUE (mapping->learn->boolValue()) << "the toggle switches \"Learn\" on";

    system.write ({ 0xB1, 0x07, 0x40 });
    ASSERT_TRUE (pumpUntil ([&] { return ! mapping->learn->boolValue(); }, 10000)) << "learnt, then off";

    auto saved = [&] (const String& address)
    {
        const var data = mapping->getJSONData();
        if (auto* list = data["parameters"].getArray())
            for (auto& p : *list)
                if (p["controlAddress"].toString() == address)
                    return p["value"];
        return var();
    };
    EXPECT_EQ (saved ("/type").toString(), "Control Change");
    EXPECT_EQ ((int) saved ("/channel"), 2);
    EXPECT_EQ ((int) saved ("/pitchOrNumber"), 7);
    window.removeChildComponent (editor);
}

// What an absent device shows: its remembered name when one is known,
// its id only when none is.
TEST (MIDIDeviceChooserWindow, AnAbsentDeviceShowsItsNameNotItsId)
{
    WidgetCleanup cleanup;
    FakeMIDIBackend fake;
    MIDIBackend::setForTests (&fake);
    MIDIManager::getInstance()->checkDevices();

    struct Case { const char* what; const char* saved; const char* shownIn; const char* shownOut; };
    const Case cases[] {
        { "names saved", R"({ "value": ["in-7", "out-7"], "deviceNames": ["Desk In", "Desk Out"] })",
          "Disconnected : Desk In", "Disconnected : Desk Out" },
        { "no names saved", R"({ "value": ["in-7", ""] })", "Disconnected : in-7", "No MIDI Out Selected" },
        { "nothing saved", R"({ "value": ["", ""] })", "No MIDI In Selected", "No MIDI Out Selected" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MIDIDeviceParameter p ("Device");
        p.loadJSONData (JSON::parse (c.saved));
        std::unique_ptr<ControllableUI> w (p.createWidget());
        auto* ui = dynamic_cast<MIDIDeviceParameterUI*> (w.get());
        ASSERT_NE (ui, nullptr);
        EXPECT_EQ (ui->chooser.inputBox.getTextWhenNothingSelected(), c.shownIn);
        EXPECT_EQ (ui->chooser.outputBox.getTextWhenNothingSelected(), c.shownOut);
    }

    // Plugged, then unplugged while the editor is open: the name, not the id.
    fake.addInput ("in-9", "Wing");
    MIDIManager::getInstance()->checkDevices();
    {
        MIDIDeviceParameter p ("Device");
        std::unique_ptr<ControllableUI> w (p.createWidget());
        auto* ui = dynamic_cast<MIDIDeviceParameterUI*> (w.get());
        ASSERT_NE (ui, nullptr);
        ui->chooser.inputBox.setSelectedId (1, sendNotificationSync);
        fake.removeInput ("in-9");
        MIDIManager::getInstance()->checkDevices();
        EXPECT_TRUE (pumpUntil ([&] { return ui->chooser.inputBox.getTextWhenNothingSelected() == "Disconnected : Wing"; }))
            << ui->chooser.inputBox.getTextWhenNothingSelected();
    }
    MIDIBackend::setForTests (nullptr);
    MIDIManager::getInstance()->checkDevices();
}

// A MIDI interface's editor in the program's look: "Infos" is a field of the
// panels' own dark grey, not a black hole, and the device boxes' texts read
// dark on their light grey, a device's name and "No MIDI In Selected" alike.
TEST (MIDIDeviceChooserWindow, TheEditorsInfosFieldAndDeviceBoxesRead)
{
    WidgetCleanup cleanup;
    FakeMIDIBackend fake;
    MIDIBackend::setForTests (&fake);
    fake.addInput ("in-1", "Desk");
    MIDIManager::getInstance()->checkDevices();
    LookAndFeelOD look;
    look.setDefaultSansSerifTypefaceName ("DejaVu Sans");
    LookAndFeel::setDefaultLookAndFeel (&look);

    {
        MIDIInterface midi;
        TestWindow window (500, 600);
        auto editor = midiDeviceChooserEditorIn (window, midi);
        ASSERT_NE (editor, nullptr);
        auto* ui = findChild<MIDIDeviceParameterUI> (editor.get());
        auto* infos = findChild<StringParameterTextUI> (editor.get());
        ASSERT_NE (ui, nullptr);
        ASSERT_NE (infos, nullptr);
        ASSERT_TRUE (infos->isShowing());
        ui->chooser.inputBox.setSelectedId (1, sendNotificationSync);

        auto snapshotOf = [&] (Component& c) { return window.createComponentSnapshot (window.getLocalArea (&c, c.getLocalBounds()), false, 1.0f); };
        const auto field = snapshotOf (*infos).getPixelAt (infos->getWidth() / 2, infos->getHeight() / 2);
        EXPECT_EQ (field.withAlpha ((uint8) 255), Colour (0xFF222222).darker (0.1f)) << field.toDisplayString (true);

        // The darkest pixel of each box's text is dark against its light grey.
        for (auto* box : { &ui->chooser.inputBox, &ui->chooser.outputBox })
        {
            const auto picture = snapshotOf (*box);
            float darkest = 1.0f;
            for (int y = 2; y < picture.getHeight() - 2; ++y)
                for (int x = 4; x < picture.getWidth() - box->getHeight(); ++x)
                    darkest = jmin (darkest, picture.getPixelAt (x, y).getBrightness());
            EXPECT_LT (darkest, 0.33f) << (box->getSelectedId() != 0 ? box->getText() : box->getTextWhenNothingSelected());
        }
    }

    LookAndFeel::setDefaultLookAndFeel (nullptr);
    fake.removeInput ("in-1");
    MIDIManager::getInstance()->checkDevices();
    MIDIBackend::setForTests (nullptr);
}
