#include <regex>

namespace juce
{

namespace
{
    const char* const expressionLogSource = "ScriptExpression";

    /** JSON.stringify as the engine's own, but for data that holds itself or
        nests past what can be written, which the engine's would recurse on
        until the stack overflows: undefined, and a line saying why. */
    var makeSafeJSONObject()
    {
        var json (new DynamicObject());
        json.getDynamicObject()->setMethod ("stringify", [] (const var::NativeFunctionArgs& a) -> var
        {
            const var value = a.numArguments > 0 ? a.arguments[0] : var();
            if (const auto r = SafeJSON::checkWritable (value); r.failed())
            {
                NLOGWARNING (expressionLogSource, "JSON.stringify: " << r.getErrorMessage());
                return var::undefined();
            }
            return JSON::toString (value);
        });
        return json;
    }

    /** The expressions let go on their own threads once the message loop was
        told to quit, when no call can be posted any more. JUCE deletes this
        holder on the message thread as it shuts down, after the loop ended;
        the holder deletes them there, each destructor first waiting for its
        thread to end. */
    class LateExpressionReleases : private DeletedAtShutdown
    {
    public:
        static void add (ScriptExpression* expression)
        {
            const ScopedLock sl (getLock());
            auto*& holder = getHolder();
            if (holder == nullptr)
                holder = new LateExpressionReleases();
            holder->expressions.add (expression);
        }

        ~LateExpressionReleases() override
        {
            // Deleted as this returns, outside the lock.
            OwnedArray<ScriptExpression> released;
            {
                const ScopedLock sl (getLock());
                released.swapWith (expressions);
                getHolder() = nullptr;
            }
        }

    private:
        LateExpressionReleases() = default;

        static CriticalSection& getLock()               { static CriticalSection lock; return lock; }
        static LateExpressionReleases*& getHolder()     { static LateExpressionReleases* holder = nullptr; return holder; }

        OwnedArray<ScriptExpression> expressions;

        JUCE_DECLARE_NON_COPYABLE (LateExpressionReleases)
    };

