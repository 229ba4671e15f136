#pragma once

#include "ArtnetPacket.h"

/** The 287-byte ArtPollReply that answers an ArtPoll. The fixed fields and
    the names are written at construction; before each reply the caller sets
    the local address the reply is sent for. */
class ArtPollReplyPacket : public ArtnetPacket<artnet::pollReply::size>
{
public:
    ArtPollReplyPacket();

    /** Rewrites port, versions, switches, OEM code, status, the three names
        with their defaults, the port count and the port types. */
    void writeFixedFields();

    /** An IPv4 address; anything else leaves the field unchanged (false). */
    bool setIPAddress (const juce::IPAddress& address);
    juce::IPAddress getIPAddress() const;

    /** Each name is cut to leave its field zero-terminated: at most 17, 63
        and 63 bytes of UTF-8, never splitting a character. */
    void setShortName (const juce::String& name)    { writeText (artnet::pollReply::shortNameOffset, artnet::pollReply::shortNameSize, name); }
    void setLongName (const juce::String& name)     { writeText (artnet::pollReply::longNameOffset, artnet::pollReply::longNameSize, name); }
    void setNodeReport (const juce::String& report) { writeText (artnet::pollReply::nodeReportOffset, artnet::pollReply::nodeReportSize, report); }

private:
    void writeText (int offset, int fieldSize, const juce::String& text);
};
