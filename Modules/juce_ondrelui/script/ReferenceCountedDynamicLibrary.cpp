/*
 * Lets scripts load a dynamic library, look up its exported functions and unload it. Loading gives
 * the script a reference-counted library object; finding a function wraps the export in a callable
 * value that holds that object. Calls and lookups take callLock for reading, opening and closing
 * take it for writing, so a close waits for calls running on other threads.
 */
namespace juce
{

namespace
{
    const char* const librariesLogSource = ScriptUtil::logSource;

    ReferenceCountedDynamicLibrary* dynamicLibraryOf (const var& v)
    {
        // Null for a var that holds no object or one of another type; the callers report that as a
        // wrong argument.
        return dynamic_cast<ReferenceCountedDynamicLibrary*> (v.getObject());
    }
}

ReferenceCountedDynamicLibrary::~ReferenceCountedDynamicLibrary()
{
    closeLibrary();
}

bool ReferenceCountedDynamicLibrary::openLibrary (const String& path)
{
    const ScopedWriteLock sl (callLock);
    if (! open (path))
        return false;
    name = path;
    return true;
}

void ReferenceCountedDynamicLibrary::closeLibrary()
{
    const ScopedWriteLock sl (callLock);
    close();
}

var ReferenceCountedDynamicLibrary::call (ExportedFunction f, const var::NativeFunctionArgs& a)
{
    const ScopedReadLock sl (callLock);
    // Holding the object does not keep the library open: a script may unload it and still hold a
    // function found earlier, so each call checks the handle under the lock.
    if (getNativeHandle() == nullptr)
    {
        NLOGERROR (librariesLogSource, "Call failed: dynamic library " << name << " was unloaded.");
        return {};
    }
    return f (a, Logger::getCurrentLogger(), &StringPool::getGlobalPool());
}

var ReferenceCountedDynamicLibrary::loadFromScript (const var::NativeFunctionArgs& a)
{
    if (a.numArguments != 1 || ! a.arguments[0].isString())
    {
        NLOGERROR (librariesLogSource, "Load dynamic library failed: it requires a string argument.");
        return {};
    }

    const String path = a.arguments[0].toString();
    // The Ptr frees the object if opening fails; on success the returned var holds its own
    // reference.
    Ptr library (new ReferenceCountedDynamicLibrary());
    if (! library->openLibrary (path))
    {
        NLOGERROR (librariesLogSource, "Load dynamic library failed: could not open " << path);
        return {};
    }

    NLOG (librariesLogSource, "Dynamic library loaded: " << path);
    return var (library.get());
}

var ReferenceCountedDynamicLibrary::unloadFromScript (const var::NativeFunctionArgs& a)
{
    auto* library = a.numArguments == 1 ? dynamicLibraryOf (a.arguments[0]) : nullptr;
    if (library == nullptr)
    {
        NLOGERROR (librariesLogSource, "Unload dynamic library failed: it requires a library object argument.");
        return false;
    }

    library->closeLibrary();
    NLOG (librariesLogSource, "Dynamic library unloaded: " << library->name);
    return {};
}

var ReferenceCountedDynamicLibrary::findFunctionFromScript (const var::NativeFunctionArgs& a)
{
    auto* library = a.numArguments == 2 ? dynamicLibraryOf (a.arguments[0]) : nullptr;
    if (library == nullptr || ! a.arguments[1].isString())
    {
        NLOGERROR (librariesLogSource, "Find function in dynamic library failed: it requires a library object and a function name arguments.");
        return {};
    }

    const String functionName = a.arguments[1].toString();
    void* entry = nullptr;
    {
        // The lock covers both the check and the lookup, so no close can come between them.
        const ScopedReadLock sl (library->callLock);
        if (library->getNativeHandle() != nullptr)
            entry = library->getFunction (functionName);
    }

    if (entry == nullptr)
    {
        NLOGERROR (librariesLogSource, "Find function in dynamic library failed: " << functionName << " not found.\n"
                                       << "Make sure that your function is exported and enclosed in a extern\"C\" scope.");
        return {};
    }

    // The cast checks nothing: the export itself must have the signature of ExportedFunction,
    // taking the script's arguments, a logger and a string pool.
    const auto f = reinterpret_cast<ExportedFunction> (entry);
    return var::NativeFunction ([held = Ptr (library), f] (const var::NativeFunctionArgs& args)
    {
        return held->call (f, args);
    });
}

} // namespace juce
