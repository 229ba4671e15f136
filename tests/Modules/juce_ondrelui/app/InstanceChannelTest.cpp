/*
 * Tests the socket channel through which a second start of the program hands its command line to
 * the one already running. The first channel to claim a name in a folder becomes primary and
 * listens, a later one becomes secondary and sends, and a folder that cannot be used makes the
 * channel unavailable. Commands accepted by the primary reach its callback later on the message
 * thread, so the tests pump messages before they look at what was received. Raw socket helpers
 * stand in for clients that break the message format or belong to another user.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "helpers/MessageLoop.h"
#include "helpers/TempFolder.h"

using namespace juce;
using Role = InstanceChannel::Role;

namespace
{
    class InstanceChannelTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = lumivar::test::uniqueTempFolder ("lumivar-instance");
            ASSERT_TRUE (folder.createDirectory());
        }

        void TearDown() override { folder.deleteRecursively(); }

        // The callback holds a pointer to the fixture, so a channel using it must end before the
        // fixture does. The thread flag is and-ed, so a single delivery on a wrong thread keeps it
        // false.
        InstanceChannel::CommandLineCallback recorder()
        {
            return [this] (const String& commandLine) {
                received.add (commandLine);
                allOnMessageThread = allOnMessageThread && MessageManager::getInstance()->isThisTheMessageThread();
            };
        }

        static int fileMode (const File& f)
        {
            // Zero-initialised, so a failed lstat() gives mode 0, which matches none of the
            // expected modes. lstat() looks at a link itself and not at what it points to.
            struct stat info {};
            ::lstat (f.getFullPathName().toRawUTF8(), &info);
            return (int) (info.st_mode & 0777);
        }

        // Returns an open descriptor that the caller must close, or -1 when nobody is listening or
        // the path does not exist.
        static int connectTo (const File& socketFile)
        {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            socketFile.getFullPathName().copyToUTF8 (address.sun_path, sizeof (address.sun_path));
            const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
            if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
            {
                ::close (fd);
                return -1;
            }
            return fd;
        }

        /** Sends raw bytes as a client would and returns the primary's answer (0 for none). */
        static char sendRaw (const File& socketFile, const MemoryBlock& bytes)
        {
            // MSG_NOSIGNAL in the send below matters when the primary has already refused and
            // closed the connection: the write then fails with an error code, where a SIGPIPE
            // would end the whole test program.
            const int fd = connectTo (socketFile);
            if (fd < 0)
                return 0;
            ::send (fd, bytes.getData(), bytes.getSize(), MSG_NOSIGNAL);
            char answer = 0;
            // Blocks until an answer comes or the connection closes. The test calls this on the
            // message thread, so the primary has to answer without the help of that thread.
            if (::recv (fd, &answer, 1, 0) != 1)
                answer = 0;
            ::close (fd);
            return answer;
        }

        // Builds a message as a 4-byte length, highest byte first, followed by the body. A
        // declared size of 3 gives the bytes 0, 0, 0, 3. The size is passed separately from the
        // body so that a test can make the two disagree.
        static MemoryBlock message (uint32 declaredSize, const MemoryBlock& body)
        {
            const uint8 header[4] = { (uint8) (declaredSize >> 24), (uint8) (declaredSize >> 16),
                                      (uint8) (declaredSize >> 8), (uint8) declaredSize };
            MemoryBlock m (header, sizeof (header));
            m.append (body.getData(), body.getSize());
            return m;
        }

        File folder;
        StringArray received;
        bool allOnMessageThread = true;
    };
}

TEST_F (InstanceChannelTest, SecondInstanceHandsItsCommandLineToThePrimary)
{
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    // The folder has just been opened to 0755, so finding 0700 below shows that the channel itself
    // tightened it. The channel is held by pointer so that it can be ended in the middle of the
    // test.
    auto first = std::make_unique<InstanceChannel> (recorder(), folder);
    ASSERT_EQ (first->tryBecomePrimary ("LumivarTestA"), Role::primary);
    EXPECT_EQ (fileMode (folder), 0700);
    EXPECT_EQ (fileMode (first->getSocketFile()), 0600);

    InstanceChannel second (nullptr, folder);
    ASSERT_EQ (second.tryBecomePrimary ("LumivarTestA"), Role::secondary);

    // The literal is split after \xa9 because a hex escape takes in as many hex digits as follow,
    // and the "c" of "cial" would otherwise become part of it.
    const String unicodePath = "-f " + String (CharPointer_UTF8 ("/abs/Sp\xc3\xa9" "cial show.vesk"));
    EXPECT_TRUE (second.sendToPrimary ("-f /abs/show.vesk"));
    EXPECT_TRUE (second.sendToPrimary (unicodePath));
    // Accepted but not yet delivered: delivery is posted to the message thread.
    EXPECT_TRUE (received.isEmpty());

    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return received.size() == 2; }, 3000));
    EXPECT_EQ (received[0], "-f /abs/show.vesk");
    EXPECT_EQ (received[1], unicodePath);
    EXPECT_TRUE (allOnMessageThread);

    // Another application in the same folder is independent.
    InstanceChannel other (nullptr, folder);
    EXPECT_EQ (other.tryBecomePrimary ("LumivarTestB"), Role::primary);

    // When the primary ends, its socket goes and the next start takes its place.
    const auto socketFile = first->getSocketFile();
    // The file was copied out first, as the channel can no longer be asked once it is gone.
    first.reset();
    EXPECT_FALSE (socketFile.exists());
    // The role is not fixed for the life of the object: the same channel that was secondary above
    // can try again and win.
    EXPECT_EQ (second.tryBecomePrimary ("LumivarTestA"), Role::primary);
}

