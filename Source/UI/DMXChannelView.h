#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/Interface/Interface.h"
#include "DMXChannelItem.h"

class DMXInterface;
class LVEngine;

/** The "DMX Tester" panel: the 512 channels of one DMX interface as cells
    that flash, set and show the interface's output, with a menu to patch
    fixtures at a cell. It follows the project setting "DMX Tester window" /
    "Interface" and writes it back when the operator chooses.

    While any tester watches an interface, that interface's "Channel Testing
    Mode" is on; the last one to let go switches it off. The cells read the
    interface's output on a timer and repaint only those that changed, so
    nothing is added to the engine's output path. Message thread. */
class DMXChannelView : public juce::ShapeShifterContentComponent,
                       public juce::QueuedNotifier<juce::BaseManager<Interface>::ManagerEvent>::Listener,
                       public juce::ComboBox::Listener,
                       public juce::Inspectable::InspectableListener,
                       public juce::KeyListener,
                       public juce::ParameterListener,
                       private juce::Timer
{
public:
    DMXChannelView();
    ~DMXChannelView() override;

    juce::Viewport viewport;
    juce::Component cellArea;
    std::unique_ptr<juce::FloatSliderUI> testingValueSlider;
    LVEngine* engine = nullptr;
    juce::ComboBox interfaceChooser;
    juce::OwnedArray<DMXChannelItem> cells;
    juce::Array<DMXChannelItem*> selection;
    int cursorIndex = 0;
    int anchorIndex = 0;

    DMXInterface* getInterface() const noexcept   { return dmxInterface; }

    void setDMXInterface (DMXInterface* newInterface, bool clearSelection);
    void rebuildInterfaceChoices();
    float getTestingValue() const;

    void selectRange (int from, int to);
    void deselectRange (int from, int to);
    void clearSelection();

    /** The cell menu for a channel, on the current interface. */
    juce::PopupMenu createCellMenu (int channel);

    /** Reads the interface's output into the cells; what the timer runs. */
    void refreshFromOutput();

    /** Every open tester lets go of its interface: the project's clear
        (keeping the bytes sent) and the engine's shutdown (zeroing them). */
    static void detachAll (bool clearSelection);
    /** Whether any open tester watches the interface. */
    static bool isWatched (const DMXInterface* iface);

    static constexpr int cellsPerRow = 16;
    static constexpr int refreshIntervalMs = 40;

    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void onParameterValueChanged (juce::Parameter* p) override;
    void onInspectableGone (juce::Inspectable* i) override;
    void newMessage (const juce::BaseManager<Interface>::ManagerEvent& e) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

private:
    void timerCallback() override   { refreshFromOutput(); }

    /** The interface that the project setting designates, if a DMX one. */
    DMXInterface* getInterfaceFromSetting() const;
    /** "DMX Tester window" / "Interface", null once the engine is gone. */
    juce::TargetParameter* getSetting() const;
    void releaseInterface();
    void attachInterface (DMXInterface* iface);
    void showNoInterface();
    void moveCursor (int delta, bool shift);

    static juce::Array<DMXChannelView*>& openViews();

    DMXInterface* dmxInterface = nullptr;
    juce::WeakReference<juce::Parameter> interfaceSetting;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXChannelView)
};
