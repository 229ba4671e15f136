/*
 * Converts text between the forms people type and those the program uses: nice names to short
 * names, time strings to seconds and back, and command lines to options with their arguments. A
 * name goes through a one-pass ASCII path first and takes the slower String path only when that
 * one declines, so both must give the same result for plain names. The two command line parsers
 * share one rule, but only the one given a single string splits words and removes quotes. The
 * functions keep no state between calls.
 */
namespace juce
{

namespace
{
    /** The common case, a name of ASCII letters, digits and single spaces,
        in one pass; null when the name needs the full treatment. */
    bool plainShortName (const String& niceName, String& result)
    {
        // Example: "FPS Limit 2" gives "fpsLimit2". The first word is lowered whole because it has
        // no lower-case letter, while "MyValue" would lose only its first capital and give
        // "myValue". Later words just get their first letter raised.
        const char* text = niceName.toRawUTF8();
        char out[128];
        size_t n = 0;
        bool firstWord = true;

        for (const char* w = text; *w != 0;)
        {
            if (*w == ' ')
            {
                ++w;
                continue;
            }

            const char* end = w;
            bool hasLower = false;
            for (; *end != 0 && *end != ' '; ++end)
            {
                const char c = *end;
                // Any byte above 127 belongs to a UTF-8 sequence, so an accented name is left to
                // the slow path.
                if (! CharacterFunctions::isLetterOrDigit ((juce_wchar) c) || (unsigned char) c > 127)
                    return false;
                hasLower = hasLower || (c >= 'a' && c <= 'z');
            }

            // Up to 127 characters fit in all; a longer name is declined, not cut, and the slow
            // path has no such limit.
            if (n + (size_t) (end - w) >= sizeof (out))
                return false;

            for (const char* c = w; c < end; ++c)
            {
                char ch = *c;
                if (firstWord && (! hasLower || c == w))
                    ch = (char) CharacterFunctions::toLowerCase ((juce_wchar) ch);
                else if (! firstWord && c == w)
                    ch = (char) CharacterFunctions::toUpperCase ((juce_wchar) ch);
                out[n++] = ch;
            }

            firstWord = false;
            w = end;
        }

        result = String (CharPointer_UTF8 (out), n);
        return true;
    }
}

String toShortName (const String& niceName, bool replaceSlashes)
{
    if (niceName.isEmpty())
        return {};

    // replaceSlashes can be ignored here, since a slash is neither a letter nor a digit and makes
    // the quick path decline.
    if (String plain; plainShortName (niceName, plain))
        return plain;

    String s = niceName;
    if (replaceSlashes)
        s = s.replaceCharacter ('/', '_');

    s = s.replaceCharacter ('"', '_');
    // The two strings pair up by position and must stay equally long. The "#" in place 14 stands
    // opposite itself, so it survives while the others become underscores.
    s = s.replaceCharacters ("+-()[]{}<>^'@#*$~", "_____________#___");

    // These are the two UTF-8 bytes of the accented letters read as one code
    // point; real accented letters are dropped by the filter below.
    static const juce_wchar accented[] = { 0xC3A2, 0xC3A9, 0xC3A8, 0xC3AA, 0xC3A0, 0xC3B4, 0xC3A7, 0xC3BC };
    static const char plain[] = { 'a', 'e', 'e', 'e', 'a', 'o', 'c', 'u' };
    // sizeof gives the number of entries because each is one byte; both tables must grow together.
    for (size_t i = 0; i < sizeof (plain); ++i)
        s = s.replaceCharacter (accented[i], (juce_wchar) plain[i]);

    // Whatever is still not listed is dropped without a gap: "a/b" gives "ab" unless
    // replaceSlashes made it "a_b". Tabs and newlines go too, so only the space still separates
    // words.
    s = s.retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789# ");

    StringArray words;
    words.addTokens (s, " \n\r\t", {});
    words.removeEmptyStrings();

    String result;
    for (int i = 0; i < words.size(); ++i)
    {
        const String& w = words[i];
        if (i == 0)
            result += (w == w.toUpperCase()) ? w.toLowerCase()
                                             : w.substring (0, 1).toLowerCase() + w.substring (1);
        else
            result += w.substring (0, 1).toUpperCase() + w.substring (1);
    }
    return result;
}

double timeStringToSeconds (const String& text)
{
    // The sign is read first because the filter below removes "-". Example: "-1:02:03.5" gives 3.5
    // + 120 + 3600, returned as -3723.5.
    const bool negative = text.startsWith ("-");
    String s = text.retainCharacters ("0123456789.:;,");
    if (s.isNotEmpty() && s.endsWith (":"))
        s += "0";
    s = s.replaceCharacter (',', '.');

    StringArray parts;
    parts.addTokens (s, ":", {});

    double value = 0;
    const int n = parts.size();
    if (n > 0 && s.isNotEmpty())
    {
        // Parts are counted from the right, so "5" is seconds and "2:05" is minutes and seconds.
        // Parts before the hours are ignored.
        value = (float) parts[n - 1].getDoubleValue();
        if (n >= 2)
            value += 60 * std::atoi (parts[n - 2].toRawUTF8());
        // Hours may have a fraction, "1.5:00:00" being 5400, but their seconds are cut to a whole
        // number.
        if (n >= 3)
            value += (int) ((float) parts[n - 3].getDoubleValue() * 3600.0f);
    }
    return negative ? -value : value;
}

String secondsToTimeString (double seconds)
{
    // trunc and fmod keep the sign of the input, so each part is made positive and one "-" is put
    // in front: -3723.5 gives "-01:02:03.500".
    const int hours = std::abs ((int) std::trunc (seconds / 3600.0));
    const int minutes = std::abs ((int) std::trunc (std::fmod (seconds, 3600.0) / 60.0));
    const double rest = std::abs (std::fmod (seconds, 60.0));

    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%02i:%02i:%06.3f", hours, minutes, rest);
    return String (seconds < 0 ? "-" : "") + String (buffer);
}

Array<CommandLineElement> parseCommandLine (const String& commandLine)
{
    StringArray words;
    // Quoted text stays one word and keeps its quotes for now, so a quoted "-x" does not start
    // with "-" and is read as an argument.
    words.addTokens (commandLine, " \n\r\t", "\"");
    words.trim();
    words.removeEmptyStrings();

    Array<CommandLineElement> result;
    auto addArgument = [&result] (const String& word)
    {
        if (result.isEmpty())
            result.add ({});
        // As the quotes go only here, a quoted empty word outlives removeEmptyStrings and arrives
        // as an empty argument.
        result.getReference (result.size() - 1).args.add (word.removeCharacters ("\""));
    };

    for (int i = 0; i < words.size(); ++i)
    {
        const String& word = words[i];
        if (word.isEmpty())
            continue;

        if (word.startsWith ("-"))
        {
            // One dash is removed, so "--file" gives the command "-file". The next word is taken
            // without a look at its first character, which lets "-gain -3" pass a negative number.
            result.add ({ word.substring (1), {} });
            if (i + 1 < words.size())
                addArgument (words[++i]);
        }
        else
        {
            addArgument (word);
        }
    }
    return result;
}

Array<CommandLineElement> parseCommandLineArguments (const StringArray& arguments)
{
    Array<CommandLineElement> result;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const String& word = arguments[i];
        // An empty argument is skipped only here; one right after an option is kept as its value.
        if (word.isEmpty())
            continue;

        if (word.startsWith ("-"))
        {
            result.add ({ word.substring (1), {} });
            if (i + 1 < arguments.size())
                result.getReference (result.size() - 1).args.add (arguments[++i]);
        }
        else
        {
            if (result.isEmpty())
                result.add ({});
            result.getReference (result.size() - 1).args.add (word);
        }
    }
    return result;
}

extern const char* const* juce_argv;
extern int juce_argc;

StringArray getProcessArguments()
{
    StringArray arguments;
    // Index 0 is the program's name. Without an argument table the result is empty.
    for (int i = 1; juce_argv != nullptr && i < juce_argc; ++i)
        arguments.add (String::fromUTF8 (juce_argv[i]));
    return arguments;
}

} // namespace juce
