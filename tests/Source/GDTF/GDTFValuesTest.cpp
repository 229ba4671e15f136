/*
 * Checks the low-level GDTF readers directly, with no engine or project: number texts go in as
 * literals, and geometry and channel trees as small XML snippets. The value tests pin how a number
 * is converted between byte widths and what is left behind when a text cannot be read. The XML
 * tests pin which default a channel takes, how sub-fixture IDs are handed out and which address
 * offsets a referenced geometry gets. Results are compared as whole maps or joined strings, so an
 * extra entry fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include "GDTF/GDTFValues.h"

using namespace juce;

namespace
{
    // EXPECT_NE records a failure but does not stop the test, and the tests dereference the
    // result, so the text passed here must be well-formed XML.
    std::unique_ptr<XmlElement> xml (const char* text)
    {
        auto e = parseXML (String (text));
        EXPECT_NE (e, nullptr) << text;
        return e;
    }

    // expectedNumerator is the value in the target width, to be divided by that width's maximum.
    // It is not looked at when ok is false.
    struct ValueCase { const char* text; int targetBytes; bool ok; double expectedNumerator; };
}

TEST (GDTFValues, DMXValuesReadAsFractionsOfTheTargetRange)
{
    // Narrowing drops low bytes rather than scaling: 32768/2 in one byte is 32768 / 256 = 128,
    // where scaling would give 127.5. Widening repeats the source bytes, so 128/1 in two bytes is
    // 128 * 257 = 32896; with the suffix s or S it fills with zeros instead, 128 * 256 = 32768.
    // Too large a number is capped even when its digits exceed 64 bits. Source and target widths
    // of 0 and 5 bytes are refused.
    const ValueCase cases[] = {
        // Plain and converted values.
        { "0/1", 1, true, 0 },
        { "200/1", 1, true, 200 },
        { " 200 / 1 ", 1, true, 200 },
        { "65535/2", 2, true, 65535 },
        { "65535/2", 1, true, 255 },
        { "256/2", 1, true, 1 },
        { "32768/2", 1, true, 128 },
        { "300/1", 1, true, 255 },                 // capped to the source range
        { "255/1", 2, true, 65535 },               // mirrored
        { "255/1s", 2, true, 65280 },              // shifted
        { "128/1", 2, true, 32896 },
        { "128/1S", 2, true, 32768 },
        { "1/1", 2, true, 257 },
        { "16777215/3", 2, true, 65535 },
        { "8388608/3", 1, true, 128 },
        { "4294967295/4", 2, true, 65535 },
        { "2147483648/4", 1, true, 128 },
        { "4294967295/4", 4, true, 4294967295.0 },
        { "1/2", 4, true, 65537 },                 // 0x0001 mirrored to 0x00010001
        { "99999999999999999999999/1", 1, true, 255 },
        // Unreadable values.
        { "None", 1, false, 0 },
        { "none", 2, false, 0 },
        { "", 1, false, 0 },
        { "   ", 1, false, 0 },
        { "200", 1, false, 0 },
        { "6D6D6D", 1, false, 0 },
        { "-1/1", 1, false, 0 },
        { "5/0", 1, false, 0 },
        { "5/5", 1, false, 0 },
        { "5/", 1, false, 0 },
        { "/1", 1, false, 0 },
        { "asdasd0asd/2asdasdasd", 2, false, 0 },
        { "12abc/1", 1, false, 0 },
        { "1.5/1", 1, false, 0 },
        { "5/1", 0, false, 0 },
        { "5/1", 5, false, 0 },
    };

    for (const auto& c : cases)
    {
        // A marker outside the valid range of 0 to 1, so a result that was never written cannot
        // pass for a real one.
        float result = -7.0f;
        const bool ok = parseGDTFDMXValue (c.text, c.targetBytes, result);
        EXPECT_EQ (ok, c.ok) << "\"" << c.text << "\" for " << c.targetBytes << " bytes";

        if (c.ok)
        {
            // Gives 255, 65535 or 4294967295 for 1, 2 or 4 bytes. The division is done in double
            // because a float cannot hold the 4-byte maximum exactly; only the quotient is
            // narrowed. Mirrored values keep their fraction: 32896 / 65535 equals 128 / 255.
            const double max = std::pow (2.0, 8.0 * c.targetBytes) - 1.0;
            EXPECT_FLOAT_EQ (result, (float) (c.expectedNumerator / max)) << c.text;
        }
        else
        {
            EXPECT_EQ (result, -7.0f) << "a failed read leaves the result alone: " << c.text;
        }
    }
}

TEST (GDTFValues, DMXValuesAsIntegersRoundAndGiveZeroWhenUnreadable)
{
    // The results must be exact integers: a fraction held as a float may lie just below the true
    // value, and cutting it off would then give 32895 for 32896. Unreadable text gives 0, the same
    // as a real zero, so a caller that must tell them apart needs parseGDTFDMXValue.
    EXPECT_EQ (gdtfDMXValueToDMX ("128/1", 1), 128);
    EXPECT_EQ (gdtfDMXValueToDMX ("128/1", 2), 32896);
    EXPECT_EQ (gdtfDMXValueToDMX ("32768/2", 2), 32768);
    EXPECT_EQ (gdtfDMXValueToDMX ("32768/2", 1), 128);
    EXPECT_EQ (gdtfDMXValueToDMX ("65535/2", 1), 255);
    EXPECT_EQ (gdtfDMXValueToDMX ("garbage", 1), 0);
    EXPECT_EQ (gdtfDMXValueToDMX ("None", 2), 0);
}

TEST (GDTFValues, IntegerAttributesAreStrict)
{
    int v = 0;
    EXPECT_TRUE (parseGDTFInt (" 42 ", v));
    EXPECT_EQ (v, 42);
    EXPECT_TRUE (parseGDTFInt ("-3", v));
    EXPECT_EQ (v, -3);

    // Surrounding spaces and a minus sign are accepted, but not a plus sign, trailing characters
    // or a number beyond 32 bits. The variable is set again in each round, so a partial read, such
    // as 4 from "4x", would show up.
    for (auto* bad : { "", "x", "4x", "1,2", "2000000000000", "--1", "+1" })
    {
        v = 99;
        EXPECT_FALSE (parseGDTFInt (bad, v)) << bad;
        EXPECT_EQ (v, 99) << bad;
    }
}

TEST (GDTFValues, ChannelDefaultComesFromChannelThenInitialFunctionThenFirstFunction)
{
    auto own = xml (R"(<DMXChannel Default="10/1" InitialFunction="G_Dimmer.Dimmer.B">
                         <LogicalChannel><ChannelFunction Name="B" Default="20/1"/></LogicalChannel></DMXChannel>)");
    // The channel's own default wins although the initial function B exists and has another. The
    // text comes back as written, not converted.
    EXPECT_EQ (getGDTFChannelDefault (*own), "10/1");

    // An empty own default falls through; the initial function names the second function by its last part.
    auto named = xml (R"(<DMXChannel Default="" InitialFunction="G_Dimmer.Dimmer.B">
                           <LogicalChannel>
                             <ChannelFunction Name="A" Default="1/1"/>
                             <channelfunction Name="B" Default="2/1"/>
                           </LogicalChannel></DMXChannel>)");
    // "G_Dimmer.Dimmer.B" ends in ".B", which selects B. Its tag is in lower case, so this also
    // pins that tag names match regardless of case; otherwise only A would be found and the answer
    // would be 1/1.
    EXPECT_EQ (getGDTFChannelDefault (*named), "2/1");

    // The name may also match whole, without a dot, and the search has to reach past the first
    // logical channel to find B.
    auto exact = xml (R"(<DMXChannel InitialFunction="B">
                           <LogicalChannel><ChannelFunction Name="A" Default="1/1"/></LogicalChannel>
                           <LogicalChannel><ChannelFunction Name="B" Default="3/1"/></LogicalChannel></DMXChannel>)");
    EXPECT_EQ (getGDTFChannelDefault (*exact), "3/1");

    // "XB" only ends the text, it is not preceded by "." : no match, first function.
    auto unmatched = xml (R"(<DMXChannel InitialFunction="G.XB">
                               <LogicalChannel>
                                 <ChannelFunction Name="A" Default="1/1"/>
                                 <ChannelFunction Name="B" Default="2/1"/>
                               </LogicalChannel></DMXChannel>)");
    EXPECT_EQ (getGDTFChannelDefault (*unmatched), "1/1");

    auto none = xml (R"(<DMXChannel Offset="1"/>)");
    // With neither a default nor a function, the result is an empty string.
    EXPECT_EQ (getGDTFChannelDefault (*none), String());
}

TEST (GDTFValues, SubFixturesFollowTheUsedGeometries)
{
    // A body with a dimmer and three cells with colours: body 1, cells 2 to 4.
    auto bar = xml (R"(<Geometries>
                         <Geometry Name="Body">
                           <Geometry Name="Cell1"/><Geometry Name="Cell2"/><Geometry Name="Unused"/><Geometry Name="Cell3"/>
                         </Geometry></Geometries>)");
    auto barChannels = xml (R"(<DMXChannels>
                                 <DMXChannel Geometry="Body"/><DMXChannel Geometry="Cell1"/>
                                 <DMXChannel Geometry="Cell2"/><DMXChannel Geometry="Cell3"/></DMXChannels>)");
    // The maps and the counter are filled by the call. The counter holds the next free ID: four
    // used geometries starting at 1 leave it at 5. Unused has no channel, so it gets no entry and
    // costs no number, and Cell3 follows Cell2 directly with 4.
    GDTFSubFixtureMap geometries, references;
    int counter = 1;
    assignGDTFSubFixtureIds (*bar->getFirstChildElement(), barChannels.get(), geometries, references, counter, 0);
    EXPECT_EQ (geometries, (GDTFSubFixtureMap { { "Body", 1 }, { "Cell1", 2 }, { "Cell2", 3 }, { "Cell3", 4 } }));
    EXPECT_TRUE (references.empty());
    EXPECT_EQ (counter, 5);

    // A body without channels: the cells count from 1; a single used child below a cell shares its ID.
    auto cells = xml (R"(<Geometry Name="Body">
                           <Geometry Name="Cell1"><Geometry Name="Lens1"/></Geometry>
                           <Geometry Name="Cell2"/></Geometry>)");
    auto cellChannels = xml (R"(<DMXChannels><DMXChannel Geometry="Cell1"/><DMXChannel Geometry="Lens1"/>
                                  <DMXChannel Geometry="Cell2"/></DMXChannels>)");
    // Entries and counter values from the previous tree would otherwise carry over, and Cell1
    // would start at 5 instead of 1.
    geometries.clear();
    counter = 1;
    assignGDTFSubFixtureIds (*cells, cellChannels.get(), geometries, references, counter, 0);
    EXPECT_EQ (geometries, (GDTFSubFixtureMap { { "Cell1", 1 }, { "Lens1", 1 }, { "Cell2", 2 } }));
    // Three geometries are mapped but only two numbers are spent, as Lens1 reuses that of Cell1.
    EXPECT_EQ (counter, 3);

    // References are matched through the geometry they reference, each with its own number.
    auto refs = xml (R"(<Geometry Name="Base">
                          <GeometryReference Geometry="Pixel" Name="P1"><Break DMXOffset="1"/></GeometryReference>
                          <GeometryReference Geometry="Pixel" Name="P2"><Break DMXOffset="4"/></GeometryReference>
                        </Geometry>)");
    auto pixelChannels = xml (R"(<DMXChannels><DMXChannel Geometry="Pixel"/></DMXChannels>)");
    geometries.clear();
    counter = 1;
    assignGDTFSubFixtureIds (*refs, pixelChannels.get(), geometries, references, counter, 0);
    // The keys are the references' own names, not "Pixel", so two references to one geometry stay
    // apart. Base has no channel of its own and therefore does not appear.
    EXPECT_EQ (references, (GDTFSubFixtureMap { { "P1", 1 }, { "P2", 2 } }));
    EXPECT_TRUE (geometries.empty());
}

TEST (GDTFValues, BreakPlacementsMatchTheBreakAndOverwriteTakesTheLastBreak)
{
    auto tree = xml (R"(<Geometry Name="Base">
                          <Geometry Name="Zone">
                            <GeometryReference Geometry="Pixel" Name="P1">
                              <Break DMXBreak="1" DMXOffset="1"/><Break DMXBreak="2" DMXOffset="7"/>
                            </GeometryReference>
                          </Geometry>
                          <GeometryReference Geometry="Pixel" Name="P2">
                            <Break DMXOffset="5"/><Break DMXBreak="x" DMXOffset="9"/>
                          </GeometryReference>
                          <GeometryReference Geometry="Other" Name="O1"><Break DMXOffset="3"/></GeometryReference>
                        </Geometry>)");

    // Lists the placements of "Pixel" as name@break:offset, in the order they are found. P1 lies
    // inside Zone, so the search must go below the top level, and O1 must never appear because it
    // references another geometry.
    auto collect = [&] (int dmxBreak)
    {
        Array<GDTFBreakPlacement> list;
        collectGDTFBreakOffsets (*tree, "Pixel", dmxBreak, list);
        StringArray out;
        for (auto& p : list)
            out.add (p.referenceName + "@" + String (p.dmxBreak) + ":" + String (p.dmxOffset));
        return out.joinIntoString (" ");
    };

    // A Break without DMXBreak is break 1, like a channel without one.
    EXPECT_EQ (collect (1), "P1@1:1 P2@1:5");
    // Only P1 has a Break numbered 2. The unreadable "x" on P2 is not taken as break 1 either, or
    // the line before would also hold P2@1:9.
    EXPECT_EQ (collect (2), "P1@2:7");
    EXPECT_EQ (collect (3), "");
    // P2's last Break cannot be read, so Overwrite places P1 only.
    EXPECT_EQ (collect (gdtfOverwriteBreak), "P1@2:7");
}
