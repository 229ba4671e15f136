namespace juce
{

namespace
{
    const char* const filesLogSource = ScriptUtil::logSource;

    /** Where a relative path starts: the saved project's folder, else the
        folder of the this-object's own "scriptPath"; File() for neither. */
    File scriptUtilFilesBaseFolder (const var::NativeFunctionArgs& a)
    {
        const File project = ScriptUtilFiles::getProjectFile();
        if (project.existsAsFile())
            return project.getParentDirectory();

        if (auto* d = a.thisObject.getDynamicObject())
        {
            const String scriptPath = d->getProperty ("scriptPath").toString();
            if (File::isAbsolutePath (scriptPath))
                return File (scriptPath).getParentDirectory();
        }
        return {};
    }

    var scriptUtilFilesList (const var::NativeFunctionArgs& a, int whatToLookFor)
    {
        const File folder (ScriptUtilFiles::getPathFromArgs (a));
        if (! folder.isDirectory())
            return {};

        const bool recursive = a.numArguments > 1 && (int) a.arguments[1] != 0;
        const bool namesOnly = a.numArguments > 2 && (int) a.arguments[2] != 0;

        var result;
        for (auto& f : folder.findChildFiles (whatToLookFor, recursive, "*", File::FollowSymlinks::noCycles))
        {
            const String path = f.getFullPathName();
            result.append (namesOnly ? path.fromLastOccurrenceOf ("/", false, false) : path);
        }
        return result;
    }

    /** The file at the resolved path when something exists there. */
    File scriptUtilFilesExisting (const var::NativeFunctionArgs& a)
    {
        const String path = ScriptUtilFiles::getPathFromArgs (a);
        if (path.isEmpty() || ! File (path).exists())
            return {};
        return File (path);
    }

    bool scriptUtilFilesReplace (const File& f, const void* data, size_t size)
    {
        if (FileReplacer::replaceWithBytes (f, data, size))
            return true;
        NLOGWARNING (filesLogSource, "Could not write file : " << f.getFullPathName());
        return false;
    }
}

File ScriptUtilFiles::getProjectFile()
{
    if (auto* e = Engine::mainEngine)
        return e->getFile();
    return {};
}

String ScriptUtilFiles::getPathFromArgs (const var::NativeFunctionArgs& a, int overwriteIndex)
{
    if (a.numArguments < 1)
        return {};

    const String text = a.arguments[0].toString();
    if (text.isEmpty())
        return {};

    File f;
    if (File::isAbsolutePath (text))
    {
        f = File (text);
    }
    else
    {
        const File base = scriptUtilFilesBaseFolder (a);
        // Unsaved, a relative path would land wherever the program was started.
        if (base == File())
        {
            NLOGWARNING (filesLogSource, "Relative path needs a saved project : " << text);
            return {};
        }
        f = base.getChildFile (text);
    }

    if (overwriteIndex >= 1 && f.existsAsFile())
    {
        const bool overwrite = a.numArguments > overwriteIndex && (int) a.arguments[overwriteIndex] > 0;
        if (! overwrite)
        {
            NLOG (filesLogSource, "File already exists : " << f.getFileName() << ", you need to enable overwrite to replace its content.");
            return {};
        }
    }
    return f.getFullPathName();
}

//==============================================================================
var ScriptUtilFiles::getDocumentsDirectory (const var::NativeFunctionArgs&)
{
    return File::getSpecialLocation (File::userDocumentsDirectory).getFullPathName();
}

var ScriptUtilFiles::getDesktopDirectory (const var::NativeFunctionArgs&)
{
    return File::getSpecialLocation (File::userDesktopDirectory).getFullPathName();
}

var ScriptUtilFiles::getCurrentFileDirectory (const var::NativeFunctionArgs&)
{
    const File project = getProjectFile();
    return project == File() ? String() : project.getParentDirectory().getFullPathName();
}

var ScriptUtilFiles::getCurrentFilePath (const var::NativeFunctionArgs&)
{
    return getProjectFile().getFullPathName();
}

var ScriptUtilFiles::getParentDirectory (const var::NativeFunctionArgs& a)
{
    const File f = scriptUtilFilesExisting (a);
    return f == File() ? var() : var (f.getParentDirectory().getFullPathName());
}

var ScriptUtilFiles::fileExists (const var::NativeFunctionArgs& a)
{
    const String path = getPathFromArgs (a);
    return path.isNotEmpty() && File (path).existsAsFile();
}

var ScriptUtilFiles::getNonExistentFile (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 2)
        return String();

    const String folderPath = getPathFromArgs (a);
    if (folderPath.isEmpty())
        return String();

    const File folder (folderPath);
    const File candidate = folder.getChildFile (a.arguments[1].toString());
    if (! candidate.existsAsFile())
        return candidate.getFullPathName();

    return folder.getNonexistentChildFile (candidate.getFileNameWithoutExtension(), candidate.getFileExtension(), false)
                 .getFullPathName();
}

