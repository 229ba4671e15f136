#pragma once

namespace juce
{

/** The colours of a value recorder's states, shared by its row in the
    "Parrots" panel and by the widgets of the controllables it plays. */
struct ParrotColours
{
    static Colour idle()        { return Colour::fromFloatRGBA (0.2121212f, 0.2121212f, 0.2121212f, 1.0f); }
    static Colour recording()   { return Colour::fromFloatRGBA (0.7549020f, 0.3300654f, 0.2745098f, 1.0f); }

    /** (0.4, 0.2, 0.6) brightened by 0.2: each channel c becomes 1 - (1 - c) / 1.2. */
    static Colour playing()
    {
        auto brighten = [] (float c) { return jlimit (0.0f, 1.0f, 1.0f - (1.0f - c) / 1.2f); };
        return Colour::fromFloatRGBA (brighten (0.4f), brighten (0.2f), brighten (0.6f), 1.0f);
    }
};

} // namespace juce
