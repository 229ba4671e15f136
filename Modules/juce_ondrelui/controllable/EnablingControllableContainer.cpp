/*
 * Keeps the "Enabled" switch in step with canBeDisabled, adding the parameter when the flag turns
 * on and removing it when it turns off.
 */
namespace juce
{

EnablingControllableContainer::EnablingControllableContainer (const String& name, bool canBeDisabledAtStart)
    : ControllableContainer (name)
{
    setCanBeDisabled (canBeDisabledAtStart);
}

void EnablingControllableContainer::setCanBeDisabled (bool value)
{
    // The flag starts false, so a constructor given false adds nothing; without this, a repeated
    // true would add a second switch.
    if (value == canBeDisabled)
        return;

    canBeDisabled = value;

    if (canBeDisabled)
    {
        enabled = addBoolParameter ("Enabled", "Enable or disable this element.\nMost of the time it will mean stopping the process of what's going on inside it.", true, true);
        enabled->hideInEditor = true;
    }
    else
    {
        removeControllable (enabled, true);
        enabled = nullptr;
    }
}

} // namespace juce
