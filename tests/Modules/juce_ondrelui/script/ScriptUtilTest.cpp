/*
 * Evaluates small script expressions against the shared ScriptUtil object and checks what comes
 * back to C++. Each test gets a new UtilWorld, which registers that object as "util" in its own
 * JavascriptEngine; run() then evaluates the code and turns a script error into a test failure.
 * Values that scripts cannot easily write as literals, such as non-ASCII text or item objects, are
 * passed in on a second native object called "probe". Expected values come from fixed tables, from
 * JUCE's own answers or, for hashes, from command line tools run on the same bytes.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ItemFixtures.h"
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::LogCapture;
using lumivar::test::ScopedMainEngine;

namespace
{
    /** "util" in an engine of its own, as an expression sees it. */
    struct UtilWorld : public ::testing::Test
    {
        // The fatal assertion ends SetUp before the pointer is used, and gtest then skips the test
        // body. The engine keeps the registered object through its reference count, so the raw
        // pointer passed here needs no further care.
        void SetUp() override
        {
            ASSERT_NE (ScriptUtil::getInstance(), nullptr);
            js.registerNativeObject ("util", ScriptUtil::getInstance()->getScriptObject().getDynamicObject());
        }

        // Evaluates one expression and returns its value. The check is an EXPECT because gtest's
        // fatal assertions need a function returning void; after a script error the caller still
        // gets a value, and the failure message names the code that caused it.
        var run (const String& code)
        {
            Result r = Result::ok();
            const var v = js.evaluate (code, &r);
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage() << " in " << code;
            return v;
        }

        // Members are built from top to bottom and destroyed in reverse, so the script engine goes
        // first and drops its references while the main engine still exists. Keep js last.
        ScopedMainEngine main;
        LogCapture log;
        JavascriptEngine js;
    };

    /** The first word a tool prints for the file, run without a shell. */
    String utilTestToolDigest (const StringArray& command, const String& text)
    {
        // The bytes go through a file and not through the command line, so no quoting or argument
        // encoding can alter them. The byte count leaves out the terminating zero, which would
        // otherwise be hashed too. TemporaryFile deletes the file on return.
        TemporaryFile f;
        f.getFile().replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8());
        StringArray args (command);
        args.add (f.getFile().getFullPathName());
        ChildProcess p;
        // A tool that cannot be started yields a text that equals no digest, so the comparison
        // fails visibly and is not passed over.
        if (! p.start (args))
            return "(not run)";
        // The output is read to its end before the wait: a child blocked on a full pipe would
        // never finish if the wait came first.
        const String out = p.readAllProcessOutput();
        p.waitForProcessToFinish (10000);
        // Handles two output shapes. For "NAME(file)= digest" the part after the last "= " is
        // kept; for "digest  file" that marker is absent, the text stays whole, and the cut at the
        // first space leaves the digest.
        return out.fromLastOccurrenceOf ("= ", false, false).upToFirstOccurrenceOf (" ", false, false).trim()
                   .upToFirstOccurrenceOf ("\n", false, false);
    }
}

TEST_F (UtilWorld, TimeAndDelays)
{
    const double t = (double) run ("util.getTime()");
    EXPECT_NEAR (t, Time::getMillisecondCounter() / 1000.0, 1.0);
    // A value that survives the trip through float unchanged carries no more than float precision,
    // so this fails if the function starts to return a full double.
    EXPECT_EQ (t, (double) (float) t);
    const var stamp = run ("util.getTimestamp()");
    EXPECT_TRUE (stamp.isInt64());
    EXPECT_NEAR ((double) (int64) stamp, Time::currentTimeMillis() / 1000.0, 2.0);
    // A missing argument is refused with false, while the negative and zero delays below count as
    // done and give true.
    EXPECT_FALSE ((bool) run ("util.delayThreadMS()"));
    // Below 0 waits nothing, even here on a thread that is no juce::Thread.
    EXPECT_TRUE ((bool) run ("util.delayThreadMS(-5)"));
    EXPECT_TRUE ((bool) run ("util.delayThreadMS(0)"));
}

