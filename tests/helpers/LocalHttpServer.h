#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{

/** Python's http.server serving a temporary folder on 127.0.0.1 at a free
    port, for tests of code that fetches from the network. It is stopped
    (killed) when this object goes; starting waits at most a few seconds. */
class LocalHttpServer
{
public:
    LocalHttpServer()
    {
        folder = juce::File::createTempFile ("http");
        folder.createDirectory();
    }

    ~LocalHttpServer()
    {
        process.kill();
        folder.deleteRecursively();
    }

    /** Starts the server; false when python3 is missing or it did not come up. */
    bool start (int timeoutMs = 15000)
    {
        if (! process.start (juce::StringArray { "python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                                 "--directory", folder.getFullPathName() }))
            return false;

        // It prints "Serving HTTP on 127.0.0.1 port N ..." once it listens.
        juce::String output;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        // One byte at a time: a larger read waits until the buffer is full.
        while (juce::Time::getMillisecondCounter() < deadline && process.isRunning())
        {
            char c = 0;
            if (process.readProcessOutput (&c, 1) != 1)
                break;
            output += c;

            const auto at = output.indexOf (" port ");
            if (at >= 0 && output.substring (at).containsChar ('('))
            {
                port = output.substring (at + 6).getIntValue();
                return port > 0;
            }
        }
        return false;
    }

    juce::File getFolder() const          { return folder; }
    juce::String getBaseURL() const       { return "http://127.0.0.1:" + juce::String (port) + "/"; }
    juce::String urlFor (const juce::String& name) const   { return getBaseURL() + name; }

    /** Puts a file with that content where the server finds it. */
    bool serve (const juce::String& name, const juce::String& content)
    {
        return folder.getChildFile (name).replaceWithText (content);
    }

    bool serveBytes (const juce::String& name, size_t size)
    {
        juce::MemoryBlock block (size, true);
        return folder.getChildFile (name).replaceWithData (block.getData(), block.getSize());
    }

private:
    juce::ChildProcess process;
    juce::File folder;
    int port = 0;
};

} // namespace lumivar::test
