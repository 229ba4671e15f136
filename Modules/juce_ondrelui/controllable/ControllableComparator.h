#pragma once

namespace juce
{

/** Orders controllables by nice name without regard to case, for JUCE's array
    sorting; a name that is the start of another sorts first. */
class ControllableComparator
{
public:
    virtual ~ControllableComparator() = default;

    /** -1, 0 or 1. */
    virtual int compareElements (Controllable* a, Controllable* b);

    /** The instance the framework shares. */
    static ControllableComparator& getShared();
};

} // namespace juce
