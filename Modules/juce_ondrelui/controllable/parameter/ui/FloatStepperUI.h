#pragma once

namespace juce
{

/** The number box of a number parameter. Box edits set the value on the
    selection; a finished drag of its buttons records one undo step; changes
    of the parameter reach the box on the next UI-timer tick. */
class FloatStepperUI : public ParameterUI,
                       public Slider::Listener
{
public:
    explicit FloatStepperUI (Array<Parameter*> parameters);
    ~FloatStepperUI() override;

    std::unique_ptr<BetterStepper> slider;
    float valueAtDragStart = 0.0f;

    void paint (Graphics& g) override;
    void resized() override;
    void refreshStateInternal() override;
    void valueChanged (const var& value) override;
    void rangeChanged (Parameter*) override;
    void handlePaintTimerInternal() override;

    void sliderValueChanged (Slider*) override;
    void sliderDragStarted (Slider*) override;
    void sliderDragEnded (Slider*) override;

protected:
    Colour getTextColour();
    Colour getBoxColour() const;

private:
    JUCE_DECLARE_NON_COPYABLE (FloatStepperUI)
};

} // namespace juce
