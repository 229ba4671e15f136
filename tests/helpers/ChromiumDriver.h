#pragma once

#include <juce_core/juce_core.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include "helpers/FreePort.h"
#include "helpers/TempFolder.h"
#include "helpers/WebSocketTestClient.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

extern char** environ;

namespace lumivar::test
{

/** Debian's headless Chromium, driven over the DevTools protocol with the
    tests' Beast WebSocket client: navigate, evaluate, click, screenshot.

    It runs in a process group of its own, with a temporary profile and home,
    and is ended (SIGTERM, then SIGKILL after a bound) with its helpers when
    this object goes. Every call is bounded and waits on an event: the
    browser's announcement of its DevTools port, an answer, a change of the
    page, the process's end. The calls block: a test whose server answers on
    the message thread makes them from another thread. */
class ChromiumDriver
{
public:
    ChromiumDriver() = default;

    ~ChromiumDriver()
    {
        page.reset();
        browser.reset();
        if (pid > 0)
        {
            ::kill (-pid, SIGTERM);
            reap (15000);
            // Its renderers and helpers are in its group; the browser may have left them behind.
            ::kill (-pid, SIGKILL);
            reap (15000);
        }
        if (drainer.joinable())
        {
            // A helper outside the group may still hold the output open: the drainer is told to stop.
            const uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write (stopDraining, &one, sizeof (one));
            drainer.join();
        }
        if (stopDraining >= 0)
            ::close (stopDraining);
        if (output >= 0)
            ::close (output);
        if (folder.exists())
            folder.deleteRecursively();
    }

    static bool isInstalled()     { return juce::File ("/usr/bin/chromium").existsAsFile(); }

    /** Starts the browser and opens a page of its own; false when it did not come up in time. */
    bool start (int timeoutMs = 60000)
    {
        debugPort = freePort();
        folder = uniqueTempFolder ("chromium");
        if (debugPort <= 0 || ! folder.createDirectory())
            return false;

        std::vector<std::string> args { "/usr/bin/chromium", "--headless", "--remote-debugging-port=" + std::to_string (debugPort),
                                        "--user-data-dir=" + folder.getChildFile ("profile").getFullPathName().toStdString(),
                                        "--disable-gpu", "--no-first-run", "--disable-background-networking",
                                        "--disable-component-update", "--disable-sync", "--disable-quic",
                                        "--window-size=1400,1000", "about:blank" };
        // Chromium's sandbox refuses root; anyone else keeps it.
        if (::geteuid() == 0)
            args.insert (args.begin() + 1, "--no-sandbox");
        if (! spawn (args))
            return false;

        try
        {
            const auto browserPath = readBrowserPath (timeoutMs);
            if (browserPath.empty())
                return false;
            browser = std::make_unique<WebSocketTestClient> (debugPort, std::string(), "127.0.0.1", browserPath);
            const auto target = callOn (*browser, "Target.createTarget",
                                        object ({ { "url", "about:blank" } }), timeoutMs)["targetId"].toString();
            if (target.isEmpty())
                return false;
            page = std::make_unique<WebSocketTestClient> (debugPort, std::string(), "127.0.0.1", "/devtools/page/" + target.toStdString());
            return true;
        }
        catch (const std::exception&)
        {
            return false;
        }
    }

    /** The "result" of a command to the page; void when it failed or no answer came in time. */
    juce::var call (const juce::String& method, const juce::var& params = juce::var (new juce::DynamicObject()), int timeoutMs = 30000)
    {
        return page != nullptr ? callOn (*page, method, params, timeoutMs) : juce::var();
    }

    bool navigate (const juce::String& url)
    {
        return call ("Page.navigate", object ({ { "url", url } })).isObject();
    }

    /** The value of a JavaScript expression in the page (returned by value; a promise is awaited). */
    juce::var evaluate (const juce::String& expression, int timeoutMs = 30000)
    {
        auto r = call ("Runtime.evaluate", object ({ { "expression", expression }, { "returnByValue", true }, { "awaitPromise", true } }),
                       timeoutMs);
        return r["result"]["value"];
    }

    /** True once the expression is true, within the bound: the page checks it
        at once and again after every change of its document. */
    bool waitUntil (const juce::String& expression, int timeoutMs = 30000)
    {
        const juce::String script = "new Promise ((resolve) => {"
            " const holds = () => { try { return !! (" + expression + "); } catch (e) { return false; } };"
            " if (holds ()) return resolve (true);"
            " let timer = null;"
            " const observer = new MutationObserver (() => { if (holds ()) { observer.disconnect (); clearTimeout (timer); resolve (true); } });"
            " observer.observe (document, { subtree: true, childList: true, attributes: true, characterData: true });"
            " timer = setTimeout (() => { observer.disconnect (); resolve (holds ()); }, " + juce::String (timeoutMs) + ");"
            " })";
        return evaluate (script, timeoutMs + 15000).equals (true);
    }

    /** A left click at a point of the page's viewport, as a mouse gives it. */
    bool click (double x, double y)
    {
        auto mouse = [&] (const char* type, int buttons)
        {
            return call ("Input.dispatchMouseEvent", object ({ { "type", type }, { "x", x }, { "y", y }, { "button", "left" },
                                                              { "buttons", buttons }, { "clickCount", 1 } })).isObject();
        };
        return mouse ("mouseMoved", 0) && mouse ("mousePressed", 1) && mouse ("mouseReleased", 0);
    }

