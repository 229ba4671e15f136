#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sstream>

namespace juce
{

// Too few arguments give the fixed results silently; digests and MACs come
// from OpenSSL's libcrypto.
namespace
{
    using ScriptUtilArgs = const var::NativeFunctionArgs&;

    template <size_t N>
    void scriptUtilReadBytes (ScriptUtilArgs a, uint8 (&bytes)[N])
    {
        for (size_t i = 0; i < N; ++i)
            bytes[i] = (uint8) ((int) a.arguments[i] & 0xff);
    }

    // Also "getInt64FromBytes": it reads four bytes, as saved scripts expect.
    String scriptUtilHexOfBytes (const uint8* bytes, size_t n, bool reversed)
    {
        String s;
        for (size_t i = 0; i < n; ++i)
            s << String::toHexString ((int) bytes[reversed ? n - 1 - i : i]).paddedLeft ('0', 2).toUpperCase();
        return s;
    }

    MemoryBlock scriptUtilBytesOf (const var& v)
    {
        const String s = v.toString();
        return MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8());
    }

    /** The digest of the bytes under OpenSSL's algorithm, as lowercase hex;
        empty when libcrypto fails. */
    String scriptUtilDigestHex (const EVP_MD* algorithm, const MemoryBlock& bytes)
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_Digest (bytes.getData(), bytes.getSize(), digest, &length, algorithm, nullptr) != 1)
            return {};
        return String::toHexString (digest, (int) length, 0).toLowerCase();
    }

    /** The HMAC of the message under the key with OpenSSL's algorithm, as Base64;
        empty when libcrypto fails. */
    String scriptUtilHmacBase64 (const EVP_MD* algorithm, const MemoryBlock& key, const MemoryBlock& message)
    {
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (HMAC (algorithm, key.getData(), (int) key.getSize(), (const unsigned char*) message.getData(), message.getSize(),
                  mac, &length) == nullptr)
            return {};
        return Base64::toBase64 (mac, length);
    }

    int scriptUtilBase64Digit (juce_wchar c)
    {
        if (c >= 'A' && c <= 'Z') return (int) (c - 'A');
        if (c >= 'a' && c <= 'z') return (int) (c - 'a') + 26;
        if (c >= '0' && c <= '9') return (int) (c - '0') + 52;
        if (c == '+' || c == '-' || c == '.') return 62;
        if (c == '/' || c == '_' || c == ',') return 63;
        return 0;
    }

    /** Lenient decoding, as saved scripts rely on: unknown characters count
        as 0, and a tail (a length that is no multiple of 4, or a last "=")
        gives one or two bytes from its first characters. */
    Array<uint8> scriptUtilDecodeBase64 (const Array<juce_wchar>& text)
    {
        Array<uint8> out;
        const int n = text.size();
        if (n == 0)
            return out;

        const bool tail = (n % 4) != 0 || text.getLast() == '=';
        const int groups = (n + 3) / 4 - (tail ? 1 : 0);
        auto digit = [&text] (int i) { return i < text.size() ? scriptUtilBase64Digit (text[i]) : 0; };

        for (int g = 0; g < groups; ++g)
        {
            const int v = (digit (4 * g) << 18) | (digit (4 * g + 1) << 12) | (digit (4 * g + 2) << 6) | digit (4 * g + 3);
            out.add ((uint8) (v >> 16));
            out.add ((uint8) ((v >> 8) & 0xff));
            out.add ((uint8) (v & 0xff));
        }

        if (tail)
        {
            const int i = 4 * groups;
            const int v = (digit (i) << 18) | (digit (i + 1) << 12);
            out.add ((uint8) (v >> 16));
            if (i + 2 < n && text[i + 2] != '=')
                out.add ((uint8) ((digit (i + 1) % 16) * 16 + digit (i + 2) / 4));
        }
        return out;
    }
}

var ScriptUtilConversions::getFloatFromBytes (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 4)
        return 0;
    uint8 b[4];
    scriptUtilReadBytes (a, b);
    float f;
    std::memcpy (&f, b, 4);
    return (double) f;
}

var ScriptUtilConversions::getDoubleFromBytes (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 8)
        return 0;
    uint8 b[8];
    scriptUtilReadBytes (a, b);
    double d;
    std::memcpy (&d, b, 8);
    return d;
}

// Also "getInt64FromBytes": it reads four bytes, as saved scripts expect.
var ScriptUtilConversions::getInt32FromBytes (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 4)
        return 0;
    uint8 b[4];
    scriptUtilReadBytes (a, b);
    int32 i;
    std::memcpy (&i, b, 4);
    return (int) i;
}

