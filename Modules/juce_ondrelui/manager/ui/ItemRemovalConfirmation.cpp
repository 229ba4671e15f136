/*
 * Runs a removal either at once or after a yes-or-no question. The item's own flag and the global
 * setting decide which; a question goes to the installed asker or, without one, to an asynchronous
 * message box. Both get the same answer callback, which looks the item up again before removing
 * it.
 */
#include "ItemRemovalConfirmation.h"

namespace juce
{

namespace
{
    ItemRemovalConfirmation::Asker& customAsker()
    {
        // A function-local static is built on first use, so it exists whenever an asker is set or
        // read.
        static ItemRemovalConfirmation::Asker asker;
        return asker;
    }
}

bool ItemRemovalConfirmation::isNeededFor (const BaseItem& item)
{
    if (! item.confirmBeforeRemove)
        return false;

    // This test does not create the settings; without an instance the removal goes ahead unasked.
    auto* gs = GlobalSettings::getInstanceWithoutCreating();
    return gs != nullptr && gs->askBeforeRemovingItems != nullptr && gs->askBeforeRemovingItems->boolValue();
}

ItemRemovalConfirmation::Question ItemRemovalConfirmation::questionFor (const BaseItem& item)
{
    return { "Delete " + item.niceName, "Are you sure you want to delete this ?", "Delete", "Cancel" };
}

void ItemRemovalConfirmation::confirmThenRemove (BaseItem* item, std::function<void (BaseItem&)> remove)
{
    if (item == nullptr || ! remove)
        return;

    if (! isNeededFor (*item))
    {
        remove (*item);
        return;
    }

    // The box outlives whatever asked; the item may be deleted before the answer.
    WeakReference<ControllableContainer> ref (item);
    auto answer = [ref, remove] (bool confirmed)
    {
        if (! confirmed)
            return;
        // The weak reference gives null once the item is deleted, and an item whose isClearing is
        // set is skipped.
        if (auto* target = dynamic_cast<BaseItem*> (ref.get()); target != nullptr && ! target->isClearing)
            remove (*target);
    };

    const auto q = questionFor (*item);
    if (auto& asker = customAsker())
        asker (q, answer);
    else
        showMessageBox (q, answer);
}

void ItemRemovalConfirmation::setAsker (Asker asker)
{
    customAsker() = std::move (asker);
}

void ItemRemovalConfirmation::showMessageBox (const Question& q, std::function<void (bool)> answer)
{
    // With two buttons the first answers 1, the second 0.
    AlertWindow::showAsync (MessageBoxOptions()
                                .withIconType (MessageBoxIconType::QuestionIcon)
                                .withTitle (q.title)
                                .withMessage (q.message)
                                .withButton (q.confirmText)
                                .withButton (q.cancelText),
                            [answer] (int result) { answer (result != 0); });
}

} // namespace juce
