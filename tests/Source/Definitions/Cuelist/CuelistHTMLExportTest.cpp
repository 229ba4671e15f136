/*
 * Checks the HTML page made of a cuelist by comparing exact strings. Each test builds its cuelists
 * in the engine of the fixture, sets values on the cues, then compares the text from buildPage, or
 * the file from writeToFile, with literals. One complete page, for cuelist 1 "Act 1" with the cue
 * "Opening" and the go text "Curtain", is a shared constant, so the tests that use it must set up
 * exactly those texts. The last test saves the show and has a separate process load it and export
 * the page.
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cuelist/CuelistHTMLExport.h"
#include "Definitions/Cue/Cue.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"
#include "helpers/FreePort.h"

using namespace juce;
using namespace lumivar::test;

namespace
{

struct CuelistHTMLTest : public ConsoleEngineTest
{
    /** Cuelist id "name" with one bare cue per name (no command, task or timing). */
    Cuelist* addCuelist (int id, const String& name, const StringArray& cueNames)
    {
        auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        cl->id->setValue (id);
        cl->userName->setValue (name);
        // A new cuelist already holds a cue, so the count is brought to the number of names from
        // either side: three names add two cues, an empty list removes the one that is there.
        while (cl->cues.items.size() < cueNames.size())
            cl->cues.addItem (nullptr, var(), false);
        while (cl->cues.items.size() > cueNames.size())
            cl->cues.removeItem (cl->cues.items.getLast(), false);
        for (int i = 0; i < cueNames.size(); ++i)
        {
            auto* c = cl->cues.items[i];
            c->setNiceName (cueNames[i]);
            // A new cue also comes with a command. Clearing it leaves only what the test itself
            // adds in the page's "commands" list.
            c->commands.clear();
        }
        return cl;
    }

    // Takes the list rather than the cue, so the same helper fills both tasks and tasksOff.
    static Task* addTask (BaseManager<Task>& list, const String& name)
    {
        auto* t = list.addItem (nullptr, var(), false);
        t->setNiceName (name);
        return t;
    }

    static String page (Cuelist* cl)    { return CuelistHTMLExport::buildPage (*cl); }
    static String head()                { return CuelistHTMLExport::head; }
};

// The whole page, byte for byte. The "commands" list is written even when it has no entries, while
// the cue text and the timing lines are left out when they are not set.
const char* const cuelistHTMLOpeningPage = "<html><head><meta charset=\"utf-8\"><style>h2 {margin-bottom:0;}ul {margin:0;}"
                                ".cueText {font-style: italic;}.goText {font-weight: bold;margin:10px;}</style></head><body>"
                                "<h1>1 - Act 1</h1><div class='goText'>Event : Curtain</div><h2>1.000 - Opening</h2>"
                                "<ul class='commands'></ul></body></html>";

TEST_F (CuelistHTMLTest, TimingLinesFollowTheSingleAndDetailedForms)
{
    struct Row { float in, out, ltp; const char* line; };
    // Here -1 means "not set". With out and ltp both at -1, the short form gives the in value
    // alone, and 0 still counts. Once either is set, the detailed form lists only values above 0,
    // and an out or ltp that is not above 0 takes the in value: 2, 0, 0.5 gives "in 2.000, out
    // 2.000, ltp 0.500", while 0, 0, 0 leaves the bare label. The detailed form also has a space
    // before the label.
    const Row rows[] = {
        { -1, -1, -1, "" },
        { 2, -1, -1, "<div class='timing'>delay : 2.000</div>" },
        { 0, -1, -1, "<div class='timing'>delay : 0.000</div>" },
        { 2, 1, -1, "<div class='timing'> delay : in 2.000, out 1.000, ltp 2.000</div>" },
        { -1, 3, -1, "<div class='timing'> delay : out 3.000</div>" },
        { 0, 0, 0, "<div class='timing'> delay : </div>" },
        { 2, 0, 0.5f, "<div class='timing'> delay : in 2.000, out 2.000, ltp 0.500</div>" },
        { 2, -1, 1, "<div class='timing'> delay : in 2.000, out 2.000, ltp 1.000</div>" },
    };
    Cue cue;
    for (auto& r : rows)
    {
        // One cue serves all the rows, so each row has to set all three values, or those of the
        // row before would leak into it.
        cue.htpInDelay->setValue (r.in);
        cue.htpOutDelay->setValue (r.out);
        cue.ltpDelay->setValue (r.ltp);
        EXPECT_EQ (CuelistHTMLExport::timingLine ("delay", cue.htpInDelay, cue.htpOutDelay, cue.ltpDelay), String (r.line))
            << r.in << " " << r.out << " " << r.ltp;
    }

    // The fade line of a cue comes after its delay line, from its own three values.
    auto* cl = addCuelist (1, "Act 1", { "Opening" });
    auto* c = cl->cues.items[0];
    c->htpInDelay->setValue (1);
    c->htpInFade->setValue (3);
    c->ltpFade->setValue (2);
    // The delay has only its in value set and takes the short form. The fade's out value is left
    // alone and so shows the in value, 3, while ltp keeps its own 2. The closing "<ul" pins both
    // lines between the heading and the commands.
    EXPECT_TRUE (page (cl).contains ("<h2>1.000 - Opening</h2><div class='timing'>delay : 1.000</div>"
                                     "<div class='timing'> fade : in 3.000, out 3.000, ltp 2.000</div><ul"));
}

