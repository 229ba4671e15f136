#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

template <class M, class T, class U>
class BaseManagerUI;

/** The component a list panel's viewport scrolls: it holds the item views
    and hands their bounds changes to the panel, so a view that resizes
    itself gets the list laid out again. */
template <class M, class T, class U>
class ManagerUIItemContainer : public Component
{
public:
    explicit ManagerUIItemContainer (BaseManagerUI<M, T, U>* panel) : managerUI (panel) {}

    void childBoundsChanged (Component* child) override
    {
        if (managerUI != nullptr)
            managerUI->childBoundsChanged (child);
    }

    BaseManagerUI<M, T, U>* managerUI;

private:
    JUCE_DECLARE_NON_COPYABLE (ManagerUIItemContainer)
};

} // namespace juce
