/*
 * Hosts one Inspector, made by the constructor from the given selection manager, and stretches it
 * over the whole panel on each resize.
 */
namespace juce
{

InspectorUI::InspectorUI (const String& name, InspectableSelectionManager* selectionManager)
    : ShapeShifterContentComponent (name),
      inspector (std::make_unique<Inspector> (selectionManager))
{
    addAndMakeVisible (inspector.get());
    helpID = "Inspector";
}

InspectorUI::~InspectorUI()
{
    inspector.reset();
}

void InspectorUI::resized()
{
    inspector->setBounds (getLocalBounds());
}

} // namespace juce
