#pragma once

namespace juce
{

/** Plays a curve into a parameter in animation mode: a thread of its own
    advances the curve's position by the real time elapsed, in a loop or back
    and forth, and the curve's value is copied into the parameter. While it
    exists the parameter is feedback-only for the user.

    The thread is stopped by asking it to exit and waiting for it (never by a
    kill timeout); subclasses stop it first thing in their destructors, before
    the curve it reads is destroyed. */
class ParameterAutomation : public BaseItem,
                            public Thread
{
public:
    explicit ParameterAutomation (Parameter* parameter);
    ~ParameterAutomation() override;

    enum PlayMode { LOOP, PING_PONG };

    WeakReference<Parameter> parameter;
    EnumParameter* mode;

    Parameter* positionParameter = nullptr;
    Parameter* lengthParameter = nullptr;
    Parameter* valueParameter = nullptr;
    ControllableContainer* curveContainer = nullptr;

    /** Ping-pong direction; true while playing backwards. */
    std::atomic<bool> reversed { false };

    virtual void setLength (float /*length*/, bool /*stretch*/, bool /*stickToEnd*/) {}

    /** Moves the position on by dt seconds, as the play mode says. */
    void advance (double dt);

    var getJSONData (bool includeNonOverriden = false) override;
    void loadJSONDataInternal (var data) override;
    /** Saved under its parameter's "paramAutomation". */
    Controllable* getControllableSavingThis() const override;
    void onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c) override;

    void run() override;

    /** Asks the thread to exit, wakes it and waits until it has. */
    void stopPlaying();

protected:
    /** Makes the curve a non-owned child and starts playing; call once the links are set. */
    void attachCurveAndPlay();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterAutomation)
};

} // namespace juce
