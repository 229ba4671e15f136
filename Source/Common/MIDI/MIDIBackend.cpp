/*
 * Picks the backend for the whole process: a test's while one is installed, else one chosen from
 * the environment at first need.
 */
#include "MIDIBackend.h"
#include "FakeMIDIBackend.h"
#include "JUCEMIDIBackend.h"

using namespace juce;

namespace
{
    std::atomic<MIDIBackend*> testBackend { nullptr };
}

MIDIBackend& MIDIBackend::get()
{
    if (auto* b = testBackend.load())
        return *b;

    // Chosen once per run; never deleted: MIDI threads may outlive every owner.
    static MIDIBackend* chosen = []() -> MIDIBackend*
    {
        // A relative DIR is resolved against the working directory; an absolute one is used as it
        // is.
        const String dir = SystemStats::getEnvironmentVariable ("LUMIVAR_FAKE_MIDI", {});
        if (dir.isNotEmpty())
            return new FakeMIDIBackend (File::getCurrentWorkingDirectory().getChildFile (dir));
        return new JUCEMIDIBackend();
    }();

    return *chosen;
}

void MIDIBackend::setForTests (MIDIBackend* backend)
{
    testBackend = backend;
}
