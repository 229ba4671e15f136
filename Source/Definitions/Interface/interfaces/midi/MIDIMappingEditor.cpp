/*
 * Adds the mapping's "Learn" toggle to the item editor's header, taking its space from the right
 * edge.
 */
#include "MIDIMappingEditor.h"
#include "MIDIMapping.h"

using namespace juce;

MIDIMappingEditor::MIDIMappingEditor (MIDIMapping* m, bool isRoot)
    : BaseItemEditor (Array<BaseItem*> { m }, isRoot),
      mapping (m)
{
    learnBT.reset (mapping->learn->createButtonToggle());
    addAndMakeVisible (learnBT.get());
    // Base constructors cannot reach this class's resizedHeaderInternal(), so a layout is needed
    // once the toggle exists.
    resized();
}

MIDIMappingEditor::~MIDIMappingEditor()
{
    learnBT.reset();
}

void MIDIMappingEditor::resizedHeaderInternal (Rectangle<int>& header)
{
    if (learnBT == nullptr)
        return;
    auto cell = header.removeFromRight (jmin (learnWidth, header.getWidth()));
    learnBT->setBounds (cell.getX() + 2, cell.getY() + 2, jmax (0, cell.getWidth() - 4), jmax (0, cell.getHeight() - 4));
}
