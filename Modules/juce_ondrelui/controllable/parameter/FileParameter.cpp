namespace juce
{

namespace
{
    bool isAbsoluteText (const String& t)
    {
        return File::isAbsolutePath (t) || t.startsWithChar ('/');
    }

    bool hasParentStep (const String& relativePath)
    {
        StringArray parts;
        parts.addTokens (relativePath.replaceCharacter ('\\', '/'), "/", {});
        return parts.contains ("..");
    }
}

FileParameter::FileParameter (const String& name, const String& desc, const String& initialValue, bool isEnabled)
    : StringParameter (name, desc, initialValue, isEnabled)
{
    widgetKind = FILE;

    // The initial text was stored by the base: know its full path from the start.
    absolutePath = getAbsolutePath();

    if (auto* e = Engine::mainEngine)
        e->addEngineListener (this);
}

void FileParameter::initScriptObject (DynamicObject& d)
{
    StringParameter::initScriptObject (d);
    d.setMethod ("readFile", &FileParameter::readFileFromScript);
    d.setMethod ("writeFile", &FileParameter::writeFileFromScript);
    d.setMethod ("writeBytes", &FileParameter::writeBytesFromScript);
    d.setMethod ("getAbsolutePath", &FileParameter::getAbsolutePathFromScript);
    d.setMethod ("launchFile", &FileParameter::launchFileFromScript);
    d.setMethod ("listFiles", &FileParameter::listFilesFromScript);
}

FileParameter::~FileParameter()
{
    isBeingDestroyed = true;

    if (auto* watcher = FileCheckTimer::getInstanceWithoutCreating())
        watcher->removeFileParameter (this);

    if (auto* e = Engine::mainEngine)
        e->removeEngineListener (this);
}

//==============================================================================
File FileParameter::getBaseFolder() const
{
    if (customBasePath.isNotEmpty() && File::isAbsolutePath (customBasePath))
    {
        const File custom (customBasePath);
        if (custom.isDirectory())
            return custom;
    }

    if (auto* e = Engine::mainEngine)
    {
        const File& projectFile = e->getFile();
        if (projectFile != File() && projectFile.exists())
            return projectFile.getParentDirectory();
    }

    return File::getCurrentWorkingDirectory();
}

String FileParameter::getAbsolutePath()
{
    const String t = stringValue();

    if (t.isEmpty())
        return {};

    if (isAbsoluteText (t) || Engine::mainEngine == nullptr)
        return t;

    return getBaseFolder().getChildFile (t).getFullPathName();
}

File FileParameter::getFile()
{
    // Any path the platform takes as absolute names a file; only an empty or
    // unresolved (relative, no engine) path gives none.
    const String path = getAbsolutePath();

    if (path.isEmpty() || ! File::isAbsolutePath (path))
        return {};

    return File (path);
}

File FileParameter::getExistingFile()
{
    const File f = getFile();
    return f != File() && f.existsAsFile() ? f : File();
}

//==============================================================================
void FileParameter::storeValue (var v)
{
    // Only the text under the value lock; the file system is asked afterwards.
    StringParameter::storeValue (v);
    value = value.toString().replaceCharacter ('\\', '/');
    resolutionPending = true;
}

void FileParameter::afterValueStored()
{
    // Queued ahead of the value notification, so listeners see the derived form.
    callOnMessageThread (WeakReference<Parameter> (this), [this]
    {
        if (! isBeingDestroyed)
            resolveStoredPath();
    });
}

void FileParameter::resolveStoredPath()
{
    resolutionPending = false;

    String text;
    {
        const SpinLock::ScopedLockType sl (valueLock);
        text = value.toString();
    }

    if (text.isEmpty())
        return;

    const File base = getBaseFolder();
    const bool isAbsolute = isAbsoluteText (text);
    const File f = File::isAbsolutePath (text) ? File (text) : base.getChildFile (text);

    absolutePath = f.getFullPathName();
    String stored = text;

    if (f.exists())
    {
        lastModificationTime = f.getLastModificationTime().toMilliseconds();

        if (! forceAbsolutePath)
        {
            bool isInsideBase = false;
            if (Engine::mainEngine != nullptr)
                isInsideBase = isAbsolute ? ! hasParentStep (f.getRelativePathFrom (base))
                                          : base.getChildFile (text).exists();

            if (isInsideBase || forceRelativePath)
                stored = f.getRelativePathFrom (base);
        }
    }

    stored = stored.replaceCharacter ('\\', '/');

    if (stored == text)
        return;

    {
        const SpinLock::ScopedLockType sl (valueLock);

        // A newer value set meanwhile on another thread has its own resolution coming.
        if (value.toString() != text)
            return;
        value = stored;
    }

    // Posted here by a set on another thread, after the set was noted.
    if (savesItsValue())
        noteSavedFormChanged();
}

void FileParameter::rederiveFromAbsolutePath()
{
    if (resolutionPending)
        resolveStoredPath();

    // An empty value has nothing to derive; an older absolute path must not come back.
    const String current = stringValue();
    if (current.isEmpty())
        return;

    setValue (absolutePath.isNotEmpty() ? absolutePath : current, false, true, true);
}

//==============================================================================
void FileParameter::setAutoReload (bool shouldReload)
{
    if (shouldReload == autoReload)
        return;

    autoReload = shouldReload;

    if (autoReload)
        FileCheckTimer::getInstance()->addFileParameter (this);
    else if (auto* watcher = FileCheckTimer::getInstanceWithoutCreating())
        watcher->removeFileParameter (this);
}

void FileParameter::setForceAbsolutePath (bool b)
{
    forceAbsolutePath = b;
    forceRelativePath = ! b;
    // "relative" is saved, whether or not the value changes with it.
    noteSavedFormChanged();
    rederiveFromAbsolutePath();
}

void FileParameter::setForceRelativePath (bool b)
{
    forceRelativePath = b;
    forceAbsolutePath = ! b;
    noteSavedFormChanged();
    rederiveFromAbsolutePath();
}

void FileParameter::checkForChange()
{
    if (! enabled || saveMode)
        return;

    const File f = getExistingFile();
    if (f == File())
        return;

    const int64 modTime = f.getLastModificationTime().toMilliseconds();
    if (modTime == lastModificationTime)
        return;

    lastModificationTime = modTime;
    setValue (f.getFullPathName(), false, true, true);
}

void FileParameter::fileSaved (bool savedUnderNewFile)
{
    if (savedUnderNewFile && ! forceAbsolutePath)
        rederiveFromAbsolutePath();
}

//==============================================================================
var FileParameter::getJSONDataInternal()
{
    var data = StringParameter::getJSONDataInternal();

    if (auto* d = data.getDynamicObject())
    {
        if (forceRelativePath)
            d->setProperty ("relative", true);

        if (! saveValueOnly && directoryMode)
            d->setProperty ("directoryMode", true);
    }

    return data;
}

void FileParameter::loadJSONDataInternal (var data)
{
    if (auto* d = data.getDynamicObject())
    {
        // "type" makes the load a full definition even before the base reads it.
        if (! saveValueOnly || d->hasProperty ("type"))
            directoryMode = (bool) data.getProperty ("directoryMode", directoryMode);

        setForceRelativePath ((bool) data.getProperty ("relative", false));
    }

    StringParameter::loadJSONDataInternal (data);
}

bool FileParameter::setAttributeInternal (const String& name, var v)
{
    if (name == "directoryMode")
        directoryMode = (bool) v;
    else if (name == "saveMode")
        saveMode = (bool) v;
    else if (name == "autoReload")
        setAutoReload ((bool) v);
    else
        return StringParameter::setAttributeInternal (name, v);

    return true;
}

var FileParameter::getAttributeInternal (const String& name)
{
    if (name == "directoryMode")    return directoryMode;
    if (name == "saveMode")         return saveMode;
    if (name == "autoReload")       return autoReload;

    return StringParameter::getAttributeInternal (name);
}

StringArray FileParameter::getValidAttributes() const
{
    auto names = StringParameter::getValidAttributes();
    names.addArray ({ "directoryMode", "saveMode", "autoReload" });
    return names;
}

//==============================================================================
File FileParameter::getWritableFile (bool overwrite)
{
    const File f = getFile();
    if (f == File() || f.isDirectory())
    {
        LOGWARNING ("No file to write to for " << niceName);
        return {};
    }

    if (f.existsAsFile() && ! overwrite)
    {
        LOG ("File already exists : " << f.getFileName() << ", you need to enable overwrite to replace its content.");
        return {};
    }

    return f;
}

namespace
{
    bool writeReplacing (const File& target, const std::function<bool (OutputStream&)>& write)
    {
        const bool ok = FileReplacer::replaceWithStream (target, write);
        if (! ok)
            LOGERROR ("Could not write to file " << target.getFullPathName());
        return ok;
    }
}

var FileParameter::readFileFromScript (const var::NativeFunctionArgs& a)
{
    auto* p = dynamic_cast<FileParameter*> (getObjectFromJS<Controllable> (a));
    if (p == nullptr)
        return var::undefined();

    const File f = p->getExistingFile();
    if (f == File())
        return var::undefined();

    const String text = f.loadFileAsString();

    if (a.numArguments > 0 && (int) a.arguments[0] != 0)
        return SafeJSON::parse (text);

    return text;
}

var FileParameter::writeFileFromScript (const var::NativeFunctionArgs& a)
{
    auto* p = dynamic_cast<FileParameter*> (getObjectFromJS<Controllable> (a));
    if (p == nullptr || a.numArguments == 0)
        return false;

    const bool overwrite = a.numArguments > 1 && (int) a.arguments[1] > 0;
    const File target = p->getWritableFile (overwrite);
    if (target == File())
        return false;

    const var content = a.arguments[0];
    if (content.isObject())
        if (const auto r = SafeJSON::checkWritable (content); r.failed())
        {
            NLOGWARNING (p->niceName, "Not written: " << r.getErrorMessage());
            return false;
        }
    return writeReplacing (target, [&content] (OutputStream& out)
    {
        if (content.isObject())
        {
            JSON::writeToStream (out, content);
            return true;
        }

        // Line ends are written as line feeds only.
        const String text = content.toString();
        for (auto* c = text.toRawUTF8(); *c != 0; ++c)
            if (*c != '\r' && ! out.writeByte (*c))
                return false;

        return true;
    });
}

var FileParameter::writeBytesFromScript (const var::NativeFunctionArgs& a)
{
    auto* p = dynamic_cast<FileParameter*> (getObjectFromJS<Controllable> (a));
    if (p == nullptr || a.numArguments == 0)
        return false;

    // Checked before anything happens to an existing file.
    const auto* elements = a.arguments[0].getArray();
    if (elements == nullptr)
    {
        LOGWARNING ("Write bytes needs an array of bytes");
        return false;
    }

    const bool overwrite = a.numArguments > 1 && (int) a.arguments[1] > 0;
    const File target = p->getWritableFile (overwrite);
    if (target == File())
        return false;

    MemoryBlock bytes ((size_t) elements->size());
    for (int i = 0; i < elements->size(); ++i)
        bytes[i] = (char) (uint8) ((int) elements->getReference (i) & 0xff);

    return writeReplacing (target, [&bytes] (OutputStream& out)
    {
        return out.write (bytes.getData(), bytes.getSize());
    });
}

var FileParameter::getAbsolutePathFromScript (const var::NativeFunctionArgs& a)
{
    auto* p = dynamic_cast<FileParameter*> (getObjectFromJS<Controllable> (a));
    return p != nullptr ? var (p->getAbsolutePath()) : var::undefined();
}

var FileParameter::launchFileFromScript (const var::NativeFunctionArgs& a)
{
    auto* p = dynamic_cast<FileParameter*> (getObjectFromJS<Controllable> (a));
    if (p == nullptr)
        return var::undefined();

    // JUCE's startAsProcess hands the parameters to a shell: script text must never reach one.
    const File f = p->getExistingFile();
    if (f != File())
        ScriptUtilProcesses::launch (f, a.numArguments > 0 ? a.arguments[0].toString() : String());

    return var::undefined();
}

var FileParameter::listFilesFromScript (const var::NativeFunctionArgs& a)
{
    auto* p = dynamic_cast<FileParameter*> (getObjectFromJS<Controllable> (a));
    if (p == nullptr)
        return var::undefined();

    const bool includeFiles = a.numArguments > 0 ? (bool) a.arguments[0] : true;
    const bool includeDirectories = a.numArguments > 1 ? (bool) a.arguments[1] : false;
    const bool recursive = a.numArguments > 2 ? (bool) a.arguments[2] : false;
    const String wildcard = a.numArguments > 3 ? a.arguments[3].toString() : String ("*");

    const File folder = p->getFile();
    const int what = (includeFiles ? File::findFiles : 0) | (includeDirectories ? File::findDirectories : 0);

    if (folder == File() || ! folder.isDirectory() || what == 0)
        return var::undefined();

    // Links that lead back up the tree are not followed, so a recursive search ends.
    auto found = folder.findChildFiles (what, recursive, wildcard, File::FollowSymlinks::noCycles);
    if (found.isEmpty())
        return var::undefined();

    found.sort();

    Array<var> paths;
    for (auto& f : found)
        paths.add (f.getFullPathName());

    return paths;
}

} // namespace juce
