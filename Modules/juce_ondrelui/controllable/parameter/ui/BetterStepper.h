#pragma once

namespace juce
{

/** A number box with increment and decrement buttons; typed text is
    evaluated as an arithmetic expression (2*8 gives 16). */
class BetterStepper : public Slider
{
public:
    explicit BetterStepper (const String& tooltip);
    ~BetterStepper() override;

    /** The installed conversion when there is one (hexadecimal), else the expression's value. */
    double getValueFromText (const String& text) override;

private:
    JUCE_DECLARE_NON_COPYABLE (BetterStepper)
};

} // namespace juce
