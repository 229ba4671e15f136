namespace juce
{

String textFromNetworkBytes (const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);
    if (size == 0 || bytes == nullptr)
        return {};
    if (std::memchr (bytes, 0, size) == nullptr && CharPointer_UTF8::isValidString (bytes, (int) size))
        return String::fromUTF8 (bytes, (int) size);

    String text;
    text.preallocateBytes (size * 2);
    for (size_t i = 0; i < size; ++i)
        text += String::charToString ((juce_wchar) (uint8) bytes[i]);
    return text;
}

bool isControlCharacter (juce_wchar c)
{
    return c < 32 || c == 127 || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029;
}

String escapedForLogLine (const String& text, int maxChars)
{
    String out;
    out.preallocateBytes ((size_t) jmin (text.length(), maxChars) + 16);
    int shown = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty() && shown < maxChars; ++shown)
    {
        const auto c = p.getAndAdvance();
        if (c == '\\')            out << "\\\\";
        else if (c == '\n')       out << "\\n";
        else if (c == '\r')       out << "\\r";
        else if (c == '\t')       out << "\\t";
        else if (isControlCharacter (c))
            out << "\\x" << String::toHexString ((int) c).paddedLeft ('0', 2);
        else
            out << String::charToString (c);
    }
    if (shown < text.length())
        out << "... (" << text.length() << " characters)";
    return out;
}

String escapedForLogLine (const void* data, size_t size, int maxChars)
{
    const auto shown = jmin (size, (size_t) jmax (0, maxChars));
    auto* bytes = static_cast<const char*> (data);
    String text;
    if (shown > 0 && std::memchr (bytes, 0, shown) == nullptr && CharPointer_UTF8::isValidString (bytes, (int) shown))
    {
        text = escapedForLogLine (String::fromUTF8 (bytes, (int) shown), maxChars);
    }
    else
    {
        // Binary: printable ASCII as it is, every other byte as \xNN.
        for (size_t i = 0; i < shown; ++i)
        {
            const auto b = (uint8) bytes[i];
            if (b == '\\')
                text << "\\\\";
            else if (b >= 32 && b < 127)
                text << String::charToString ((juce_wchar) b);
            else
                text << "\\x" << String::toHexString ((int) b).paddedLeft ('0', 2);
        }
    }
    if (shown < size)
        text << "... (" << (int64) size << " bytes)";
    return text;
}

} // namespace juce
