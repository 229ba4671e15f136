#pragma once

namespace juce
{

/** A 3D point's row: its name, then an X, a Y and a Z number widget. */
class TripleSliderUI : public PointSlidersUI
{
public:
    explicit TripleSliderUI (Array<Point3DParameter*> parameters);
    ~TripleSliderUI() override = default;

    Array<Point3DParameter*> point3DParameters;
    Point3DParameter* point3DParameter;
    FloatParameter& xParam;
    FloatParameter& yParam;
    FloatParameter& zParam;
    ParameterUI* xUI;
    ParameterUI* yUI;
    ParameterUI* zUI;

protected:
    void layoutSliders (Rectangle<int> r) override;

private:
    JUCE_DECLARE_NON_COPYABLE (TripleSliderUI)
};

} // namespace juce
