#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "helpers/TestPaths.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include "helpers/CurlGet.h"

using namespace juce;
using namespace lumivar::test;

// The example lines of docs/remote-control.md, read from the document and
// run through bash against the test driver playing the quick start's show,
// with the document's port 42000 replaced by a free one.
namespace
{
    /** The code lines (indented by four spaces) of the document, in order. */
    StringArray remoteDocsExampleLines (const File& document)
    {
        StringArray lines;
        for (auto& line : StringArray::fromLines (document.loadFileAsString()))
            if (line.startsWith ("    ") && line.trim().isNotEmpty())
                lines.add (line.trim());
        return lines;
    }

    /** What each example must leave: the grand master's value after it (-1:
        not read) and a text its output holds, white space left out. */
    struct RemoteDocsExample
    {
        const char* line;
        float grandMaster;
        const char* output;
    };

    const RemoteDocsExample remoteDocsExamples[] {
        { "oscsend 127.0.0.1 42000 /inputPanel/grandMaster f 0.5", 0.5f, "" },
        { "curl -s http://127.0.0.1:42000/inputPanel/grandMaster", -1.0f, "\"VALUE\":[0.5]" },
        { "oscsend 127.0.0.1 42000 /inputPanel/grandMaster/resetValue", 1.0f, "" },
        { "curl -s 'http://127.0.0.1:42000/?HOST_INFO'", -1.0f, "\"NAME\":\"Lumivar-first-show.vesk\"" },
    };

    /** "Grand Master" as the remote control's OSCQuery server tells it; -1 when it does not answer. */
    float remoteDocsGrandMaster (int port)
    {
        const auto value = JSON::parse (curlGet ("http://127.0.0.1:" + String (port) + "/inputPanel/grandMaster"))["VALUE"];
        return value.isArray() && value.size() == 1 ? (float) value[0] : -1.0f;
    }
}

TEST (RemoteControlDocsApp, TheDocumentsExamplesDoWhatItSays)
{
    const auto lines = remoteDocsExampleLines (File (sourceDir()).getChildFile ("docs/remote-control.md"));
    StringArray known;
    for (auto& e : remoteDocsExamples)
        known.add (e.line);
    ASSERT_EQ (lines, known) << "the document's examples changed: update this table";

    const int port = freePort();
    ASSERT_GT (port, 0);
    const auto folder = uniqueTempFolder ("remote-docs");
    const auto done = folder.getChildFile ("done");

    ProcessRunner driver;
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--load", File (sourceDir()).getChildFile ("docs/examples/first-show.vesk").getFullPathName(),
                                 "--remote-control", String (port), "--wait-for-file", done.getFullPathName(), "120" }));
    ASSERT_TRUE (driver.waitForOutput ("Server started on port " + String (port), 60000)) << driver.getOutput();

    for (auto& e : remoteDocsExamples)
    {
        SCOPED_TRACE (e.line);
        ProcessRunner shell;
        ASSERT_TRUE (shell.start ({ "/bin/bash", "-c", String (e.line).replace ("42000", String (port)) }));
        ASSERT_EQ (shell.waitForExit (20000), 0) << shell.getOutput();
        EXPECT_TRUE (shell.getOutput().removeCharacters (" \t\r\n").contains (e.output)) << shell.getOutput();
        if (e.grandMaster >= 0)
        {
            EXPECT_TRUE (waitFor ([&] { return remoteDocsGrandMaster (port) == e.grandMaster; }, 20000))
                << remoteDocsGrandMaster (port) << "\n" << driver.getOutput();
        }
    }

    ASSERT_TRUE (done.create());
    EXPECT_EQ (driver.waitForExit (30000), 0) << driver.getOutput();
    removeFolder (folder);
}
