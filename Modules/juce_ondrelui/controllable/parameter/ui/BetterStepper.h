#pragma once

namespace juce
{

/** A number box with increment and decrement buttons; typed text is
    evaluated as an arithmetic expression (2*8 gives 16). The box commits what
    is typed through the stepper itself, so that a value that deletes the
    stepper (its editor built again) leaves nothing of it to be touched. */
class BetterStepper : public Slider
{
public:
    explicit BetterStepper (const String& tooltip);
    ~BetterStepper() override;

    /** Takes a typed value, in the stepper's range, that differs from the one
        shown, in place of the drag and value notifications the slider would
        send. It may delete the stepper. Without it the stepper takes the value
        and tells its listeners. */
    std::function<void (double)> onValueTyped;

    /** The installed conversion when there is one (hexadecimal), else the expression's value. */
    double getValueFromText (const String& text) override;

    /** The slider makes its value box again here: the new box commits through this stepper. */
    void lookAndFeelChanged() override;

private:
    void commitTypedText (Label& box);

    JUCE_DECLARE_NON_COPYABLE (BetterStepper)
};

} // namespace juce