var ScriptUtilFiles::getFileName (const var::NativeFunctionArgs& a)
{
    const File f = scriptUtilFilesExisting (a);
    if (f == File())
        return {};
    const bool withExtension = a.numArguments < 2 || (int) a.arguments[1] != 0;
    return withExtension ? f.getFileName() : f.getFileNameWithoutExtension();
}

var ScriptUtilFiles::getFilePath (const var::NativeFunctionArgs& a)
{
    const File f = scriptUtilFilesExisting (a);
    return f == File() ? var() : var (f.getFullPathName());
}

var ScriptUtilFiles::readFile (const var::NativeFunctionArgs& a)
{
    const String path = getPathFromArgs (a);
    const File f (path);
    if (path.isEmpty() || ! f.existsAsFile())
    {
        NLOGWARNING (filesLogSource, "File not found : " << path);
        return {};
    }

    if (a.numArguments > 1 && (int) a.arguments[1] != 0)
        return SafeJSON::parse (f.loadFileAsString());

    FileInputStream in (f);
    if (in.failedToOpen())
    {
        NLOGWARNING (filesLogSource, "File not found : " << path);
        return {};
    }
    return in.readEntireStreamAsString();
}

var ScriptUtilFiles::writeFile (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 2)
        return false;

    const String path = getPathFromArgs (a, 2);
    if (path.isEmpty())
        return false;

    const var& content = a.arguments[1];
    if (content.isObject() || content.isArray())
    {
        if (const auto r = SafeJSON::checkWritable (content); r.failed())
        {
            NLOGWARNING (filesLogSource, "Not written: " << r.getErrorMessage() << " : " << path);
            return false;
        }
        const String json = JSON::toString (content);
        return scriptUtilFilesReplace (File (path), json.toRawUTF8(), json.getNumBytesAsUTF8());
    }

    // Line ends become single line feeds.
    const String text = content.toString();
    MemoryBlock bytes;
    for (auto p = text.toRawUTF8(); *p != 0; ++p)
        if (*p != '\r')
            bytes.append (p, 1);
    return scriptUtilFilesReplace (File (path), bytes.getData(), bytes.getSize());
}

var ScriptUtilFiles::writeBytes (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 2)
        return false;

    const String path = getPathFromArgs (a, 2);
    if (path.isEmpty())
        return false;

    auto* values = a.arguments[1].getArray();
    if (values == nullptr)
    {
        NLOGWARNING (filesLogSource, "Write bytes needs an array of bytes");
        return false;
    }

    MemoryBlock bytes;
    for (auto& v : *values)
    {
        const auto b = (uint8) ((int) v & 0xff);
        bytes.append (&b, 1);
    }
    return scriptUtilFilesReplace (File (path), bytes.getData(), bytes.getSize());
}

var ScriptUtilFiles::directoryExists (const var::NativeFunctionArgs& a)
{
    const String path = getPathFromArgs (a);
    return path.isNotEmpty() && File (path).isDirectory();
}

var ScriptUtilFiles::createDirectory (const var::NativeFunctionArgs& a)
{
    const String path = getPathFromArgs (a);
    if (path.isEmpty())
        return false;

    const File f (path);
    if (f.exists())
    {
        NLOG (filesLogSource, "Directory or file already exists : " << f.getFileName());
        return false;
    }

    const Result r = f.createDirectory();
    if (r.failed())
        NLOGWARNING (filesLogSource, "Could not create directory " << path << " : " << r.getErrorMessage());
    return r.wasOk();
}

var ScriptUtilFiles::listFiles (const var::NativeFunctionArgs& a)
{
    return scriptUtilFilesList (a, File::findFiles);
}

var ScriptUtilFiles::listDirectories (const var::NativeFunctionArgs& a)
{
    return scriptUtilFilesList (a, File::findDirectories);
}

} // namespace juce
