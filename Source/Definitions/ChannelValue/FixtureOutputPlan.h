#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>
#include <vector>

class Fixture;
class ChannelType;
class DMXInterface;

/** What a fixture's output needs of its patches, corrections and type
    channels, read once from their parameters whenever one of them changes
    instead of for every channel of every cycle. The engine cycle resolves
    the stale plans at its start, under the structure lock, before any
    channel is computed; the computation and the output then read only these
    plain fields. Whoever changes what a plan holds marks it stale (any
    thread); an interface, patch or correction being deleted does so under
    the structure lock, so no cycle meets a plan that names it. */
class FixtureOutputPlan
{
public:
    struct Correction
    {
        int subId = 0;
        ChannelType* type = nullptr;
        bool invert = false;
        float offset = 0.0f;
        juce::Automation* curve = nullptr;

        bool operator== (const Correction& o) const noexcept
        {
            return subId == o.subId && type == o.type && invert == o.invert && offset == o.offset && curve == o.curve;
        }
    };

    struct Patch
    {
        DMXInterface* target = nullptr;
        int address = 0;
        std::vector<Correction> corrections;

        bool operator== (const Patch& o) const noexcept
        {
            return target == o.target && address == o.address && corrections == o.corrections;
        }
    };

    /** Enabled patches with a live interface and an address above 0, in item order. */
    std::vector<Patch> patches;

    /** Any thread. A null fixture marks every plan stale. */
    static void markStale (Fixture* f);
    static void markAllStale();

    /** The cycle's step: re-reads the plans that are stale. Cheap when
        nothing changed (one atomic read). */
    static void resolveStale (const std::function<juce::Array<Fixture*>()>& getFixtures);

    /** Reads everything of one fixture; its channels' active curves, direct
        outputs and whether they feed mappings, and its physical channels'
        DMX channel numbers included. When the output it
        describes changed, every channel of the fixture is computed and sent
        again: a change may have come while a cycle that did not know it yet
        consumed the channels' own "recompute" marks. */
    static void resolve (Fixture& f);

private:
    std::atomic<bool> stale { true };
    juce::uint32 resolvedEpoch = 0;

    static std::atomic<juce::uint32> changeCount, allEpoch;
};
