#pragma once

namespace juce
{

/** Text forms that OSCQuery clients and our own web clients exchange. */
class OSCQueryHelpers
{
public:
    /** "#rrggbbaa", the form of the OSC colour type ("r") in OSCQuery. */
    static String colourToText (Colour colour);

    /** The same from a [red, green, blue, alpha] array of 0..1 numbers; a
        missing component reads 0, as a colour parameter reads it. */
    static String colourToText (const var& rgba);

    /** Reads "#rrggbbaa", "#rrggbb" (opaque) and the older bare ARGB hex form
        ("ffff0000", "0"); either case. False, leaving the colour unchanged,
        for any other text. */
    static bool colourFromText (const String& text, Colour& result);

    /** A node of a remote OSCQuery tree, and its inspector editor
        (helpers/OSCQueryValueContainer.h, helpers/ui/OSCQueryValueContainerEditor.h). */
    class OSCQueryValueContainer;
    class OSCQueryValueContainerEditor;

private:
    OSCQueryHelpers() = delete;
};

} // namespace juce
