#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class ChannelType;

/** How a stamp turns one component of the pixel under a sub-fixture into a
    value for that sub-fixture's channel of one type: the component's
    "Input range" is stretched to 0..1, scaled into "Output range" at the
    stamp's level and added to, or set over, the channel's value by "Stamp
    mode". Holds settings only; the stamp reads them when it rebuilds. */
class StampMapping : public juce::BaseItem
{
public:
    explicit StampMapping (juce::var params = juce::var());
    ~StampMapping() override;

    /** The data of the "Pixel value" options. */
    enum Component { red = 0, green = 1, blue = 2, luma = 3 };
    enum Mode { relative = 0, absolute, attracted };

    static constexpr const char* typeName = "StampMapping";

    juce::String objectType;
    juce::var objectData;

    juce::EnumParameter* pixelValue = nullptr;
    juce::TargetParameter* channelType = nullptr;
    juce::EnumParameter* stampMode = nullptr;
    juce::FloatParameter* baseValue = nullptr;
    juce::Point2DParameter* inputRange = nullptr;
    juce::Point2DParameter* outputRange = nullptr;

    /** Copy and paste between lists go by this type. */
    juce::String getTypeString() const override     { return typeName; }

    /** Red when the option cannot be resolved. */
    Component getComponent();
    /** Anything but "absolute" and "attracted" is relative. */
    Mode getMode();
    /** Null when unset or unresolved. */
    ChannelType* getChannelType() const;

    /** "Base Value" shown only where the mode uses it. */
    void updateModeDisplay();

protected:
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StampMapping)
};
