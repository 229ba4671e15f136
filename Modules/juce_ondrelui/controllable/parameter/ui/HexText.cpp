/*
 * Converts int values to hexadecimal text and back through their unsigned 32 bits.
 */
namespace juce
{

String HexText::format (double value)
{
    const auto bits = (uint32) ParameterValueHelpers::truncateToInt (value);
    return "0x" + String::toHexString ((int) bits).toUpperCase();
}

int HexText::parse (const String& text)
{
    uint32 result = 0;
    for (auto c : text)
    {
        const int digit = CharacterFunctions::getHexDigitValue (c);
        // Only the last eight digits survive the shifts: "123456789" gives 0x23456789.
        if (digit >= 0)
            result = (result << 4) | (uint32) digit;
    }
    return (int) result;
}

} // namespace juce
