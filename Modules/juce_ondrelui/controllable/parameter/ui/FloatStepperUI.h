#pragma once

namespace juce
{

/** The number box of a number parameter. A typed value and a finished drag
    of its buttons record one undo step each on the selection, also a drag
    whose step builds the box's editor again; changes of the parameter reach
    the box on the next UI-timer tick. */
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

    /** A value typed into the box: one undo step on the selection, or, for a
        component of a bigger value (no undo on release), a plain set that
        the owning widget records. Nothing of this widget is touched once the
        value has deleted it. */
    void setTypedValue (double typed);

protected:
    Colour getTextColour();
    Colour getBoxColour() const;

private:
    /** Makes a change asked for from inside the slider's own code (a drag or
        a press of its buttons), which goes on after the change returns. */
    void changeFromSlider (const std::function<void (Parameter&)>& change);

    /** Records the step of a drag whose end this widget will not hear, as
        it is deleted before the release. */
    void finishDragCutShort();

    /** Changes under way from inside the slider: a change that deletes this
        widget leaves the slider to finish them, deleted afterwards. */
    int changesFromSlider = 0;
    /** Between the slider's drag start and end. */
    bool dragUnderWay = false;

    JUCE_DECLARE_NON_COPYABLE (FloatStepperUI)
};

} // namespace juce
