/*
 * Turns the attribute texts of a GDTF description into numbers and walks its geometry tree. The
 * number readers build on one strict digit parser, and they report failure through their return
 * value, leaving the result as it was. The tree functions match DMX channels to geometries by
 * name, number the sub-fixtures and collect the places where references put a geometry's channels.
 * Those two walks add to containers the caller passes in.
 */
#include "GDTFValues.h"

using namespace juce;

bool parseGDTFUnsigned (const String& text, int64& result)
{
    const auto t = text.trim();
    if (t.isEmpty())
        return false;

    uint64 v = 0;
    constexpr uint64 limit = (uint64) std::numeric_limits<int64>::max();

    for (auto p = t.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < '0' || c > '9')
            return false;

        const auto digit = (uint64) (c - '0');
        // Tests before multiplying, so v never exceeds the limit. Once there it stays there, while
        // the remaining characters are still checked for being digits.
        v = v > (limit - digit) / 10 ? limit : v * 10 + digit;
    }

    result = (int64) v;
    return true;
}

bool parseGDTFInt (const String& text, int& result)
{
    auto t = text.trim();
    const bool negative = t.startsWithChar ('-');
    if (negative)
        t = t.substring (1);

    int64 v = 0;
    // The digit parser refuses a second sign, and its saturated value fails this range check. The
    // magnitude ends at 2147483647, so negating it cannot overflow, and -2147483648 is refused.
    if (! parseGDTFUnsigned (t, v) || v > std::numeric_limits<int>::max())
        return false;

    result = negative ? -(int) v : (int) v;
    return true;
}

bool parseGDTFDMXValue (const String& text, int targetBytes, float& result)
{
    if (targetBytes < 1 || targetBytes > 4)
        return false;

    const auto t = text.trim();
    if (t.isEmpty() || t.equalsIgnoreCase ("None") || ! t.containsChar ('/'))
        return false;

    auto bytesText = t.fromFirstOccurrenceOf ("/", false, false).trim();
    bool shift = false;
    if (bytesText.endsWithIgnoreCase ("s"))
    {
        shift = true;
        bytesText = bytesText.dropLastCharacters (1);
    }

    int64 n = 0;
    if (! parseGDTFUnsigned (bytesText, n) || n < 1 || n > 4)
        return false;

    int64 raw = 0;
    if (! parseGDTFUnsigned (t.upToFirstOccurrenceOf ("/", false, false), raw))
        return false;

    const int sourceBytes = (int) n;
    const uint64 sourceMax = (((uint64) 1) << (8 * sourceBytes)) - 1;
    // A value too large for its byte count is clamped, so "300/1" reads as 255.
    const uint64 v = jmin ((uint64) raw, sourceMax);

    uint64 converted = 0;
    if (targetBytes <= sourceBytes)
    {
        // Narrowing keeps the top bytes: "32768/2" becomes 128 for one byte.
        converted = v >> (8 * (sourceBytes - targetBytes));
    }
    else if (shift)
    {
        converted = v << (8 * (targetBytes - sourceBytes));
    }
    else
    {
        // Repeats the source bytes from the top, so full stays full: "128/1" becomes 0x8080
        // (32896) for two bytes, and "255/1" becomes 65535. Shifting gives 0x8000 (32768) for
        // "128/1s" and leaves "255/1s" below full at 0xff00.
        for (int i = 0; i < targetBytes; ++i)
        {
            const int byteFromTop = i % sourceBytes;
            const auto byte = (v >> (8 * (sourceBytes - 1 - byteFromTop))) & 0xff;
            converted = (converted << 8) | byte;
        }
    }

    const double targetMax = (double) ((((uint64) 1) << (8 * targetBytes)) - 1);
    result = (float) ((double) converted / targetMax);
    return true;
}

int gdtfDMXValueToDMX (const String& text, int byteCount)
{
    float fraction = 0.0f;
    if (! parseGDTFDMXValue (text, byteCount, fraction))
        return 0;

    // Undoes the division by the full range. A float is precise enough to give back each 16-bit
    // value after rounding.
    return roundToInt ((double) fraction * (byteCount == 2 ? 65535.0 : 255.0));
}

// The channel's own Default wins, then that of the function InitialFunction names, then that of
// the first function in document order.
String getGDTFChannelDefault (const XmlElement& dmxChannel)
{
    const auto own = dmxChannel.getStringAttribute ("Default");
    if (own.isNotEmpty())
        return own;

    const auto initialFunction = dmxChannel.getStringAttribute ("InitialFunction");
    const XmlElement* first = nullptr;

    for (auto* logical : dmxChannel.getChildIterator())
    {
        if (! logical->getTagName().equalsIgnoreCase ("LogicalChannel"))
            continue;

        for (auto* function : logical->getChildIterator())
        {
            if (! function->getTagName().equalsIgnoreCase ("ChannelFunction"))
                continue;

            if (first == nullptr)
                first = function;

            const auto name = function->getStringAttribute ("Name");
            // InitialFunction may be a dotted path, so its last part is enough:
            // "Head_Dimmer.Dimmer.Dimmer 1" matches a function named "Dimmer 1". A match without a
            // Default returns empty text and does not fall back to the first function.
            if (name.isNotEmpty() && (name == initialFunction || initialFunction.endsWith ("." + name)))
                return function->getStringAttribute ("Default");
        }
    }

    return first != nullptr ? first->getStringAttribute ("Default") : String();
}

