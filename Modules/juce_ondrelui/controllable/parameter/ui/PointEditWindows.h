#pragma once

namespace juce
{

/** The typed-value and bounds windows the point widgets share: one text field
    per component ("X", "Y", "Z"), applied as one undoable step on the selection. */
struct PointEditWindows
{
    /** "Change point 2D values" / "Change point 3D values". With a custom range on
        the widget, the typed values are limited to it. */
    static void showValuesWindow (ParameterUI& ui, Parameter& point);
    /** "Change point 2D bounds" / "... 3D ..."; only for points the user may customize. */
    static void showBoundsWindow (ParameterUI& ui, Parameter& point);

    /** The bounds the texts give: non-numbers read as 0, a maximum never below its minimum. */
    static void boundsFromTexts (const StringArray& minTexts, const StringArray& maxTexts, var& minimum, var& maximum);
    /** The value the texts give: non-numbers read as 0. */
    static var valueFromTexts (const StringArray& texts);
};

} // namespace juce
