#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class DMXChannelView;
class DMXInterface;
class FixturePatch;
class ChannelType;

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
    /** True when the patch the cell shows is no longer the interface's (a
        patch made, moved or renumbered, another interface chosen). */
    bool showsStalePatch() const;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void modifierKeysChanged (const juce::ModifierKeys&) override {}

    /** Where the texts of a cell of this size go: the channel number, and
        on a patched cell the fixture's ID above it and the channel type's name
        below it. None overlaps another: a cell too small for all three at
        their own sizes draws all of them smaller. */
    struct TextPlaces
    {
        juce::Rectangle<float> number, fixture, type;
        float numberFont = 12, labelFont = 10;
    };
    TextPlaces getTextPlaces (bool withFixture, bool withType) const;

    /** The drag value: the value at mouse-down raised by one per cell height
        dragged up; the pixel distance is rounded half to even. */
    static float dragValue (float atMouseDown, float dragDownPx, int cellHeight);

private:
    /** What a cell's patch texts and grey are drawn from. */
    struct PatchShown
    {
        DMXInterface* interface = nullptr;
        FixturePatch* patch = nullptr;
        ChannelType* type = nullptr;
        /** The patch starts here: the cell names its fixture. */
        bool namesFixture = false;
        int fixtureId = 0;
        bool operator== (const PatchShown& o) const
        {
            return interface == o.interface && patch == o.patch && type == o.type
                && namesFixture == o.namesFixture && fixtureId == o.fixtureId;
        }
    };
    PatchShown currentPatch() const;
    PatchShown painted;

    void paintBackground (juce::Graphics& g, bool patched, bool over, float w4, float h4);
    void paintTexts (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXChannelItem)
};
