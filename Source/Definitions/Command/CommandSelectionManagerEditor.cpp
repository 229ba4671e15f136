#include "CommandSelectionManagerEditor.h"

using namespace juce;

CommandSelectionManagerEditor::CommandSelectionManagerEditor (CommandSelectionManager* m, bool isRoot)
    : TriggerButtonsManagerEditor<CommandSelection> (m, isRoot, { m->getFromProgBtn, m->setInProgBtn }),
      selectionManager (m)
{
}

CommandSelectionManagerEditor::~CommandSelectionManagerEditor() = default;