TEST_F (CuelistHTMLTest, PagesOfOneCueAnEmptyCuelistAndEscapedTexts)
{
    auto* cl = addCuelist (1, "Act 1", { "Opening" });
    cl->cues.items[0]->goText->setValue ("Curtain");
    EXPECT_EQ (page (cl), String (cuelistHTMLOpeningPage));

    auto* empty = addCuelist (2, "Empty", {});
    // Without cues the page ends right after its heading. The shared head already includes the
    // opening body tag.
    EXPECT_EQ (page (empty), head() + "<h1>2 - Empty</h1></body></html>");

    // Every project text shows as text; names outside ASCII stay as they are (the page is UTF-8).
    auto* hostile = addCuelist (3, String::fromUTF8 ("Acte \xc3\xa9t\xc3\xa9 & <b>"), { "<script>alert('x')</script>" });
    auto* c = hostile->cues.items[0];
    c->goText->setValue ("Say \"go\"");
    c->cueText->setValue ("Line 1\nLine <2>");
    addTask (*c->tasks, "Fog & haze");
    // Five places are covered: cuelist name, go text, cue name, cue text and task name. The line
    // break in the cue text stays a plain line break.
    const String p = page (hostile);
    EXPECT_TRUE (p.contains (String::fromUTF8 ("<h1>3 - Acte \xc3\xa9t\xc3\xa9 &amp; &lt;b&gt;</h1>")));
    EXPECT_TRUE (p.contains ("<div class='goText'>Event : Say &quot;go&quot;</div>"));
    EXPECT_TRUE (p.contains ("<h2>1.000 - &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</h2>"));
    EXPECT_TRUE (p.contains ("<div class='cueText'>Line 1\nLine &lt;2&gt;</div>"));
    EXPECT_TRUE (p.contains ("<li>Fog &amp; haze</li>"));
    // These two look at the whole page, so a raw copy beside an escaped one fails too.
    EXPECT_FALSE (p.contains ("<script>"));
    EXPECT_FALSE (p.contains ("<b>"));
}

TEST_F (CuelistHTMLTest, TasksOffOpenTheNextCuesListOnce)
{
    auto* cl = addCuelist (1, "Act 1", { "One", "Two", "Three" });
    auto* one = cl->cues.items[0];
    auto* two = cl->cues.items[1];
    // Tasks off are written with the cue that follows. "Smoke" belongs to One but is listed under
    // Two, after "release tracking" and before Two's own "Strobe". Three is the last cue, so its
    // task off has no later list to go into.
    addTask (*one->tasksOff, "Smoke");
    addTask (*one->tasks, "Fan");
    two->releaseCurrentTracking->setValue (true);
    addTask (*two->tasks, "Strobe");
    addTask (*cl->cues.items[2]->tasksOff, "Never written");

    const String p = page (cl);
    EXPECT_TRUE (p.contains ("<h2>1.000 - One</h2><ul class='commands'><li>Fan</li></ul>")) << p;
    EXPECT_TRUE (p.contains ("<h2>2.000 - Two</h2><ul class='commands'><li>release tracking</li><li>Smoke</li><li>Strobe</li></ul>")) << p;
    EXPECT_TRUE (p.contains ("<h2>3.000 - Three</h2><ul class='commands'></ul></body></html>")) << p;
    // The first and last positions are equal only if the text occurs once; the check on Two's list
    // has already shown that it is there.
    EXPECT_EQ (p.indexOf ("Smoke"), p.lastIndexOf ("Smoke"));
    EXPECT_FALSE (p.contains ("Never written"));
}

