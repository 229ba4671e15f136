/*
 * Calls the functions of an OSC interface's script object directly and checks what is sent,
 * logged, returned and saved. Sent messages travel to sinks on ports of their own, so a test waits
 * for a count before it reads them. Log lines and return values are read straight after the call,
 * and a refusal shows in the log rather than as an exception.
 */
#include <gtest/gtest.h>
#include "OSCTestPeers.h"
#include "helpers/LogCapture.h"
#include "Definitions/Interface/interfaces/osc/OSCScriptFunctions.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // The argument block only points at obj and at the contents of args, so both have to live
    // until invokeMethod returns; taking args by value and holding obj in a local ensures that. An
    // empty list gives a count of 0, which is how the checks for too few arguments are reached.
    var call (OSCInterface& osc, const char* name, std::vector<var> args)
    {
        var obj = osc.getScriptObject();
        var::NativeFunctionArgs a (obj, args.data(), (int) args.size());
        return obj.getDynamicObject()->invokeMethod (name, a);
    }

    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int linesContaining (const LogCapture& log, const String& text)
    {
        int n = 0;
        for (auto& l : log.getLines())
            n += l.contains (text) ? 1 : 0;
        return n;
    }

    /** "address tags" per message. */
    StringArray summaries (const OSCSink& sink)
    {
        // A message without arguments has no tags, so its summary ends in a blank, as in "/c ".
        StringArray out;
        for (auto& m : sink.messages())
            out.add (m.address + " " + m.getTypeTags());
        return out;
    }
}

TEST_F (OSCInterfaceTest, ScriptSendsCheckTheAddressAndSpreadArrays)
{
    // One sink stands behind the interface's own output and the other is addressed by host and
    // port, so the route a message took can be told from where it arrived.
    OSCSink outputs, direct;
    auto* osc = addOSC (outputs.port());
    osc->setupSenders();
    LogCapture log;

    // The outer array is spread into separate arguments, but only one level deep: 1, 2.5, "x" and
    // true give "ifsT", then 3, false and the inner array give "iFr".
    call (*osc, "send", { "/a", 1, 2.5, "x", true, var (Array<var> { 3, false, var (Array<var> { 1.0, 0.0, 0.0, 1.0 }) }) });
    call (*osc, "sendTo", { "127.0.0.1", direct.port(), "/b", 7 });
    call (*osc, "sendTo", { "", direct.port(), "/c" });    // no host: through the outputs
    ASSERT_TRUE (outputs.waitForCount (2));
    ASSERT_TRUE (direct.waitForCount (1));

    auto first = outputs.messages()[0];
    EXPECT_EQ (String ("ifsTiFr"), first.getTypeTags()) << "an inner array goes whole: four numbers are a colour";
    EXPECT_EQ (1, first.args[0].intValue);
    EXPECT_FLOAT_EQ (2.5f, (float) first.args[1].doubleValue);
    EXPECT_EQ (String ("x"), first.args[2].stringValue);
    // Index 4 is the first item of the spread array, after the four plain arguments.
    EXPECT_EQ (3, first.args[4].intValue);
    EXPECT_EQ (String ("/c "), summaries (outputs)[1]);
    EXPECT_EQ (String ("/b i"), summaries (direct)[0]);

    // Refusals: bad addresses are logged and send nothing; too few arguments
    // are logged by the count check; a disabled interface does nothing at all.
    for (auto* bad : { "", "no/slash", "/a b", "/[ab" })
        call (*osc, "send", { bad, 1 });
    call (*osc, "sendTo", { "127.0.0.1", direct.port(), "x" });
    call (*osc, "sendTo", { "127.0.0.1", direct.port() });
    call (*osc, "send", {});
    // Four bad addresses through "send" and one through "sendTo" make five. The two calls with too
    // few arguments log a different text and are not counted here.
    EXPECT_EQ (5, linesContaining (log, "Error sending message : ")) << log.getLines().joinIntoString ("\n");
    EXPECT_TRUE (log.anyLineContains ("function takes at least 3 arguments"));
    EXPECT_TRUE (log.anyLineContains ("function takes at least 1 arguments"));

    osc->enabled->setValue (false);
    const int linesBefore = log.getLines().size();
    // The same call logged a line while the interface was enabled, so silence now shows that the
    // switch is looked at before the arguments are counted.
    call (*osc, "send", {});
    call (*osc, "send", { "/d", 1 });
    EXPECT_EQ (linesBefore, log.getLines().size());

    osc->enabled->setValue (true);
    // This message closes the list: had a refused one or "/d" gone out earlier, it would stand
    // before "/end" in the sink and the comparison below would fail.
    call (*osc, "send", { "/end" });
    ASSERT_TRUE (outputs.waitForCount (3));
    EXPECT_EQ (StringArray ({ "/a ifsTiFr", "/c ", "/end " }), summaries (outputs));
    EXPECT_EQ (1, (int) direct.messages().size());
}

