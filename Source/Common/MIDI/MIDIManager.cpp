#include "MIDIManager.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (MIDIManager)

namespace
{
    template <class Device>
    Device* findById (OwnedArray<Device>& list, const String& id)
    {
        for (auto* d : list)
            if (d->id == id)
                return d;
        return nullptr;
    }

    template <class Device>
    Device* findByName (OwnedArray<Device>& list, const String& name)
    {
        if (name.isNotEmpty())
            for (auto* d : list)
                if (d->name == name)
                    return d;
        return nullptr;
    }

    bool listed (const Array<MidiDeviceInfo>& infos, const String& id)
    {
        for (auto& i : infos)
            if (i.identifier == id)
                return true;
        return false;
    }

    /** One direction of checkDevices: removals first, then additions in the system's order. */
    template <class Device, class Removed, class Added>
    void sync (OwnedArray<Device>& list, const Array<MidiDeviceInfo>& infos, const String& word, Removed removed, Added added)
    {
        for (int i = 0; i < list.size();)
        {
            auto* d = list[i];
            if (listed (infos, d->id))
            {
                ++i;
                continue;
            }

            std::unique_ptr<Device> gone (list.removeAndReturn (i));
            NLOG ("MIDI", "Device " << word << " Removed : " << gone->name << " (ID : " << gone->id << ")");
            removed (gone.get());
        }

        for (auto& info : infos)
        {
            if (findById (list, info.identifier) != nullptr)
                continue;

            auto* d = list.add (new Device (info));
            NLOG ("MIDI", "Device " << word << " Added : " << d->name << " (ID : " << d->id << ")");
            added (d);
        }
    }
}

MIDIManager::MIDIManager()
{
    checkDevices();
    startTimer (500);
}

MIDIManager::~MIDIManager()
{
    stopTimer();
}

MIDIInputDevice* MIDIManager::getInputDeviceWithID (const String& id)       { return findById (inputs, id); }
MIDIOutputDevice* MIDIManager::getOutputDeviceWithID (const String& id)     { return findById (outputs, id); }
MIDIInputDevice* MIDIManager::getInputDeviceWithName (const String& name)   { return findByName (inputs, name); }
MIDIOutputDevice* MIDIManager::getOutputDeviceWithName (const String& name) { return findByName (outputs, name); }

void MIDIManager::checkDevices()
{
    auto& backend = MIDIBackend::get();

    sync (inputs, backend.getInputs(), "In",
          [this] (MIDIInputDevice* d) { listeners.call ([d] (Listener& l) { l.deviceInRemoved (d); }); },
          [this] (MIDIInputDevice* d) { listeners.call ([d] (Listener& l) { l.deviceInAdded (d); }); });

    sync (outputs, backend.getOutputs(), "Out",
          [this] (MIDIOutputDevice* d) { listeners.call ([d] (Listener& l) { l.deviceOutRemoved (d); }); },
          [this] (MIDIOutputDevice* d) { listeners.call ([d] (Listener& l) { l.deviceOutAdded (d); }); });
}
