#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/FileSizeLimit.h"
#include "helpers/TempFolder.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct FileReplacerWrite
    {
        const char* name;
        std::function<bool (const File&, const std::string&)> write;
        bool appends;
    };

    const FileReplacerWrite fileReplacerWrites[] = {
        { "bytes", [] (const File& f, const std::string& s) { return FileReplacer::replaceWithBytes (f, s.data(), s.size()); }, false },
        { "stream", [] (const File& f, const std::string& s)
          {
              return FileReplacer::replaceWithStream (f, [&s] (OutputStream& out) { return out.write (s.data(), s.size()); });
          }, false },
        { "append", [] (const File& f, const std::string& s) { return FileReplacer::appendBytes (f, s.data(), s.size()); }, true },
    };
}

// A disk that fills up during the write: the call says so and the file holds
// what it held, with nothing left beside it. With room, the bytes all land.
TEST (FileReplacer, AShortWriteFailsAndKeepsTheFile)
{
    const std::string old (300, 'o'), text (1000, 'n');
    for (auto& w : fileReplacerWrites)
    {
        const File folder = uniqueTempFolder ("lumivar-file-replacer");
        ASSERT_TRUE (folder.createDirectory());
        const File f = folder.getChildFile ("out.txt");
        ASSERT_TRUE (f.replaceWithText (old));

        {
            // Room for 100 bytes past the old file's end: neither a new copy
            // nor the whole append fits.
            const FileSizeLimit full ((rlim_t) old.size() + 100);
            EXPECT_FALSE (w.write (f, text)) << w.name;
        }
        EXPECT_EQ (f.loadFileAsString().toStdString(), old) << w.name;
        EXPECT_EQ (folder.findChildFiles (File::findFiles, false).size(), 1) << w.name << ": nothing beside it";

        EXPECT_TRUE (w.write (f, text)) << w.name;
        EXPECT_EQ (f.loadFileAsString().toStdString(), w.appends ? old + text : text) << w.name;
        folder.deleteRecursively();
    }
}

TEST (FileReplacer, RefusesFoldersAndMakesMissingOnes)
{
    const File folder = uniqueTempFolder ("lumivar-file-replacer");
    ASSERT_TRUE (folder.createDirectory());
    for (auto& w : fileReplacerWrites)
    {
        EXPECT_FALSE (w.write (folder, "x")) << w.name << ": a folder as the file";
        const File nested = folder.getChildFile (String ("new/") + w.name + ".txt");
        EXPECT_TRUE (w.write (nested, "x")) << w.name;
        EXPECT_EQ (nested.loadFileAsString(), "x") << w.name;
    }
    folder.deleteRecursively();
}
