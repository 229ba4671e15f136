#pragma once

namespace juce
{

/** One key of a colour gradient: a time, a colour and how the colour goes on
    towards the next key. Its view position is ("Time", 0). */
class GradientColor : public BaseItem
{
public:
    GradientColor (float time = 0.0f, Colour colour = Colours::black, const String& name = "Color");
    ~GradientColor() override;

    enum Interpolation { LINEAR, NONE };

    FloatParameter* time;
    EnumParameter* interpolation;

    void storeViewUIPosition() override;
    void setViewUIPosition (Point<float> p) override;
    Point<float> getViewUIPosition() override;
    void addViewUIPositionUndoAction (Array<UndoableAction*>& actions) override;
    String getTypeString() const override   { return "GradientColor"; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GradientColor)
};

} // namespace juce
