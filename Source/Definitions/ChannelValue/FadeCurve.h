#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <array>
#include <memory>

/** An immutable copy of a fade or repartition curve (position 0 to 1),
    sampled when a command computes. Channel values share it: a curve edited
    or deleted mid-fade leaves every running fade on the shape it started
    with, and the engine never reads an Automation the message thread edits. */
class FadeCurve
{
public:
    /** Samples the curve (its own list lock guards each read). */
    static std::shared_ptr<const FadeCurve> copyOf (juce::Automation& curve);

    /** The curve's value at p, clamped to 0..1, linear between samples. */
    double getValueAtPosition (double p) const;

    static constexpr int numSamples = 512;

    /** One curve's copy, sampled again only once the curve has changed
        (its revision): a chaser's every step shares it. Not thread-safe:
        its owner's lock guards it. */
    class Cache
    {
    public:
        const std::shared_ptr<const FadeCurve>& of (juce::Automation& curve);

    private:
        std::shared_ptr<const FadeCurve> copy;
        juce::uint64 revision = 0;
    };

private:
    FadeCurve() = default;
    std::array<float, numSamples + 1> samples {};
};

using FadeCurvePtr = std::shared_ptr<const FadeCurve>;
