namespace juce
{

Label* TypedText::labelBeingEdited()
{
    // A label is modal while it edits, and a click elsewhere reaches the
    // topmost modal. A dialog above it stops the click, and so stops this.
    // Without the manager (a headless run) no label ever edited.
    auto* modals = ModalComponentManager::getInstanceWithoutCreating();
    if (modals == nullptr)
        return nullptr;
    if (auto* label = dynamic_cast<Label*> (modals->getModalComponent (0)); label != nullptr && label->isBeingEdited())
        return label;

    // Closing every modal (a quit from a signal does) ends that state and
    // leaves the label editing, its editor with the focus.
    auto* focused = Component::getCurrentlyFocusedComponent();
    if (auto* label = focused != nullptr ? dynamic_cast<Label*> (focused->getParentComponent()) : nullptr;
        label != nullptr && label->getCurrentTextEditor() == focused && ! label->isCurrentlyBlockedByAnotherModalComponent())
        return label;

    return nullptr;
}

void TypedText::commit()
{
    if (! MessageManager::existsAndIsCurrentThread())
        return;

    TypedField::commitAll();

    // The click's own path, a modal component's input attempt: the typed
    // text is taken, unless the label drops it when its editor loses the
    // focus. The label's commit may delete it (its editor built again), which
    // this path outlives; hideEditor would read the label after it.
    if (Component* label = labelBeingEdited())
        label->inputAttemptWhenModal();
}

} // namespace juce
