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
    void addPopupMenuItems (PopupMenu* menu) override;
    void handleMenuChoice (int id) override;

    /** Its own id, clear of the parameter widget's. */
    static constexpr int hexModeId = 100;

    /** Installs or clears the hexadecimal conversions, as the parameter's mode says. */
    void updateHexMode();

private:
    JUCE_DECLARE_NON_COPYABLE (IntStepperUI)
};

} // namespace juce
