#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{
    /** This process's threads named name (their /proc/self/task folders). A
        thread names itself once it runs; until then it bears its maker's name. */
    inline juce::Array<juce::File> threadsNamed (const juce::String& name)
    {
        juce::Array<juce::File> found;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == name)
                found.add (task);
        return found;
    }

    inline int countThreadsNamed (const juce::String& name)
    {
        return threadsNamed (name).size();
    }

    /** Whether a thread named name is blocked in a futex wait on address
        (x86-64: syscall 202, its first argument the futex word, which is the
        start of a glibc mutex). */
    inline bool threadWaitsOnFutex (const juce::String& name, const void* address)
    {
        for (const auto& task : threadsNamed (name))
        {
            const auto call = juce::StringArray::fromTokens (task.getChildFile ("syscall").loadFileAsString(), " ", "");
            if (call.size() > 1 && call[0] == "202"
                && (juce::pointer_sized_uint) call[1].getHexValue64() == (juce::pointer_sized_uint) address)
                return true;
        }
        return false;
    }
}
