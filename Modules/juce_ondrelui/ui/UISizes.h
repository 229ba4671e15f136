#pragma once

namespace juce
{

/** Sizes that follow the global "Font size" (14 when there are no settings). */
struct UISizes
{
    static float fontSize();
    /** A widget or editor row: Font size + 4. */
    static int rowHeight()          { return (int) (fontSize() + 4.0f); }
    /** A container editor header: Font size + 8. */
    static int headerHeight()       { return (int) (fontSize() + 8.0f); }
    /** "Enable Tooltips", on when there are no settings. */
    static bool tooltipsEnabled();
};

} // namespace juce
