#pragma once

namespace juce
{

/** The JavaScript expression that drives a parameter in the expression
    control mode. Its globals are "root", "parent" and "util" only.

    Every build and evaluation runs on the expression's own thread, one at a
    time, since a JavascriptEngine is not thread-safe: setting a text, a
    change of a linked parameter (from any thread), a linked parameter's
    deletion or a refill of the root's script object only record what is to
    be done and wake the thread, so changes coalesce. Calls of its functions
    queued by receivers (OSC "register") run there too, in arrival order. Texts that read
    "getTime()" are evaluated every 20 ms. An evaluation is bounded in time,
    and a text nested deeper than the parser can take is refused before it
    is parsed. */
class ScriptExpression : public Thread,
                         public EngineListener,
                         public ScriptTarget::ScriptTargetListener,
                         public Inspectable::InspectableListener,
                         public ParameterListener
{
public:
    enum ExpressionState { EXPRESSION_OK, EXPRESSION_ERROR, EXPRESSION_EMPTY, EXPRESSION_BUILDING };

    static constexpr int maxExecutionMs = 100;
    static constexpr int maxNestingDepth = 256;
    static constexpr int timePollMs = 20;

    explicit ScriptExpression (Parameter* owner);
    ~ScriptExpression() override;

    /** How the owner deletes an expression. A script may remove what holds
        its own expression (its parameter, an item or a list above it) while
        it runs, and a thread cannot wait for itself to end: called on the
        expression's own thread, the expression lets go of everything it was
        given (its parameter, the parameters it follows, its listeners), stops
        once the evaluation returns and is deleted on the message thread. */
    struct Release
    {
        void operator() (ScriptExpression* expression) const;
    };
    using Owned = std::unique_ptr<ScriptExpression, Release>;

    /** Sets the text; it is built and evaluated on the expression's thread
        (at the end of a project load when one is under way). */
    void setExpression (const String& text);

    ExpressionState getState() const noexcept      { return state.load(); }
    var getCurrentValue() const;
    String getExpression() const;

    /** Parameters the text reads in the literal forms root.a.b.get() and
        parent.a.get(), left to right. Walks the tree: message thread. */
    Array<Parameter*> getLinkedParameters();
    Array<WeakReference<Parameter>> getFollowedParameters() const;

    /** Deepest bracket nesting of a text, brackets inside quotes not counted. */
    static int getNestingDepth (const String& text);

    /** True when the thread has nothing left to do: every change made so far
        was built and evaluated. */
    bool isSettled() const;

    void addExpressionListener (ExpressionListener* l)       { expressionListeners.add (l); }
    void removeExpressionListener (ExpressionListener* l)    { expressionListeners.remove (l); }

    // Callbacks: each only records and wakes the thread.
    void onParameterValueChanged (Parameter* p) override;
    void onInspectableGone (Inspectable* i) override;
    void scriptObjectUpdated (ScriptTarget* t) override;
    void fileLoaded() override;

    void run() override;

    /** The expression whose evaluation or callback runs on the calling
        thread, or null. */
    static ScriptExpression* getEvaluatingExpression();

    /** Where receivers queue calls of this expression's functions; replaced
        (the old one closed) when the expression stops or takes another
        text. Any thread. */
    ScriptCallbackQueue::Ptr getCallbackQueue() const;

private:
    void replaceCallbackQueue();
    void runCallbacks();
    void runCallback (const ScriptCallbackQueue::Call& call);

    void buildEnvironment();
    void evaluate (bool resetListeners);
    void relinkParameters();
    void unlinkParameters();
    void reportError (const String& message);
    void setState (ExpressionState s);
    void stopEvaluating();
    /** Release's work on the expression's own thread. */
    void letGoFromOwnThread();


    Parameter* parameter;
    WeakReference<ControllableContainer> rootContainer;

    std::unique_ptr<JavascriptEngine> engine;
    String expression;                  // the thread's own copy
    bool usesTime = false;
    bool engineEvaluated = false;       // the text ran once in the current engine

    mutable CriticalSection requestLock;
    String requestedText;
    bool textRequested = false, rebuildRequested = false, evaluationRequested = false;
    bool relinkRequested = false;
    bool busy = false;
    ScriptCallbackQueue::Ptr callbackQueue;    // under requestLock

    std::atomic<ExpressionState> state { EXPRESSION_EMPTY };
    mutable SpinLock valueLock;
    var currentValue;

    Array<WeakReference<Parameter>> linkedParameters;   // changed on the message thread only
    mutable CriticalSection linkLock;
    bool listeningToEngine = false;

    SafeListenerList<ExpressionListener> expressionListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScriptExpression)
};

} // namespace juce
