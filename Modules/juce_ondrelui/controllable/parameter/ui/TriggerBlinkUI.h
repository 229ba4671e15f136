#pragma once

namespace juce
{

/** A lamp that lights when the trigger fires and fades out. */
class TriggerBlinkUI : public TriggerUI,
                       public Timer
{
public:
    explicit TriggerBlinkUI (Array<Trigger*> triggers);
    ~TriggerBlinkUI() override;

    float intensity = 0.0f;
    bool animateIntensity = true;
    int blinkTime = 100;
    Colour offColor { 0xFF666666 };
    Colour blinkColor { 0xFF18B5EF };
    int refreshPeriod = 50;

    void paint (Graphics& g) override;
    void triggerTriggered (const Trigger* t) override;
    /** One fade step; the timer calls it. */
    void timerCallback() override;

    /** The colour painted at the current intensity. */
    Colour getCurrentColour() const;

private:
    JUCE_DECLARE_NON_COPYABLE (TriggerBlinkUI)
};

} // namespace juce
