#pragma once

namespace juce
{

/** Reads and writes OSC 1.0 / 1.1 packets: messages and nested bundles, with
    the tags i f s b h t d S c r m T F N I. Arrays ('[' ... ']') are read and
    their elements skipped. Nothing here throws: a malformed packet gives a
    failed Result whose text says what is wrong and where. */
class OSCCodec
{
public:
    /** Bundles deeper than this are refused, so a hostile packet cannot
        exhaust the stack. */
    static constexpr int maxBundleDepth = 16;

    /** Decodes one packet. Bundle elements come out in their order, nested
        bundles unfolded. On failure `messages` holds nothing. */
    static Result decode (const void* data, size_t size, Array<OSCMessageData>& messages);

    /** Decodes one packet that must be a single message (no bundle). */
    static Result decodeMessage (const void* data, size_t size, OSCMessageData& message);

    /** Writes a message; false (and nothing written) when its address does
        not start with '/' or an argument has a tag this codec cannot write. */
    static bool encode (const OSCMessageData& message, MemoryBlock& out);

    /** Writes a bundle holding the messages, with the "immediately" time tag. */
    static bool encodeBundle (const Array<OSCMessageData>& messages, MemoryBlock& out, uint64 timeTag = 1);

    /** An address as the codec accepts it: starts with '/', holds no blank,
        no control character and no ','. '#' is allowed. */
    static bool isValidAddress (const String& address);

private:
    OSCCodec() = delete;
};

} // namespace juce
