/*
 * Keeps two combo boxes in step with MIDIManager's device lists and passes the user's picks on. A
 * device added or removed refills the box concerned, and a selection made from code is set without
 * notification, so only a change reported by a box itself goes through comboBoxChanged to the
 * chooser listeners. Item ids come from list positions and hold only until the list changes, so
 * each refill works out the selection again from the device pointer kept for that box.
 */
#include "MIDIDeviceChooser.h"

using namespace juce;

namespace
{
    const String midiDeviceChooserDisconnected ("Disconnected : ");

    template <class Device>
    void midiDeviceChooserFill (ComboBox& box, const String& noneText, const OwnedArray<Device>& devices, Device* current)
    {
        box.clear (dontSendNotification);
        box.addItem (noneText, -1);
        // A nameless device adds no item but keeps its position's id.
        for (int i = 0; i < devices.size(); ++i)
            if (devices.getUnchecked (i)->name.isNotEmpty())
                box.addItem (devices.getUnchecked (i)->name, i + 1);
        // The pointer is compared, not followed. A device no longer in the list gives index -1 and
        // so id 0, which brings up the nothing-selected text; one at position 2 gets id 3.
        const int index = current != nullptr ? devices.indexOf (current) : -1;
        // Silent, or a mere refill would come back through comboBoxChanged as if the user had
        // picked something.
        box.setSelectedId (index >= 0 ? index + 1 : 0, dontSendNotification);
    }

    template <class Device>
    void midiDeviceChooserSelect (ComboBox& box, const OwnedArray<Device>& devices, Device* d)
    {
        const int index = d != nullptr ? devices.indexOf (d) : -1;
        box.setSelectedId (index >= 0 ? index + 1 : 0, dontSendNotification);
    }

    void midiDeviceChooserTexts (ComboBox& box, const String& name, const String& noneSelected, const String& noneAvailable)
    {
        box.setTextWhenNothingSelected (name.isNotEmpty() ? midiDeviceChooserDisconnected + name : noneSelected);
        box.setTextWhenNoChoicesAvailable (name.isNotEmpty() ? midiDeviceChooserDisconnected + name : noneAvailable);
    }
}

MIDIDeviceChooser::MIDIDeviceChooser()
{
    addAndMakeVisible (inputBox);
    addAndMakeVisible (outputBox);
    // Dark text on the boxes' light grey: a device's name, and what the
    // boxes say while none is chosen ("Disconnected : ..."), must read.
    for (auto* box : { &inputBox, &outputBox })
        box->setColour (ComboBox::textColourId, Colour (textArgb));
    setDisconnectedNames ({}, {});
    inputBox.addListener (this);
    outputBox.addListener (this);

    if (auto* m = MIDIManager::getInstance())
        m->addMIDIManagerListener (this);

    updateInputList();
    updateOutputList();
}

MIDIDeviceChooser::~MIDIDeviceChooser()
{
    // Without creating: at shutdown the manager may be gone already, and must not be made anew
    // just to unregister from it.
    if (auto* m = MIDIManager::getInstanceWithoutCreating())
        m->removeMIDIManagerListener (this);
    inputBox.removeListener (this);
    outputBox.removeListener (this);
}

void MIDIDeviceChooser::updateInputList()
{
    if (auto* m = MIDIManager::getInstanceWithoutCreating())
        midiDeviceChooserFill (inputBox, "Don't use input", m->inputs, currentInputDevice);
}

void MIDIDeviceChooser::updateOutputList()
{
    if (auto* m = MIDIManager::getInstanceWithoutCreating())
        midiDeviceChooserFill (outputBox, "Don't use output", m->outputs, currentOutputDevice);
}

void MIDIDeviceChooser::setSelectedInputDevice (MIDIInputDevice* d)
{
    currentInputDevice = d;
    if (auto* m = MIDIManager::getInstanceWithoutCreating())
        midiDeviceChooserSelect (inputBox, m->inputs, d);
}

void MIDIDeviceChooser::setSelectedOutputDevice (MIDIOutputDevice* d)
{
    currentOutputDevice = d;
    if (auto* m = MIDIManager::getInstanceWithoutCreating())
        midiDeviceChooserSelect (outputBox, m->outputs, d);
}

void MIDIDeviceChooser::setDisconnectedNames (const String& inputName, const String& outputName)
{
    midiDeviceChooserTexts (inputBox, inputName, "No MIDI In Selected", "No MIDI In Available");
    midiDeviceChooserTexts (outputBox, outputName, "No MIDI Out Selected", "No MIDI Out Available");
}

void MIDIDeviceChooser::resized()
{
    const int w = getWidth(), h = getHeight();
    // Two boxes share the height with a gap of 4: for h = 40 each gets 40 / 2 - 2 = 18, the input
    // from 0 to 18 and the output from 22 to 40. A lone box gets the full height.
    const int largest = (showInput && showOutput) ? h / 2 - 2 : h;
    int y = 0;

    inputBox.setVisible (showInput);
    if (showInput)
    {
        const int ih = jmax (0, jmin (h, largest));
        inputBox.setBounds (0, 0, w, ih);
        // The gap is limited to what is left, so y does not pass the bottom of a very low
        // component.
        y = ih + jmin (h - ih, 4);
    }

    outputBox.setVisible (showOutput);
    if (showOutput)
        outputBox.setBounds (0, y, w, jmax (0, jmin (h - y, largest)));
}

void MIDIDeviceChooser::comboBoxChanged (ComboBox* box)
{
    auto* m = MIDIManager::getInstanceWithoutCreating();
    const int id = box->getSelectedId();

    // "Don't use ..." (-1), or a list that changed meanwhile: no device.
    if (box == &inputBox)
    {
        // Id 3 means position 2 and needs a list of at least three. Ids -1 and 0 give negative
        // positions, which fail the range test and end as null.
        currentInputDevice = (m != nullptr && isPositiveAndBelow (id - 1, m->inputs.size())) ? m->inputs.getUnchecked (id - 1) : nullptr;
        auto* d = currentInputDevice;
        // Runs over a copy, so a listener may register or unregister during the call. The device
        // is held in d because a listener can change currentInputDevice through
        // setSelectedInputDevice, and the later ones must still get what was picked.
        for (auto* l : Array<ChooserListener*> (chooserListeners))
            l->inputDeviceSelected (d);
    }
    else if (box == &outputBox)
    {
        currentOutputDevice = (m != nullptr && isPositiveAndBelow (id - 1, m->outputs.size())) ? m->outputs.getUnchecked (id - 1) : nullptr;
        auto* d = currentOutputDevice;
        for (auto* l : Array<ChooserListener*> (chooserListeners))
            l->outputDeviceSelected (d);
    }
}
