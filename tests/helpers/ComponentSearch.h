#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** The first component of type T in the tree under root (root included),
    depth first, for which is holds; null when there is none. */
template <class T, class Predicate>
T* findChild (juce::Component* root, Predicate&& is)
{
    if (root == nullptr)
        return nullptr;
    if (auto* t = dynamic_cast<T*> (root); t != nullptr && is (*t))
        return t;
    for (auto* child : root->getChildren())
        if (auto* found = findChild<T> (child, is))
            return found;
    return nullptr;
}

/** The first component of type T in the tree under root (root included),
    depth first; null when there is none. */
template <class T>
T* findChild (juce::Component* root)
{
    return findChild<T> (root, [] (T&) { return true; });
}

} // namespace lumivar::test
