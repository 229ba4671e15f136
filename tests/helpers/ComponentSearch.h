#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** The first component of type T in the tree under root (root included),
    depth first; null when there is none. */
template <class T>
T* findChild (juce::Component* root)
{
    if (root == nullptr)
        return nullptr;
    if (auto* t = dynamic_cast<T*> (root))
        return t;
    for (auto* child : root->getChildren())
        if (auto* found = findChild<T> (child))
            return found;
    return nullptr;
}

} // namespace lumivar::test
