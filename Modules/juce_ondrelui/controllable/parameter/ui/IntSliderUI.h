#pragma once

namespace juce
{

/** The float slider for an integer parameter. Integer changes are rare and
    each one moves the text, so it repaints at once instead of on the timer. */
class IntSliderUI : public FloatSliderUI
{
public:
    explicit IntSliderUI (Array<Parameter*> parameters);
    ~IntSliderUI() override;

    void valueChanged (const var&) override;

private:
    JUCE_DECLARE_NON_COPYABLE (IntSliderUI)
};

} // namespace juce
