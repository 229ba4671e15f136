/*
 * Translates OSC packets into lists of messages and back. Decoding walks the packet through a
 * bounds-checked reader, recursing into bundles and appending their messages to one flat list in
 * packet order; a failure ends the walk and empties the list. Encoding writes to a temporary
 * stream and assigns the output only once everything has succeeded. Both sides pad strings and
 * blobs to 4 bytes, so the field that follows starts aligned.
 */
namespace juce
{

bool OSCArg::operator== (const OSCArg& o) const
{
    if (tag != o.tag)
        return false;

    switch (tag)
    {
        case 'i': case 'c': case 'r': case 'm':  return intValue == o.intValue;
        case 'h': case 't':                      return int64Value == o.int64Value;
        case 'f': case 'd':                      return doubleValue == o.doubleValue;
        case 's': case 'S':                      return stringValue == o.stringValue;
        case 'b':                                return blob == o.blob;
        default:                                 return true;
    }
}

String OSCMessageData::getTypeTags() const
{
    // The result has no leading comma; encode adds it. The cast through uint8 keeps a tag above
    // 127 from turning into a negative character.
    String tags;
    for (auto& a : args)
        tags += String::charToString ((juce_wchar) (uint8) a.tag);
    return tags;
}

namespace
{
    /** Bounds-checked reading of big-endian OSC data. */
    class OSCReader
    {
    public:
        OSCReader (const uint8* d, size_t n) : data (d), size (n) {}

        // pos must not pass size, or this subtraction would wrap round to a huge value; the reads
        // check what remains before they advance.
        size_t remaining() const    { return size - pos; }
        size_t position() const     { return pos; }
        bool atEnd() const          { return pos >= size; }

        bool readUInt32 (uint32& v)
        {
            if (remaining() < 4)
                return false;
            v = ((uint32) data[pos] << 24) | ((uint32) data[pos + 1] << 16)
                | ((uint32) data[pos + 2] << 8) | (uint32) data[pos + 3];
            pos += 4;
            return true;
        }

        bool readUInt64 (uint64& v)
        {
            uint32 hi = 0, lo = 0;
            if (remaining() < 8 || ! readUInt32 (hi) || ! readUInt32 (lo))
                return false;
            v = ((uint64) hi << 32) | lo;
            return true;
        }

        /** A NUL-terminated string padded to 4 bytes. */
        bool readString (String& s)
        {
            auto* start = data + pos;
            auto* end = static_cast<const uint8*> (std::memchr (start, 0, remaining()));
            if (end == nullptr)
                return false;
            auto length = (size_t) (end - start);
            // Adding 4 before rounding down leaves room for the terminator: length 3 takes 4
            // bytes, length 4 takes 8.
            auto padded = (length + 4) & ~(size_t) 3;
            if (padded > remaining())
                return false;
            s = textFromNetworkBytes (start, length);
            pos += padded;
            return true;
        }

        bool readBlob (MemoryBlock& b)
        {
            uint32 n = 0;
            if (! readUInt32 (n) || n > remaining())
                return false;
            // A blob has no terminator, so 4 bytes stay 4 and 5 become 8.
            auto padded = ((size_t) n + 3) & ~(size_t) 3;
            if (padded > remaining())
                return false;
            b.replaceAll (data + pos, n);
            pos += padded;
            return true;
        }

        bool skip (size_t n)
        {
            if (n > remaining())
                return false;
            pos += n;
            return true;
        }

        const uint8* current() const { return data + pos; }

    private:
        const uint8* data;
        size_t size;
        size_t pos = 0;
    };

    // Offsets count from the start of the block being read, so inside a bundle they are relative
    // to the element, not to the whole packet.
    Result fail (const String& what, size_t offset)
    {
        return Result::fail (what + " at byte " + String ((int64) offset));
    }

