#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <map>

/** Readers of GDTF descriptions used by the fixture-type import: DMX values,
    a channel's default, sub-fixture numbering over a mode's geometry tree and
    the placements that geometry references give a geometry's channels. They
    keep no state, create nothing and log nothing. */

/** Where a geometry reference puts the channels of the geometry it references. */
struct GDTFBreakPlacement
{
    juce::String referenceName;
    int dmxOffset = 1;
    int dmxBreak = 1;
};

using GDTFSubFixtureMap = std::map<juce::String, int>;

/** The DMXBreak of a channel that takes its break and offset from the last
    Break of each geometry reference ("Overwrite"). */
constexpr int gdtfOverwriteBreak = -1;

/** Reads "value/bytes" (an optional "s" after the byte count shifts instead
    of mirroring) as a fraction of the full range of a targetBytes-wide channel.
    False, result untouched, for anything that is not such a value. */
bool parseGDTFDMXValue (const juce::String& text, int targetBytes, float& result);

/** The value as a DMX value of a 1- or 2-byte channel, 0 when unreadable. */
int gdtfDMXValueToDMX (const juce::String& text, int byteCount);

/** The text of a DMXChannel's default value, possibly empty. */
juce::String getGDTFChannelDefault (const juce::XmlElement& dmxChannel);

/** The name by which DMX channels refer to a geometry element. */
juce::String getGDTFGeometryChannelName (const juce::XmlElement& geometry);

bool gdtfGeometryHasChannels (const juce::XmlElement& geometry, const juce::XmlElement* dmxChannels);
bool gdtfGeometryIsUsed (const juce::XmlElement& geometry, const juce::XmlElement* dmxChannels);

/** Numbers the sub-fixtures of the tree below the geometry; counter is the
    next free ID and is advanced. */
void assignGDTFSubFixtureIds (const juce::XmlElement& geometry, const juce::XmlElement* dmxChannels,
                              GDTFSubFixtureMap& geometrySubFixtures, GDTFSubFixtureMap& referenceSubFixtures,
                              int& counter, int currentId);

/** Appends the placements of the named geometry by every GeometryReference
    below the element whose Break matches dmxBreak; gdtfOverwriteBreak takes the
    last Break of each reference. A Break without DMXBreak is break 1, without
    DMXOffset offset 1; a Break whose numbers cannot be read is skipped. */
void collectGDTFBreakOffsets (const juce::XmlElement& geometry, const juce::String& geometryName,
                              int dmxBreak, juce::Array<GDTFBreakPlacement>& placements);

/** A whole non-negative decimal number ("+" and "-" refused), saturating at the
    largest int64. False for anything else. */
bool parseGDTFUnsigned (const juce::String& text, juce::int64& result);

/** A GDTF integer attribute: decimal, optional "-", surrounding spaces allowed. */
bool parseGDTFInt (const juce::String& text, int& result);
