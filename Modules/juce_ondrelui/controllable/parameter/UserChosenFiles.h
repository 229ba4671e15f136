#pragma once

namespace juce
{

/** The files the user picked for file parameters in the program's own
    window (with "Browse..." or by typing the path), so that they can be told
    apart from paths that came from the network or from a project made
    elsewhere. Kept with the machine's preferences ("chosenFiles", the latest
    256) when the engine has them, so a project's own pictures stay the
    user's choice when it is opened again. Each file is kept as its real path
    (links resolved). Message thread. */
class UserChosenFiles
{
public:
    static void add (const File& file);

    /** The real paths, most recent first. */
    static StringArray getAll();

    static constexpr int maxFiles = 256;

private:
    UserChosenFiles() = delete;
};

} // namespace juce
