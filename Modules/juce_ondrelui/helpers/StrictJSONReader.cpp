#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

namespace juce
{

namespace
{
    /** A string's text as JUCE's parser makes it, which is what its String
        holds: each \uXXXX escape is one UTF-16 unit written as its own UTF-8
        sequence, so a surrogate pair (joined by the reader before it gets
        here) becomes two sequences of three bytes, and raw text is kept byte
        for byte (see the Transcoder below), four-byte characters included. */
    struct JUCEStringText
    {
        using Ch = char;
        enum { supportUnicode = 1 };

        template <typename OutputStream>
        static void Encode (OutputStream& os, unsigned codepoint)
        {
            if (codepoint < 0x10000)
            {
                rapidjson::UTF8<>::Encode (os, codepoint);
                return;
            }

            codepoint -= 0x10000;
            rapidjson::UTF8<>::Encode (os, 0xd800 + (codepoint >> 10));
            rapidjson::UTF8<>::Encode (os, 0xdc00 + (codepoint & 0x3ff));
        }
    };
}
} // namespace juce

/** Raw UTF-8 goes into a string as it is, validated as the plain UTF-8
    reader validates it: only escapes are encoded as JUCE's parser does. */
RAPIDJSON_NAMESPACE_BEGIN
template <>
struct Transcoder<UTF8<>, juce::JUCEStringText> : Transcoder<UTF8<>, UTF8<>> {};
RAPIDJSON_NAMESPACE_END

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
            // Allocated room is rounded up to at least eight values.
            items.minimiseStorageOverheads();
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
            compact (properties);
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

        /** A NamedValueSet takes room for eight members with its first and
            gives room back only when a member is removed, down to what it
            holds when that is at most half its room. Most objects of a
            project hold one to three members (a parameter's value and
            address): one added and removed again leaves them the room they
            need, a quarter of the eight's. */
        static void compact (NamedValueSet& properties)
        {
            static const Identifier spare ("compacted");
            if (properties.size() == 0 || properties.size() > 3 || properties.contains (spare))
                return;
            properties.set (spare, var());
            properties.remove (spare);
        }

        /** JUCE refuses an escaped NUL (and a raw one ends its text): texts
            with one are read the slow way. */
        static bool isTextJUCEReadsAlike (const char* text, size_t length)
        {
            return std::memchr (text, 0, length) == nullptr;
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

    /** RapidJSON's input stream over a JUCE one, a block at a time, so that
        the text is never held whole. A NUL byte reads as the end of the
        text, as it does in a String, but ended() tells it from the real end. */
    class StrictJSONInput
    {
    public:
        using Ch = char;

        explicit StrictJSONInput (InputStream& in) : input (in)     { refill(); }

        Ch Peek() const             { return position < available ? buffer[position] : '\0'; }
        Ch Take()
        {
            if (position >= available)
                return '\0';
            const Ch c = buffer[position++];
            ++taken;
            if (position == available)
                refill();
            return c;
        }
        size_t Tell() const         { return taken; }
        bool ended() const          { return position >= available; }

        // Only read from.
        Ch* PutBegin()              { return nullptr; }
        void Put (Ch)               {}
        void Flush()                {}
        size_t PutEnd (Ch*)         { return 0; }

    private:
        void refill()
        {
            position = 0;
            available = (size_t) jmax (0, input.read (buffer, (int) sizeof (buffer)));
        }

        InputStream& input;
        char buffer[1 << 16];
        size_t available = 0, position = 0, taken = 0;
    };

    bool strictTextEnded (rapidjson::StringStream& s)   { return s.Peek() == '\0'; }
    bool strictTextEnded (StrictJSONInput& s)           { return s.ended(); }

    template <class Stream>
    bool readStrictJSON (Stream& stream, var& result, int depthLimit)
    {
        result = var();
        while (isStrictWhitespace (stream.Peek()))
            stream.Take();
        // JUCE's parser reads only an object or an array at the root.
        if (stream.Peek() != '{' && stream.Peek() != '[')
            return false;

        constexpr unsigned flags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag
                                 | rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag;
        VarTreeBuilder builder (depthLimit);
        rapidjson::GenericReader<rapidjson::UTF8<>, JUCEStringText> reader;
        if (reader.Parse<flags> (stream, builder).IsError())
            return false;

        // What follows the root is left unread by JUCE's parser but is still
        // scanned by the slow way's checks: only whitespace is read here (a
        // NUL in a stream, where a String would end, is declined).
        while (! strictTextEnded (stream))
            if (! isStrictWhitespace (stream.Take()))
                return false;

        result = builder.takeRoot();
        return ! result.isVoid();
    }
}

bool StrictJSONReader::read (const String& text, var& result, int depthLimit)
{
    rapidjson::StringStream stream (text.toRawUTF8());
    return readStrictJSON (stream, result, depthLimit);
}

bool StrictJSONReader::read (InputStream& input, var& result, int depthLimit)
{
    auto reader = std::make_unique<StrictJSONInput> (input);
    return readStrictJSON (*reader, result, depthLimit);
}

} // namespace juce
