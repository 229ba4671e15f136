/*
 * Joins a MIDIDeviceChooser to its parameter in both directions. A pick in the chooser goes to the
 * parameter's setter, and a change of the value comes back through valueChanged, which shows the
 * whole state again. Showing it sets the boxes silently, so the two directions do not set each
 * other off.
 */
#include "MIDIDeviceParameterUI.h"
#include "MIDIDeviceParameter.h"

using namespace juce;

MIDIDeviceParameterUI::MIDIDeviceParameterUI (Array<Parameter*> list)
    : ParameterUI (list, -1),
      midiParam (dynamic_cast<MIDIDeviceParameter*> (list.getFirst()))
{
    showEditWindowOnDoubleClick = false;
    addAndMakeVisible (chooser);
    chooser.addChooserListener (this);
    showParameterState();
    setSize (100, 40);
}

MIDIDeviceParameterUI::~MIDIDeviceParameterUI()
{
    chooser.removeChooserListener (this);
}

void MIDIDeviceParameterUI::showParameterState()
{
    auto* p = dynamic_cast<MIDIDeviceParameter*> (parameter.get());
    if (p == nullptr)
        return;

    // Uses the live pointers, not the ids in the value: an absent device is null here, so its box
    // falls back to the text set below.
    chooser.setSelectedInputDevice (p->inputDevice);
    chooser.setSelectedOutputDevice (p->outputDevice);

    // An id means nothing to an operator: the name whenever one is known.
    auto shown = [] (const String& name, const String& id) { return name.isNotEmpty() ? name : id; };
    chooser.setDisconnectedNames (shown (p->getRememberedInputName(), p->getRememberedInputId()),
                                  shown (p->getRememberedOutputName(), p->getRememberedOutputId()));
}

void MIDIDeviceParameterUI::resized()
{
    chooser.setBounds (getLocalBounds());
}

void MIDIDeviceParameterUI::valueChanged (const var&)
{
    showParameterState();
}

void MIDIDeviceParameterUI::inputDeviceSelected (MIDIInputDevice* d)
{
    if (auto* p = dynamic_cast<MIDIDeviceParameter*> (parameter.get()))
        p->setInputDevice (d);
}

void MIDIDeviceParameterUI::outputDeviceSelected (MIDIOutputDevice* d)
{
    if (auto* p = dynamic_cast<MIDIDeviceParameter*> (parameter.get()))
        p->setOutputDevice (d);
}
