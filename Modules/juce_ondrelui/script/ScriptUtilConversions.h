#pragma once

namespace juce
{

/** The "util" functions that turn bytes into numbers and back into hex,
    format numbers and colours, and encode, decode and hash texts. */
class ScriptUtilConversions
{
public:
    static var getFloatFromBytes (const var::NativeFunctionArgs& a);
    static var getDoubleFromBytes (const var::NativeFunctionArgs& a);
    static var getInt32FromBytes (const var::NativeFunctionArgs& a);
    static var floatToHexSeq (const var::NativeFunctionArgs& a);
    static var doubleToHexSeq (const var::NativeFunctionArgs& a);
    static var hexStringToInt (const var::NativeFunctionArgs& a);
    static var toStringFixed (const var::NativeFunctionArgs& a);
    static var colorToHex (const var::NativeFunctionArgs& a);
    static var encodeHMAC_SHA1 (const var::NativeFunctionArgs& a);
    static var encodeSHA256 (const var::NativeFunctionArgs& a);
    static var encodeSHA512 (const var::NativeFunctionArgs& a);
    static var toBase64 (const var::NativeFunctionArgs& a);
    static var fromBase64 (const var::NativeFunctionArgs& a);
    static var fromBase64Bytes (const var::NativeFunctionArgs& a);

private:
    ScriptUtilConversions() = delete;
};

} // namespace juce
