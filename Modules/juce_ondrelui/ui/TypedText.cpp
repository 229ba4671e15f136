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

void TypedText::commitThen (std::function<void()> next)
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        next();
        return;
    }

    const auto before = openModals();
    commit();
    afterQuestionsSince (before, std::move (next));
}

TypedText::ModalList TypedText::openModals()
{
    ModalList list;
    if (auto* modals = ModalComponentManager::getInstanceWithoutCreating())
        for (int i = 0; i < modals->getNumModalComponents(); ++i)
            list.add (modals->getModalComponent (i));
    return list;
}

void TypedText::afterQuestionsSince (const ModalList& before, std::function<void()> next)
{
    // A modal deleted since is null in before, so one made at its address
    // counts as new. A label that edits is modal too, and asks nothing.
    auto* modals = ModalComponentManager::getInstanceWithoutCreating();
    Component* question = nullptr;
    for (int i = 0; modals != nullptr && question == nullptr && i < modals->getNumModalComponents(); ++i)
        if (auto* c = modals->getModalComponent (i); ! before.contains (c) && dynamic_cast<Label*> (c) == nullptr)
            question = c;

    if (question == nullptr)
    {
        next();
        return;
    }

    // The manager calls the callbacks attached last first: the answer's own
    // (an overwrite) runs after this one, and so before the posted look again,
    // which may find the next question that answer opened.
    modals->attachCallback (question, ModalCallbackFunction::create ([before, next] (int)
    {
        MessageManager::callAsync ([before, next] { afterQuestionsSince (before, next); });
    }));
}

} // namespace juce
