#pragma once

namespace juce
{

/** The registry of the objects that have at least one warning now. It tells
    the Warnings panel of every registration and removal (queued to the message
    thread, dropped when 49 wait) and logs a summary once a project is loaded.
    It holds weak references only; a target that dies is unregistered. */
class WarningReporter : public EngineListener,
                        public Inspectable::InspectableListener
{
public:
    struct WarningReporterEvent
    {
        enum Type { WARNING_REGISTERED, WARNING_UNREGISTERED };

        WarningReporterEvent (Type t, WarningTarget* source, const String& a, const String& i, const String& m)
            : type (t), target (source), address (a), id (i), message (m) {}

        Type type;
        WeakReference<WarningTarget> target;
        String address;     // the control address when it was registered, if any
        String id;          // "*" when the target is dropped as a whole
        String message;     // empty for an unregistration
    };

    using ReporterNotifier = QueuedNotifier<WarningReporterEvent, CriticalSection>;
    using AsyncListener = ReporterNotifier::Listener;

    /** Made on first use and registered with the main engine when there is
        one; null while it is being made and after deleteInstance. */
    static WarningReporter* getInstance();
    static WarningReporter* getInstanceWithoutCreating() noexcept;
    static void deleteInstance();

    /** A second warning on a registered target sends no event. */
    void registerTarget (WeakReference<WarningTarget> target, const String& id, const String& message);
    /** Sends WARNING_UNREGISTERED for a live target, listed or not. */
    void unregisterTarget (WeakReference<WarningTarget> target, const String& id);

    /** Forgets every target without an event; the engine calls it when it
        clears the project. */
    void clear();

    /** The live registered targets, in the order of registration. */
    Array<WarningTarget*> getTargets() const;
    int getNumTargets() const;
    bool isRegistered (WarningTarget* target) const;


    void addAsyncWarningReporterListener (AsyncListener* listener)      { notifier.addListener (listener); }
    void removeAsyncWarningReporterListener (AsyncListener* listener)   { notifier.removeListener (listener); }

    /** EngineListener: the end-of-load summary, one warning line when a
        target is registered. */
    void fileLoaded() override;

    // Inspectable::InspectableListener
    void onInspectableGone (Inspectable* inspectable) override;

    static constexpr int notifierCapacity = 50;

    /** A private registry; the program uses getInstance. */
    WarningReporter();
    ~WarningReporter() override;

private:
    struct AddressEntry
    {
        WeakReference<WarningTarget> target;
        String address;
    };

    static bool isClearingProject();
    void pruneDeadEntries();    // caller holds reporterLock
    String addressOf (WarningTarget* target) const;   // caller holds reporterLock

    mutable CriticalSection reporterLock;
    Array<WeakReference<WarningTarget>> targets;
    Array<AddressEntry> addresses;
    ReporterNotifier notifier { notifierCapacity };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningReporter)
};

} // namespace juce
