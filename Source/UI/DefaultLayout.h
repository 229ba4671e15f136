#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The console's built-in panel layout: a 1920 x 989 panel area with a left
    column of four panels and, beside it, a middle and a right column. */
struct DefaultLayout
{
    /** The layout as the panel manager reads and writes it. */
    static juce::var create();
    /** Its text as JSON::toString writes it (two-space indent, CR LF). */
    static juce::String getText();
};
