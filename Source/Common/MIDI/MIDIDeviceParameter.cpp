/*
 * Keeps the chosen input and output as live device pointers, as a value of two ids, and as
 * remembered ids and names for devices that are away. Choices, devices coming back and loading all
 * pass through the two setters, which change pointer and value together. A removal empties the
 * pointer and that half of the value but remembers the device, so that it can be matched when it
 * is added again. Saving writes the live device, or the remembered one in its place.
 */
#include "MIDIDeviceParameter.h"
#include "MIDIDeviceParameterUI.h"

using namespace juce;

namespace
{
    const Identifier namesKey ("deviceNames");

    String elementOf (const var& v, int index)
    {
        // A value that is no array, or is too short, gives an empty text, so saved data without
        // names loads as if the names were empty.
        return v.isArray() && v.size() > index ? v[index].toString() : String();
    }
}

MIDIDeviceParameter::MIDIDeviceParameter (const String& name)
    : Parameter (CUSTOM, name, "MIDI Devices", var (Array<var> { String(), String() }))
{
    alwaysSaveValue = true;
    if (auto* m = MIDIManager::getInstance())
        m->addMIDIManagerListener (this);
}

MIDIDeviceParameter::~MIDIDeviceParameter()
{
    if (auto* m = MIDIManager::getInstanceWithoutCreating())
        m->removeMIDIManagerListener (this);
}

var MIDIDeviceParameter::makeValue (const String& in, const String& out) const
{
    return var (Array<var> { in, out });
}

String MIDIDeviceParameter::element (int index)
{
    return elementOf (getValue(), index);
}

void MIDIDeviceParameter::setInputDevice (MIDIInputDevice* d)
{
    // Read before the change, since the value holds both ids and the output's must be carried over
    // unchanged.
    const var before = getValue();
    if (d != nullptr)
    {
        rememberedInputId = elementOf (before, 0);
        rememberedInputName = d->name;
    }
    // Set before the value: the change notification makes the widget read this pointer, and it
    // would otherwise show the former device.
    inputDevice = d;
    setValue (makeValue (d != nullptr ? d->id : String(), elementOf (before, 1)));
    // What is saved of a device (its name, what is remembered) may change with the same ids.
    noteSavedFormChangedOnAnyThread();
}

void MIDIDeviceParameter::setOutputDevice (MIDIOutputDevice* d)
{
    const var before = getValue();
    if (d != nullptr)
    {
        rememberedOutputId = elementOf (before, 1);
        rememberedOutputName = d->name;
    }
    outputDevice = d;
    // The last argument forces the notification even when both ids are the same as before.
    setValue (makeValue (elementOf (before, 0), d != nullptr ? d->id : String()), false, true);
    noteSavedFormChangedOnAnyThread();
}

void MIDIDeviceParameter::deviceInAdded (MIDIInputDevice* d)
{
    // Taken only while no input is in use, so a newcomer does not push out a live device. An empty
    // remembered name is not compared, or a nameless device would match when no name is known.
    if (inputDevice == nullptr && d != nullptr
        && (d->id == rememberedInputId || (rememberedInputName.isNotEmpty() && d->name == rememberedInputName)))
        setInputDevice (d);
}

void MIDIDeviceParameter::deviceOutAdded (MIDIOutputDevice* d)
{
    if (outputDevice == nullptr && d != nullptr
        && (d->id == rememberedOutputId || (rememberedOutputName.isNotEmpty() && d->name == rememberedOutputName)))
        setOutputDevice (d);
}

void MIDIDeviceParameter::deviceInRemoved (MIDIInputDevice* d)
{
    if (d == nullptr || d != inputDevice)
        return;

    // Noted before the pointer is dropped: deviceInAdded compares against these, and saving uses
    // them while the device is away.
    rememberedInputId = d->id;
    rememberedInputName = d->name;
    inputDevice = nullptr;
    setValue (makeValue (String(), element (1)));
    noteSavedFormChangedOnAnyThread();
}

void MIDIDeviceParameter::deviceOutRemoved (MIDIOutputDevice* d)
{
    if (d == nullptr || d != outputDevice)
        return;

    rememberedOutputId = d->id;
    rememberedOutputName = d->name;
    outputDevice = nullptr;
    setValue (makeValue (element (0), String()), false, true);
    noteSavedFormChangedOnAnyThread();
}

var MIDIDeviceParameter::getJSONDataInternal()
{
    var data = Parameter::getJSONDataInternal();

    // An unplugged device is saved by what is remembered of it, not lost.
    const String in = inputDevice != nullptr ? inputDevice->id : rememberedInputId;
    const String out = outputDevice != nullptr ? outputDevice->id : rememberedOutputId;
    const String inName = inputDevice != nullptr ? inputDevice->name : rememberedInputName;
    const String outName = outputDevice != nullptr ? outputDevice->name : rememberedOutputName;

    // Overwrites the plain value, in which an unplugged device is only an empty id.
    if (auto* d = data.getDynamicObject())
    {
        d->setProperty ("value", makeValue (in, out));
        d->setProperty (namesKey, makeValue (inName, outName));
    }
    return data;
}

void MIDIDeviceParameter::loadJSONDataInternal (var data)
{
    Parameter::loadJSONDataInternal (data);

    // Anything but two texts loads as no devices.
    const var saved = data.getProperty ("value", var());
    const var names = data.getProperty (namesKey, var());
    const String inId = elementOf (saved, 0), outId = elementOf (saved, 1);
    const String inName = elementOf (names, 0), outName = elementOf (names, 1);

    auto* m = MIDIManager::getInstance();

    MIDIInputDevice* in = nullptr;
    MIDIOutputDevice* out = nullptr;
    if (m != nullptr)
    {
        in = inId.isNotEmpty() ? m->getInputDeviceWithID (inId) : nullptr;
        // The name is tried only when an id was saved, so a saved choice of no device stays none.
        if (in == nullptr && inId.isNotEmpty())
            in = m->getInputDeviceWithName (inName);
        out = outId.isNotEmpty() ? m->getOutputDeviceWithID (outId) : nullptr;
        if (out == nullptr && outId.isNotEmpty())
            out = m->getOutputDeviceWithName (outName);
    }

    // Emptied silently, so this in-between state is not announced; the setters below then fill in
    // one half each.
    setValue (makeValue (String(), String()), true);
    inputDevice = nullptr;
    outputDevice = nullptr;

    setInputDevice (in);
    // Setting null leaves the remembered fields alone, so they are filled here. A device absent
    // now can then be taken up by deviceInAdded and is saved again meanwhile. If none was saved,
    // the empty texts clear what was remembered before the load.
    if (in == nullptr)
    {
        rememberedInputId = inId;
        rememberedInputName = inName;
    }

    setOutputDevice (out);
    if (out == nullptr)
    {
        rememberedOutputId = outId;
        rememberedOutputName = outName;
    }
    noteSavedFormChangedOnAnyThread();
}

ControllableUI* MIDIDeviceParameter::createWidget (Array<Controllable*> controllables)
{
    Array<Parameter*> list;
    for (auto* c : controllables)
        if (auto* p = dynamic_cast<MIDIDeviceParameter*> (c))
            list.add (p);
    // With no parameter of this kind among those given, the widget edits just this one.
    if (list.isEmpty())
        list.add (this);
    return new MIDIDeviceParameterUI (list);
}
