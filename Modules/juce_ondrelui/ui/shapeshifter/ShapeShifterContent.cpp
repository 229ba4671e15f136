/*
 * Gives a tab's content the name it shows and queues a NAME_CHANGED event when the custom name
 * really changes; an empty custom name brings contentName back.
 */
namespace juce
{

ShapeShifterContent::ShapeShifterContent (Component* component, const String& name)
    : contentComponent (component), contentName (name)
{
}

ShapeShifterContent::~ShapeShifterContent() = default;

String ShapeShifterContent::getDisplayName() const
{
    return customName.isNotEmpty() ? customName : contentName;
}

void ShapeShifterContent::setCustomName (const String& name)
{
    if (name == customName)
        return;

    customName = name;
    contentNotifier.addMessage (new ShapeShifterContentEvent (ShapeShifterContentEvent::NAME_CHANGED));
}

} // namespace juce
