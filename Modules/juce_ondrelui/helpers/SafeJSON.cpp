#include <optional>
#include <unordered_map>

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

namespace
{
    /** What a var holds that JSON nests, its object or its list (null for
        anything else), and whether more than one var may hold it: an object
        held by one var only cannot come up twice in a walk (every part of
        parsed text is such), while a list does not tell how many hold it. */
    struct NestingPart
    {
        const void* part = nullptr;
        bool maybeShared = false;
    };

    NestingPart nestingPart (const var& v)
    {
        if (auto* object = v.getDynamicObject())
            return { object, object->getReferenceCount() > 1 };
        if (auto* array = v.getArray())
            return { array, true };
        return {};
    }

    /** What is known of a part once it is walked: its depth and how many
        objects and lists it holds written out, itself counted. */
    struct PartSize
    {
        int depth = 0;
        int64 written = 0;
    };

    /** One object or list on the way down, and the next member to look at. */
    struct ShapeFrame
    {
        const var* value;
        NestingPart part;
        int next = 0;
        PartSize below;

        const var* member (int i) const
        {
            if (auto* object = value->getDynamicObject())
            {
                auto& properties = object->getProperties();
                return i < properties.size() ? &properties.getValueAt (i) : nullptr;
            }
            auto* array = value->getArray();
            return i < array->size() ? &array->getReference (i) : nullptr;
        }

        void add (const PartSize& member)
        {
            below.depth = jmax (below.depth, member.depth);
            // Saturated: a few shared levels can stand for more than 2^63.
            below.written = jmin ((int64) 1 << 62, below.written + member.written);
        }
    };
}

SafeJSON::Shape SafeJSON::shapeOf (const var& value, int stopAbove)
{
    // Iterative: a value built in memory may nest deeper than any stack. A
    // part that may be shared is remembered, with its size once known, so it
    // is walked once, and one met again on its own way down holds itself.
    std::unordered_map<const void*, std::optional<PartSize>> shared;
    std::vector<ShapeFrame> path;
    Shape shape;

    enum class Met { known, pushed, onItsOwnWay };
    auto meet = [&] (const var& v, PartSize& size) -> Met
    {
        const auto part = nestingPart (v);
        if (part.part == nullptr)
        {
            size = {};
            return Met::known;
        }

        if (part.maybeShared)
        {
            const auto [it, isNew] = shared.try_emplace (part.part);
            if (! isNew)
            {
                if (! it->second.has_value())
                    return Met::onItsOwnWay;
                size = *it->second;
                return Met::known;
            }
        }

        path.push_back ({ &v, part, 0, {} });
        ++shape.parts;
        return Met::pushed;
    };

    PartSize size;
    if (meet (value, size) == Met::known)
        return shape;

    while (! path.empty())
    {
        if ((int) path.size() > stopAbove)
            return { stopAbove + 1, false, shape.parts, shape.written };

        auto& frame = path.back();
        if (const auto* m = frame.member (frame.next++))
        {
            const auto met = meet (*m, size);
            if (met == Met::onItsOwnWay)
                return { stopAbove + 1, true, shape.parts, shape.written };
            if (met == Met::known)
                path.back().add (size);
            continue;
        }

        const PartSize own { frame.below.depth + 1, jmin ((int64) 1 << 62, frame.below.written + 1) };
        if (frame.part.maybeShared)
            shared[frame.part.part] = own;
        path.pop_back();

        if (path.empty())
        {
            shape.depth = own.depth;
            shape.written = own.written;
        }
        else
        {
            path.back().add (own);
        }
    }

    return shape;
}

Result SafeJSON::checkWritable (const var& value)
{
    const auto shape = shapeOf (value);
    if (shape.holdsItself)
        return Result::fail ("the data holds itself (an object or a list inside its own members)");
    if (shape.depth > maxDepth)
        return Result::fail ("the data nests deeper than " + String (maxDepth) + " levels");
    if (shape.repeatsItsPartsTooOften())
        return Result::fail (repeatsItsParts);
    return Result::ok();
}

int SafeJSON::depthOf (const var& value, int stopAbove)
{
    const auto shape = shapeOf (value, stopAbove);
    return shape.holdsItself ? stopAbove + 1 : shape.depth;
}

} // namespace juce