TEST_F (CuelistHTMLTest, CommandLinesComeFromTheUsedCueFirstAndSplitOutsideQuotes)
{
    auto* cl = addCuelist (1, "Act 1", { "Base", "Reuser" });
    auto* base = cl->cues.items[0];
    auto* reuser = cl->cues.items[1];
    for (auto* cue : { base, reuser })
    {
        auto* cmd = cue->commands.addItem (nullptr, var(), false);
        cmd->selection.clear();
        auto* line = cmd->selection.addItem (nullptr, var(), false);
        // Different values, 4 and 7, give the two commands different texts, so the order of the
        // list items can be told.
        line->valueFrom->setValue (cue == base ? 4 : 7);
    }
    reuser->reuseCue->setTargetContainer (base);

    // The expected lines are taken from the commands themselves, so this test pins the order, the
    // splitting and the escaping, not the wording of a command. Each text must be a single line,
    // because the expected list below has one item for each.
    const auto baseLines = CuelistHTMLExport::splitCommandLines (base->getCommandsText (true));
    const auto ownLines = CuelistHTMLExport::splitCommandLines (reuser->commands.items[0]->getCommandAsTexts (true).joinIntoString (" "));
    ASSERT_EQ (baseLines.size(), 1);
    ASSERT_EQ (ownLines.size(), 1);
    ASSERT_NE (baseLines[0], ownLines[0]);
    const String expected = "<h2>2.000 - Reuser</h2><ul class='commands'><li>" + CuelistHTMLExport::escape (baseLines[0])
                            + "</li><li>" + CuelistHTMLExport::escape (ownLines[0]) + "</li></ul>";
    EXPECT_TRUE (page (cl).contains (expected)) << page (cl);

    // A line break inside double quotes does not split, and the empty line between "e" and "f" is
    // kept as an empty entry. An empty text gives no lines at all, not one empty line.
    EXPECT_EQ (CuelistHTMLExport::splitCommandLines ("a\nb \"c\nd\" e\n\nf"), (StringArray { "a", "b \"c\nd\" e", "", "f" }));
    EXPECT_TRUE (CuelistHTMLExport::splitCommandLines ("").isEmpty());
}

TEST_F (CuelistHTMLTest, WritingReplacesTheFileWholeAndFailuresKeepTheOldOne)
{
    auto* cl = addCuelist (1, "Act 1", { "Opening" });
    cl->cues.items[0]->goText->setValue ("Curtain");

    const File f = folder.getChildFile ("sub/conductor.html");
    ASSERT_TRUE (f.create().wasOk());
    // The old content is 2000 characters, longer than the page, so a write that did not truncate
    // would leave a tail behind.
    ASSERT_TRUE (f.replaceWithText (String::repeatedString ("old ", 500)));
    ASSERT_TRUE (CuelistHTMLExport::writeToFile (*cl, f).wasOk());
    MemoryBlock bytes;
    ASSERT_TRUE (f.loadFileAsData (bytes));
    // The size is compared as well as the text, because a text comparison need not show a trailing
    // zero byte.
    EXPECT_EQ (bytes.getSize(), strlen (cuelistHTMLOpeningPage)) << "no zero byte, nothing of the old file";
    EXPECT_EQ (bytes.toString(), String (cuelistHTMLOpeningPage));
    EXPECT_FALSE (log.anyLineContains ("Error saving document"));

    const File blocked = folder.getChildFile ("plain-file");
    ASSERT_TRUE (blocked.replaceWithText ("keep"));
    // Three targets that cannot be written: a path below a plain file, an empty path and an
    // existing folder. Each must return a failure and log the error once, which makes the 3
    // counted below.
    EXPECT_FALSE (CuelistHTMLExport::writeToFile (*cl, blocked.getChildFile ("page.html")).wasOk());
    EXPECT_FALSE (CuelistHTMLExport::writeToFile (*cl, File()).wasOk()) << "an empty path";
    EXPECT_FALSE (CuelistHTMLExport::writeToFile (*cl, folder).wasOk()) << "a folder as the file";
    int errors = 0;
    for (auto& line : log.getLines())
        errors += line.contains ("Error saving document, please try again") ? 1 : 0;
    EXPECT_EQ (errors, 3) << joined (log.getLines());
    EXPECT_TRUE (log.anyLineContains ("Cuelist"));
    EXPECT_EQ (blocked.loadFileAsString(), "keep");
    EXPECT_EQ (f.loadFileAsString(), String (cuelistHTMLOpeningPage));
}

// The test driver writes the loaded show's page.
TEST_F (CuelistHTMLTest, TestDriverExportsTheLoadedShowsCuelist)
{
    auto* cl = addCuelist (1, "Act 1", { "Opening" });
    cl->cues.items[0]->goText->setValue ("Curtain");
    const File show = folder.getChildFile ("show.vesk");
    ASSERT_TRUE (engine.saveDocument (show).wasOk());
    const File html = folder.getChildFile ("out.html");

    ProcessRunner driver;
    // The driver is a process of its own, so it sees the cuelist only through the saved show. The
    // "1" after --export-html is the cuelist's id, and the free port keeps it off ports already in
    // use.
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--artnet-port", String (freePort()),
                                 "--load", show.getFullPathName(), "--export-html", "1", html.getFullPathName() }));
    ASSERT_EQ (driver.waitForExit (60000), 0) << driver.getOutput();
    MemoryBlock bytes;
    ASSERT_TRUE (html.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), String (cuelistHTMLOpeningPage));
    EXPECT_EQ (bytes.getSize(), strlen (cuelistHTMLOpeningPage));

    ProcessRunner missing;
    // No cuelist in the show has id 9, so the driver has to end with exit code 1.
    ASSERT_TRUE (missing.start ({ LUMIVAR_TEST_DRIVER_PATH, "--artnet-port", String (freePort()),
                                  "--load", show.getFullPathName(), "--export-html", "9", html.getFullPathName() }));
    EXPECT_EQ (missing.waitForExit (60000), 1) << missing.getOutput();
}

}
