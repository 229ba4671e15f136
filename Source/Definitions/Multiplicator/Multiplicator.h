#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Common/StructureLockedDestruction.h"
#include <atomic>

/** A named factor ("Mult value") that timings, effects and cuelists multiply
    by through their link lists. It is reached only by control address,
    never by ID. Engine readers hold the Brain's structure lock, which its
    destruction takes first, and read the mirrored value, never the
    parameter. */
class Multiplicator : private StructureLockedDestruction,
                      public ConsoleItem
{
public:
    explicit Multiplicator (juce::var params = juce::var());
    ~Multiplicator() override;

    static const ConsoleItemKind kind;

    juce::FloatParameter* multValue = nullptr;

    /** "Mult value", kept in step with the parameter: any thread, no lock. */
    float getMultValue() const      { return mirroredValue.load (std::memory_order_relaxed); }

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

private:
    std::atomic<float> mirroredValue { 1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Multiplicator)
};
