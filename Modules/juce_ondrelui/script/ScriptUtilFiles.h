#pragma once

namespace juce
{

/** The "util" functions for well-known folders, the project's file, reading
    and writing files and listing folders. A relative path is taken from the
    saved project's folder (or the this-object's "scriptPath"); writes land
    beside the target first and replace it only once complete. */
class ScriptUtilFiles
{
public:
    /** The full path the call's first argument names; "" for none. With an
        overwriteIndex of 1 or more an existing file is refused ("" and a
        log line) unless the argument at that index is above 0. */
    static String getPathFromArgs (const var::NativeFunctionArgs& a, int overwriteIndex = -1);

    static var getDocumentsDirectory (const var::NativeFunctionArgs& a);
    static var getDesktopDirectory (const var::NativeFunctionArgs& a);
    static var getCurrentFileDirectory (const var::NativeFunctionArgs& a);
    static var getCurrentFilePath (const var::NativeFunctionArgs& a);
    static var getParentDirectory (const var::NativeFunctionArgs& a);
    static var fileExists (const var::NativeFunctionArgs& a);
    static var getNonExistentFile (const var::NativeFunctionArgs& a);
    static var getFileName (const var::NativeFunctionArgs& a);
    static var getFilePath (const var::NativeFunctionArgs& a);
    static var readFile (const var::NativeFunctionArgs& a);
    static var writeFile (const var::NativeFunctionArgs& a);
    static var writeBytes (const var::NativeFunctionArgs& a);
    static var directoryExists (const var::NativeFunctionArgs& a);
    static var createDirectory (const var::NativeFunctionArgs& a);
    static var listFiles (const var::NativeFunctionArgs& a);
    static var listDirectories (const var::NativeFunctionArgs& a);

    /** The saved project's file, or File() while it was never saved. */
    static File getProjectFile();

private:
    ScriptUtilFiles() = delete;
};

} // namespace juce
