/*
 * Checks the CSV export of the patch at three levels: the text built from the current project, the
 * file written from it, and the file a separate driver process writes after loading a saved show.
 * The helpers fill the manager singletons, and the writer is handed no project, just a target
 * file. The example text is the expected content in both file tests, so it has to change together
 * with buildExample().
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Fixture/PatchCSVWriter.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"
#include "helpers/FreePort.h"

using namespace juce;
using namespace lumivar::test;

namespace
{

struct PatchCSVTest : public ConsoleEngineTest
{
    // The name is set once the interface is in the list. The pointer passed in comes back, so a
    // caller can patch fixtures to it.
    Interface* addInterface (Interface* i, const String& name)
    {
        InterfaceManager::getInstance()->addItem (i, var(), false);
        i->setNiceName (name);
        return i;
    }

    // The cast holds because addInterface returns the very object created here.
    DMXInterface* addDMX (const String& name)   { return static_cast<DMXInterface*> (addInterface (new DMXInterface(), name)); }

    FixtureType* addType (const String& name)
    {
        auto* t = FixtureTypeManager::getInstance()->addItem (nullptr, var(), false);
        t->setNiceName (name);
        return t;
    }

    // The ID must be free, or the fixture slides to another one and the expected rows no longer
    // fit. A null type leaves the fixture without one, which gives an empty type column.
    Fixture* addFixture (int id, const String& name, FixtureType* type)
    {
        auto* f = FixtureManager::getInstance()->addItem (nullptr, var(), false);
        f->id->setValue (id);
        f->userName->setValue (name);
        if (type != nullptr)
            f->devTypeParam->setTargetContainer (type);
        return f;
    }

    // A null interface gives a patch that has an address but no target.
    static void patch (Fixture* f, Interface* on, int address)
    {
        auto* p = f->patchs.addItem (nullptr, var(), false);
        p->targetInterface->setTargetContainer (on);
        p->address->setValue (address);
    }

    /** The project of the export's own example. */
    void buildExample()
    {
        // Nothing is patched here. It takes the first DMX place, so that address 17 on Universe B
        // is written as 2.17.
        addDMX ("Universe A");
        auto* b = addDMX ("Universe B");
        auto* par = addType ("PAR");
        patch (addFixture (1, "Front", par), b, 17);
        addFixture (2, "Back", par);
    }

    // Back has no patch and still gets a row, with its last three fields empty.
    static constexpr const char* example = "ID,Name,Fixture type,Universe,Address,Long Address\n"
                                           "1,Front,PAR,Universe B,17,2.17\n"
                                           "2,Back,PAR,,,\n";
};

} // namespace

// The rows of the export, one case a project: N counts DMX interfaces only,
// a non-DMX patch keeps its address, and only fields that need it are quoted.
TEST_F (PatchCSVTest, RowsFollowTheFixturesAndTheirPatches)
{
    // The header ends with its own line break, so rows can be appended to it directly.
    const String header = PatchCSVWriter::header;
    EXPECT_EQ (PatchCSVWriter::buildText(), header) << "an empty project";

    // The MIDI and OSC interfaces are put between the DMX ones on purpose: Floor is fourth in the
    // list but second among DMX interfaces, so address 12 there becomes 2.12.
    addInterface (new MIDIInterface(), "Keys");
    auto* first = addDMX ("Stage");
    auto* osc = addInterface (new OSCInterface(), "Remote");
    auto* second = addDMX ("Floor");
    auto* par = addType ("PAR");

    patch (addFixture (1, "Wash", par), second, 12);
    patch (addFixture (2, "Remote one", nullptr), osc, 5);
    // Two patches give two rows with the same ID, name and type. Address 0 is written as it is, 0
    // and 2.0, and not as an empty field.
    auto* two = addFixture (3, "Two", par);
    patch (two, first, 1);
    patch (two, second, 0);
    patch (addFixture (4, "Loose", par), nullptr, 9);
    // These three names need quotes for different reasons: a comma, a quote, which is also
    // doubled, and a line break, which stays inside the field.
    addFixture (5, "Left, front", par);
    addFixture (6, "The \"big\" one", par);
    addFixture (7, "Line\nbreak", par);

    EXPECT_EQ (PatchCSVWriter::buildText(),
               header
               + "1,Wash,PAR,Floor,12,2.12\n"
                 "2,Remote one,,,5,\n"
                 "3,Two,PAR,Stage,1,1.1\n"
                 "3,Two,PAR,Floor,0,2.0\n"
                 "4,Loose,PAR,,9,\n"
                 "5,\"Left, front\",PAR,,,\n"
                 "6,\"The \"\"big\"\" one\",PAR,,,\n"
                 "7,\"Line\nbreak\",PAR,,,\n");

    struct Case { const char* text; const char* written; };
    // The lone quote becomes four characters: the opening quote, the doubled one and the closing
    // one. Empty text stays empty, without quotes.
    for (auto c : { Case { "plain", "plain" }, Case { "a,b", "\"a,b\"" }, Case { "cr\r", "\"cr\r\"" },
                    Case { "\"", "\"\"\"\"" }, Case { "", "" } })
        EXPECT_EQ (PatchCSVWriter::field (c.text), String (c.written)) << c.text;
}

