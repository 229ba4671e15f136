#pragma once

namespace juce
{

/** Text from bytes of the network: valid UTF-8 as such, anything else byte
    by byte (as Latin-1), so no byte is lost and no decoder reads past the
    end (JUCE's UTF-8 decoder trusts lead bytes and can overrun a cut one). */
String textFromNetworkBytes (const void* data, size_t size);

} // namespace juce