    Result decodeMessageAt (OSCReader& r, OSCMessageData& m)
    {
        if (! r.readString (m.address))
            return fail ("unterminated address", r.position());
        if (! OSCCodec::isValidAddress (m.address))
            return fail ("bad address \"" + m.address + "\"", 0);

        // "/cue/go/" is read as "/cue/go", as other OSC stacks do.
        while (m.address.length() > 1 && m.address.endsWithChar ('/'))
            m.address = m.address.dropLastCharacters (1);

        if (r.atEnd())
            return Result::ok();   // no type tag string: an OSC 1.0 message without arguments

        String tags;
        auto tagsAt = r.position();
        if (! r.readString (tags))
            return fail ("unterminated type tags", tagsAt);
        if (! tags.startsWithChar (','))
            return fail ("type tags do not start with ','", tagsAt);

        int arrayDepth = 0;
        // Index 0 is the comma. Tags and argument bytes are walked in step: a case must consume
        // exactly its argument's bytes, or the later arguments are read from the wrong place.
        for (int i = 1; i < tags.length(); ++i)
        {
            auto tag = (char) tags[i];
            OSCArg a = OSCArg::withTag (tag);
            uint32 u32 = 0;
            uint64 u64 = 0;
            auto at = r.position();

            switch (tag)
            {
                case 'i': case 'c': case 'r': case 'm':
                    if (! r.readUInt32 (u32)) return fail ("truncated '" + String::charToString (tag) + "' argument", at);
                    a.intValue = (int32) u32;
                    break;
                case 'f':
                {
                    if (! r.readUInt32 (u32)) return fail ("truncated 'f' argument", at);
                    float f;
                    // Copies the bit pattern; a cast would convert the integer's value instead.
                    std::memcpy (&f, &u32, 4);
                    a.doubleValue = f;
                    break;
                }
                case 'h': case 't':
                    if (! r.readUInt64 (u64)) return fail ("truncated '" + String::charToString (tag) + "' argument", at);
                    a.int64Value = (int64) u64;
                    break;
                case 'd':
                {
                    if (! r.readUInt64 (u64)) return fail ("truncated 'd' argument", at);
                    double d;
                    std::memcpy (&d, &u64, 8);
                    a.doubleValue = d;
                    break;
                }
                case 's': case 'S':
                    if (! r.readString (a.stringValue)) return fail ("truncated string argument", at);
                    break;
                case 'b':
                    if (! r.readBlob (a.blob)) return fail ("truncated blob argument", at);
                    break;
                case 'T': case 'F': case 'N': case 'I':
                    break;
                case '[':
                    ++arrayDepth;
                    continue;
                case ']':
                    // Testing at each close catches "][", whose final depth would be 0 again.
                    if (--arrayDepth < 0) return fail ("unbalanced ']' in type tags", tagsAt);
                    continue;
                default:
                    return fail ("unknown type tag '" + String::charToString ((juce_wchar) (uint8) tag) + "'", tagsAt);
            }

            // Arguments inside brackets are read to move past their bytes but not stored:
            // ",i[ff]s" yields only the i and the s.
            if (arrayDepth == 0)
                m.args.add (a);
        }

        if (arrayDepth != 0)
            return fail ("unbalanced '[' in type tags", tagsAt);

        return Result::ok();
    }

    const char bundleHeader[8] = { '#', 'b', 'u', 'n', 'd', 'l', 'e', 0 };

    bool isBundle (const uint8* data, size_t size)
    {
        return size >= 8 && std::memcmp (data, bundleHeader, 8) == 0;
    }

    Result decodeAny (const uint8* data, size_t size, Array<OSCMessageData>& out, int depth)
    {
        // Applies to bundle elements as well, since they come back through here; it also
        // guarantees that data[0] exists below.
        if (size == 0 || size % 4 != 0)
            return fail ("packet size " + String ((int64) size) + " is not a positive multiple of 4", 0);

        if (isBundle (data, size))
        {
            // The outermost bundle has depth 0, so maxBundleDepth nested levels are accepted. The
            // limit bounds a recursion that is driven by the packet's content.
            if (depth >= OSCCodec::maxBundleDepth)
                return fail ("bundles nested too deep", 0);

            OSCReader r (data, size);
            uint64 timeTag = 0;
            // The result can be ignored because isBundle has already seen 8 bytes. The time tag is
            // read only to move past it and is not passed on.
            r.skip (8);
            if (! r.readUInt64 (timeTag))
                return fail ("truncated bundle time tag", 8);

            // A bundle of just header and time tag, 16 bytes, succeeds without adding a message.
            while (! r.atEnd())
            {
                uint32 elementSize = 0;
                auto at = r.position();
                if (! r.readUInt32 (elementSize) || elementSize > r.remaining())
                    return fail ("bundle element size beyond the packet", at);
                auto result = decodeAny (r.current(), elementSize, out, depth + 1);
                if (result.failed())
                    return result;
                // The recursive call used a reader of its own, so this one still stands at the
                // start of the element.
                r.skip (elementSize);
            }
            return Result::ok();
        }

        if (data[0] != '/')
            return fail ("packet is neither a message nor a bundle", 0);

        OSCReader r (data, size);
        OSCMessageData m;
        auto result = decodeMessageAt (r, m);
        if (result.wasOk())
            out.add (std::move (m));
        return result;
    }

