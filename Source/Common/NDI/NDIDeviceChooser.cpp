#include "NDIDeviceChooser.h"

using namespace juce;

NDIDeviceChooser::NDIDeviceChooser (NDIManager* m)
    : manager (m != nullptr ? m : NDIManager::getInstance())
{
    addAndMakeVisible (inputBox);
    setDisconnectedName ({});
    inputBox.addListener (this);
    manager->addNDIManagerListener (this);
    updateInputList();
}

NDIDeviceChooser::~NDIDeviceChooser()
{
    // Once this returns the manager calls this chooser no more; refills
    // already posted find the weak pointer cleared.
    manager->removeNDIManagerListener (this);
    inputBox.removeListener (this);
}

void NDIDeviceChooser::postRefill()
{
    auto target = self;
    MessageManager::callAsync ([target]
    {
        if (auto* c = target.getComponent())
            c->updateInputList();
    });
}

int NDIDeviceChooser::indexOf (NDIInputDevice* d)
{
    if (d == nullptr)
        return -1;
    const ScopedLock sl (manager->sourcesLock);
    return manager->sources.indexOf (d);
}

void NDIDeviceChooser::updateInputList()
{
    inputBox.clear (dontSendNotification);
    inputBox.addItem ("Don't use input", -1);

    int selected = 0;
    {
        const ScopedLock sl (manager->sourcesLock);
        for (int i = 0; i < manager->sources.size(); ++i)
        {
            auto* s = manager->sources.getUnchecked (i);
            if (s->name.isNotEmpty())
                inputBox.addItem (s->name, i + 1);
            if (s == currentDevice)
                selected = i + 1;
        }
    }
    inputBox.setSelectedId (selected, dontSendNotification);
}

void NDIDeviceChooser::setSelectedDevice (NDIInputDevice* d)
{
    inputBox.setSelectedId (indexOf (d) + 1, dontSendNotification);
    currentDevice = d;
}

void NDIDeviceChooser::setDisconnectedName (const String& name)
{
    inputBox.setTextWhenNothingSelected (name.isNotEmpty() ? "Disconnected : " + name : "No NDI In Selected");
    inputBox.setTextWhenNoChoicesAvailable (name.isNotEmpty() ? "Disconnected : " + name : "No NDI In Available");
}

void NDIDeviceChooser::resized()
{
    inputBox.setVisible (showInput);
    if (showInput)
        inputBox.setBounds (getLocalBounds());
}

void NDIDeviceChooser::comboBoxChanged (ComboBox* box)
{
    if (box != &inputBox)
        return;

    // Held while the listeners run: the source cannot be destroyed meanwhile.
    const ScopedLock sl (manager->sourcesLock);
    const int id = inputBox.getSelectedId();
    currentDevice = isPositiveAndBelow (id - 1, manager->sources.size()) ? manager->sources.getUnchecked (id - 1) : nullptr;
    auto* d = currentDevice;
    for (auto* l : Array<ChooserListener*> (chooserListeners))
        l->inputDeviceSelected (d);
}