TEST_F (UtilWorld, HoldsTheFunctionsInTheirOrder)
{
    const StringArray expected {
        "is", "getTime", "getTimestamp", "delayThreadMS", "getFloatFromBytes", "getDoubleFromBytes", "floatToHexSeq",
        "getInt32FromBytes", "getInt64FromBytes", "doubleToHexSeq", "hexStringToInt", "toStringFixed", "colorToHex",
        "getObjectProperties", "getObjectMethods", "getIPs", "encodeHMAC_SHA1", "encodeSHA256", "encodeSHA512", "toBase64",
        "fromBase64", "fromBase64Bytes", "getDocumentsDirectory", "getDesktopDirectory", "getCurrentFileDirectory",
        "getCurrentFilePath", "getParentDirectory", "fileExists", "getNonExistentFile", "getFileName", "getFilePath",
        "readFile", "writeFile", "writeBytes", "directoryExists", "createDirectory", "listFiles", "listDirectories",
        "launchFile", "killApp", "getOSInfos", "getAppVersion", "getEnvironmentVariable", "gotoURL", "copyToClipboard",
        "getFromClipboard", "showMessageBox", "showOkCancelBox", "showYesNoCancelBox", "getSelectedObject",
        "getSelectedObjectsCount", "loadDynamicLibrary", "unloadDynamicLibrary", "findFunctionInDynamicLibrary" };
    // Guards the table itself: a comma lost between two names would make the compiler join them
    // into one string and lower the count.
    ASSERT_EQ (expected.size(), 54);
    // The object is passed to its own function, so the list shows what scripts really see. The
    // joined text also pins the order, so a function that is added, renamed or moved has to be
    // changed in the table as well.
    EXPECT_EQ (run ("util.getObjectMethods(util).join(',')").toString(), expected.joinIntoString (","));
    EXPECT_EQ (run ("util.getObjectProperties(util).join(',')").toString(), "_ptr,_type");
}

TEST_F (UtilWorld, ObjectPropertiesAndMethods)
{
    struct Case { const char* code; const char* expected; };
    // The second argument decides whether nested objects are listed, the third whether plain
    // values are. With { a: 1, b: { c: 2 } }, switching off the second leaves "a" and switching
    // off the third leaves "b"; both count as true when left out.
    const Case cases[] {
        { "util.getObjectProperties({ a: 1, b: { c: 2 } }).join(',')", "a,b" },
        { "util.getObjectProperties({ a: 1, b: [1], f: function() {} }, true, true).join(',')", "a,b,f" },
        { "util.getObjectProperties({ a: 1, b: { c: 2 } }, false).join(',')", "a" },
        { "util.getObjectProperties({ a: 1, b: { c: 2 } }, true, false).join(',')", "b" },
    };
    for (auto& c : cases)
        EXPECT_EQ (run (c.code).toString(), c.expected) << c.code;

    // With nothing to list the result is undefined and not an empty array, so a script has to test
    // for it before calling join().
    for (auto* none : { "util.getObjectProperties({ a: 1, b: { c: 2 } }, false, false)", "util.getObjectMethods({ a: 1, b: { c: 2 } })",
                        "util.getObjectProperties(5)", "util.getObjectProperties([1, 2])", "util.getObjectProperties()",
                        "util.getObjectMethods()" })
        EXPECT_TRUE (run (none).isVoid()) << none;
}

TEST_F (UtilWorld, SystemInformation)
{
    const var ips = run ("util.getIPs()");
    ASSERT_TRUE (ips.isArray());
    StringArray texts;
    for (auto& ip : *ips.getArray())
        texts.add (ip.toString());
    EXPECT_TRUE (texts.contains ("127.0.0.1")) << texts.joinIntoString (" ");
    StringArray sorted (texts);
    sorted.sort (false);
    EXPECT_EQ (texts, sorted);

    EXPECT_EQ (run ("util.getObjectProperties(util.getOSInfos()).join(',')").toString(), "name,type,computerName,language,username");
    EXPECT_EQ (run ("util.getOSInfos().username").toString(), SystemStats::getLogonName());
    EXPECT_EQ ((int) run ("util.getOSInfos().type"), (int) SystemStats::getOperatingSystemType());
    EXPECT_TRUE (run ("util.getOSInfos().language").toString().isNotEmpty());
    EXPECT_EQ (run ("util.getAppVersion()").toString(), Engine::getRunningVersionText());

    // An unset variable gives an empty text in the script but "?" here, so this line needs HOME to
    // be set where the tests run.
    EXPECT_EQ (run ("util.getEnvironmentVariable('HOME')").toString(), SystemStats::getEnvironmentVariable ("HOME", "?"));
    EXPECT_EQ (run ("util.getEnvironmentVariable('LUMIVAR_NOT_SET_ANYWHERE')").toString(), "");
    EXPECT_TRUE (run ("util.getEnvironmentVariable()").isVoid());
    EXPECT_TRUE (run ("util.gotoURL()").isVoid());
}

