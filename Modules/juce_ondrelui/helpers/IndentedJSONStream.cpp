namespace juce
{

namespace
{
    /** JUCE's writer indents each level by this many spaces and ends lines with CR LF. */
    constexpr int indentedJSONStep = 2;
    constexpr size_t indentedJSONBuffer = 1 << 16;
}

IndentedJSONStream::IndentedJSONStream (OutputStream& destination) : out (destination)
{
    buffer.reserve (indentedJSONBuffer);
}

IndentedJSONStream::~IndentedJSONStream()
{
    flush();
}

bool IndentedJSONStream::write (const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    for (size_t i = 0; i < size; ++i)
        take (bytes[i]);
    position += (int64) size;
    return ok;
}

void IndentedJSONStream::flush()
{
    // A text that ends on an opening or a comma is no JSON: it is passed on as it came.
    if (waiting != 0)
        put (std::exchange (waiting, (char) 0));
    passOn();
    out.flush();
}

void IndentedJSONStream::take (char c)
{
    if (strings.inString)
    {
        strings.takesIntoString (c);
        put (c);
        return;
    }

    if (waiting == ',')
    {
        // ", " between members becomes "," and a new line at their level.
        waiting = 0;
        put (',');
        putLineBreak();
        if (c == ' ')
            return;
    }
    else if (waiting != 0)
    {
        const char opening = std::exchange (waiting, (char) 0);
        if (c == (opening == '{' ? '}' : ']'))
        {
            // Empty: an object still takes a line break, a list none.
            put (opening);
            if (opening == '{')
                putLineBreak();
            put (c);
            return;
        }
        put (opening);
        level += indentedJSONStep;
        putLineBreak();
    }

    switch (c)
    {
        case '{': case '[': case ',':
            waiting = c;
            break;
        case '}': case ']':
            level -= indentedJSONStep;
            putLineBreak();
            put (c);
            break;
        default:
            // An opening quote too: the string is copied as it comes.
            strings.takesIntoString (c);
            put (c);
            break;
    }
}

void IndentedJSONStream::putLineBreak()
{
    put ('\r');
    put ('\n');
    for (int i = 0; i < level; ++i)
        put (' ');
}

void IndentedJSONStream::put (char c)
{
    buffer.push_back (c);
    if (buffer.size() >= indentedJSONBuffer)
        passOn();
}

void IndentedJSONStream::passOn()
{
    if (! buffer.empty())
        ok = out.write (buffer.data(), buffer.size()) && ok;
    buffer.clear();
}

} // namespace juce