TEST_F (InstanceChannelTest, StaleSocketOfACrashedPrimaryIsTakenOver)
{
    // Has to be the very name the channel derives from its application name, or the leftover file
    // would not stand in its way.
    const auto socketFile = folder.getChildFile ("LumivarTestA.socket");
    {
        // A bound socket closed without unlinking is what a crash leaves.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        socketFile.getFullPathName().copyToUTF8 (address.sun_path, sizeof (address.sun_path));
        const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
        ::close (fd);
    }
    ASSERT_TRUE (socketFile.exists());
    // Confirms the state being tested: the file exists, but a connection to it fails.
    ASSERT_EQ (connectTo (socketFile), -1);

    InstanceChannel primary (recorder(), folder);
    ASSERT_EQ (primary.tryBecomePrimary ("LumivarTestA"), Role::primary);

    InstanceChannel second (nullptr, folder);
    // Being secondary requires a primary that answers, so this shows the taken-over socket is
    // really being served.
    ASSERT_EQ (second.tryBecomePrimary ("LumivarTestA"), Role::secondary);
    EXPECT_TRUE (second.sendToPrimary ("-f /abs/show.vesk"));
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return received.size() == 1; }, 3000));
}

TEST_F (InstanceChannelTest, BadMessagesAreRefusedAndThePrimaryKeepsServing)
{
    InstanceChannel primary (recorder(), folder);
    ASSERT_EQ (primary.tryBecomePrimary ("LumivarTestA"), Role::primary);

    // The bytes 0xff and 0xfe do not occur anywhere in valid UTF-8.
    const char invalidUtf8[] = { '-', 'f', ' ', '\xff', '\xfe' };
    const char withNul[] = { '-', 'f', 0, 'x' };
    struct Case { const char* name; MemoryBlock bytes; };
    // The first case declares one byte too many and sends no body, so the refusal must follow from
    // the length alone. The second declares 4294967295 bytes but sends 3. The last two have
    // correct lengths and fail on their content.
    const Case cases[] = {
        { "oversize", message (InstanceChannel::maxMessageBytes + 1, {}) },
        { "huge length", message (0xffffffffu, MemoryBlock ("abc", 3)) },
        { "not UTF-8", message (sizeof (invalidUtf8), MemoryBlock (invalidUtf8, sizeof (invalidUtf8))) },
        { "embedded NUL", message (sizeof (withNul), MemoryBlock (withNul, sizeof (withNul))) },
    };
    for (auto& c : cases)
        EXPECT_EQ (sendRaw (primary.getSocketFile(), c.bytes), InstanceChannel::refused) << c.name;

    // The sender refuses an oversize command line itself, and one at the limit passes.
    InstanceChannel second (nullptr, folder);
    ASSERT_EQ (second.tryBecomePrimary ("LumivarTestA"), Role::secondary);
    EXPECT_FALSE (second.sendToPrimary (String::repeatedString ("x", (int) InstanceChannel::maxMessageBytes + 1)));
    // ASCII characters take one byte each, so this is exactly the limit in bytes and one less than
    // the refused line above.
    EXPECT_TRUE (second.sendToPrimary (String::repeatedString ("y", (int) InstanceChannel::maxMessageBytes)));

    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return received.size() == 1; }, 3000));
    // Keeps pumping after the first delivery, so that a refused message delivered late would still
    // be counted.
    lumivar::test::pumpMessagesFor (50);
    ASSERT_EQ (received.size(), 1);
    EXPECT_EQ (received[0].length(), (int) InstanceChannel::maxMessageBytes);
}

