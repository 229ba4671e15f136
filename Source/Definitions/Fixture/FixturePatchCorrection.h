#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class SubFixtureChannel;
class ChannelType;

/** A per-patch change of what one channel type of one sub-fixture sends:
    inversion, offset, limit to 0..1 and an out curve, applied by the output
    just before the value becomes DMX at that patch's address. Nothing is
    bound: the output matches the correction against the channel it sends,
    every time. */
class FixturePatchCorrection : public juce::BaseItem
{
public:
    explicit FixturePatchCorrection (juce::var params = juce::var());
    ~FixturePatchCorrection() override;

    juce::IntParameter* subFixtureId = nullptr;
    juce::TargetParameter* channelType = nullptr;
    juce::BoolParameter* invertChannel = nullptr;
    juce::FloatParameter* offsetValue = nullptr;
    juce::Automation curve;

    /** Set as the last step of construction; the output ignores the
        correction until then. */
    std::atomic<bool> isReady { false };

    /** Same sub-fixture ID and the very channel type object of the channel
        (a correction without a channel type matches only untyped channels). */
    bool matches (const SubFixtureChannel* channel);

    /** One correction step on a value of the output: invert, add the
        offset, limit to 0..1, then the curve. Single precision as the
        output computes; the curve in double precision. */
    float apply (float value);

    /** The channel type matched, for the engine's output plan. */
    ChannelType* getMatchedType() const noexcept    { return matchedType.load(); }

    /** Asks the engine to recompute and re-send the channel it matches now. */
    void updateChannel();

    void afterLoad() override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

private:
    /** What "Channel type" points at, kept by the message thread for the
        output's identity test (never dereferenced there). */
    std::atomic<ChannelType*> matchedType { nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixturePatchCorrection)
};
