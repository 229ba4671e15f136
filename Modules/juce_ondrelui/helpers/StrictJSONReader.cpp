#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

namespace juce
{

namespace
{
    /** Builds the var tree from the reader's events. Finished values wait on
        one stack until their array or object ends, so each array is made at
        its final size; names are made into Identifiers once per distinct text
        (the string pool's lookup takes a lock). */
    class VarTreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, VarTreeBuilder>
    {
    public:
        explicit VarTreeBuilder (int maxDepth) : depthLimit (maxDepth) {}

        bool Null()                 { return push (var()); }
        bool Bool (bool b)          { return push (var (b)); }
        bool Default()              { return false; }   // typed numbers: only raw ones are asked for

        bool RawNumber (const char* text, rapidjson::SizeType length, bool)
        {
            var v;
            return readNumber (text, length, v) && push (std::move (v));
        }

        bool String (const char* text, rapidjson::SizeType length, bool)
        {
            if (! isTextJUCEReadsAlike (text, length))
                return false;

            return push (var (stringFor (std::string_view (text, length))));
        }

        bool Key (const char* text, rapidjson::SizeType length, bool)
        {
            if (length == 0 || ! isTextJUCEReadsAlike (text, length))
                return false;

            names.push_back (identifierFor (std::string_view (text, length)));
            return true;
        }

        bool StartObject()          { return ++depth <= depthLimit; }
        bool StartArray()           { return ++depth <= depthLimit; }

        bool EndArray (rapidjson::SizeType count)
        {
            --depth;
            Array<var> items;
            items.ensureStorageAllocated ((int) count);
            const auto first = values.size() - count;
            for (auto i = first; i < values.size(); ++i)
                items.add (std::move (values[i]));
            values.resize (first);
            return push (var (std::move (items)));
        }

        bool EndObject (rapidjson::SizeType count)
        {
            --depth;
            auto* object = new DynamicObject();
            var result (object);
            auto& properties = object->getProperties();
            const auto first = values.size() - count;
            const auto firstName = names.size() - count;
            for (size_t i = 0; i < count; ++i)
                properties.set (names[firstName + i], std::move (values[first + i]));
            values.resize (first);
            names.resize (firstName);
            return push (std::move (result));
        }

        /** The root, once the reader ended without an error. */
        var takeRoot()              { return values.size() == 1 ? std::move (values.front()) : var(); }

    private:
        bool push (var v)
        {
            values.push_back (std::move (v));
            return true;
        }

        /** JUCE reads a NUL as the end of the text, and an escaped surrogate
            pair as two characters, where this reader joins them into one of
            four UTF-8 bytes: texts with either are read the slow way. */
        static bool isTextJUCEReadsAlike (const char* text, size_t length)
        {
            for (size_t i = 0; i < length; ++i)
            {
                const auto c = (unsigned char) text[i];
                if (c == 0 || c >= 0xf0)
                    return false;
            }
            return true;
        }

        /** As JUCE's parser: the integer part in an int64 (refused beyond),
            an int when it fits 31 bits, a double through JUCE's own reader
            when a fraction or an exponent follows. */
        static bool readNumber (const char* text, size_t length, var& result)
        {
            const bool negative = text[0] == '-';
            size_t i = negative ? 1 : 0;
            uint64 magnitude = 0;
            for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
            {
                const auto digit = (uint64) (text[i] - '0');
                if (magnitude > ((uint64) std::numeric_limits<int64>::max() - digit) / 10)
                    return false;
                magnitude = magnitude * 10 + digit;
            }

            if (i == length)
            {
                const auto value = negative ? -(int64) magnitude : (int64) magnitude;
                result = (magnitude >> 31) != 0 ? var (value) : var ((int) value);
                return true;
            }

            // The digits after the sign, ended by NUL for JUCE's reader.
            const std::string digits (text + (negative ? 1 : 0), text + length);
            auto p = CharPointer_UTF8 (digits.c_str());
            const auto value = CharacterFunctions::readDoubleValue (p);
            result = negative ? -value : value;
            return true;
        }

        static juce::String makeString (std::string_view text)
        {
            return juce::String (CharPointer_UTF8 (text.data()), CharPointer_UTF8 (text.data() + text.size()));
        }

        /** Short texts recur all over a project ("Linear", "/value", a
            target's address): equal ones share one String, which is
            immutable, so the tree is the same and much smaller, and so are
            the objects that keep them as values. Long ones are mostly unique. */
        juce::String stringFor (std::string_view text)
        {
            constexpr size_t longestShared = 64;
            if (text.empty())
                return {};
            if (text.size() > longestShared)
                return makeString (text);

            if (auto found = strings.find (text); found != strings.end())
                return found->second;

            auto made = makeString (text);
            strings.emplace (std::string_view (made.toRawUTF8(), text.size()), made);
            return made;
        }

        Identifier identifierFor (std::string_view text)
        {
            if (auto found = identifiers.find (text); found != identifiers.end())
                return found->second;

            Identifier id (makeString (text));
            // The key views the pooled text the Identifier holds.
            identifiers.emplace (std::string_view (id.getCharPointer().getAddress(), text.size()), id);
            return id;
        }

        const int depthLimit;
        int depth = 0;
        std::vector<var> values;
        std::vector<Identifier> names;
        std::unordered_map<std::string_view, Identifier> identifiers;
        std::unordered_map<std::string_view, juce::String> strings;   // keys view their values' texts
    };

    bool isStrictWhitespace (char c)    { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}

bool StrictJSONReader::read (const String& text, var& result, int depthLimit)
{
    result = var();
    const char* const start = text.toRawUTF8();
    const char* p = start;
    while (isStrictWhitespace (*p))
        ++p;
    // JUCE's parser reads only an object or an array at the root.
    if (*p != '{' && *p != '[')
        return false;

    constexpr unsigned flags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag
                             | rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag;
    VarTreeBuilder builder (depthLimit);
    rapidjson::StringStream stream (start);
    rapidjson::Reader reader;
    if (reader.Parse<flags> (stream, builder).IsError())
        return false;

    // What follows the root is left unread by JUCE's parser but is still
    // scanned by the slow way's checks: only whitespace is read here.
    for (auto* rest = start + stream.Tell(); *rest != 0; ++rest)
        if (! isStrictWhitespace (*rest))
            return false;

    result = builder.takeRoot();
    return ! result.isVoid();
}

} // namespace juce