var ScriptUtilConversions::floatToHexSeq (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 2)
        return 0;
    const float f = (float) (double) a.arguments[0];
    uint8 b[4];
    std::memcpy (b, &f, 4);
    return scriptUtilHexOfBytes (b, 4, (bool) a.arguments[1]);
}

var ScriptUtilConversions::doubleToHexSeq (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 2)
        return 0;
    const double d = (double) a.arguments[0];
    uint8 b[8];
    std::memcpy (b, &d, 8);
    return scriptUtilHexOfBytes (b, 8, (bool) a.arguments[1]);
}

var ScriptUtilConversions::hexStringToInt (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return 0;
    // Read as a hexadecimal stream extraction does; beyond 32 bits the
    // low 32 bits are kept, signed.
    std::istringstream in (a.arguments[0].toString().toStdString());
    long long v = 0;
    in >> std::hex >> v;
    if (in.fail())
    {
        std::istringstream again (a.arguments[0].toString().toStdString());
        unsigned long long u = 0;
        again >> std::hex >> u;
        if (again.fail())
            return 0;
        v = (long long) u;
    }
    return (int) (int32) (uint32) (unsigned long long) v;
}

var ScriptUtilConversions::toStringFixed (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return 0;
    const var& v = a.arguments[0];
    if (! v.isDouble())
        return v.toString();
    const int decimals = a.numArguments > 1 ? (int) a.arguments[1] : 3;
    if (decimals > 0)
        return String ((double) v, decimals);
    std::ostringstream out;
    out << (double) v;
    return String (out.str());
}

var ScriptUtilConversions::colorToHex (const var::NativeFunctionArgs& a)
{
    Array<float> c;
    if (a.numArguments >= 1 && a.arguments[0].isArray() && a.arguments[0].size() >= 3)
    {
        for (int i = 0; i < jmin (4, a.arguments[0].size()); ++i)
            c.add ((float) a.arguments[0][i]);
    }
    else if (a.numArguments >= 3)
    {
        for (int i = 0; i < jmin (4, a.numArguments); ++i)
            c.add ((float) a.arguments[i]);
    }
    else
    {
        NLOGWARNING ("ScriptUtil", "Color conversion failed, needs either an array with 3 or 4 values (0-1) or directly 3 or 4 values as arguments");
        return String();
    }

    auto unit = [] (float f) { return jlimit (0.0f, 1.0f, f); };
    const auto colour = Colour::fromFloatRGBA (unit (c[0]), unit (c[1]), unit (c[2]), c.size() > 3 ? unit (c[3]) : 1.0f);
    return colour.toDisplayString (c.size() > 3);
}

var ScriptUtilConversions::encodeHMAC_SHA1 (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 2)
        return 0;
    return scriptUtilHmacBase64 (EVP_sha1(), scriptUtilBytesOf (a.arguments[1]), scriptUtilBytesOf (a.arguments[0]));
}

var ScriptUtilConversions::encodeSHA256 (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return String();
    return scriptUtilDigestHex (EVP_sha256(), scriptUtilBytesOf (a.arguments[0]));
}

var ScriptUtilConversions::encodeSHA512 (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return String();
    return scriptUtilDigestHex (EVP_sha512(), scriptUtilBytesOf (a.arguments[0]));
}

var ScriptUtilConversions::toBase64 (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return 0;
    const var& v = a.arguments[0];
    if (v.isString())
    {
        const auto bytes = scriptUtilBytesOf (v);
        return Base64::toBase64 (bytes.getData(), bytes.getSize());
    }
    if (auto* arr = v.getArray())
    {
        MemoryBlock bytes;
        for (auto& e : *arr)
        {
            const auto b = (uint8) ((int) e & 0xff);
            bytes.append (&b, 1);
        }
        return Base64::toBase64 (bytes.getData(), bytes.getSize());
    }
    return "[type not handled]";
}

var ScriptUtilConversions::fromBase64 (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return 0;
    // Counted in bytes here, in characters for the byte form.
    const String s = a.arguments[0].toString();
    Array<juce_wchar> chars;
    for (auto p = s.toRawUTF8(); *p != 0; ++p)
        chars.add ((juce_wchar) (uint8) *p);
    const auto bytes = scriptUtilDecodeBase64 (chars);
    return String::fromUTF8 ((const char*) bytes.getRawDataPointer(), bytes.size());
}

var ScriptUtilConversions::fromBase64Bytes (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return 0;
    const String s = a.arguments[0].toString();
    Array<juce_wchar> chars;
    for (auto p = s.getCharPointer(); ! p.isEmpty(); ++p)
        chars.add (*p);
    const auto bytes = scriptUtilDecodeBase64 (chars);
    if (bytes.isEmpty())
        return {};
    Array<var> result;
    for (auto b : bytes)
        result.add ((int) b);
    return result;
}

} // namespace juce
