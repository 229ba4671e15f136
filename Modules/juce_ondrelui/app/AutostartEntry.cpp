/*
 * Switches the program's start with the desktop session on and off by writing, deleting and
 * reading one .desktop file. No state is cached: each call works out the path again through
 * getFile and looks at the disk, so changes made by the user or the desktop are seen at once.
 * setEnabled writes what createEntryText composes, and the Exec value passes through two layers of
 * escaping on the way.
 */
namespace juce
{

namespace
{
    // The escapes of a desktop-entry string value.
    String escapeDesktopString (const String& text)
    {
        // Builds a new string in one pass, so the backslashes it adds are not escaped again. A raw
        // line break would end the value and start another key.
        String escaped;
        for (auto c : text)
        {
            switch (c)
            {
                case '\\': escaped << "\\\\"; break;
                case '\n': escaped << "\\n"; break;
                case '\t': escaped << "\\t"; break;
                case '\r': escaped << "\\r"; break;
                default:   escaped << String::charToString (c); break;
            }
        }
        return escaped;
    }
}

AutostartEntry::AutostartEntry (const String& name, const File& program)
    : appName (name), executable (program)
{
}

File AutostartEntry::getFile() const
{
    const auto configHome = SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto folder = File::isAbsolutePath (configHome)
                          ? File (configHome)
                          : File::getSpecialLocation (File::userHomeDirectory).getChildFile (".config");

    // The file name drops characters that are illegal in names, slashes included, while the Name
    // line keeps the full text. The name is also the entry's identity: another appName means
    // another file.
    return folder.getChildFile ("autostart").getChildFile (File::createLegalFileName (appName) + ".desktop");
}

// Quoting comes first and string escaping second, the reverse of how the desktop reads it. For a$b
// the loop gives "a\$b" and the second step "a\\$b"; a single backslash ends up as four, and 5% as
// "5%%".
String AutostartEntry::quoteExecArgument (const String& argument)
{
    // Inside double quotes the desktop reads \" \` \$ \\ as the plain
    // character, and %% as a percent sign; the string escapes come on top.
    String quoted ("\"");
    for (auto c : argument)
    {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted << "\\";
        else if (c == '%')
            quoted << "%";
        quoted << String::charToString (c);
    }
    quoted << "\"";
    return escapeDesktopString (quoted);
}

String AutostartEntry::createEntryText() const
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + escapeDesktopString (appName) + "\n"
           "Exec=" + quoteExecArgument (executable.getFullPathName()) + "\n";
}

bool AutostartEntry::setEnabled (bool shouldStartWithSession)
{
    const auto file = getFile();

    if (! shouldStartWithSession)
    {
        // An entry that is already absent counts as removed, so disabling twice succeeds.
        if (! file.exists() || file.deleteFile())
            return true;
        Logger::writeToLog ("AutostartEntry: could not remove " + file.getFullPathName());
        return false;
    }

    // Checked before anything is written, so an entry already on disk stays as it was.
    if (! executable.existsAsFile())
    {
        Logger::writeToLog ("AutostartEntry: no program to start at " + executable.getFullPathName());
        return false;
    }

    // An existing folder counts as success. On failure the test below short-circuits and no write
    // is tried.
    const auto folder = file.getParentDirectory().createDirectory();
    const auto text = createEntryText().toStdString();
    if (folder.failed() || ! FileReplacer::replaceWithBytes (file, text.data(), text.size()))
    {
        Logger::writeToLog ("AutostartEntry: could not write " + file.getFullPathName()
                            + (folder.failed() ? ": " + folder.getErrorMessage() : String()));
        return false;
    }
    return true;
}

bool AutostartEntry::isEnabled() const
{
    const auto file = getFile();
    if (! file.existsAsFile())
        return false;

    StringArray lines;
    file.readLines (lines);
    // Spaces and tabs are dropped first, so "Hidden = true" matches too. The Exec line is not
    // compared with this executable: an entry for another location still counts as enabled.
    for (auto& line : lines)
        if (line.removeCharacters (" \t") == "Hidden=true")
            return false;
    return true;
}

} // namespace juce
