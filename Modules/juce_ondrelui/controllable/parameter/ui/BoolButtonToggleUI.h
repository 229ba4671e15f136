#pragma once

namespace juce
{

/** A bool parameter as a push button drawn like a trigger's, lit while true. */
class BoolButtonToggleUI : public BoolToggleUI
{
public:
    explicit BoolButtonToggleUI (BoolParameter* parameter);
    ~BoolButtonToggleUI() override;

    Rectangle<float> drawRect;

    bool hitTest (int x, int y) override;
    void paint (Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE (BoolButtonToggleUI)
};

} // namespace juce
