#pragma once

namespace juce
{

/** The same pointers as a list of one of their base classes, for the widget
    constructors that take the kind's own list. */
template <class Base, class Derived>
Array<Base*> asBaseClassArray (const Array<Derived*>& list)
{
    Array<Base*> result;
    for (auto* d : list)
        result.add (d);
    return result;
}

} // namespace juce
