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

ScriptTarget::ScriptTarget (const String& name, void* owner, const String& typeName)
    : scriptTargetName (name), ownerObject (owner), scriptTypeName (typeName)
{
}

ScriptTarget::~ScriptTarget()
{
    delete scriptTargetListeners.exchange (nullptr);

    if (! hasScriptObject())
        return;

    {
        auto& r = scriptTargetRegistry();
        const ScopedLock sl (r.lock);
        r.targets.erase (scriptObjectVar.getDynamicObject());
    }

    enterScriptObjectLock();
    ownerObject = nullptr;
    if (auto* d = scriptObjectVar.getDynamicObject())
        d->setProperty (ptrId(), (int64) 0);
    scriptObjectLock.exit();
}

DynamicObject* ScriptTarget::getScriptDynamicObject()
{
    if (! scriptObjectMade.load (std::memory_order_acquire))
    {
        const SpinLock::ScopedLockType cl (scriptObjectCreationLock);
        if (! scriptObjectMade.load (std::memory_order_relaxed))
        {
            auto* d = new DynamicObject();
            scriptObjectVar = var (d);
            d->setProperty (ptrId(), (int64) (pointer_sized_int) ownerObject);
            d->setProperty (typeId(), scriptTypeName);
            d->setMethod (isId(), &ScriptTarget::isFromScript);

            {
                auto& r = scriptTargetRegistry();
                const ScopedLock sl (r.lock);
                r.targets[d] = this;
            }

            initScriptObject (*d);
            scriptObjectMade.store (true, std::memory_order_release);
        }
    }

    return scriptObjectVar.getDynamicObject();
}

void ScriptTarget::enterScriptObjectLock()
{
    for (int i = 0; i < 21; ++i)
        if (scriptObjectLock.tryEnter())
            return;

    while (! scriptObjectLock.tryEnter())
        Thread::yield();
}

void ScriptTarget::fillScriptObject (var)
{
}

var ScriptTarget::getScriptObject()
{
    getScriptDynamicObject();
    if (scriptObjectIsDirty)
        updateScriptObject();

    return scriptObjectVar;
}

void ScriptTarget::updateScriptObject (var parent)
{
    getScriptDynamicObject();
    enterScriptObjectLock();
    fillScriptObject (parent);
    scriptObjectLock.exit();
    scriptObjectIsDirty = false;

    if (auto* listeners = scriptTargetListeners.load (std::memory_order_acquire))
        listeners->call ([this] (ScriptTargetListener& l) { l.scriptObjectUpdated (this); });
}

void ScriptTarget::addScriptTargetListener (ScriptTargetListener* l)
{
    if (l == nullptr)
        return;

    auto* current = scriptTargetListeners.load (std::memory_order_acquire);
    if (current == nullptr)
    {
        // Two threads may add the first listener at once: one list wins.
        auto made = std::make_unique<ScriptTargetListeners>();
        if (scriptTargetListeners.compare_exchange_strong (current, made.get(), std::memory_order_acq_rel))
            current = made.release();
    }

    current->add (l);
}

void ScriptTarget::removeScriptTargetListener (ScriptTargetListener* l)
{
    if (auto* current = scriptTargetListeners.load (std::memory_order_acquire); current != nullptr && l != nullptr)
        current->remove (l);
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
