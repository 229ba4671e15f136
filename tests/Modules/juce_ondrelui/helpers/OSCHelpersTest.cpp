/*
 * Checks the conversions between OSC arguments and JUCE values, and how a message sets the
 * parameter its address names. Two tables cover the reading and the making of single arguments.
 * The message test then builds a small tree under the main engine, applies messages by address and
 * reads the parameters back, with the log capture showing which messages were complained about.
 * The steps of that test share state: later checks rely on values set by earlier messages.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::ScopedMainEngine;

TEST (OSCHelpers, ArgumentReadingTable)
{
    OSCArg blob = OSCArg::fromBlob (MemoryBlock (5, true));
    struct Case { OSCArg arg; int i; float f; bool b; const char* s; var v; };
    // Halves round away from zero as integers: 2.5 gives 3 and -2.5 gives -3. As booleans 2.5 is
    // true but 0.5 and -2.5 are false, so non-zero is not enough. The 64-bit value 0x100000002
    // keeps its low 32 bits as an int, 2, and as a float becomes 4294967296, the nearest one.
    // Blobs and colours have no numeric reading and give 0.
    const Case cases[] = {
        { OSCArg::fromInt (3),            3, 3.0f,  true,  "3",      3 },
        { OSCArg::fromFloat (2.5f),       3, 2.5f,  true,  "2.5",    2.5 },
        { OSCArg::fromFloat (-2.5f),     -3, -2.5f, false, "-2.5",   -2.5 },
        { OSCArg::fromFloat (0.5f),       1, 0.5f,  false, "0.5",    0.5 },
        { OSCArg::fromInt64 (0x100000002LL), 2, 4294967296.0f, true, "4294967298", 2 },
        { OSCArg::fromString (" 12abc"), 12, 12.0f, true,  " 12abc", " 12abc" },
        { OSCArg::fromString ("x"),       0, 0.0f,  false, "x",      "x" },
        { OSCArg::fromBool (true),        1, 1.0f,  true,  "True",   true },
        { OSCArg::fromBool (false),       0, 0.0f,  false, "False",  false },
        { OSCArg::impulse(),              1, 1.0f,  true,  "",       var() },
        { blob,                           0, 0.0f,  false, "[Blob : 5 bytes]", "error" },
        { OSCArg::fromColour (0xff0000ffu), 0, 0.0f, false, "",      "error" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (String::charToString (c.arg.tag) + " " + c.s);
        EXPECT_EQ (OSCHelpers::getIntArg (c.arg), c.i);
        EXPECT_FLOAT_EQ (OSCHelpers::getFloatArg (c.arg), c.f);
        EXPECT_EQ (OSCHelpers::getBoolArg (c.arg), c.b);
        EXPECT_EQ (OSCHelpers::getStringArg (c.arg), c.s);
        // Compares the type as well as the value, so an int 3 would not pass for a double 3.0.
        EXPECT_TRUE (OSCHelpers::argumentToVar (c.arg).equalsWithSameType (c.v));
    }
}

TEST (OSCHelpers, ArgumentsFromValues)
{
    struct Case { var value; int mode; String tags; };
    Array<var> four { 1.0, 0.5, 0.0, 1.0 }, three { 1, 2, 3 };
    // The mode changes how booleans are sent: 0 as an int, 1 as a float, 2 as an OSC true or false
    // tag. An array of four numbers becomes a colour, while an array of three does not.
    const Case cases[] = {
        { true, 0, "i" }, { true, 1, "f" }, { false, 2, "F" }, { 5, 0, "i" }, { (int64) 7, 0, "i" },
        { 1.5, 0, "f" }, { "t", 0, "s" }, { var (four), 0, "r" }, { var(), 0, "I" }, { var (three), 0, "T" },
    };
    for (auto& c : cases)
        EXPECT_EQ (String::charToString (OSCHelpers::oscArgumentFromVar (c.value, c.mode).tag), c.tags) << c.value.toString();

    // The two colour packings differ in byte order. Here red is the highest byte and 0.5 becomes
    // 7f, giving ff 7f 00 ff. colorToInt32 below puts alpha highest and red lowest, and its Colour
    // has already rounded 0.5 to 80, giving ff 00 80 ff.
    EXPECT_EQ ((uint32) OSCHelpers::oscArgumentFromVar (var (four), 0).intValue, 0xff7f00ffu);
    auto packed = OSCHelpers::colorToInt32 (Colour::fromFloatRGBA (1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ (packed, 0xff0080ffu);
    EXPECT_EQ (OSCHelpers::colorFromInt32 (packed).getARGB(), Colour::fromFloatRGBA (1.0f, 0.5f, 0.0f, 1.0f).getARGB());
}

TEST (OSCHelpers, MessagesSetParametersByKind)
{
    ScopedMainEngine main;
    LogCapture log;
    ControllableContainer cc ("Test");
    main.engine.addChildContainer (&cc);
    auto* f = new FloatParameter ("F", "", 0.0f, 0.0f, 10.0f);
    cc.addControllable (f);
    auto* b = cc.addBoolParameter ("B", "", false);
    auto* p2 = new Point2DParameter ("P", "");
    cc.addControllable (p2);
    auto* col = new ColorParameter ("C", "");
    cc.addControllable (col);
    auto* t = cc.addTrigger ("T", "");
    int fired = 0;
    struct Counter : Trigger::TriggerListener { int& n; explicit Counter (int& x) : n (x) {} void onTriggerFired (Trigger*) override { ++n; } } counter (fired);
    t->addTriggerListener (&counter);

    // Takes the path of an incoming message: look the target up by address, then set it from the
    // arguments.
    auto apply = [] (const String& address, std::initializer_list<OSCArg> args)
    {
        OSCMessageData m (address, args);
        OSCHelpers::setControllableValueFromMessage (OSCHelpers::findControllableForMessage (m), m);
    };

    apply ("/test/f", { OSCArg::fromString ("2.5") });
    EXPECT_FLOAT_EQ (f->floatValue(), 2.5f);
    // A parameter turns on at 0.5, although getBoolArg reads the same argument as false; 0.4 turns
    // it off again.
    apply ("/test/b", { OSCArg::fromFloat (0.5f) });
    EXPECT_TRUE (b->boolValue());
    apply ("/test/b", { OSCArg::fromFloat (0.4f) });
    EXPECT_FALSE (b->boolValue());
    apply ("/test/p", { OSCArg::fromInt (1), OSCArg::fromFloat (2.0f) });
    EXPECT_EQ (p2->getValue()[1], var (2.0));
    apply ("/test/c", { OSCArg::fromColour (0xff000080u) });
    // The lowest byte is alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR (col->getColor().getFloatAlpha(), 128.0f / 255.0f, 1e-4);
    EXPECT_EQ (col->getColor().getRed(), 255);
    apply ("/test/t", {});
    apply ("/test/t", { OSCArg::fromInt (0) });
    // Two messages reached the trigger, one without arguments and one carrying 0, but the count
    // must be 1.
    EXPECT_EQ (fired, 1);

    // A target points at the container its address names (the root's own
    // address, as saved), and lets go at an empty one.
    ControllableContainer pointed ("Pointed");
    main.engine.addChildContainer (&pointed);
    auto* target = new TargetParameter ("Target", "", "");
    target->targetType = TargetParameter::CONTAINER;
    cc.addControllable (target);
    apply ("/test/target", { OSCArg::fromString ("/pointed") });
    EXPECT_EQ (target->targetContainer.get(), &pointed);
    apply ("/test/target", { OSCArg::fromString ("") });
    EXPECT_EQ (target->targetContainer.get(), nullptr);
    EXPECT_FALSE (log.anyLineContains ("Type not handled"));

    apply ("/test/p", { OSCArg::fromInt (1) });
    EXPECT_TRUE (log.anyLineContains ("Parameter P requires at least 2 arguments"));
    EXPECT_EQ (p2->getValue()[0], var (1.0));
    // Components of the wrong type are refused, not read as 0.
    apply ("/test/p", { OSCArg::fromString ("abc"), OSCArg::fromFloat (5.0f) });
    apply ("/test/c", { OSCArg::fromFloat (0.5f), OSCArg::fromString ("green"), OSCArg::fromFloat (0.5f) });
    // Both values are left from the accepted messages above: y would be 5 and red about half of
    // 255 had the refused ones been applied.
    EXPECT_EQ (p2->getValue()[1], var (2.0));
    EXPECT_EQ (col->getColor().getRed(), 255);

    // The feedback message carries the value back the same way.
    auto m = OSCHelpers::getMessageForControllable (col);
    EXPECT_EQ (m.address, "/test/c");
    EXPECT_EQ ((uint32) m[0].intValue, 0xff000080u);
    // A boolean goes out as an int, and a trigger as an address without arguments.
    EXPECT_EQ (OSCHelpers::getMessageForControllable (b).getTypeTags(), "i");
    EXPECT_EQ (OSCHelpers::getMessageForControllable (t).size(), 0);

    EXPECT_EQ (OSCHelpers::getParentContainerForAddress (&main.engine, "/test/f"), &cc);
    EXPECT_EQ (OSCHelpers::getParentContainerForAddress (&main.engine, "/top"), &main.engine);
    EXPECT_EQ (OSCHelpers::messageToString (OSCMessageData ("/a", { OSCArg::fromInt (1), OSCArg::fromString ("x") })), "/a\n1\nx");

    // The counter and both containers are local objects, so they are detached while they and the
    // engine still exist.
    t->removeTriggerListener (&counter);
    main.engine.removeChildContainer (&pointed);
    main.engine.removeChildContainer (&cc);
}

TEST (OSCHelpers, FormatErrorLogsTheBytesEscaped)
{
    LogCapture log;
    // The length is passed because the text holds a zero byte, where a C string would end. The
    // five bytes are '/', 'a', 0, 1 and 'z'.
    OSCHelpers::logOSCFormatError ("/a\0\x01z", 5);
    EXPECT_TRUE (log.anyLineContains ("OSC Error : /a\\x00\\x01z")) << log.getLines().joinIntoString ("|");
}
