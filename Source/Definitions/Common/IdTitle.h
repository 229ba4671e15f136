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

    /** From onRenamedInternal: any other name gives way to the title. */
    inline void restore (ConsoleItem& item)
    {
        if (item.niceName != compute (item))
            item.setNiceName (compute (item));
    }
}
