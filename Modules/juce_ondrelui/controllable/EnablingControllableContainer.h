#pragma once

namespace juce
{

/** A container that can carry an on/off switch, the "Enabled" parameter. What
    "disabled" means is up to each subclass. */
class EnablingControllableContainer : public ControllableContainer
{
public:
    EnablingControllableContainer (const String& niceName, bool canBeDisabled = true);

    /** The switch while canBeDisabled is set; owned by the controllable list. */
    BoolParameter* enabled = nullptr;
    bool canBeDisabled = false;

    void setCanBeDisabled (bool value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnablingControllableContainer)
};

} // namespace juce
