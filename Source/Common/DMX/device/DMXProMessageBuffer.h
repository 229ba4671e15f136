#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

#include <vector>

/** The message framing of the Enttec DMX USB Pro, which the DMXKing widgets
    share: 7E, label, data length (low byte, high byte), the data, E7.

    Received bytes are collected here and cut into messages. A message handed
    out holds the start byte, label, length and data, without the end byte. */
class DMXProMessageBuffer
{
public:
    static constexpr juce::uint8 startByte = 0x7E;
    static constexpr juce::uint8 endByte = 0xE7;

    /** 7E 06 01 02 and the start code 00: the head of a send-DMX message
        (label 6) carrying 513 data bytes; the 512 channels and E7 follow. */
    static constexpr juce::uint8 sendDMXHeader[5] = { 0x7E, 0x06, 0x01, 0x02, 0x00 };

    /** More than any message a widget sends (a full DMX frame takes 519), so
        only input that can never form a message is ever dropped. */
    static constexpr size_t capacity = 4096;

    /** A whole message to send. */
    static std::vector<juce::uint8> makeMessage (juce::uint8 label, const juce::uint8* data = nullptr, int size = 0);

    /** Adds the bytes, hands every complete message to process in order, and
        keeps what may still become one. When more than capacity bytes are
        left over, only those from the last start byte stay (none when that
        is still too many, or there is none), so the buffer stays bounded. */
    template <typename Process>
    void appendAndParse (const void* data, size_t size, Process&& process)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data);
        if (bytes != nullptr)
            buffer.insert (buffer.end(), bytes, bytes + size);

        std::vector<juce::uint8> message;
        for (size_t consumed = 0; findMessage (message, consumed);)
        {
            process (message);
            buffer.erase (buffer.begin(), buffer.begin() + (std::ptrdiff_t) juce::jmin (consumed, buffer.size()));
        }

        trimToCapacity();
    }

    size_t size() const noexcept                        { return buffer.size(); }
    const std::vector<juce::uint8>& getBytes() const    { return buffer; }
    void clear()                                        { buffer.clear(); }

    //==============================================================================
    /** Fields of a message; bytes beyond its end read as 0. */
    static int byteAt (const std::vector<juce::uint8>& m, size_t index)    { return index < m.size() ? m[index] : 0; }
    static int getLabel (const std::vector<juce::uint8>& m)                { return byteAt (m, 1); }
    static int getDataLength (const std::vector<juce::uint8>& m)           { return byteAt (m, 2) + 256 * byteAt (m, 3); }
    /** Data bytes 0 to 3, least significant first. */
    static juce::uint32 getSerialNumber (const std::vector<juce::uint8>& m);

    /** The texts with which checkReceivedDMX warns. */
    struct ReceiveWarnings
    {
        const char* badLength;
        const char* badSize;
        const char* badFirstByte;
    };

    /** Checks a received-DMX message (label 5: status, start code, channels);
        logs the first fault found and returns false, or gives the channel
        count (from channel 1) and where the channel values start. */
    static bool checkReceivedDMX (const std::vector<juce::uint8>& m, const juce::String& logSource,
                                  const ReceiveWarnings& warnings, int& numChannels, const juce::uint8*& values);

private:
    /** The first complete message, and the count of bytes up to its end
        byte; the end byte itself stays and is passed over next time. */
    bool findMessage (std::vector<juce::uint8>& message, size_t& consumed) const;
    void trimToCapacity();

    std::vector<juce::uint8> buffer;

    JUCE_LEAK_DETECTOR (DMXProMessageBuffer)
};
