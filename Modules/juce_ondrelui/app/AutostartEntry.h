#pragma once

namespace juce
{

/** Starting the program with the desktop session: an XDG autostart entry,
    $XDG_CONFIG_HOME/autostart/<appName>.desktop (~/.config when the variable
    is unset or not absolute), whose Exec line starts the given executable. */
class AutostartEntry
{
public:
    explicit AutostartEntry (const String& appName,
                             const File& executable = File::getSpecialLocation (File::currentExecutableFile));

    File getFile() const;

    /** Writes the entry (replacing an older one, so a moved program is found
        again) or removes it. Writing is atomic. Returns false, with a logged
        error, when the file could not be written or removed. */
    bool setEnabled (bool shouldStartWithSession);

    /** True when the entry exists and is not hidden (Hidden=true is how a
        user or a desktop turns an entry off without deleting it). */
    bool isEnabled() const;

    /** The text of the entry. */
    String createEntryText() const;

    /** One Exec argument, quoted and escaped so the desktop reads back
        exactly the given text. */
    static String quoteExecArgument (const String& argument);

private:
    String appName;
    File executable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutostartEntry)
};

} // namespace juce
