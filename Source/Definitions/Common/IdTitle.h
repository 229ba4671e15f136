#pragma once

#include "ConsoleItem.h"

/** The title of the kinds the user cannot rename: "ID - Name". Setting it
    first lets the item's manager (of type Manager) put it in its ID order. */
namespace idtitle
{
    inline juce::String compute (ConsoleItem& item)
    {
        return item.id->stringValue() + " - " + item.userName->stringValue();
    }

    template <class Manager, class Item>
    void apply (Item& item)
    {
        if (auto* manager = dynamic_cast<Manager*> (item.parentContainer.get()))
            manager->reorderItem (&item);
        item.setNiceName (compute (item));
    }

    /** From onRenamedInternal: any other name gives way to the title, once
        (a list that keeps names unique would rename it again, for ever). */
    inline void restore (ConsoleItem& item)
    {
        static thread_local bool restoring = false;
        if (restoring || item.niceName == compute (item))
            return;
        restoring = true;
        item.setNiceName (compute (item));
        restoring = false;
    }
}
