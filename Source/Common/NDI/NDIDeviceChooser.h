#pragma once

#include "NDIManager.h"
#include <juce_ondrelui/juce_ondrelui.h>

/** A drop-down list of NDIManager's sources. Item ids: "Don't use input" is
    -1, the source at position p p + 1, 0 nothing selected.

    The manager's callbacks come on its discovery thread: they only post a
    refill to the message thread, through a weak pointer made at
    construction, so a refill never reaches a chooser already gone. The box
    is touched on the message thread only. */
class NDIDeviceChooser : public juce::Component,
                         public juce::ComboBox::Listener,
                         public NDIManager::NDIManagerListener
{
public:
    /** Follows the given manager, or NDIManager::getInstance. */
    explicit NDIDeviceChooser (NDIManager* manager = nullptr);
    ~NDIDeviceChooser() override;

    class ChooserListener
    {
    public:
        virtual ~ChooserListener() = default;
        virtual void inputDeviceSelected (NDIInputDevice*) {}
    };

    bool showInput = true;
    juce::ComboBox inputBox;
    NDIInputDevice* currentDevice = nullptr;

    void updateInputList();
    void setSelectedDevice (NDIInputDevice* d);
    void setDisconnectedName (const juce::String& name);

    void addChooserListener (ChooserListener* l)     { chooserListeners.addIfNotAlreadyThere (l); }
    void removeChooserListener (ChooserListener* l)  { chooserListeners.removeAllInstancesOf (l); }

    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;

    void deviceInAdded (NDIInputDevice*) override       { postRefill(); }
    void deviceInRemoved (NDIInputDevice*) override     { postRefill(); }

private:
    void postRefill();
    /** Position of d in the manager's list; -1 when not listed. Holds sourcesLock. */
    int indexOf (NDIInputDevice* d);

    NDIManager* const manager;
    const juce::Component::SafePointer<NDIDeviceChooser> self { this };
    juce::Array<ChooserListener*> chooserListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDIDeviceChooser)
};
