#include "../helpers/MadeOnce.h"

namespace juce
{

namespace
{
    struct ScriptTargetRegistry
    {
        CriticalSection lock;
        std::unordered_map<const DynamicObject*, ScriptTarget*> targets;
    };

    ScriptTargetRegistry& scriptTargetRegistry()
    {
        static ScriptTargetRegistry registry;
        return registry;
    }

    const Identifier& ptrId()   { static const Identifier id ("_ptr"); return id; }
    const Identifier& typeId()  { static const Identifier id ("_type"); return id; }
    const Identifier& isId()    { static const Identifier id ("is"); return id; }
}

ScriptTarget* ScriptTarget::findTarget (const var& object)
{
    auto* d = object.getDynamicObject();
    if (d == nullptr)
        return nullptr;

    auto& r = scriptTargetRegistry();
    const ScopedLock sl (r.lock);
    const auto it = r.targets.find (d);
    return it != r.targets.end() ? it->second : nullptr;
}

/** What every target of one kind shares: its type and where its owner lies
    from it. */
struct ScriptTarget::TargetKind
{
    TargetKind (const String& type, std::ptrdiff_t offset, bool side) : typeName (type), ownerOffset (offset), isSide (side) {}

    String typeName;
    std::ptrdiff_t ownerOffset;
    const bool isSide;
};

/** A target's own part, made with its script object or its first listener. */
struct ScriptTarget::TargetSide : public TargetKind
{
    explicit TargetSide (const TargetKind& kind) : TargetKind (kind.typeName, kind.ownerOffset, true) {}

    var object;
    std::atomic<bool> made { false };
    std::atomic<bool> dirty { true };
    SpinLock creationLock;
    SpinLock objectLock;
    SafeListenerList<ScriptTargetListener> listeners;

