#pragma once

namespace juce
{

/** The base of the trigger widgets: every trigger it stands for, and a call
    each time one of them fires, whoever fired it. */
class TriggerUI : public ControllableUI,
                  public Trigger::AsyncListener
{
public:
    explicit TriggerUI (Array<Trigger*> triggers);
    ~TriggerUI() override;

    Array<WeakReference<Trigger>> triggers;
    WeakReference<Trigger> trigger;
    bool useCustomBGColor = false;
    Colour customBGColor;

    virtual void triggerTriggered (const Trigger* t) = 0;

    void newMessage (const Trigger::TriggerEvent& e) override;
    using ControllableUI::newMessage;

private:
    JUCE_DECLARE_NON_COPYABLE (TriggerUI)
};

} // namespace juce
