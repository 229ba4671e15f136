#pragma once

#include <juce_core/juce_core.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include "helpers/FreePort.h"
#include "helpers/TempFolder.h"
#include "helpers/WebSocketTestClient.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lumivar::test
{

/** Debian's headless Chromium, driven over the DevTools protocol with the
    tests' Beast WebSocket client: navigate, evaluate, click, screenshot.

    It runs in a process group of its own, with a temporary profile and home,
    and is ended (SIGTERM, then SIGKILL after a bound) with its helpers when
    this object goes. Every call is bounded; none waits on the clock to prove
    anything but polls a condition. The calls block: a test whose server
    answers on the message thread makes them from another thread. */
class ChromiumDriver
{
public:
    ChromiumDriver() = default;

    ~ChromiumDriver()
    {
        page.reset();
        if (pid > 0)
        {
            ::kill (-pid, SIGTERM);
            reap (15000);
            // Its renderers and helpers are in its group; the browser may have left them behind.
            ::kill (-pid, SIGKILL);
            reap (15000);
        }
        if (folder.exists())
            folder.deleteRecursively();
    }

    static bool isInstalled()     { return juce::File ("/usr/bin/chromium").existsAsFile(); }

    /** Starts the browser and attaches to its first page; false when it did not come up in time. */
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

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (juce::Time::getMillisecondCounter() < deadline && isAlive())
        {
            const auto path = findPagePath();
            if (! path.empty())
            {
                try
                {
                    page = std::make_unique<WebSocketTestClient> (debugPort, std::string(), "127.0.0.1", path);
                    return true;
                }
                catch (const std::exception&) {}
            }
            juce::Thread::sleep (100);   // polling for the browser to listen
        }
        return false;
    }

    /** The "result" of a command; void when it failed or no answer came in time. */
    juce::var call (const juce::String& method, const juce::var& params = juce::var (new juce::DynamicObject()), int timeoutMs = 30000)
    {
        if (page == nullptr)
            return {};
        const int id = ++lastId;
        juce::var message (new juce::DynamicObject());
        message.getDynamicObject()->setProperty ("id", id);
        message.getDynamicObject()->setProperty ("method", method);
        message.getDynamicObject()->setProperty ("params", params);
        page->sendText (juce::JSON::toString (message, true));

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        for (;;)
        {
            const int left = (int) deadline - (int) juce::Time::getMillisecondCounter();
            if (left <= 0)
                return {};
            boost::beast::flat_buffer buffer;
            if (page->read (buffer, left))
                return {};
            auto answer = juce::JSON::parse (juce::String (boost::beast::buffers_to_string (buffer.data())));
            if ((int) answer["id"] == id)   // events have no id
                return answer.hasProperty ("error") ? juce::var() : answer["result"];
        }
    }

    bool navigate (const juce::String& url)
    {
        return call ("Page.navigate", object ({ { "url", url } })).isObject();
    }

    /** The value of a JavaScript expression in the page (returned by value). */
    juce::var evaluate (const juce::String& expression)
    {
        auto r = call ("Runtime.evaluate", object ({ { "expression", expression }, { "returnByValue", true }, { "awaitPromise", true } }));
        return r["result"]["value"];
    }

    /** Polls the expression until it is true, within the bound. */
    bool waitUntil (const juce::String& expression, int timeoutMs = 30000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        for (;;)
        {
            if (evaluate (expression).equals (true))
                return true;
            if (juce::Time::getMillisecondCounter() >= deadline || ! isAlive())
                return false;
            juce::Thread::sleep (50);   // polling the page
        }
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

        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        // Nothing else of this process: Asio's sockets are inheritable, and a
        // browser holding a server's listening socket keeps its port taken.
        posix_spawn_file_actions_addclosefrom_np (&actions, 3);
        posix_spawnattr_init (&attributes);
        posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup (&attributes, 0);
        const int result = ::posix_spawn (&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy (&actions);
        posix_spawnattr_destroy (&attributes);
        if (result != 0)
            pid = -1;
        return pid > 0;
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

    /** Waits for the browser's own process to end, within the bound. */
    bool reap (int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (isAlive())
        {
            if (juce::Time::getMillisecondCounter() >= deadline)
                return false;
            juce::Thread::sleep (20);   // polling for the exit
        }
        return true;
    }

    /** The WebSocket path of the first page target; empty until the browser answers. */
    std::string findPagePath()
    {
        namespace http = boost::beast::http;
        try
        {
            boost::asio::io_context ioc;
            boost::beast::tcp_stream stream (ioc);
            stream.expires_after (std::chrono::seconds (5));
            stream.connect (boost::asio::ip::tcp::endpoint (boost::asio::ip::make_address ("127.0.0.1"), (unsigned short) debugPort));
            http::request<http::empty_body> request (http::verb::get, "/json/list", 11);
            request.set (http::field::host, "127.0.0.1:" + std::to_string (debugPort));
            http::write (stream, request);
            boost::beast::flat_buffer buffer;
            http::response<http::string_body> response;
            http::read (stream, buffer, response);

            auto list = juce::JSON::parse (juce::String (response.body()));
            for (int i = 0; i < list.size(); ++i)
                if (list[i]["type"].toString() == "page")
                {
                    auto url = list[i]["webSocketDebuggerUrl"].toString();
                    return url.fromFirstOccurrenceOf ("127.0.0.1:" + juce::String (debugPort), false, false).toStdString();
                }
        }
        catch (const std::exception&) {}
        return {};
    }

    pid_t pid = -1;
    bool exited = false;
    int debugPort = 0;
    int lastId = 0;
    juce::File folder;
    std::unique_ptr<WebSocketTestClient> page;
};

} // namespace lumivar::test
