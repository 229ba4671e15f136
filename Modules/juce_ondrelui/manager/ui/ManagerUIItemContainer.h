#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** The viewed content of a manager panel that scrolls: it holds the item
    views and tells the panel whenever one of them moves or resizes itself,
    so that the panel lays its views out again. M, T and U are the panel's
    manager, item and item-view types. */
template <class M, class T, class U>
class ManagerUIItemContainer : public Component
{
public:
    explicit ManagerUIItemContainer (Component* managerPanel) : panel (managerPanel) {}

    void childBoundsChanged (Component* child) override
    {
        if (auto* p = panel.getComponent())
            p->childBoundsChanged (child);
    }

    Component::SafePointer<Component> panel;

private:
    JUCE_DECLARE_NON_COPYABLE (ManagerUIItemContainer)
};

} // namespace juce
