#pragma once

namespace juce
{

/** A native library an expression loaded with "loadDynamicLibrary". Its
    exported functions have the form
        extern "C" juce::var f (const juce::var::NativeFunctionArgs&, juce::Logger*, juce::StringPool*)
    and are built against the same JUCE headers as the program. A function
    found in it keeps the library alive, and after "unloadDynamicLibrary"
    refuses to run instead of reaching unloaded code. */
class ReferenceCountedDynamicLibrary : public DynamicLibrary,
                                       public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<ReferenceCountedDynamicLibrary>;
    using ExportedFunction = var (*) (const var::NativeFunctionArgs&, Logger*, StringPool*);

    ReferenceCountedDynamicLibrary() = default;
    ~ReferenceCountedDynamicLibrary() override;

    /** The path as the expression gave it; empty until open. */
    String name;

    bool openLibrary (const String& path);
    /** Closes the module once no call of its functions is running. */
    void closeLibrary();

    /** Calls the entry point unless the library was closed meanwhile. */
    var call (ExportedFunction f, const var::NativeFunctionArgs& a);

    static var loadFromScript (const var::NativeFunctionArgs& a);
    static var unloadFromScript (const var::NativeFunctionArgs& a);
    static var findFunctionFromScript (const var::NativeFunctionArgs& a);

private:
    /** Calls read, closing writes: no call runs in a closing module. */
    ReadWriteLock callLock;

    JUCE_DECLARE_NON_COPYABLE (ReferenceCountedDynamicLibrary)
};

} // namespace juce
