/*
 * Passes itself on as its own contentComponent, and fills its background only while its direct
 * parent is a ShapeShifterPanel that is not detached.
 */
namespace juce
{

ShapeShifterContentComponent::ShapeShifterContentComponent (const String& name)
    : Component(), ShapeShifterContent (this, name)
{
}

ShapeShifterContentComponent::~ShapeShifterContentComponent() = default;

void ShapeShifterContentComponent::paint (Graphics& g)
{
    if (auto* panel = dynamic_cast<ShapeShifterPanel*> (getParentComponent()); panel != nullptr && ! panel->isDetached())
        g.fillAll (Colour (0xFF222222));
}

} // namespace juce