TEST_F (UtilWorld, MessageBoxesAndSelection)
{
    // Headless: the box goes to the log; the asking boxes show nothing.
    EXPECT_TRUE (run ("util.showMessageBox('Title')") == var (false));
    EXPECT_TRUE (run ("util.showMessageBox('Cue fired', 'Cue 3 ran', 'Warning')").isVoid());
    EXPECT_TRUE (log.anyLineContains ("Cue fired : Cue 3 ran"));

    struct Case { const char* code; var expected; };
    const Case cases[] {
        { "util.showOkCancelBox('id', 'Title')", false },
        { "util.showOkCancelBox('id', 'Title', 'Sure?')", 0 },
        { "util.showYesNoCancelBox('id', 'Title')", false },
        { "util.showYesNoCancelBox('id', 'Title', 'Sure?', 'question', 'Y', 'N', 'C')", 0 },
    };
    for (auto& c : cases)
    {
        const var v = run (c.code);
        // A var holding false equals one holding 0, so the type is compared as well. It separates
        // a call with too few arguments, which gives false, from a complete call that shows no box
        // and gives 0.
        EXPECT_TRUE (v == c.expected && v.isBool() == c.expected.isBool()) << c.code;
    }

    // Nothing selected (or no selection at all): no object, a count of 0.
    EXPECT_TRUE (run ("util.getSelectedObject()").isVoid());
    EXPECT_TRUE (run ("util.getSelectedObject(5)").isVoid());
    EXPECT_TRUE (run ("util.getSelectedObject(-1)").isVoid());
    EXPECT_EQ ((int) run ("util.getSelectedObjectsCount()"), 0);
}

TEST_F (UtilWorld, BytesNumbersAndHex)
{
    struct Case { const char* code; var expected; };
    // Bytes are given lowest first: 1, 2, 3, 4 is 1 + 2 * 256 + 3 * 65536 + 4 * 16777216 =
    // 67305985. Only the low eight bits of each count, so 257 acts as 1. In the hex functions true
    // puts the highest byte first. Hex text is read up to the first character that is no digit and
    // keeps its low 32 bits, so nine digits can still give -1.
    const Case cases[] {
        { "util.getFloatFromBytes(0, 0, 128, 63)", 1.0 },
        { "util.getInt32FromBytes(1, 2, 3, 4)", 67305985 },
        { "util.getInt32FromBytes(255, 255, 255, 255)", -1 },
        { "util.getInt32FromBytes(257, 0, 0, 0)", 1 },
        { "util.getInt64FromBytes(1, 0, 0, 0, 1, 0, 0, 0)", 1 },
        { "util.getDoubleFromBytes(0, 0, 0, 0, 0, 0, 240, 63)", 1.0 },
        { "util.getDoubleFromBytes(0, 0, 0, 0, 0, 0, 240)", 0 },
        { "util.floatToHexSeq(1.0, true)", "3F800000" },
        { "util.floatToHexSeq(1.0, false)", "0000803F" },
        { "util.floatToHexSeq(0.1, false)", "CDCCCC3D" },
        { "util.doubleToHexSeq(1.0, true)", "3FF0000000000000" },
        { "util.doubleToHexSeq(1.0, false)", "000000000000F03F" },
        { "util.doubleToHexSeq(1.0)", 0 },
        { "util.hexStringToInt('ff')", 255 },
        { "util.hexStringToInt('0xFF')", 255 },
        { "util.hexStringToInt('FFzz')", 255 },
        { "util.hexStringToInt('zz')", 0 },
        { "util.hexStringToInt('-1')", -1 },
        { "util.hexStringToInt('1FFFFFFFF')", -1 },
        { "util.toStringFixed(3.14159)", "3.142" },
        { "util.toStringFixed(3.14159, 1)", "3.1" },
        { "util.toStringFixed(3.14159, 0)", "3.14159" },
        { "util.toStringFixed(2)", "2" },
        { "util.colorToHex(1, 0, 0)", "FF0000" },
        { "util.colorToHex([1, 0, 0, 1])", "FFFF0000" },
        { "util.colorToHex(1, 0)", "" },
    };
    for (auto& c : cases)
    {
        const var v = run (c.code);
        // A var holding the text "255" equals the number 255, so the string check is what catches
        // a result of the wrong type.
        EXPECT_TRUE (v == c.expected && v.isString() == c.expected.isString()) << c.code << " gave " << v.toString().toStdString();
    }
    EXPECT_TRUE (log.anyLineContains ("Color conversion failed, needs either an array with 3 or 4 values (0-1) or directly 3 or 4 values as arguments"));
}