    void enterObjectLock()
    {
        for (int i = 0; i < 21; ++i)
            if (objectLock.tryEnter())
                return;

        while (! objectLock.tryEnter())
            Thread::yield();
    }
};

ScriptTarget::TargetKind* ScriptTarget::kindFor (const String& typeName, std::ptrdiff_t ownerOffset)
{
    // Never deleted: targets that outlive static destruction still read their kind.
    struct Kinds
    {
        std::mutex lock;
        std::vector<std::unique_ptr<TargetKind>> all;
    };
    static Kinds& kinds = *new Kinds();

    const std::lock_guard<std::mutex> g (kinds.lock);
    for (auto& k : kinds.all)
        if (k->ownerOffset == ownerOffset && k->typeName == typeName)
            return k.get();

    kinds.all.push_back (std::make_unique<TargetKind> (typeName, ownerOffset, false));
    return kinds.all.back().get();
}

ScriptTarget::ScriptTarget (const String& name, void* owner, const String& typeName)
    : scriptTargetName (name)
{
    // An owner inside the object (a deriving class) lies at the same place in
    // every target of its kind, so they share one kind; any other gets a side
    // of its own, which keeps the registry of kinds small.
    const auto ownerOffset = (std::ptrdiff_t) ((pointer_sized_int) owner - (pointer_sized_int) this);
    if (owner != nullptr && std::abs (ownerOffset) < 4096)
        side.store (kindFor (typeName, ownerOffset), std::memory_order_release);
    else
        side.store (new TargetSide (TargetKind (typeName, ownerOffset, true)), std::memory_order_release);
}

ScriptTarget::~ScriptTarget()
{
    std::unique_ptr<TargetSide> gone (getSideIfMade());
    if (gone == nullptr || ! gone->made.load (std::memory_order_acquire))
        return;

    {
        auto& r = scriptTargetRegistry();
        const ScopedLock sl (r.lock);
        r.targets.erase (gone->object.getDynamicObject());
    }

    gone->enterObjectLock();
    if (auto* d = gone->object.getDynamicObject())
        d->setProperty (ptrId(), (int64) 0);
    gone->objectLock.exit();
}

ScriptTarget::TargetSide* ScriptTarget::getSideIfMade() const noexcept
{
    auto* k = side.load (std::memory_order_acquire);
    return k->isSide ? static_cast<TargetSide*> (k) : nullptr;
}

ScriptTarget::TargetSide& ScriptTarget::getOrMakeSide()
{
    return madeOnce<TargetSide> (side, [] (TargetKind* k) { return k->isSide; },
                                 [] (TargetKind* kind) { return std::make_unique<TargetSide> (*kind); });
}

bool ScriptTarget::hasScriptObject() const noexcept
{
    auto* s = getSideIfMade();
    return s != nullptr && s->made.load (std::memory_order_acquire);
}

void ScriptTarget::markScriptObjectDirty() noexcept
{
    // Without a side there is no object yet: it is filled when it is made.
    if (auto* s = getSideIfMade())
        s->dirty = true;
}

bool ScriptTarget::isScriptObjectDirty() const noexcept
{
    auto* s = getSideIfMade();
    return s == nullptr || s->dirty;
}

#if JUCE_GCC || JUCE_CLANG
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
ScriptTarget& ScriptTarget::LazyScriptObject::target() const noexcept
{
    // A member of a class with virtual functions: GCC and Clang place it at
    // the same offset in every ScriptTarget, base or not.
    auto* self = reinterpret_cast<const char*> (this) - offsetof (ScriptTarget, scriptObject);
    return *reinterpret_cast<ScriptTarget*> (const_cast<char*> (self));
}
#if JUCE_GCC || JUCE_CLANG
 #pragma GCC diagnostic pop
#endif

DynamicObject* ScriptTarget::LazyScriptObject::getDynamicObject() const
{
    return target().getScriptDynamicObject();
}

DynamicObject* ScriptTarget::getScriptDynamicObject()
{
    auto& s = getOrMakeSide();
    if (! s.made.load (std::memory_order_acquire))
    {
        const SpinLock::ScopedLockType cl (s.creationLock);
        if (! s.made.load (std::memory_order_relaxed))
        {
            auto* d = new DynamicObject();
            s.object = var (d);
            d->setProperty (ptrId(), (int64) ((pointer_sized_int) this + s.ownerOffset));
            d->setProperty (typeId(), s.typeName);
            d->setMethod (isId(), &ScriptTarget::isFromScript);

            {
                auto& r = scriptTargetRegistry();
                const ScopedLock sl (r.lock);
                r.targets[d] = this;
            }

            initScriptObject (*d);
            s.made.store (true, std::memory_order_release);
        }
    }

    return s.object.getDynamicObject();
}

void ScriptTarget::fillScriptObject (var)
{
}

var ScriptTarget::getScriptObject()
{
    getScriptDynamicObject();
    auto* s = getSideIfMade();
    if (s->dirty)
        updateScriptObject();

    return s->object;
}

void ScriptTarget::updateScriptObject (var parent)
{
    getScriptDynamicObject();
    auto* s = getSideIfMade();
    s->enterObjectLock();
    fillScriptObject (parent);
    s->objectLock.exit();
    s->dirty = false;

    s->listeners.call ([this] (ScriptTargetListener& l) { l.scriptObjectUpdated (this); });
}

void ScriptTarget::addScriptTargetListener (ScriptTargetListener* l)
{
    if (l != nullptr)
        getOrMakeSide().listeners.add (l);
}

void ScriptTarget::removeScriptTargetListener (ScriptTargetListener* l)
{
    if (auto* s = getSideIfMade(); s != nullptr && l != nullptr)
        s->listeners.remove (l);
}

bool ScriptTarget::checkNumArgs (const String& logName, const var::NativeFunctionArgs& a, int expectedArgs)
{
    if (a.numArguments >= expectedArgs)
        return true;

    NLOGERROR (logName, "Error, function takes at least " << expectedArgs << " arguments, got " << a.numArguments);
    if (a.numArguments > 0)
        NLOG ("", " > When trying to add : " << a.arguments[0].toString());

    return false;
}

var ScriptTarget::isFromScript (const var::NativeFunctionArgs& a)
{
    if (a.numArguments < 1)
        return false;

    // One native object has exactly one script object, so identity decides.
    auto* other = a.arguments[0].getDynamicObject();
    return other != nullptr && other == a.thisObject.getDynamicObject();
}

} // namespace juce
