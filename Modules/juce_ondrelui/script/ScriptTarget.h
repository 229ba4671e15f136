#pragma once

namespace juce
{

/** The face of an object in the script world: a DynamicObject holding the
    object's properties and native methods. A native method finds its object
    again through a registry keyed by the script object's identity: the "_ptr"
    property is shown to scripts but never trusted, since a script can write it.
    The object is made when it is first asked for (most objects never are),
    refilled lazily when its owner marks it dirty, and keeps its identity for
    the owner's whole life. */
class ScriptTarget
{
public:
    /** Stands for the script object: asking for it makes it. */
    class LazyScriptObject
    {
    public:
        explicit LazyScriptObject (ScriptTarget& t) noexcept : target (t) {}
        DynamicObject* getDynamicObject() const     { return target.getScriptDynamicObject(); }
        operator var() const                        { return var (getDynamicObject()); }

    private:
        ScriptTarget& target;
        JUCE_DECLARE_NON_COPYABLE (LazyScriptObject)
    };

    class ScriptTargetListener
    {
    public:
        virtual ~ScriptTargetListener() = default;
        virtual void scriptObjectUpdated (ScriptTarget*) {}
    };

    /** typeName: a text of SharedStrings, kept as it is. */
    ScriptTarget (const String& name, void* owner, const String& typeName);
    virtual ~ScriptTarget();

    /** Writes the owner's current properties; into parent's object when given. */
    virtual void fillScriptObject (var parent);
    virtual String getScriptTargetString()             { return "[" + scriptTargetName + "]"; }

    /** The script object, refilled first when it is marked dirty. */
    var getScriptObject();
    void updateScriptObject (var parent = var());
    void markScriptObjectDirty() noexcept               { scriptObjectIsDirty = true; }
    bool isScriptObjectDirty() const noexcept           { return scriptObjectIsDirty; }

    void addScriptTargetListener (ScriptTargetListener* l);
    void removeScriptTargetListener (ScriptTargetListener* l);

    /** The native object behind a native call's this-object; null when the
        this-object is no live script object or its object is not a T. */
    template <class T>
    static T* getObjectFromJS (const var::NativeFunctionArgs& a)
    {
        return dynamic_cast<T*> (findTarget (a.thisObject));
    }

    /** The live target whose script object this is, or null. */
    static ScriptTarget* findTarget (const var& scriptObject);

    template <class T>
    static T* getObjectFromArgs (const var::NativeFunctionArgs& a)     { return getObjectFromJS<T> (a); }

    /** Logs the two complaint lines and answers false when fewer than
        expected arguments came. */
    static bool checkNumArgs (const String& logName, const var::NativeFunctionArgs& a, int expectedArgs);

    /** The path by which scripts reach an object: "root" + its control
        address with "/" as "." (/a/b gives root.a.b). */
    static String toScriptControlAddress (const String& controlAddress)
    {
        return "root" + controlAddress.replaceCharacter ('/', '.');
    }

    /** "is": whether the first argument stands for the same native object. */
    static var isFromScript (const var::NativeFunctionArgs& a);

    String scriptTargetName;
    LazyScriptObject scriptObject { *this };

    /** Whether the script object was made yet. */
    bool hasScriptObject() const noexcept                { return scriptObjectMade.load (std::memory_order_acquire); }

protected:
    void* ownerObject = nullptr;

    /** Adds the kind's own properties and methods once, when the script
        object is made; overrides call the base first. */
    virtual void initScriptObject (DynamicObject&) {}

private:
    void enterScriptObjectLock();
    DynamicObject* getScriptDynamicObject();

    String scriptTypeName;
    var scriptObjectVar;
    std::atomic<bool> scriptObjectMade { false };
    SpinLock scriptObjectCreationLock;
    SpinLock scriptObjectLock;
    std::atomic<bool> scriptObjectIsDirty { true };
    using ScriptTargetListeners = SafeListenerList<ScriptTargetListener>;
    /** Made by the first listener: most objects never get one. */
    std::atomic<ScriptTargetListeners*> scriptTargetListeners { nullptr };

    JUCE_DECLARE_NON_COPYABLE (ScriptTarget)
};

} // namespace juce
