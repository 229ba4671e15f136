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

} // namespace juce
