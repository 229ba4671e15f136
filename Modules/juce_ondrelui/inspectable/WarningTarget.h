#pragma once

namespace juce
{

class Inspectable;

/** The warning side of every object of the tree: short messages filed under
    ids (the empty id is the default one, "*" means every id). */
class WarningTarget
{
public:
    struct WarningTargetEvent
    {
        enum Type { WARNING_CHANGED };

        WarningTargetEvent (Type t, WarningTarget* source) : type (t), target (source) {}

        Type type;
        WeakReference<WarningTarget> target;
    };

    using AsyncWarningListener = QueuedNotifier<WarningTargetEvent, CriticalSection>::Listener;

    WarningTarget();
    virtual ~WarningTarget();

    /** With "*" every warning, one line each ("[id] " before messages of other
        ids than the default one); otherwise the message stored under the id. */
    virtual String getWarningText (const String& id = {});
    virtual String getWarningSourceName() const      { return "Unknown"; }

    /** An empty message removes the id; an unchanged one does nothing. */
    void setWarningText (const String& message, const String& id = {}, bool log = true);

    /** "*" clears every warning. Clearing never logs. */
    void clearWarningText (const String& id = {});

    void notifyWarningChanged();

    /** The current warnings as (id, message) pairs. */
    Array<std::pair<String, String>> getWarnings();

    void addAsyncWarningTargetListener (AsyncWarningListener* listener);
    void removeAsyncWarningTargetListener (AsyncWarningListener* listener);

    /** What the Warnings panel reveals instead of this object, when set. */
    WeakReference<Inspectable> warningResolveInspectable;

    QueuedNotifier<WarningTargetEvent, CriticalSection> warningNotifier { 10 };

private:
    /** The warnings and their lock, made with the first warning: most objects never get one. */
    struct Warnings
    {
        CriticalSection lock;
        HashMap<String, String> byId { 1 };
    };

    Warnings* getWarningsIfMade() const noexcept     { return warnings.load (std::memory_order_acquire); }
    Warnings& getOrMakeWarnings();

    std::atomic<Warnings*> warnings { nullptr };

    ONDREL_DECLARE_LAZY_WEAK_REFERENCEABLE (WarningTarget)

public:
    /** Set by kinds whose warnings are shown where they are edited. Last, so
        that the derived flags fill the padding after it (objects are many). */
    bool showWarningInUI = false;

    JUCE_DECLARE_NON_COPYABLE (WarningTarget)
};

} // namespace juce
