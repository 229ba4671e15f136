#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <optional>

class LVEngine;
class ChannelType;
class Command;

/** The colour picker: a field of hues (left to right) fading to white
    (top to bottom) on which a press or a drag writes the pointed colour, as
    raw values, into the main programmer's current command, one channel type
    per component as "Color Picker Settings" name them. A circle marks the
    colour the current command holds. One process-wide object; the engine
    makes and deletes it. Message thread. */
class LVColorPicker : public juce::Component,
                      public juce::Button::Listener,
                      public juce::Slider::Listener
{
public:
    LVColorPicker();
    ~LVColorPicker() override;

    LUMIVAR_DECLARE_SINGLETON (LVColorPicker)

    LVEngine* engine = nullptr;
    double margin = 10.0;

    /** The components a press writes, each 0 to 1. */
    struct Pick
    {
        float red = 0, green = 0, blue = 0, hue = 0, whiteness = 0;
    };

    /** The colour at a point of the picker; none while the field has no area. */
    std::optional<Pick> colourAt (double x, double y) const;
    /** Writes the colour at the point into the current command. */
    void pickColourAt (double x, double y);

    /** The marker's centre for the current command; none without a complete group. */
    std::optional<juce::Point<float>> getMarkerCentre();

    /** The colour field, 1536 x 256, generated once. */
    static juce::Image getFieldImage();
    /** The pure colour of a hue fraction 0 to 1. */
    static void hueToColour (double h, double& r, double& g, double& b);

    /** Posts a repaint of the picker to the message thread. */
    static void repaintLater();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override {}

private:
    /** The eight settings a press writes: red, green, blue, cyan, magenta,
        yellow, hue, saturation (indices into the engine's targets). */
    static constexpr int writtenTargets[8] = { 0, 1, 2, 6, 7, 8, 9, 10 };

    juce::TargetParameter* getTarget (int settingIndex) const;
    ChannelType* getTargetType (int settingIndex) const;
    void fillTargetsWhenRedIsMissing();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LVColorPicker)
};