    void writeUInt32 (MemoryOutputStream& s, uint32 v)
    {
        uint8 b[4] = { (uint8) (v >> 24), (uint8) (v >> 16), (uint8) (v >> 8), (uint8) v };
        s.write (b, 4);
    }

    void writeUInt64 (MemoryOutputStream& s, uint64 v)
    {
        writeUInt32 (s, (uint32) (v >> 32));
        writeUInt32 (s, (uint32) v);
    }

    void writePadding (MemoryOutputStream& s)
    {
        // Counts from the start of the stream, so the stream must hold nothing but the packet
        // being written.
        while (s.getDataSize() % 4 != 0)
            s.writeByte (0);
    }

    void writeString (MemoryOutputStream& s, const String& text)
    {
        // The byte count excludes the terminator, which is written separately: "abc" ends up as 4
        // bytes, "/cue" as 8.
        s.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        s.writeByte (0);
        writePadding (s);
    }
}

bool OSCCodec::isValidAddress (const String& address)
{
    if (! address.startsWithChar ('/'))
        return false;

    // Rejects control characters, space, DEL and comma; other characters, including non-ASCII
    // ones, pass. An empty address has already failed above.
    for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
    {
        auto c = *p;
        if (c <= ' ' || c == 127 || c == ',')
            return false;
    }
    return true;
}

Result OSCCodec::decode (const void* data, size_t size, Array<OSCMessageData>& messages)
{
    messages.clear();
    if (data == nullptr)
        return Result::fail ("empty packet");
    auto result = decodeAny (static_cast<const uint8*> (data), size, messages, 0);
    // Messages decoded before the failing element are dropped, so the caller gets the whole packet
    // or nothing.
    if (result.failed())
        messages.clear();
    return result;
}

Result OSCCodec::decodeMessage (const void* data, size_t size, OSCMessageData& message)
{
    Array<OSCMessageData> list;
    if (data != nullptr && isBundle (static_cast<const uint8*> (data), size))
        return Result::fail ("a bundle where a message was expected");
    auto result = decode (data, size, list);
    // A successful decode of a non-bundle adds exactly one message; on failure the caller's
    // message stays as it was.
    if (result.wasOk())
        message = list.getFirst();
    return result;
}

bool OSCCodec::encode (const OSCMessageData& message, MemoryBlock& out)
{
    if (! isValidAddress (message.address))
        return false;

    // "/cue" with one i argument takes 8 + 4 + 4 = 16 bytes for address, tags and value. A
    // trailing slash is written as given, though decoding drops it: "/a/" comes back as "/a".
    MemoryOutputStream s;
    writeString (s, message.address);
    writeString (s, "," + message.getTypeTags());

    for (auto& a : message.args)
    {
        switch (a.tag)
        {
            case 'i': case 'c': case 'r': case 'm':  writeUInt32 (s, (uint32) a.intValue); break;
            case 'h': case 't':                      writeUInt64 (s, (uint64) a.int64Value); break;
            case 'f':
            {
                auto f = (float) a.doubleValue;
                uint32 u;
                std::memcpy (&u, &f, 4);
                writeUInt32 (s, u);
                break;
            }
            case 'd':
            {
                uint64 u;
                std::memcpy (&u, &a.doubleValue, 8);
                writeUInt64 (s, u);
                break;
            }
            case 's': case 'S':  writeString (s, a.stringValue); break;
            case 'b':
                // The count is the unpadded size: 5 bytes of data take 4 + 5 + 3 = 12 in the
                // packet.
                writeUInt32 (s, (uint32) a.blob.getSize());
                s.write (a.blob.getData(), a.blob.getSize());
                writePadding (s);
                break;
            case 'T': case 'F': case 'N': case 'I': break;
            // Bracket tags end up here too, so a message holding one is refused and out keeps its
            // old content.
            default: return false;
        }
    }

    out = s.getMemoryBlock();
    return true;
}

bool OSCCodec::encodeBundle (const Array<OSCMessageData>& messages, MemoryBlock& out, uint64 timeTag)
{
    MemoryOutputStream s;
    s.write (bundleHeader, 8);
    writeUInt64 (s, timeTag);

    for (auto& m : messages)
    {
        MemoryBlock element;
        if (! encode (m, element))
            return false;
        // An encoded message is a multiple of 4 bytes long, so elements need no padding between
        // them. One 16-byte message makes a bundle of 16 + 4 + 16 = 36 bytes.
        writeUInt32 (s, (uint32) element.getSize());
        s.write (element.getData(), element.getSize());
    }

    out = s.getMemoryBlock();
    return true;
}

} // namespace juce
