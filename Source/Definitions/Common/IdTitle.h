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

    namespace detail
    {
        /** Set while restore renames or a title is parked: a rename then stays. */
        inline thread_local bool holding = false;
    }

    /** While one lives, on this thread, restore leaves every name as it is: an
        exchange of IDs parks a title under another name on purpose. */
    class Parked
    {
    public:
        Parked() : was (detail::holding)    { detail::holding = true; }
        ~Parked()                           { detail::holding = was; }

    private:
        const bool was;
        JUCE_DECLARE_NON_COPYABLE (Parked)
    };

    /** From onRenamedInternal: any other name gives way to the title, once
        (a list that keeps names unique would rename it again, for ever). */
    inline void restore (ConsoleItem& item)
    {
        if (detail::holding || item.niceName == compute (item))
            return;
        const Parked once;
        item.setNiceName (compute (item));
    }
}
