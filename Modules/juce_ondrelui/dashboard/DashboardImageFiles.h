#pragma once

namespace juce
{

/** The pictures the dashboard server hands out through "/fileData" (the
    backgrounds, custom and toggle images the dashboards show): only a
    regular image file (PNG, JPEG, GIF, BMP or WebP, by its name and by its
    first bytes) of at most maxBytes that lies in the project's folder or
    that the user chose in the program's window (UserChosenFiles). A path set
    from the network, or by a project made elsewhere ("../secret.png"), that
    leads anywhere else is refused.

    What the tree and the preferences say is read on the message thread
    (`where`); the disk is touched only by `read`, on another thread, so a
    FIFO or a slow disk never holds the program. */
class DashboardImageFiles
{
public:
    /** A file named by a parameter, and where files may lie, as plain values. */
    struct Source
    {
        File file;
        File projectFolder;         // none while the project has no file
        StringArray chosenByUser;   // real paths
    };

    /** Message thread. */
    static Source where (FileParameter& parameter);

    /** Reads the file when it may be served; otherwise says why not, for a log line. */
    static Result read (const Source& source, MemoryBlock& bytes);

    static bool hasImageName (const File& file);
    static bool hasImageSignature (const MemoryBlock& bytes);

    static constexpr int64 maxBytes = (int64) 16 << 20;

private:
    DashboardImageFiles() = delete;
};

} // namespace juce
