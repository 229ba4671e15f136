#pragma once

#include "NDIBackend.h"
#include "NDIRuntime.h"

/** Sources and receivers of the NDI runtime library: one finder with default
    settings, made at construction, and receivers named "Lumivar" asking for
    BGRX/BGRA pixels at the highest bandwidth, without video fields. */
class NDIRuntimeBackend : public NDIBackend
{
public:
    /** Null when the finder cannot be made. */
    static std::unique_ptr<NDIRuntimeBackend> create (std::unique_ptr<NDIRuntime> runtime);

    bool waitForSources (int timeoutMs) override;
    std::vector<NDISourceDescription> getCurrentSources() override;
    std::unique_ptr<NDIReceiver> createReceiver (const NDISourceDescription& source) override;

private:
    NDIRuntimeBackend (std::unique_ptr<NDIRuntime> runtime, NDIRuntime::FindInstance finder);

    std::unique_ptr<NDIRuntime> runtime;
    NDIRuntime::FindInstance finder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDIRuntimeBackend)
};
