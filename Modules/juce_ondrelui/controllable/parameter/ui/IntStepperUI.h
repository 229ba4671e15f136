#pragma once

namespace juce
{

/** The number box of an int parameter. */
class IntStepperUI : public FloatStepperUI
{
public:
    explicit IntStepperUI (Array<Parameter*> parameters);
    ~IntStepperUI() override;

    IntParameter* intParam;

    void refreshStateInternal() override;

private:
    JUCE_DECLARE_NON_COPYABLE (IntStepperUI)
};

} // namespace juce
