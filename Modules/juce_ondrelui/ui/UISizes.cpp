/*
 * Reads the font size and the tooltip switch from the global settings without creating them, with
 * defaults when absent.
 */
namespace juce
{

float UISizes::fontSize()
{
    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    return gs != nullptr && gs->fontSize != nullptr ? (float) gs->fontSize->intValue() : 14.0f;
}

bool UISizes::tooltipsEnabled()
{
    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    return gs == nullptr || gs->enableTooltips == nullptr || gs->enableTooltips->boolValue();
}

} // namespace juce
