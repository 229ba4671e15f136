#pragma once

namespace juce
{

/** The components of a point or colour as a var holding no spare room. An
    array allocates room for eight elements when it is first filled or
    copied, and every point and colour of a large show keeps one or two. */
inline var fittedComponents (Array<var> components)
{
    components.minimiseStorageOverheads();
    return var (std::move (components));
}

} // namespace juce
