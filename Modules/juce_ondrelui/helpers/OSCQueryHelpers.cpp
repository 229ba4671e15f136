/*
 * Turns colours into text and back. Both writers end in the same "#rrggbbaa" form, while the
 * reader lets the leading '#' decide the byte order: alpha last with it, alpha first without it.
 */
namespace juce
{

String OSCQueryHelpers::colourToText (Colour c)
{
    return "#" + String::toHexString ((int) c.getRed()).paddedLeft ('0', 2)
               + String::toHexString ((int) c.getGreen()).paddedLeft ('0', 2)
               + String::toHexString ((int) c.getBlue()).paddedLeft ('0', 2)
               + String::toHexString ((int) c.getAlpha()).paddedLeft ('0', 2);
}

String OSCQueryHelpers::colourToText (const var& rgba)
{
    auto component = [&rgba] (int i)
    {
        const double v = i < rgba.size() ? (double) rgba[i] : 0.0;
        // NaN is caught first because it compares false with both limits and would pass through
        // jlimit unchanged.
        return std::isnan (v) ? 0.0f : (float) jlimit (0.0, 1.0, v);
    };

    return colourToText (Colour::fromFloatRGBA (component (0), component (1), component (2), component (3)));
}

bool OSCQueryHelpers::colourFromText (const String& text, Colour& result)
{
    const String t = text.trim();
    const bool prefixed = t.startsWithChar ('#');
    const String digits = prefixed ? t.substring (1) : t;

    if (digits.isEmpty() || ! digits.containsOnly ("0123456789abcdefABCDEF"))
        return false;

    const auto n = (uint32) digits.getHexValue64();

    if (prefixed)
    {
        // "#ff000080" gives red 255 and alpha 128.
        if (digits.length() == 8)
            result = Colour ((uint8) (n >> 24), (uint8) (n >> 16), (uint8) (n >> 8), (uint8) n);
        else if (digits.length() == 6)
            result = Colour ((uint8) (n >> 16), (uint8) (n >> 8), (uint8) n);
        else
            return false;

        return true;
    }

    if (digits.length() > 8)
        return false;

    // Missing leading digits count as zero, so "ff0000" without '#' is red with alpha 0, not
    // opaque red.
    result = Colour (n); // ARGB
    return true;
}

} // namespace juce
