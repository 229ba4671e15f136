namespace juce
{

Result SafeJSON::check (const String& text, int depthLimit)
{
    int line = 1, column = 0, depth = 0;
    juce_wchar quote = 0;
    bool escaped = false;
    bool inWord = false;            // inside a literal, so a digit starts no number
    int numberLine = 0, numberColumn = 0;
    bool inNumber = false;
    uint64 value = 0;
    bool tooLarge = false;

    auto fail = [] (int l, int c, const String& why)
    {
        return Result::fail ("Line " + String (l) + ", column " + String (c) + " : " + why);
    };

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        ++column;

        if (quote != 0)
        {
            if (escaped)            escaped = false;
            else if (c == '\\')     escaped = true;
            else if (c == quote)    quote = 0;

            if (c == '\n') { ++line; column = 0; }
            continue;
        }

        if (inNumber)
        {
            // The parser reads the whole leading digit run into an int64, also
            // before a fraction or an exponent.
            if (c >= '0' && c <= '9')
            {
                const auto digit = (uint64) (c - '0');
                if (value > ((uint64) std::numeric_limits<int64>::max() - digit) / 10)
                    tooLarge = true;
                else
                    value = value * 10 + digit;
                continue;
            }

            inNumber = false;
            inWord = true;
            if (tooLarge)
                return fail (numberLine, numberColumn, "Number too large");
        }

        if (c == '"' || c == '\'')
        {
            quote = c;
            inWord = false;
        }
        else if (c == '[' || c == '{')
        {
            inWord = false;
            if (++depth > depthLimit)
                return fail (line, column, "Nested deeper than " + String (depthLimit) + " levels");
        }
        else if (c == ']' || c == '}')
        {
            inWord = false;
            depth = jmax (0, depth - 1);
        }
        else if (c >= '0' && c <= '9' && ! inWord)
        {
            inNumber = true;
            tooLarge = false;
            value = (uint64) (c - '0');
            numberLine = line;
            numberColumn = column;
        }
        else if (CharacterFunctions::isLetterOrDigit (c) || c == '.' || c == '+' || c == '_')
        {
            inWord = true;
        }
        else
        {
            inWord = false;
            if (c == '\n') { ++line; column = 0; }
        }
    }

    if (inNumber && tooLarge)
        return fail (numberLine, numberColumn, "Number too large");

    return Result::ok();
}

Result SafeJSON::parse (const String& text, var& result, int depthLimit)
{
    // Most texts are strict JSON, read fast; the rest (JUCE's leniencies and
    // everything broken) the slow way, whose results and errors stand.
    if (StrictJSONReader::read (text, result, depthLimit))
        return Result::ok();

    if (auto r = check (text, depthLimit); r.failed())
        return r;

    return JSON::parse (text, result);
}

Result SafeJSON::parse (InputStream& input, var& result, int depthLimit)
{
    // Strict JSON straight from the stream, never held whole; anything else
    // from its whole text, as above.
    const auto start = input.getPosition();
    if (StrictJSONReader::read (input, result, depthLimit))
        return Result::ok();

    if (! input.setPosition (start))
        return Result::fail ("The text could not be read again");
    return parse (input.readEntireStreamAsString(), result, depthLimit);
}

var SafeJSON::parse (const String& text)
{
    var result;
    parse (text, result);
    return result;
}

int SafeJSON::depthOf (const var& value, int stopAbove)
{
    // Iterative: a value built in memory (by a script) may nest deeper than any stack.
    struct Pending { const var* v; int depth; };
    std::vector<Pending> pending { { &value, 1 } };
    int deepest = 0;

    while (! pending.empty())
    {
        const auto [v, depth] = pending.back();
        pending.pop_back();

        auto* object = v->getDynamicObject();
        const auto* array = v->getArray();
        if (object == nullptr && array == nullptr)
            continue;

        deepest = jmax (deepest, depth);
        if (depth > stopAbove)
            return depth;

        if (object != nullptr)
            for (auto& p : object->getProperties())
                pending.push_back ({ &p.value, depth + 1 });
        else
            for (auto& e : *array)
                pending.push_back ({ &e, depth + 1 });
    }

    return deepest;
}

} // namespace juce