// The file: exactly the text (no byte-order mark, no zero byte), an old file
// replaced whole, and a failed write logged with the old content kept.
TEST_F (PatchCSVTest, FileIsReplacedWholeOrKept)
{
    buildExample();
    const File f = folder.getChildFile ("patch.csv");
    // 1200 bytes, far longer than the export, so any of the old content left behind the new text
    // would show in the size below.
    ASSERT_TRUE (f.replaceWithText (String::repeatedString ("old content\n", 100)));
    ASSERT_TRUE (PatchCSVWriter::writeToFile (f).wasOk());
    MemoryBlock bytes;
    ASSERT_TRUE (f.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), String (example));
    // The size is checked as well because a comparison as strings can miss a zero byte at the end.
    EXPECT_EQ (bytes.getSize(), strlen (example));
    // Has to come before the failing writes below, which log errors.
    EXPECT_FALSE (loggedError());

    const File blocked = folder.getChildFile ("plain-file");
    ASSERT_TRUE (blocked.replaceWithText ("keep"));
    EXPECT_FALSE (PatchCSVWriter::writeToFile (blocked.getChildFile ("patch.csv")).wasOk()) << "a file as its folder";
    EXPECT_FALSE (PatchCSVWriter::writeToFile (folder).wasOk()) << "a folder as the file";
    EXPECT_TRUE (log.anyLineContains ("Error saving document, please try again"));
    EXPECT_TRUE (log.anyLineContains ("PatchSheet"));
    EXPECT_EQ (blocked.loadFileAsString(), "keep");
    // The one file is patch.csv from the successful write; a leftover with that extension from the
    // two failed ones would raise the count.
    EXPECT_EQ (folder.findChildFiles (File::findFiles, false, "*.csv").size(), 1) << "no file left half written";
}

// The test driver's --export-csv writes the loaded show's patch.
TEST_F (PatchCSVTest, TestDriverExportsTheLoadedShow)
{
    buildExample();
    const File show = folder.getChildFile ("show.vesk");
    // The driver is another process and knows the project just from this file, so the show has to
    // be saved before the start.
    ASSERT_TRUE (engine.saveDocument (show).wasOk());
    const File csv = folder.getChildFile ("out.csv");

    ProcessRunner driver;
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--artnet-port", String (freePort()),
                                 "--load", show.getFullPathName(), "--export-csv", csv.getFullPathName() }));
    ASSERT_EQ (driver.waitForExit (60000), 0) << driver.getOutput();
    MemoryBlock bytes;
    ASSERT_TRUE (csv.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), String (example));
    EXPECT_EQ (bytes.getSize(), strlen (example));
}