TEST_F (InstanceChannelTest, UnsafeFolderDisablesTheChannel)
{
    const auto plainFile = folder.getChildFile ("not-a-folder");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));
    const auto realFolder = folder.getChildFile ("real");
    ASSERT_TRUE (realFolder.createDirectory());
    const auto link = folder.getChildFile ("link");
    ASSERT_TRUE (realFolder.createSymbolicLink (link, true));

    // The plain file is no folder at all. The link leads to a real, usable folder, so it is the
    // link itself that makes the channel unavailable.
    for (auto& runtimeFolder : { plainFile, link })
    {
        InstanceChannel channel (nullptr, runtimeFolder);
        EXPECT_EQ (channel.tryBecomePrimary ("LumivarTestA"), Role::unavailable) << runtimeFolder.getFullPathName();
        EXPECT_FALSE (channel.sendToPrimary ("-f /abs/show.vesk"));
    }
}

TEST_F (InstanceChannelTest, PeersOfOtherUsersAreRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";

    constexpr uid_t nobody = 65534;
    InstanceChannel primary (recorder(), folder);
    ASSERT_EQ (primary.tryBecomePrimary ("LumivarTestA"), Role::primary);

    // Opened up on purpose, so only the credential check stands in the way.
    ::chmod (folder.getFullPathName().toRawUTF8(), 0777);
    ::chmod (primary.getSocketFile().getFullPathName().toRawUTF8(), 0777);
    // Well formed, with a declared size equal to the body, so a refusal cannot be blamed on the
    // format.
    const auto bytes = message (3, MemoryBlock ("-f x", 3));

    const pid_t pid = ::fork();
    if (pid == 0)
    {
        // The group goes first, because after giving up the root user the process may no longer
        // change its group. The child leaves through _exit(), which skips destructors and exit
        // handlers: it holds copies of the parent's test objects, the primary among them.
        if (::setgid (nobody) != 0 || ::setuid (nobody) != 0)
            ::_exit (2);
        const char answer = sendRaw (primary.getSocketFile(), bytes);
        ::_exit (answer == InstanceChannel::refused ? 0 : answer == InstanceChannel::accepted ? 1 : 3);
    }
    ASSERT_GT (pid, 0);

    int status = 0;
    const auto deadline = Time::getMillisecondCounter() + 10000;
    // Polls without blocking so that a client stuck on its answer fails the test after 10 seconds.
    // It is then killed and reaped before FAIL() leaves the function.
    while (::waitpid (pid, &status, WNOHANG) == 0)
    {
        if (Time::getMillisecondCounter() > deadline)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, &status, 0);
            FAIL() << "the other user's client hung";
        }
        Thread::sleep (5);
    }

    // The exit status has a meaning only if the child ended by itself and not through a signal.
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0) << "1: accepted, 3: no answer";
    lumivar::test::pumpMessagesFor (50);
    EXPECT_TRUE (received.isEmpty());
}

TEST_F (InstanceChannelTest, WithoutARuntimeFolderEachHomeHasItsOwnChannel)
{
    // Puts an environment variable back when it goes out of scope. "had" tells an unset variable
    // from an empty one, and the value is copied because a later setenv() may invalidate the
    // pointer from getenv(). The members are initialised in declaration order, so "had" must stay
    // before "value".
    struct SavedVariable
    {
        explicit SavedVariable (const char* n) : name (n), had (std::getenv (n) != nullptr), value (had ? std::getenv (n) : "") {}
        ~SavedVariable()    { if (had) ::setenv (name, value.c_str(), 1); else ::unsetenv (name); }
        const char* name; bool had; std::string value;
    };
    const SavedVariable home ("HOME"), runtime ("XDG_RUNTIME_DIR");

    const File homeA = folder.getChildFile ("a"), homeB = folder.getChildFile ("b");
    ::unsetenv ("XDG_RUNTIME_DIR");
    ::setenv ("HOME", homeA.getFullPathName().toRawUTF8(), 1);
    const File folderA = InstanceChannel::getDefaultRuntimeFolder ("Lumivar");
    ::setenv ("HOME", homeB.getFullPathName().toRawUTF8(), 1);
    const File folderB = InstanceChannel::getDefaultRuntimeFolder ("Lumivar");

    EXPECT_TRUE (folderA.isAChildOf (homeA)) << folderA.getFullPathName();
    EXPECT_TRUE (folderB.isAChildOf (homeB)) << folderB.getFullPathName();

    // Two consoles of one user with different homes are both primary.
    InstanceChannel first (recorder(), folderA), second (recorder(), folderB);
    EXPECT_EQ (first.tryBecomePrimary ("Lumivar"), Role::primary);
    EXPECT_EQ (second.tryBecomePrimary ("Lumivar"), Role::primary);
    // The test creates neither home folder, so this one was made by the code under test.
    EXPECT_EQ (fileMode (folderA), 0700);

    // A runtime folder, when there is one, is still the place.
    ::setenv ("XDG_RUNTIME_DIR", folder.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (InstanceChannel::getDefaultRuntimeFolder ("Lumivar"), folder);
}
