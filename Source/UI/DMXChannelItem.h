#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class DMXChannelView;

/** One channel cell of the DMX tester: its number, a bar of its output
    value, and the fixture patched there. Message thread. */
class DMXChannelItem : public juce::Component
{
public:
    DMXChannelItem (int channel, DMXChannelView* view);
    ~DMXChannelItem() override;

    const int channel;
    float valueAtMouseDown = 0;
    /** What the bar shows, 0 to 1. */
    float value = 0;
    float valueBeforeSelection = 0;
    bool selected = false;
    DMXChannelView* const view;

    /** Stores v (clamped) and sends it while the view's interface tests. */
    void setValue (float v);
    /** Shows a value read back from the interface, sending nothing. */
    void showValue (float v);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void modifierKeysChanged (const juce::ModifierKeys&) override {}

    /** The drag value: the value at mouse-down raised by one per cell height
        dragged up; the pixel distance is rounded half to even. */
    static float dragValue (float atMouseDown, float dragDownPx, int cellHeight);

private:
    void paintBackground (juce::Graphics& g, bool patched, bool over, float w4, float h4);
    void paintTexts (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXChannelItem)
};
