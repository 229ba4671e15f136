/*
 * Exercises the check that decides whether a value from the network suits the type of parameter it
 * would set. The first test runs a table through RemoteValueCheck::fits, which gives a plain yes
 * or no. The second goes through accepts, which also logs refusals and keeps counts that outlive a
 * single call. Those counts are shared by the whole process, so that test calls forgetRefusals
 * before it starts and again to bring out the summary line.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/LogCapture.h"

using namespace juce;
using lumivar::test::LogCapture;

namespace
{
    // Builds an array value from mixed items: each element is turned into a var on its own, so {
    // 1, "2.5" } keeps a number beside a text.
    var remoteCheckArray (std::initializer_list<var> items)
    {
        Array<var> a;
        for (auto& i : items)
            a.add (i);
        return a;
    }
}

// What a value from the network must be for each type it may set.
TEST (RemoteValueCheck, WhatEachTypeTakesFromTheNetwork)
{
    // Both are doubles by type, so looking at the var's type alone would let them through; the
    // table expects them to be refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The var holds a counted reference to the object, so the two rows that use it share one
    // object and nothing has to delete it.
    var object (new DynamicObject());

    struct Case { const char* what; Controllable::Type type; var value; bool fits; };
    // A text fits a number only if the whole of it is one: " 0.25 " and "1e3" pass, while "12abc"
    // fails although String::getDoubleValue would read 12 from it. The check is about kind and not
    // precision, so 2.5 fits an INTEGER. A point needs enough components and each must read as a
    // number, so { 1, "2.5" } fits a POINT2D and { 1, "x" } does not. A switch takes numbers and
    // true or false in either case, but not "yes".
    const Case cases[] = {
        { "an int for a float",                 Controllable::FLOAT,   3,                                  true },
        { "a double for an int",                Controllable::INTEGER, 2.5,                                true },
        { "a bool for a float",                 Controllable::FLOAT,   true,                               true },
        { "a number's text",                    Controllable::FLOAT,   " 0.25 ",                           true },
        { "an exponent's text",                 Controllable::INTEGER, "1e3",                              true },
        { "a word",                             Controllable::FLOAT,   "abc",                              false },
        { "a number followed by letters",       Controllable::FLOAT,   "12abc",                            false },
        { "an empty text",                      Controllable::FLOAT,   "",                                 false },
        { "the text nan",                       Controllable::FLOAT,   "nan",                              false },
        { "a NaN",                              Controllable::FLOAT,   nan,                                false },
        { "an infinity",                        Controllable::INTEGER, inf,                                false },
        { "nothing",                            Controllable::FLOAT,   var(),                              false },
        { "an object",                          Controllable::FLOAT,   object,                             false },
        { "an array",                           Controllable::INTEGER, remoteCheckArray ({ 1, 2 }),        false },
        { "binary data",                        Controllable::FLOAT,   var (MemoryBlock (4)),              false },
        { "true for a switch",                  Controllable::BOOLEAN, "TRUE",                             true },
        { "false for a switch",                 Controllable::BOOLEAN, "false",                            true },
        { "a number for a switch",              Controllable::BOOLEAN, 0,                                  true },
        { "a word for a switch",                Controllable::BOOLEAN, "zz",                               false },
        { "yes for a switch",                   Controllable::BOOLEAN, "yes",                              false },
        { "two numbers for a 2D point",         Controllable::POINT2D, remoteCheckArray ({ 1, "2.5" }),    true },
        { "a word in a 2D point",               Controllable::POINT2D, remoteCheckArray ({ 1, "x" }),      false },
        { "one number for a 2D point",          Controllable::POINT2D, remoteCheckArray ({ 1 }),           false },
        { "a number for a 2D point",            Controllable::POINT2D, 1,                                  false },
        { "two numbers for a 3D point",         Controllable::POINT3D, remoteCheckArray ({ 1, 2 }),        false },
        { "four numbers for a colour",          Controllable::COLOR,   remoteCheckArray ({ 1, 0, 0, 1 }),  true },
        { "a colour's text",                    Controllable::COLOR,   "ff00ff00",                         true },
        { "a word for a colour",                Controllable::COLOR,   "red-ish",                          false },
        { "a word for a text",                  Controllable::STRING,  "abc",                              true },
        { "a number for a text",                Controllable::STRING,  5,                                  true },
        { "an array for a text",                Controllable::STRING,  remoteCheckArray ({ "a" }),         false },
        { "an object for an enum",              Controllable::ENUM,    object,                             false },
        { "nothing for a target",               Controllable::TARGET,  var(),                              false },
    };

    // The row's description is printed on failure, since the loop gives the same source line for
    // every row.
    for (auto& c : cases)
        EXPECT_EQ (RemoteValueCheck::fits (c.type, c.value), c.fits) << c.what;
}

// The first refusal of each kind is logged in full under the path that
// refused it; later ones of that kind are only counted.
TEST (RemoteValueCheck, ARefusalIsLoggedOncePerKindThenCounted)
{
    // Clears what earlier tests left in the shared counts. It runs before the capture starts,
    // because forgetting can itself write a summary line, which would then appear in the list
    // compared below.
    RemoteValueCheck::forgetRefusals();
    LogCapture log;
    FloatParameter level ("Level", "", 0.5, 0.0, 1.0);
    BoolParameter on ("On", "", true);

    // The first text refused where a number belongs, so it is logged in full.
    EXPECT_FALSE (RemoteValueCheck::accepts (level, "abc", "PathA"));
    // The same kind again. Neither the other path nor the other text makes it a new kind, so it is
    // only counted and PathB never shows up in the log.
    EXPECT_FALSE (RemoteValueCheck::accepts (level, "def\nghi", "PathB"));
    // A switch expects something else than a float does, so this text counts as a new kind and
    // gets its own full line.
    EXPECT_FALSE (RemoteValueCheck::accepts (on, "zz", "PathA"));
    // An accepted value adds neither a log line nor a count.
    EXPECT_TRUE (RemoteValueCheck::accepts (level, 0.25, "PathA"));
    // This overload takes a type and a name instead of a parameter; the name stands in the message
    // where "Parameter Level" stands for a real one.
    EXPECT_FALSE (RemoteValueCheck::accepts (Controllable::FLOAT, "Fader 3", var(), "PathC"));
    // Writes the summary of the refusals that were only counted: here one, the "def\nghi" from
    // above.
    RemoteValueCheck::forgetRefusals();

    const StringArray expected {
        "PathA::!!Parameter Level takes a number, refused the text \"abc\"",
        "PathA::!!Parameter On takes a number or true or false, refused the text \"zz\"",
        "PathC::!!Fader 3 takes a number, refused nothing",
        "RemoteValueCheck::!!1 more value of the wrong type refused (text where a number belongs)",
    };
    // The whole list is compared, so an extra line, a missing one or a changed order fails the
    // test.
    EXPECT_EQ (log.getLines(), expected) << log.getLines().joinIntoString ("\n");
}
