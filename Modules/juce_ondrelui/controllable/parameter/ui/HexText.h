#pragma once

namespace juce
{

/** The hexadecimal text of int values: "0x" and upper-case digits out, any
    hexadecimal digits in. */
class HexText
{
public:
    /** 255 gives "0xFF", 0 "0x0", -1 "0xFFFFFFFF" (two's complement). */
    static String format (double value);
    /** Every hexadecimal digit in order, anything else skipped: "0xff", "FF" and "f f" give 255. */
    static int parse (const String& text);
};

} // namespace juce
