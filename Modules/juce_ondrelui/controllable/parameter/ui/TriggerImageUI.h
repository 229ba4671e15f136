#pragma once

namespace juce
{

/** A trigger as a picture: it fires on the press and shows its lit picture for
    100 ms each time the trigger fires; at rest a desaturated copy. */
class TriggerImageUI : public TriggerUI,
                       private Timer
{
public:
    TriggerImageUI (Array<Trigger*> triggers, const Image& picture, bool keepSaturation = false);
    ~TriggerImageUI() override;

    Image onImage, offImage;
    bool isTriggering = false;

    void paint (Graphics& g) override;
    void mouseDownInternal (const MouseEvent& e) override;
    void triggerTriggered (const Trigger* t) override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (TriggerImageUI)
};

} // namespace juce
