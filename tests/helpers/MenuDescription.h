#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** A menu as text: items "Name:id" (a tick as "*"), sub menus "Name[...]",
    separators "-" (JUCE drops a separator that would open a menu). */
inline juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            parts.add ("-");
        else if (item.subMenu != nullptr)
            parts.add (item.text + "[" + describe (*item.subMenu) + "]");
        else
            parts.add (item.text + ":" + juce::String (item.itemID) + (item.isTicked ? "*" : ""));
    }
    return parts.joinIntoString (" ");
}

} // namespace lumivar::test
