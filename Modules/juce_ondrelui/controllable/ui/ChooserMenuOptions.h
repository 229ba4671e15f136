#pragma once

namespace juce
{

/** Where a chooser menu (a target's tree, a list to pick from) opens: at the
    pointer, reaching down and right as far as the screen allows. JUCE places a
    menu shown at a bare point beside it, on the side with more room, so on the
    right half of the screen it would cover what lies left of the click (a
    parameter's own label); a one-pixel area is aligned to instead. */
inline PopupMenu::Options chooserMenuOptionsAtMouse()
{
    return PopupMenu::Options().withTargetScreenArea (Rectangle<int> (1, 1).withPosition (Desktop::getMousePosition()));
}

} // namespace juce
