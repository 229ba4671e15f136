#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** The question asked before the user removes an item, shared by the item
    views and the item editors. It asks only when the item wants it and the
    global setting "Ask before removing items" is on; otherwise the removal
    runs at once. */
class ItemRemovalConfirmation
{
public:
    /** What the user is asked. */
    struct Question
    {
        String title, message, confirmText, cancelText;
    };

    /** Shows a question and later answers it: true to go on. */
    using Asker = std::function<void (const Question&, std::function<void (bool)> answer)>;

    /** Whether removing this item asks first. */
    static bool isNeededFor (const BaseItem& item);

    /** The question for this item: "Delete " + its nice name. */
    static Question questionFor (const BaseItem& item);

    /** Runs remove on the item now when no question is needed, else after
        the user confirmed (on the message thread). Nothing runs when the
        user cancels or the item is gone by the answer. */
    static void confirmThenRemove (BaseItem* item, std::function<void (BaseItem&)> remove);

    /** Replaces the message box, for tests; an empty function restores it. */
    static void setAsker (Asker asker);

private:
    static void showMessageBox (const Question& q, std::function<void (bool)> answer);
};

} // namespace juce
