#include "DMXProMessageBuffer.h"

#include <algorithm>

using namespace juce;

std::vector<uint8> DMXProMessageBuffer::makeMessage (uint8 label, const uint8* data, int size)
{
    const int length = data != nullptr ? jmax (0, size) : 0;

    std::vector<uint8> m;
    m.reserve ((size_t) length + 5);
    m.push_back (startByte);
    m.push_back (label);
    m.push_back ((uint8) (length & 0xFF));
    m.push_back ((uint8) ((length >> 8) & 0xFF));
    if (length > 0)
        m.insert (m.end(), data, data + length);
    m.push_back (endByte);
    return m;
}

uint32 DMXProMessageBuffer::getSerialNumber (const std::vector<uint8>& m)
{
    return (uint32) byteAt (m, 4)
         | ((uint32) byteAt (m, 5) << 8)
         | ((uint32) byteAt (m, 6) << 16)
         | ((uint32) byteAt (m, 7) << 24);
}

bool DMXProMessageBuffer::findMessage (std::vector<uint8>& message, size_t& consumed) const
{
    const size_t n = buffer.size();
    if (n < 5)
        return false;

    for (size_t p = 0; p < n; ++p)
    {
        if (buffer[p] != startByte)
            continue;

        const size_t length = (size_t) ((p + 2 < n ? buffer[p + 2] : 0) + 256 * (p + 3 < n ? buffer[p + 3] : 0));
        if (n - p < length + 4)
            continue;

        const size_t end = p + length + 4;
        if (end >= n || buffer[end] != endByte)
            continue;

        message.assign (buffer.begin() + (std::ptrdiff_t) p, buffer.begin() + (std::ptrdiff_t) end);
        consumed = end;
        return true;
    }

    return false;
}

void DMXProMessageBuffer::trimToCapacity()
{
    if (buffer.size() <= capacity)
        return;

    const auto lastStart = std::find (buffer.rbegin(), buffer.rend(), startByte);
    if (lastStart == buffer.rend())
    {
        buffer.clear();
        return;
    }

    buffer.erase (buffer.begin(), lastStart.base() - 1);

    // A start byte this far from the end claims more than any message can be.
    if (buffer.size() > capacity)
        buffer.clear();
}

bool DMXProMessageBuffer::checkReceivedDMX (const std::vector<uint8>& m, const String& logSource,
                                            const ReceiveWarnings& warnings, int& numChannels, const uint8*& values)
{
    const int length = getDataLength (m);

    if (length > 514)
    {
        NLOGWARNING (logSource, warnings.badLength << length);
        return false;
    }

    if ((int) m.size() < length)
    {
        NLOGWARNING (logSource, warnings.badSize << (int) m.size() << " <> " << length);
        return false;
    }

    if (byteAt (m, 4) != 0)
    {
        NLOGWARNING (logSource, warnings.badFirstByte << byteAt (m, 4) << " should be 0");
        return false;
    }

    // Status and start code come before channel 1.
    numChannels = jmax (0, length - 2);
    values = numChannels > 0 ? m.data() + 6 : nullptr;
    return true;
}
