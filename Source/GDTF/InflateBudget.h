#pragma once

#include <juce_core/juce_core.h>

/** The bytes one import may still take out of its archives' entries
    (inflated, or read as stored): each read asks first, before anything is
    inflated, and is refused once it would pass the total. */
class InflateBudget
{
public:
    explicit InflateBudget (juce::int64 totalBytes) noexcept : total (totalBytes) {}

    /** True, and counted, when the bytes fit in what is left. */
    bool take (juce::int64 bytes) noexcept
    {
        if (bytes < 0 || bytes > total - used)
            return false;
        used += bytes;
        return true;
    }

    juce::int64 getTotal() const noexcept   { return total; }

private:
    juce::int64 total, used = 0;
};
