/*
 * Checks how AutostartEntry writes, rewrites, reads and removes a desktop entry under the XDG
 * config folder, and how it quotes a program path for the Exec line. The fixture points
 * XDG_CONFIG_HOME into a fresh temporary folder before a test and puts the former state back
 * afterwards, so the account's own autostart entries stay untouched. The quoting test needs
 * neither folder nor environment and runs without the fixture.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include <cstdlib>
#include <unistd.h>
#include "helpers/TempFolder.h"

using namespace juce;

namespace
{
    class AutostartEntryTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = lumivar::test::uniqueTempFolder ("lumivar-autostart");
            ASSERT_TRUE (folder.createDirectory());
            configHome = folder.getChildFile ("config");
            // Copied into a String before setenv runs, because the pointer getenv returns may no
            // longer be valid once the variable is changed.
            if (auto* old = std::getenv ("XDG_CONFIG_HOME"))
                savedConfigHome = String (old);
            // An empty value and an unset variable both leave savedConfigHome empty; this flag
            // lets TearDown tell them apart.
            hadConfigHome = std::getenv ("XDG_CONFIG_HOME") != nullptr;
            ::setenv ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8(), 1);
        }

        void TearDown() override
        {
            if (hadConfigHome)
                ::setenv ("XDG_CONFIG_HOME", savedConfigHome.toRawUTF8(), 1);
            else
                ::unsetenv ("XDG_CONFIG_HOME");
            folder.deleteRecursively();
        }

        File folder, configHome;
        String savedConfigHome;
        bool hadConfigHome = false;
    };
}

TEST_F (AutostartEntryTest, EnableWritesTheEntryAndDisableRemovesIt)
{
    const auto program = folder.getChildFile ("My Lumivar/Lumivar");
    ASSERT_TRUE (program.create());
    AutostartEntry entry ("Lumivar", program);

    const auto file = configHome.getChildFile ("autostart/Lumivar.desktop");
    EXPECT_EQ (entry.getFile(), file);
    EXPECT_FALSE (entry.isEnabled());

    // The autostart folder does not exist yet.
    ASSERT_TRUE (entry.setEnabled (true));
    EXPECT_TRUE (entry.isEnabled());
    EXPECT_EQ (file.loadFileAsString(),
               "[Desktop Entry]\nType=Application\nName=Lumivar\nExec=\"" + program.getFullPathName() + "\"\n");

    // A moved program is found again: enabling rewrites the entry.
    const auto moved = folder.getChildFile ("Lumivar2");
    ASSERT_TRUE (moved.create());
    ASSERT_TRUE (AutostartEntry ("Lumivar", moved).setEnabled (true));
    EXPECT_TRUE (file.loadFileAsString().contains ("Exec=\"" + moved.getFullPathName() + "\"\n"));
    // Both programs use the name Lumivar, so the second enable must replace the first entry and
    // leave no other visible file beside it.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (File::findFilesAndDirectories | File::ignoreHiddenFiles), 1);

    ASSERT_TRUE (entry.setEnabled (false));
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (entry.isEnabled());
    EXPECT_TRUE (entry.setEnabled (false));
}

TEST_F (AutostartEntryTest, RefusesAMissingProgramAndHonoursAHiddenEntry)
{
    AutostartEntry missing ("Lumivar", folder.getChildFile ("nothing-here"));
    EXPECT_FALSE (missing.setEnabled (true));
    EXPECT_FALSE (missing.getFile().exists());

    // Makes the missing parent folders too, which replaceWithText does not do.
    ASSERT_TRUE (missing.getFile().create());
    ASSERT_TRUE (missing.getFile().replaceWithText ("[Desktop Entry]\nType=Application\nHidden=true\n"));
    EXPECT_FALSE (missing.isEnabled());
}

TEST_F (AutostartEntryTest, ConfigFolderFallsBackToHomeWhenUnsetOrRelative)
{
    const auto expected = File::getSpecialLocation (File::userHomeDirectory).getChildFile (".config/autostart/Lumivar.desktop");
    AutostartEntry entry ("Lumivar", folder);

    ::setenv ("XDG_CONFIG_HOME", "relative/config", 1);
    // The entry was built before the variable changed, so getFile has to read the environment at
    // the call, not in the constructor.
    EXPECT_EQ (entry.getFile(), expected);
    ::unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (entry.getFile(), expected);
}

TEST (AutostartEntry, ExecArgumentQuoting)
{
    // Expected texts as they appear in the file.
    struct Case { String path; String inFile; };
    // Two escapings add up: the quoted argument turns $ into \$, then the desktop file's string
    // rule doubles that backslash, giving \\$. A single backslash therefore ends up as four. A
    // percent sign is doubled because it would otherwise start a field code.
    const Case cases[] = {
        { "/usr/bin/Lumivar", R"("/usr/bin/Lumivar")" },
        { "/opt/My App/Lumivar", R"("/opt/My App/Lumivar")" },
        { "/opt/a$b", R"("/opt/a\\$b")" },
        { "/opt/a\\b", R"("/opt/a\\\\b")" },
        { "/opt/a\"b", R"("/opt/a\\"b")" },
        { "/opt/a`b", R"("/opt/a\\`b")" },
        { "/opt/100%", R"("/opt/100%%")" },
        { "/opt/a\nb", R"("/opt/a\nb")" },
    };
    for (auto& c : cases)
        EXPECT_EQ (AutostartEntry::quoteExecArgument (c.path), c.inFile) << c.path;
}
