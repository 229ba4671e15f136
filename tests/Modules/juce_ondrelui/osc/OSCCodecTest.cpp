/*
 * Tests the OSC codec and the address pattern matcher. Messages are encoded and decoded again, and
 * hand-written packets cover bundles, arrays and malformed input. Seeded random packets then go
 * through the same decoder. Two tests exchange packets with liblo's command line tools, oscsend
 * and oscdump, and fail if these are not installed. Packets are written out byte by byte where the
 * encoder would not produce them, so their lengths and zero padding have to be kept right when a
 * case is changed.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/FreePort.h"
#include "helpers/ProcessRunner.h"

using namespace juce;

namespace
{
    // Uses EXPECT because ASSERT macros need a function returning void; after a failed encode the
    // caller still gets the block.
    MemoryBlock encoded (const OSCMessageData& m)
    {
        MemoryBlock b;
        EXPECT_TRUE (OSCCodec::encode (m, b));
        return b;
    }

}

TEST (OSCCodec, EveryTagSurvivesARoundTrip)
{
    // Five bytes, so the blob needs three bytes of padding in the packet.
    MemoryBlock blob ("\x01\x02\x03\x04\x05", 5);
    OSCArg symbol = OSCArg::fromString ("sym");
    symbol.tag = 'S';
    OSCArg ch = OSCArg::withTag ('c');  ch.intValue = 'x';
    OSCArg midi = OSCArg::withTag ('m'); midi.intValue = 0x01020304;
    // Eight different bytes, so a wrong byte order would show; the same goes for the MIDI value
    // above.
    OSCArg time = OSCArg::withTag ('t'); time.int64Value = (int64) 0x0102030405060708LL;

    // The accented letter takes two bytes in UTF-8, and -(1 << 40) does not fit in 32 bits, so a
    // length counted in characters or an int64 cut short would fail the comparison below.
    OSCMessageData m ("/a/b#1", { OSCArg::fromInt (-7), OSCArg::fromFloat (2.5f), OSCArg::fromString (String::fromUTF8 ("h\xc3\xa9llo")),
                                  OSCArg::fromBlob (blob), OSCArg::fromInt64 (-((int64) 1 << 40)), time,
                                  OSCArg::fromDouble (3.141592653589793), symbol, ch,
                                  OSCArg::fromColour (0xff8000ffu), midi, OSCArg::fromBool (true),
                                  OSCArg::fromBool (false), OSCArg::withTag ('N'), OSCArg::impulse() });

    auto bytes = encoded (m);
    // OSC pads every part of a message to a multiple of four bytes.
    EXPECT_EQ (bytes.getSize() % 4, 0u);

    OSCMessageData back;
    ASSERT_TRUE (OSCCodec::decodeMessage (bytes.getData(), bytes.getSize(), back).wasOk());
    EXPECT_EQ (back.address, "/a/b#1");
    EXPECT_EQ (back.getTypeTags(), "ifsbhtdScrmTFNI");
    ASSERT_EQ (back.size(), m.size());
    for (int i = 0; i < m.size(); ++i)
        EXPECT_TRUE (back[i] == m[i]) << "argument " << i << " tag " << m[i].tag;
}

TEST (OSCCodec, NestedBundlesUnfoldInOrderAndArraysAreSkipped)
{
    MemoryBlock inner, outer;
    ASSERT_TRUE (OSCCodec::encodeBundle ({ OSCMessageData ("/two", { OSCArg::fromInt (2) }),
                                           OSCMessageData ("/three") }, inner));

    // A bundle holding "/one", the inner bundle, then "/four".
    MemoryOutputStream s;
    // Each element of a bundle is preceded by its size in bytes as a big-endian int32.
    auto writeElement = [&] (const MemoryBlock& b)
    {
        s.writeIntBigEndian ((int) b.getSize());
        s.write (b.getData(), b.getSize());
    };
    s.write ("#bundle\0", 8);
    // The time tag, which every bundle carries after its header; the value 1 means "immediately"
    // in OSC.
    s.writeInt64BigEndian (1);
    writeElement (encoded (OSCMessageData ("/one")));
    writeElement (inner);
    writeElement (encoded (OSCMessageData ("/four")));

    Array<OSCMessageData> messages;
    ASSERT_TRUE (OSCCodec::decode (s.getData(), s.getDataSize(), messages).wasOk());
    StringArray order;
    for (auto& m : messages)
        order.add (m.address);
    // The inner bundle's messages take its place between the outer ones, so the result is a flat
    // list in packet order.
    EXPECT_EQ (order.joinIntoString (" "), "/one /two /three /four");
    EXPECT_EQ (messages[1][0].intValue, 2);

    // ",i[ii]f": the array's two ints are skipped, the rest kept.
    MemoryOutputStream a;
    // The address takes 4 characters and 4 zeros, the tags 7 characters and 1 zero, which makes
    // the 16 bytes.
    a.write ("/arr\0\0\0\0,i[ii]f\0", 16);
    for (int v : { 1, 2, 3 })
        a.writeIntBigEndian (v);
    float f = 0.5f;
    uint32 u;
    // Takes the float's bits as an integer so that they can be written big-endian.
    std::memcpy (&u, &f, 4);
    a.writeIntBigEndian ((int) u);
    OSCMessageData arr;
    ASSERT_TRUE (OSCCodec::decodeMessage (a.getData(), a.getDataSize(), arr).wasOk()) ;
    EXPECT_EQ (arr.getTypeTags(), "if");
    EXPECT_EQ (arr[0].intValue, 1);
    // Skipping has to move past the array's data too: otherwise this float would be read from the
    // bytes of the int 2.
    EXPECT_EQ (arr[1].doubleValue, 0.5);
}

TEST (OSCCodec, MalformedPacketsFailWithAReason)
{
    auto good = encoded (OSCMessageData ("/x", { OSCArg::fromInt (1), OSCArg::fromString ("abc") }));
    // Cuts off the last four bytes, which are the whole of "abc" and its terminator, while the
    // tags still announce a string.
    auto truncated = MemoryBlock (good.getData(), good.getSize() - 4);
    auto blobTooLong = encoded (OSCMessageData ("/x", { OSCArg::fromBlob (MemoryBlock (8, true)) }));
    // The address and the tags take 4 bytes each, so the size is in bytes 8 to 11 and byte 11 is
    // its lowest. It changes from 8 to 64 in a packet of 20 bytes.
    blobTooLong[11] = 0x40;   // the blob's size field claims 64 bytes

    MemoryOutputStream element;
    element.write ("#bundle\0", 8);
    element.writeInt64BigEndian (1);
    element.writeIntBigEndian (400);   // more than the packet holds
    element.write (good.getData(), good.getSize());

    MemoryBlock deep (good);
    // Each pass wraps the packet in one more bundle with a correct size, so the depth is the only
    // thing wrong with it.
    for (int i = 0; i < OSCCodec::maxBundleDepth + 2; ++i)
    {
        MemoryOutputStream b;
        b.write ("#bundle\0", 8);
        b.writeInt64BigEndian (1);
        b.writeIntBigEndian ((int) deep.getSize());
        b.write (deep.getData(), deep.getSize());
        deep = b.getMemoryBlock();
    }

    // The reason is a part of the expected error message, which shows that a packet fails for the
    // intended cause and not for some other one.
    struct Case { const char* name; MemoryBlock bytes; const char* reason; };
    const Case cases[] = {
        { "empty", {}, "empty" },
        { "truncated argument", truncated, "truncated" },
        { "no terminator", MemoryBlock ("/abc", 4), "unterminated address" },
        { "tags without comma", MemoryBlock ("/a\0\0i\0\0\0\0\0\0\1", 12), "do not start with ','" },
        { "unknown tag", MemoryBlock ("/a\0\0,q\0\0", 8), "unknown type tag 'q'" },
        { "unbalanced array", MemoryBlock ("/a\0\0,[i\0\0\0\0\1", 12), "unbalanced" },
        { "blob beyond packet", blobTooLong, "truncated blob" },
        { "bundle element too long", element.getMemoryBlock(), "beyond the packet" },
        { "bundles too deep", deep, "too deep" },
        { "neither message nor bundle", MemoryBlock ("abcd", 4), "neither" },
        { "blank in address", MemoryBlock ("/a b\0\0\0\0", 8), "bad address" },
    };

    for (auto& c : cases)
    {
        Array<OSCMessageData> out;
        auto r = OSCCodec::decode (c.bytes.getData(), c.bytes.getSize(), out);
        EXPECT_TRUE (r.failed()) << c.name;
        EXPECT_TRUE (r.getErrorMessage().contains (c.reason)) << c.name << ": " << r.getErrorMessage();
        // A failed decode must hand out no messages.
        EXPECT_TRUE (out.isEmpty()) << c.name;
    }

    MemoryBlock out;
    // The encoder refuses an address without a leading slash and a tag it does not know.
    EXPECT_FALSE (OSCCodec::encode (OSCMessageData ("no-slash"), out));
    EXPECT_FALSE (OSCCodec::encode (OSCMessageData ("/x", { OSCArg::withTag ('q') }), out));
}

TEST (OSCCodec, RandomAndMutatedPacketsNeverCrash)
{
    // Fixed seed: the same packets every run. ASan builds show any overread.
    Random rng (1234);
    auto seed = encoded (OSCMessageData ("/seed/path", { OSCArg::fromInt (5), OSCArg::fromString ("text"),
                                                        OSCArg::fromBlob (MemoryBlock (6, true)), OSCArg::fromDouble (1.0) }));
    int decodedOk = 0;

    for (int i = 0; i < 20000; ++i)
    {
        MemoryBlock packet;
        if (i % 2 == 0)
        {
            // From 0 to 60 bytes, in steps of four.
            packet.setSize ((size_t) (rng.nextInt (16) * 4));
            for (size_t k = 0; k < packet.getSize(); ++k)
                packet[(int) k] = (char) rng.nextInt (256);
            // Bytes picked at random seldom start with a slash, so about half of these packets are
            // given one to get past the check of the address.
            if (packet.getSize() > 0 && rng.nextBool())
                packet[0] = '/';
        }
        else
        {
            packet = seed;
            // Overwrites one to four bytes; a new value may happen to equal the old one.
            for (int flips = rng.nextInt (4) + 1; --flips >= 0;)
                packet[rng.nextInt ((int) packet.getSize())] = (char) rng.nextInt (256);
            // One in four is also cut to a shorter multiple of four. The seed has 52 bytes, so a
            // draw of 51 gives 48.
            if (rng.nextInt (4) == 0)
                packet.setSize ((size_t) rng.nextInt ((int) packet.getSize()) & ~(size_t) 3);
        }

        Array<OSCMessageData> out;
        if (OSCCodec::decode (packet.getData(), packet.getSize(), out).wasOk())
        {
            ++decodedOk;
            // What decodes re-encodes to a packet that decodes the same way.
            for (auto& m : out)
            {
                MemoryBlock again;
                // A decoded message may still be refused by the encoder and is then passed over,
                // but one that encodes has to decode again with the same tags.
                if (! OSCCodec::encode (m, again))
                    continue;
                OSCMessageData back;
                ASSERT_TRUE (OSCCodec::decodeMessage (again.getData(), again.getSize(), back).wasOk());
                EXPECT_EQ (back.getTypeTags(), m.getTypeTags());
            }
        }
    }
    // Without this the test would also pass if every packet were rejected and the re-encoding
    // never ran.
    EXPECT_GT (decodedOk, 0);
}

TEST (OSCCodec, ReadsWhatLibloWrites)
{
    ChildProcess p;
    ASSERT_TRUE (p.start (StringArray { "oscsend", "-", "/lo/x", "ihfdsScmTFNI", "1", "-2", "2.5", "3.25", "hi", "sym",
                                        "x", "01020304" }, ChildProcess::wantStdOut))
        << "liblo-tools missing";
    MemoryOutputStream out;
    // The output is binary with zeros in it and may come in pieces, so it is collected as bytes
    // until a read returns nothing.
    for (char buffer[256];;)
    {
        auto n = p.readProcessOutput (buffer, sizeof (buffer));
        if (n <= 0)
            break;
        out.write (buffer, (size_t) n);
    }

    OSCMessageData m;
    auto r = OSCCodec::decodeMessage (out.getData(), out.getDataSize(), m);
    ASSERT_TRUE (r.wasOk()) << r.getErrorMessage();
    EXPECT_EQ (m.address, "/lo/x");
    EXPECT_EQ (m.getTypeTags(), "ihfdsScmTFNI");
    EXPECT_EQ (m[0].intValue, 1);
    EXPECT_EQ (m[1].int64Value, -2);
    EXPECT_EQ (m[2].doubleValue, 2.5);
    EXPECT_EQ (m[3].doubleValue, 3.25);
    EXPECT_EQ (m[4].stringValue, "hi");
    EXPECT_EQ (m[5].stringValue, "sym");
    EXPECT_EQ (m[6].intValue, 'x');
    EXPECT_EQ ((uint32) m[7].intValue, 0x01020304u);

    // Byte for byte what our encoder writes for the same message.
    EXPECT_TRUE (encoded (m) == out.getMemoryBlock());
}

TEST (OSCCodec, LibloReadsWhatWeSend)
{
    const int port = lumivar::test::freePort();
    ASSERT_GT (port, 0);

    // The runner takes a path, not a name to look up.
    File oscdump;
    // The first match in the order of PATH is kept, as a shell would do; /usr/bin is used if PATH
    // is not set.
    for (auto& dir : StringArray::fromTokens (SystemStats::getEnvironmentVariable ("PATH", "/usr/bin"), ":", ""))
        if (File (dir).getChildFile ("oscdump").existsAsFile() && oscdump == File())
            oscdump = File (dir).getChildFile ("oscdump");
    ASSERT_TRUE (oscdump.existsAsFile()) << "liblo-tools missing";
    lumivar::test::ProcessRunner dump;
    ASSERT_TRUE (dump.start ({ oscdump.getFullPathName(), "-L", String (port) }));

    OSCArg midi = OSCArg::withTag ('m'); midi.intValue = 0x01020304;
    OSCArg ch = OSCArg::withTag ('c');   ch.intValue = 'x';
    OSCArg symbol = OSCArg::fromString ("sym"); symbol.tag = 'S';
    OSCMessageData m ("/to/dump#1", { OSCArg::fromInt (1), OSCArg::fromInt64 (-2), OSCArg::fromFloat (2.5f),
                                      OSCArg::fromDouble (3.25), OSCArg::fromString ("hi"), symbol, ch, midi,
                                      OSCArg::fromBool (true), OSCArg::fromBool (false), OSCArg::withTag ('N'),
                                      OSCArg::impulse(), OSCArg::fromBlob (MemoryBlock ("\x0a\x0b", 2)) });
    OSCUDPSender sender;
    ASSERT_TRUE (sender.connect ("127.0.0.1", port));

    // oscdump may not listen yet: send until its line shows, with a bound.
    const String expected = "/to/dump#1 ihfdsScmTFNIb 1 -2 2.500000 3.250000 \"hi\" 'sym 'x' MIDI [0x01 0x02 0x03 0x04] #T #F Nil Infinitum [2b 0xa 0xb]";
    bool seen = false;
    // UDP drops what is sent before the port is open. With up to 100 ms of waiting per attempt
    // this gives up after about 10 seconds.
    for (int attempt = 0; attempt < 100 && ! seen; ++attempt)
    {
        ASSERT_TRUE (sender.send (m));
        // Waits for the address alone, so a line with wrong arguments ends the loop and fails the
        // full comparison below with the output shown.
        seen = dump.waitForOutput ("/to/dump#1", 100);
    }
    ASSERT_TRUE (seen) << dump.getOutput();
    EXPECT_TRUE (dump.getOutput().contains (expected)) << dump.getOutput();
}

TEST (OSCPatternMatcher, OSC10Patterns)
{
    // A star may match nothing but does not cross a slash, and an unclosed bracket or brace
    // matches nothing. The last pattern has many stars and no possible match, which would keep a
    // matcher that tries every split busy for a very long time.
    struct Case { const char* pattern; const char* address; bool match; };
    const Case cases[] = {
        { "/a/b", "/a/b", true },          { "/a/b", "/a/bc", false },
        { "/a/?", "/a/b", true },          { "/a/?", "/a/bc", false },
        { "/a/*", "/a/anything", true },   { "/a/*", "/a/b/c", false },
        { "/*/c", "/a/c", true },          { "/a*b", "/ab", true },
        { "/[abc]x", "/bx", true },        { "/[abc]x", "/dx", false },
        { "/[a-c]x", "/cx", true },        { "/[!a-c]x", "/cx", false },
        { "/[!a-c]x", "/dx", true },       { "/{foo,bar}/1", "/bar/1", true },
        { "/{foo,bar}/1", "/baz/1", false }, { "/[ab", "/a", false },
        { "/{a,b", "/a", false },          { "/x#1", "/x#1", true },
        { "/*a*a*a*a*a*a*a*a*b", "/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false },
    };
    for (auto& c : cases)
        EXPECT_EQ (OSCPatternMatcher::matches (c.pattern, c.address), c.match) << c.pattern << " vs " << c.address;

    EXPECT_TRUE (OSCPatternMatcher::isPattern ("/a/*"));
    // A '#' is an ordinary character in an address, not a wildcard.
    EXPECT_FALSE (OSCPatternMatcher::isPattern ("/a/b#2"));
}
