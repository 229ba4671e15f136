#pragma once

#include <juce_core/juce_core.h>
#include <unistd.h>

namespace lumivar::test
{
    /** A folder name under the temporary directory that no other test process can pick.
        Parallel test processes start at the same moment: a name that is only "not there yet" would be picked by
        two of them, and the first to finish would delete the other's files. The process ID keeps them apart;
        the folder itself is not made. */
    inline juce::File uniqueTempFolder (const juce::String& prefix)
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile (prefix + "-" + juce::String ((juce::int64) ::getpid()), {}, false);
    }
}