    void deleteExpressionOffItsThread (ScriptExpression* expression)
    {
        // A thread cannot wait for itself to end.
        if (Thread::getCurrentThread() == expression)
            LateExpressionReleases::add (expression);
        else
            delete expression;
    }
}

ScriptExpression::ScriptExpression (Parameter* owner)
    : Thread ("Expression"), parameter (owner),
      callbackQueue (new ScriptCallbackQueue (*this))
{
    if (auto* root = Engine::mainEngine)
    {
        rootContainer = root;
        root->addScriptTargetListener (this);
    }
}

ScriptExpression::~ScriptExpression()
{
    // Deleting an expression from its own evaluation would wait for itself.
    jassert (Thread::getCurrentThread() != this);
    stopEvaluating();
    getCallbackQueue()->close();

    if (auto* root = rootContainer.get())
    {
        root->removeScriptTargetListener (this);
        if (listeningToEngine)
            if (auto* e = dynamic_cast<Engine*> (root))
                e->removeEngineListener (this);
    }

    unlinkParameters();
}

void ScriptExpression::Release::operator() (ScriptExpression* expression) const
{
    if (expression == nullptr)
        return;

    if (Thread::getCurrentThread() != expression)
    {
        delete expression;
        return;
    }

    // Its evaluation removed what holds it: the message thread, which this
    // thread holds for the script's change, deletes it once it is free and
    // the evaluation has returned. The posted call is its only owner. Refused
    // (the loop quits), the call is dropped here, on this thread, which hands
    // the expression on; never delivered, it is dropped on the message thread
    // as JUCE shuts down.
    expression->letGoFromOwnThread();
    std::shared_ptr<ScriptExpression> owned (expression, deleteExpressionOffItsThread);
    MessageManager::callAsync ([owned = std::move (owned)] {});
}

void ScriptExpression::letGoFromOwnThread()
{
    // The links first: their lists are the message thread's, which this
    // thread holds now but gives up once told to stop.
    unlinkParameters();

    if (auto* root = rootContainer.get())
    {
        root->removeScriptTargetListener (this);
        if (listeningToEngine)
            if (auto* e = dynamic_cast<Engine*> (root))
                e->removeEngineListener (this);
    }
    listeningToEngine = false;
    rootContainer = nullptr;
    expressionListeners.clear();
    parameter = nullptr;

    {
        const ScopedLock sl (requestLock);
        textRequested = rebuildRequested = relinkRequested = evaluationRequested = false;
        usesTime = false;
    }
    signalThreadShouldExit();
    getCallbackQueue()->close();
}

//==============================================================================
void ScriptExpression::setExpression (const String& text)
{
    if (rootContainer.get() == nullptr)
    {
        stopEvaluating();
        return;
    }

    if (text.isEmpty())
    {
        // The last text, value and links stay; only evaluating ends.
        stopEvaluating();
        state = EXPRESSION_EMPTY;
        return;
    }

    auto* engineRoot = dynamic_cast<Engine*> (rootContainer.get());
    if (engineRoot != nullptr && engineRoot->isLoadingFile)
    {
        {
            const ScopedLock sl (requestLock);
            requestedText = text;
        }
        if (! listeningToEngine)
        {
            listeningToEngine = true;
            engineRoot->addEngineListener (this);
        }
        return;
    }

    {
        const ScopedLock sl (requestLock);
        requestedText = text;
        textRequested = true;
    }

    if (! isThreadRunning())
        startThread();
    notify();
}

void ScriptExpression::stopEvaluating()
{
    if (Thread::getCurrentThread() == this)
    {
        // Asked from an evaluation: the thread goes on waiting, idle.
        const ScopedLock sl (requestLock);
        textRequested = rebuildRequested = relinkRequested = evaluationRequested = false;
        usesTime = false;
        return;
    }

    // Signal, then wait: a timed stop would kill the thread mid-evaluation.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);

    // A stopped expression runs no callback: its bindings end here.
    replaceCallbackQueue();

    const ScopedLock sl (requestLock);
    textRequested = rebuildRequested = relinkRequested = evaluationRequested = false;
    busy = false;
}

var ScriptExpression::getCurrentValue() const
{
    const SpinLock::ScopedLockType sl (valueLock);
    return currentValue;
}

String ScriptExpression::getExpression() const
{
    const ScopedLock sl (requestLock);
    return requestedText;
}

bool ScriptExpression::isSettled() const
{
    const ScopedLock sl (requestLock);
    return ! (busy || textRequested || rebuildRequested || relinkRequested || evaluationRequested || callbackQueue->hasPending());
}

ScriptExpression* ScriptExpression::getEvaluatingExpression()
{
    return dynamic_cast<ScriptExpression*> (Thread::getCurrentThread());
}

ScriptCallbackQueue::Ptr ScriptExpression::getCallbackQueue() const
{
    const ScopedLock sl (requestLock);
    return callbackQueue;
}

void ScriptExpression::replaceCallbackQueue()
{
    ScriptCallbackQueue::Ptr old;
    {
        const ScopedLock sl (requestLock);
        old = callbackQueue;
        callbackQueue = new ScriptCallbackQueue (*this);
    }
    old->close();
}

//==============================================================================
void ScriptExpression::onParameterValueChanged (Parameter*)
{
    {
        const ScopedLock sl (requestLock);
        evaluationRequested = true;
    }
    notify();
}

void ScriptExpression::onInspectableGone (Inspectable*)
{
    {
        const ScopedLock sl (requestLock);
        rebuildRequested = relinkRequested = true;
    }
    notify();
}

void ScriptExpression::scriptObjectUpdated (ScriptTarget*)
{
    // Our own build refills the root: that is no news to us.
    if (Thread::getCurrentThread() == this || ! isThreadRunning())
        return;

    {
        const ScopedLock sl (requestLock);
        rebuildRequested = true;
    }
    notify();
}

void ScriptExpression::fileLoaded()
{
    if (auto* e = dynamic_cast<Engine*> (rootContainer.get()))
        e->removeEngineListener (this);
    listeningToEngine = false;

    setExpression (getExpression());
}

//==============================================================================
void ScriptExpression::run()
{
    while (! threadShouldExit())
    {
        String text;
        bool newText = false, rebuild = false, relink = false, evaluation = false;
        {
            const ScopedLock sl (requestLock);
            text = requestedText;
            std::swap (newText, textRequested);
            std::swap (rebuild, rebuildRequested);
            std::swap (relink, relinkRequested);
            std::swap (evaluation, evaluationRequested);
            busy = true;
        }

        if (newText)
        {
            // Another text unbinds what the old one registered.
            if (text != expression)
                replaceCallbackQueue();
            expression = text;
            usesTime = false;
            buildEnvironment();
            evaluate (true);

            if (state != EXPRESSION_ERROR && ! threadShouldExit())
            {
                setState (EXPRESSION_OK);
                usesTime = expression.contains ("getTime()");
            }
        }
        else if (rebuild)
        {
            buildEnvironment();
            evaluate (relink);
        }
        else if (evaluation || usesTime)
        {
            evaluate (false);
        }

        runCallbacks();

        bool more = false;
        {
            const ScopedLock sl (requestLock);
            busy = false;
            more = textRequested || rebuildRequested || evaluationRequested || callbackQueue->hasPending();
        }

        if (! more && ! threadShouldExit())
            wait (usesTime ? timePollMs : -1);
    }
}

void ScriptExpression::setState (ExpressionState s)
{
    state = s;
    expressionListeners.call ([this] (ExpressionListener& l) { l.expressionStateChanged (this); });
}

void ScriptExpression::buildEnvironment()
{
    setState (EXPRESSION_BUILDING);
    engine = std::make_unique<JavascriptEngine>();
    engineEvaluated = false;
    // JUCE's 15 s default would stall this thread on an endless loop.
    engine->maximumExecutionTime = RelativeTime::milliseconds (maxExecutionMs);
    const var safeJSON = makeSafeJSONObject();
    engine->registerNativeObject ("JSON", safeJSON.getDynamicObject());

    auto* root = rootContainer.get();
    if (root == nullptr || root->isClearing)
        return;

    // Refills walk the tree: the message thread keeps it still meanwhile.
    const ScriptStructureLock treeLock;
    if (! treeLock.lockWasGained())
        return;

    if (auto* pc = parameter != nullptr ? parameter->parentContainer.get() : nullptr)
        if (auto* d = pc->getScriptObject().getDynamicObject())
            engine->registerNativeObject ("parent", d);

    if (auto* util = ScriptUtil::getInstance())
        if (auto* d = util->getScriptObject().getDynamicObject())
            engine->registerNativeObject ("util", d);

    if (auto* d = root->getScriptObject().getDynamicObject())
        engine->registerNativeObject ("root", d);
}

void ScriptExpression::evaluate (bool resetListeners)
{
    if (engine == nullptr)
        return;

    if (getNestingDepth (expression) > maxNestingDepth)
    {
        if (resetListeners)
            unlinkParameters();
        reportError ("Expression nested deeper than " + String (maxNestingDepth) + " brackets");
        return;
    }

    Result result = Result::ok();
    const var value = engine->evaluate (expression, &result);
    engineEvaluated = true;

    // Let go during its own evaluation: nothing of its owner is left to tell.
    if (threadShouldExit())
        return;

    if (result.failed())
    {
        if (resetListeners)
            unlinkParameters();
        reportError (result.getErrorMessage());
        return;
    }

    if (resetListeners)
        relinkParameters();

    {
        const SpinLock::ScopedLockType sl (valueLock);
        if (value == currentValue && value.hasSameTypeAs (currentValue))
            return;
        currentValue = value;
    }

    expressionListeners.call ([this] (ExpressionListener& l) { l.expressionValueChanged (this); });
}

void ScriptExpression::runCallbacks()
{
    for (auto& call : getCallbackQueue()->takeAll())
    {
        if (threadShouldExit())
            return;
        runCallback (call);
    }
}

void ScriptExpression::runCallback (const ScriptCallbackQueue::Call& call)
{
    if (engine == nullptr || expression.isEmpty())
        return;

    // A rebuilt engine knows nothing the text defines until it ran once.
    if (! engineEvaluated)
        evaluate (false);

    // Only a function among the globals: JUCE's lookup would otherwise go
    // searching every object of the tree for a method of that name.
    const Identifier name (call.function);
    const auto& globals = engine->getRootObjectProperties();
    const var function = globals[name];
    bool isFunction = false;
    if (const auto typeOf = globals["typeof"].getNativeFunction())
        isFunction = ! function.isMethod() && typeOf (var::NativeFunctionArgs (var(), &function, 1)).toString() == "function";

    if (! isFunction)
    {
        if (getCallbackQueue()->markMissingReported (call.bindingKey))
            NLOGWARNING (call.logSource, "Script callback not found : " << call.function);
        return;
    }

    Result result = Result::ok();
    engine->callFunction (name, var::NativeFunctionArgs (var(), call.arguments.begin(), call.arguments.size()), &result);
    if (result.failed())
        NLOGERROR (expressionLogSource, "Script callback " << call.function << " failed :\n" << result.getErrorMessage());
}

void ScriptExpression::reportError (const String& message)
{
    NLOG (expressionLogSource, "Expression error :\n" << message);
    setState (EXPRESSION_ERROR);
    usesTime = false;
}

//==============================================================================
void ScriptExpression::unlinkParameters()
{
    // Parameter listener lists belong to the message thread.
    const ScriptStructureLock treeLock;
    if (! treeLock.lockWasGained())
        return;

    const ScopedLock sl (linkLock);
    for (auto& ref : linkedParameters)
    {
        if (auto* p = ref.get(); p != nullptr && ! p->isBeingDestroyed)
        {
            p->removeParameterListener (this);
            p->removeInspectableListener (this);
        }
    }
    linkedParameters.clear();
}

void ScriptExpression::relinkParameters()
{
    const ScriptStructureLock treeLock;
    if (! treeLock.lockWasGained())
        return;

    unlinkParameters();

    const auto found = getLinkedParameters();
    const ScopedLock sl (linkLock);
    for (auto* p : found)
    {
        if (linkedParameters.contains (p))
            continue;

        p->addParameterListener (this);
        p->addInspectableListener (this);
        linkedParameters.add (p);
        NLOG (expressionLogSource, "Detected reference in expression to parameter : " << p->niceName);
    }
}

Array<Parameter*> ScriptExpression::getLinkedParameters()
{
    Array<Parameter*> result;
    auto* root = rootContainer.get();
    if (root == nullptr)
        return result;

    static const std::regex reference (R"((root|parent)\.([0-9a-zA-Z\.]+)\.get\(\))");
    const std::string text = expression.toStdString();

    for (std::sregex_iterator it (text.begin(), text.end(), reference), end; it != end; ++it)
    {
        const String path = String ((*it)[2].str()).replaceCharacter ('.', '/');
        String address;

        if ((*it)[1].str() == "root")
            address = "/" + path;
        else if (auto* pc = parameter != nullptr ? parameter->parentContainer.get() : nullptr)
            address = pc->getControlAddress() + "/" + path;
        else
            continue;

        if (auto* p = dynamic_cast<Parameter*> (root->getControllableForAddress (address)))
            result.add (p);
    }

    return result;
}

Array<WeakReference<Parameter>> ScriptExpression::getFollowedParameters() const
{
    const ScopedLock sl (linkLock);
    return linkedParameters;
}

int ScriptExpression::getNestingDepth (const String& text)
{
    int depth = 0, deepest = 0;
    juce_wchar quote = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (quote != 0)
        {
            if (c == '\\')
            {
                if ((p + 1).isEmpty())
                    break;
                ++p;
            }
            else if (c == quote)
            {
                quote = 0;
            }
            continue;
        }

        if (c == '"' || c == '\'')
            quote = c;
        else if (c == '(' || c == '[' || c == '{')
            deepest = jmax (deepest, ++depth);
        else if (c == ')' || c == ']' || c == '}')
            depth = jmax (0, depth - 1);
    }

    return deepest;
}

} // namespace juce
