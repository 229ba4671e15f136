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
    /** The warnings, their lock and the master of the weak references to this
        object, made with the first warning or the first weak reference:
        most objects never get either. */
    struct Warnings
    {
        CriticalSection lock;
        HashMap<String, String> byId { 1 };
        LazyWeakReferenceMaster<WarningTarget> master;
    };

    /** Holds the warnings; named as WeakReference looks up the master. */
    class WarningsSlot
    {
    public:
        WarningsSlot() noexcept = default;
        ~WarningsSlot()                                  { delete warnings.exchange (nullptr); }

        Warnings* getIfMade() const noexcept             { return warnings.load (std::memory_order_acquire); }
        Warnings& getOrMake();
        /** Unhooks them; the owner deletes them. */
        Warnings* release() noexcept                     { return warnings.exchange (nullptr, std::memory_order_acq_rel); }

        LazyWeakReferenceMaster<WarningTarget>::SharedRef getSharedPointer (WarningTarget* target)
        {
            return getOrMake().master.getSharedPointer (target);
        }

    private:
        std::atomic<Warnings*> warnings { nullptr };
        JUCE_DECLARE_NON_COPYABLE (WarningsSlot)
    };

    Warnings* getWarningsIfMade() const noexcept     { return masterReference.getIfMade(); }
    Warnings& getOrMakeWarnings()                    { return masterReference.getOrMake(); }

    WarningsSlot masterReference;
    friend class WeakReference<WarningTarget>;

public:
    /** Set by kinds whose warnings are shown where they are edited. Last, so
        that the derived flags fill the padding after it (objects are many). */
    bool showWarningInUI = false;

    JUCE_DECLARE_NON_COPYABLE (WarningTarget)
};

} // namespace juce
