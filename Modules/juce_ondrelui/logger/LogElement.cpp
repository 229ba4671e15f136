/*
 * Splits a raw message into source, severity and lines in the constructor, which looks up the
 * level word last because it depends on the severity found.
 */
namespace juce
{

LogElement::LogElement (const String& message)
    : time (Time::currentTimeMillis())
{
    const int p = message.indexOf ("::");
    content = p >= 0 ? message.substring (p + 2) : message;
    source = p >= 0 ? message.substring (0, p) : String();

    // addLines splits at "\n", "\r\n" and "\r".
    if (content.isNotEmpty())
        lines.addLines (content);

    if (! lines.isEmpty())
    {
        const String& first = lines.getReference (0);
        int marks = 0;
        while (marks < 3 && first[marks] == '!')
            ++marks;

        if (marks == 0 && first.startsWith ("JUCE Assertion"))
            severity = 2;
        else
        {
            // "Net::!!Lost" has two marks: severity 1 and the line "Lost". Without marks it is -1,
            // and a fourth "!" stays in the text.
            severity = marks - 1;
            lines.set (0, first.substring (marks));
        }
    }

    type = levelWord (severity);
}

const char* LogElement::levelWord (int s) noexcept
{
    static const char* const words[] = { "info", "debug", "warning", "error" };
    return words[jlimit (0, 3, s + 1)];
}

} // namespace juce
