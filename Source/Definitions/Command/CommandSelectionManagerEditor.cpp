/*
 * Hands the selection's two lazily made triggers to the base editor, which shows them as buttons
 * in the header.
 */
#include "CommandSelectionManagerEditor.h"

using namespace juce;

CommandSelectionManagerEditor::CommandSelectionManagerEditor (CommandSelectionManager* m, bool isRoot)
    : TriggerButtonsManagerEditor<CommandSelection> (m, isRoot, { m->getFromProgBtn.get(), m->setInProgBtn.get() }),
      selectionManager (m)
{
}

CommandSelectionManagerEditor::~CommandSelectionManagerEditor() = default;