TEST_F (OSCInterfaceTest, ScriptMatchAndRegister)
{
    auto* osc = addOSC (freePort());
    LogCapture log;

    // An empty result stands for a refused call, which is not the same as false, the answer for a
    // valid pair that does not match.
    struct Case { const char* address; const char* pattern; var result; };
    const Case cases[] = {
        { "/a/b", "/a/*", true },
        { "/a/b", "/a", false },
        { "/a/b", "/{a,c}/[a-c]", true },
        { "/a/*", "/a/*", var() },      // the address may hold no pattern
        { "/a/b", "/a/[b", var() },
        { "a/b", "/a/b", var() },
    };
    for (auto& c : cases)
    {
        const var r = call (*osc, "match", { c.address, c.pattern });
        // A refused call returns no value at all.
        EXPECT_TRUE (r.isBool() == c.result.isBool() && (! r.isBool() || (bool) r == (bool) c.result)) << c.address << " " << c.pattern;
    }
    // One line for each row with an empty result: a wildcard in the address, an unclosed bracket
    // and a missing leading slash.
    EXPECT_EQ (3, linesContaining (log, "match() function called with incorrect parameters: "));

    osc->enabled->setValue (false);   // "register" ignores the switch
    call (*osc, "register", { "/a/*", "my_cb" });
    call (*osc, "register", { "/a/*", "my_cb" });
    call (*osc, "register", { "/b", "other:#@$%-1" });
    call (*osc, "register", { "/a/*", "my cb" });
    call (*osc, "register", { "/a/*", "" });
    call (*osc, "register", { "/a/{b", "fine" });
    call (*osc, "register", { "/a" });
    EXPECT_TRUE (log.anyLineContains ("register() function: invalid callback name my cb"));
    EXPECT_TRUE (log.anyLineContains ("register() function: invalid pattern: "));

    auto callbacks = osc->getScriptCallbacks();
    // Seven calls leave two entries. The repeated pair adds none, and the name with a blank, the
    // empty name, the unclosed brace and the missing name are refused. Odd characters in a name
    // are accepted.
    ASSERT_EQ (2, callbacks.size());
    EXPECT_EQ (String ("/a/*"), callbacks[0].pattern);
    EXPECT_EQ (String ("my_cb"), callbacks[0].name);
    EXPECT_EQ (String ("other:#@$%-1"), callbacks[1].name);

    // Saved with the interface; a saved pair "register" would refuse stays out.
    var data = osc->getJSONData();
    // The array is shared with data, not copied, so the entry added below becomes part of what is
    // loaded.
    auto* list = data.getProperty ("scriptCallbacks", var()).getArray();
    ASSERT_NE (nullptr, list);
    auto* bad = new DynamicObject();
    bad->setProperty ("pattern", "/x");
    bad->setProperty ("callback", "has blank");
    list->add (var (bad));

    OSCInterface copy;
    copy.loadJSONData (data);
    // The list was fetched before the bad entry was added, so equality means that the good pairs
    // came back in order and the bad one was dropped.
    EXPECT_TRUE (copy.getScriptCallbacks() == callbacks);
    EXPECT_TRUE (log.anyLineContains ("Ignoring the saved script callback has blank"));
}
