#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <vector>

// Wireshark's own Art-Net and E1.31 dissectors read a capture of our packets.
// They know nothing of our code, so they catch layout faults our tests share.
namespace lumivar::test
{
    using juce::File;
    using juce::String;
    using juce::StringArray;

    inline File findTshark()
    {
        for (auto& dir : StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin"), ":", ""))
        {
            const File candidate (File::isAbsolutePath (dir) ? File (dir).getChildFile ("tshark") : File());
            if (candidate.existsAsFile())
                return candidate;
        }
        return {};
    }

    /** One row per frame, one column per field, as tshark prints them. */
    inline std::vector<StringArray> dissect (const File& tshark, const File& capture, const StringArray& fields)
    {
        StringArray args { tshark.getFullPathName(), "-n", "-r", capture.getFullPathName(),
                           "-o", "acn.dmx_enable:TRUE", "--enable-heuristic", "acn",
                           "-T", "fields", "-E", "separator=/t", "-E", "occurrence=a", "-E", "aggregator=;" };
        for (auto& f : fields)
            args.addArray ({ "-e", f });

        juce::ChildProcess process;
        std::vector<StringArray> rows;
        if (! process.start (args, juce::ChildProcess::wantStdOut))
            return rows;

        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (30000);
        EXPECT_EQ (process.getExitCode(), 0u) << output;

        for (auto& line : StringArray::fromLines (output.trim()))
        {
            StringArray row;
            row.addTokens (line, "\t", "");
            while (row.size() < fields.size())
                row.add ({});
            rows.push_back (row);
        }
        return rows;
    }
} // namespace lumivar::test