String getGDTFGeometryChannelName (const XmlElement& geometry)
{
    // Channels name the referenced geometry, not the reference, so several references to one
    // geometry share its channels.
    return geometry.getTagName() == "GeometryReference" ? geometry.getStringAttribute ("Geometry")
                                                         : geometry.getStringAttribute ("Name");
}

bool gdtfGeometryHasChannels (const XmlElement& geometry, const XmlElement* dmxChannels)
{
    if (dmxChannels == nullptr)
        return false;

    const auto name = getGDTFGeometryChannelName (geometry);
    // A missing attribute reads as empty text, so an unnamed geometry would otherwise match each
    // channel that has no Geometry.
    if (name.isEmpty())
        return false;

    for (auto* channel : dmxChannels->getChildIterator())
        if (channel->getStringAttribute ("Geometry") == name)
            return true;

    return false;
}

bool gdtfGeometryIsUsed (const XmlElement& geometry, const XmlElement* dmxChannels)
{
    if (gdtfGeometryHasChannels (geometry, dmxChannels))
        return true;

    for (auto* child : geometry.getChildIterator())
        if (child->getTagName() != "Break" && gdtfGeometryIsUsed (*child, dmxChannels))
            return true;

    return false;
}

// A currentId of 0 means no ID yet, so the counter has to start above 0. An ID passes down while
// there is a single used child and numbering starts anew where the tree forks. With the counter at
// 1, a yoke with channels and its only used child, a head, both get 1; two beams with channels
// below the head get 2 and 3.
void assignGDTFSubFixtureIds (const XmlElement& geometry, const XmlElement* dmxChannels,
                              GDTFSubFixtureMap& geometrySubFixtures, GDTFSubFixtureMap& referenceSubFixtures,
                              int& counter, int currentId)
{
    if (gdtfGeometryHasChannels (geometry, dmxChannels))
    {
        if (currentId == 0)
            currentId = counter++;

        auto& target = geometry.getTagName() == "GeometryReference" ? referenceSubFixtures : geometrySubFixtures;
        // Keyed by the element's own name even for a reference, so two references to the same
        // geometry keep separate IDs.
        target[geometry.getStringAttribute ("Name")] = currentId;
    }

    Array<const XmlElement*> used;
    // Branches without channels are left out before counting, so they neither use up an ID nor
    // make a fork.
    for (auto* child : geometry.getChildIterator())
        if (child->getTagName() != "Break" && gdtfGeometryIsUsed (*child, dmxChannels))
            used.add (child);

    for (auto* child : used)
        assignGDTFSubFixtureIds (*child, dmxChannels, geometrySubFixtures, referenceSubFixtures, counter,
                                 used.size() == 1 ? currentId : 0);
}

namespace
{
    // A Break's numbers; false when one is written but unreadable.
    bool readBreak (const XmlElement& b, int& dmxBreak, int& dmxOffset)
    {
        dmxBreak = 1;
        dmxOffset = 1;

        if (b.hasAttribute ("DMXBreak") && ! parseGDTFInt (b.getStringAttribute ("DMXBreak"), dmxBreak))
            return false;

        return ! b.hasAttribute ("DMXOffset") || parseGDTFInt (b.getStringAttribute ("DMXOffset"), dmxOffset);
    }
}

// Walks the whole tree and adds placements in document order. For a reference with break 1 at
// offset 10 and then break 2 at offset 20, asking for break 1 gives offset 10, and
// gdtfOverwriteBreak gives break 2 at offset 20.
void collectGDTFBreakOffsets (const XmlElement& geometry, const String& geometryName,
                              int dmxBreak, Array<GDTFBreakPlacement>& placements)
{
    if (geometry.getTagName() == "GeometryReference" && geometry.getStringAttribute ("Geometry") == geometryName)
    {
        const auto referenceName = geometry.getStringAttribute ("Name");
        const XmlElement* last = nullptr;

        for (auto* b : geometry.getChildIterator())
        {
            if (b->getTagName() != "Break")
                continue;

            // Remembered even if its numbers are unreadable; an overwriting channel then gets no
            // placement here instead of an earlier Break's.
            last = b;
            int number = 1, offset = 1;
            if (dmxBreak != gdtfOverwriteBreak && readBreak (*b, number, offset) && number == dmxBreak)
                placements.add ({ referenceName, offset, number });
        }

        int number = 1, offset = 1;
        if (dmxBreak == gdtfOverwriteBreak && last != nullptr && readBreak (*last, number, offset))
            placements.add ({ referenceName, offset, number });
    }

    for (auto* child : geometry.getChildIterator())
        collectGDTFBreakOffsets (*child, geometryName, dmxBreak, placements);
}
