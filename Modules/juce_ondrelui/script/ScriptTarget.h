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
    /** Stands for the script object: asking for it makes it. It holds
        nothing: its target is the object it is a member of. */
    class LazyScriptObject
    {
    public:
        LazyScriptObject() noexcept = default;
        DynamicObject* getDynamicObject() const;
        operator var() const                        { return var (getDynamicObject()); }

    private:
        ScriptTarget& target() const noexcept;
        JUCE_DECLARE_NON_COPYABLE (LazyScriptObject)
    };

    class ScriptTargetListener
    {
    public:
        virtual ~ScriptTargetListener() = default;
        virtual void scriptObjectUpdated (ScriptTarget*) {}
    };

    /** owner: what "_ptr" shows, usually the deriving object's this.
        typeName: a text of SharedStrings, kept as it is. */
    ScriptTarget (const String& name, void* owner, const String& typeName);
    virtual ~ScriptTarget();

    /** Writes the owner's current properties; into parent's object when given. */
    virtual void fillScriptObject (var parent);
    virtual String getScriptTargetString()             { return "[" + scriptTargetName + "]"; }

    /** The script object, refilled first when it is marked dirty. */
    var getScriptObject();
    void updateScriptObject (var parent = var());
    void markScriptObjectDirty() noexcept;
    bool isScriptObjectDirty() const noexcept;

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
    /** Takes no room in the object (objects are many). */
    [[no_unique_address]] LazyScriptObject scriptObject;

    /** Whether the script object was made yet. */
    bool hasScriptObject() const noexcept;

protected:
    /** Adds the kind's own properties and methods once, when the script
        object is made; overrides call the base first. */
    virtual void initScriptObject (DynamicObject&) {}

private:
    struct TargetKind;
    struct TargetSide;

    /** The kind shared by the targets made with this type and this place
        of the owner; made once per pair, kept for the process. */
    static TargetKind* kindFor (const String& typeName, std::ptrdiff_t ownerOffset);

    TargetSide* getSideIfMade() const noexcept;
    TargetSide& getOrMakeSide();
    DynamicObject* getScriptDynamicObject();

    /** The target's kind until the script object or a listener is first
        asked for, from any thread; then its own side, which holds them.
        Most objects never get one. */
    std::atomic<TargetKind*> side { nullptr };

    JUCE_DECLARE_NON_COPYABLE (ScriptTarget)
};

} // namespace juce