TEST_F (UtilWorld, HashesAndBase64)
{
    EXPECT_EQ (run ("util.encodeSHA256('abc')").toString(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ (run ("util.encodeSHA512('abc')").toString(),
               "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    EXPECT_EQ (run ("util.encodeHMAC_SHA1('The quick brown fox jumps over the lazy dog', 'key')").toString(), "3nybhbi3iqa8ino29wqQcBydtNk=");
    EXPECT_EQ (run ("util.encodeHMAC_SHA1('abc')"), var (0));
    EXPECT_EQ (run ("util.encodeSHA256()").toString(), "");

    // Every UTF-8 byte counts, as the system's own tools see them.
    const String text = CharPointer_UTF8 ("caf\xc3\xa9 \xe2\x82\xac");
    // The text is 6 characters but 9 bytes in UTF-8, so hashing characters in place of bytes would
    // give another digest. The engine holds the new object by reference count, so nothing here
    // deletes it.
    auto* probe = new DynamicObject();
    probe->setProperty ("text", text);
    js.registerNativeObject ("probe", probe);
    EXPECT_EQ (run ("util.encodeSHA256(probe.text)").toString(), utilTestToolDigest ({ "sha256sum" }, text));
    EXPECT_EQ (run ("util.encodeSHA512(probe.text)").toString(), utilTestToolDigest ({ "openssl", "dgst", "-sha512" }, text));
    EXPECT_EQ (run ("util.toBase64(probe.text)").toString(), utilTestToolDigest ({ "base64", "-w0" }, text));

    struct Case { const char* code; var expected; };
    const Case cases[] {
        { "util.toBase64('abc')", "YWJj" },
        { "util.toBase64([97, 98, 99])", "YWJj" },
        { "util.toBase64(5)", "[type not handled]" },
        { "util.fromBase64('YWJj')", "abc" },
        { "util.fromBase64Bytes('YWJj').join(',')", "97,98,99" },
        { "util.fromBase64Bytes('YWI=').join(',')", "97,98" },
        { "util.fromBase64Bytes('YWI').join(',')", "97,98" },
    };
    // Both sides are compared as text, so this table checks content and not type. The last two
    // rows show that missing padding is accepted.
    for (auto& c : cases)
        EXPECT_EQ (run (c.code).toString(), c.expected.toString()) << c.code;
    EXPECT_TRUE (run ("util.fromBase64Bytes('')").isVoid());
}

TEST_F (UtilWorld, SelectedItemsAsScriptObjects)
{
    main.engine.createMainSelectionManager();
    auto* selection = InspectableSelectionManager::mainSelectionManager;
    ASSERT_NE (selection, nullptr);
    lumivar::test::TestManager items;
    auto* first = items.addItem ("First");
    auto* second = items.addItem ("Second");
    selection->selectInspectables ({ first, second });

    EXPECT_EQ ((int) run ("util.getSelectedObjectsCount()"), 2);
    auto* probe = new DynamicObject();
    probe->setProperty ("first", first->getScriptObject());
    probe->setProperty ("second", second->getScriptObject());
    js.registerNativeObject ("probe", probe);
    // Script equality on objects compares identity, so this asks for the item's own script object
    // and not for a lookalike.
    EXPECT_TRUE ((bool) run ("util.getSelectedObject() == probe.first"));
    EXPECT_TRUE ((bool) run ("util.getSelectedObject(1) == probe.second"));
    EXPECT_TRUE (run ("util.getSelectedObject(2)").isVoid());
    EXPECT_TRUE (run ("util.getSelectedObject(-1)").isVoid());
    // The items are local to this test, so the selection is emptied while they still exist.
    selection->clearSelection();
}

TEST_F (UtilWorld, ClipboardTextIsTheValuesJoinedBySpaces)
{
    EXPECT_EQ (run ("util.copyToClipboard('a', 1, 'b')").toString(), "a 1 b");
    EXPECT_EQ (run ("util.copyToClipboard()").toString(), "");
    // Only the type is checked, because the clipboard's content depends on the machine and on
    // whether it has a display.
    EXPECT_TRUE (run ("util.getFromClipboard()").isString());
}