    /** The page as PNG; empty on failure. */
    juce::MemoryBlock screenshot()
    {
        juce::MemoryBlock png;
        auto data = call ("Page.captureScreenshot", object ({ { "format", "png" } }))["data"].toString();
        juce::MemoryOutputStream out (png, false);
        if (data.isEmpty() || ! juce::Base64::convertFromBase64 (out, data))
            return {};
        out.flush();
        return png;
    }

    static juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        juce::var v (new juce::DynamicObject());
        for (auto& [name, value] : properties)
            v.getDynamicObject()->setProperty (name, value);
        return v;
    }

private:
    bool spawn (const std::vector<std::string>& args)
    {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);

        // The same environment with a home of its own, so nothing lands in the user's.
        const std::string home = "HOME=" + folder.getFullPathName().toStdString();
        std::vector<std::string> env { home };
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp (*e, "HOME=", 5) != 0)
                env.push_back (*e);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back (const_cast<char*> (e.c_str()));
        envp.push_back (nullptr);

        // Its error output comes to us: the browser announces its DevTools endpoint there.
        int pipeEnds[2] = { -1, -1 };
        if (::pipe2 (pipeEnds, O_CLOEXEC) != 0)
            return false;

        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], 2);
        // Nothing else of this process: Asio's sockets are inheritable, and a
        // browser holding a server's listening socket keeps its port taken.
        posix_spawn_file_actions_addclosefrom_np (&actions, 3);
        posix_spawnattr_init (&attributes);
        posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup (&attributes, 0);
        const int result = ::posix_spawn (&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy (&actions);
        posix_spawnattr_destroy (&attributes);
        ::close (pipeEnds[1]);
        output = pipeEnds[0];
        if (result != 0)
            pid = -1;
        return pid > 0;
    }

    /** The browser's WebSocket path from its "DevTools listening on" line;
        empty when the line did not come within the bound. Its later output is
        drained, so a full pipe never stops the browser. */
    std::string readBrowserPath (int timeoutMs)
    {
        const std::string announcement = "DevTools listening on ws://127.0.0.1:" + std::to_string (debugPort);
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        std::string text;
        for (;;)
        {
            const auto at = text.find (announcement);
            const auto end = at == std::string::npos ? std::string::npos : text.find ('\n', at);
            if (end != std::string::npos)
            {
                auto path = text.substr (at + announcement.size(), end - at - announcement.size());
                while (! path.empty() && (path.back() == '\r' || path.back() == ' '))
                    path.pop_back();
                stopDraining = ::eventfd (0, EFD_CLOEXEC);
                if (stopDraining < 0)
                    return {};
                drainer = std::thread ([fd = output, stop = stopDraining]
                {
                    pollfd watched[2] { { fd, POLLIN, 0 }, { stop, POLLIN, 0 } };
                    char discarded[4096];
                    for (;;)
                    {
                        const int ready = ::poll (watched, 2, -1);
                        if (ready < 0 && errno == EINTR)
                            continue;
                        if (ready <= 0 || watched[1].revents != 0 || ::read (fd, discarded, sizeof (discarded)) <= 0)
                            return;
                    }
                });
                return path;
            }

            const int left = (int) (deadline - juce::Time::getMillisecondCounter());
            pollfd readable { output, POLLIN, 0 };
            const int ready = left > 0 ? ::poll (&readable, 1, left) : 0;
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return {};
            char chunk[4096];
            const auto n = ::read (output, chunk, sizeof (chunk));
            if (n <= 0)
                return {};   // the browser ended
            text.append (chunk, (size_t) n);
        }
    }

    /** The "result" of a command on one connection (page or browser). */
    juce::var callOn (WebSocketTestClient& client, const juce::String& method, const juce::var& params, int timeoutMs)
    {
        const int id = ++lastId;
        juce::var message (new juce::DynamicObject());
        message.getDynamicObject()->setProperty ("id", id);
        message.getDynamicObject()->setProperty ("method", method);
        message.getDynamicObject()->setProperty ("params", params);
        client.sendText (juce::JSON::toString (message, true));

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        for (;;)
        {
            const int left = (int) deadline - (int) juce::Time::getMillisecondCounter();
            if (left <= 0)
                return {};
            boost::beast::flat_buffer buffer;
            if (client.read (buffer, left))
                return {};
            auto answer = juce::JSON::parse (juce::String (boost::beast::buffers_to_string (buffer.data())));
            if ((int) answer["id"] == id)   // events have no id
                return answer.hasProperty ("error") ? juce::var() : answer["result"];
        }
    }

    bool isAlive()
    {
        if (pid <= 0 || exited)
            return false;
        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) == pid)
            exited = true;
        return ! exited;
    }

    /** Waits for the browser's own process to end (its pidfd turns readable), within the bound. */
    bool reap (int timeoutMs)
    {
        if (! isAlive())
            return true;
        const int fd = (int) ::syscall (SYS_pidfd_open, pid, 0);
        if (fd >= 0)
        {
            pollfd ended { fd, POLLIN, 0 };
            ::poll (&ended, 1, timeoutMs);
            ::close (fd);
        }
        return ! isAlive();
    }

    pid_t pid = -1;
    bool exited = false;
    int debugPort = 0;
    int lastId = 0;
    int output = -1, stopDraining = -1;
    std::thread drainer;
    juce::File folder;
    std::unique_ptr<WebSocketTestClient> browser, page;
};

} // namespace lumivar::test
