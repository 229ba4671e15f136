#pragma once

namespace juce
{

/** The push button of a trigger: it fires on the press and flashes for
    100 ms each time the trigger fires. */
class TriggerButtonUI : public TriggerUI,
                        private Timer
{
public:
    explicit TriggerButtonUI (Array<Trigger*> triggers);
    ~TriggerButtonUI() override;

    bool isTriggering = false;
    Rectangle<float> drawRect;

    bool hitTest (int x, int y) override;
    void paint (Graphics& g) override;
    void mouseDownInternal (const MouseEvent& e) override;
    void triggerTriggered (const Trigger* t) override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (TriggerButtonUI)
};

} // namespace juce

