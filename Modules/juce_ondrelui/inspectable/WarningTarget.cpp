/*
 * Stores an object's warnings by id and reports changes to the WarningReporter and to queued
 * listeners. The storage is made on demand: reading goes through getWarningsIfMade and makes
 * nothing, while a first message creates the block that also holds the weak reference master. The
 * map is read and changed under that block's lock. Its changes are made in setWarningText, which
 * clearWarningText calls for each id.
 */
#include "../helpers/MadeOnce.h"

namespace juce
{

WarningTarget::WarningTarget()
{
}

WarningTarget::~WarningTarget()
{
    bool hadWarnings = false;
    if (auto* w = getWarningsIfMade())
    {
        const ScopedLock sl (w->lock);
        hadWarnings = w->byId.size() > 0;
    }

    // The reporter keeps weak references only, but its panel must hear that
    // this row goes away.
    if (hadWarnings)
        if (auto* reporter = WarningReporter::getInstanceWithoutCreating())
            if (reporter->isRegistered (this))
                reporter->unregisterTarget (this, "*");

    // Once unhooked, the block is no longer found by getWarningsIfMade. Clearing the master turns
    // the weak references to this object null. The guard inside ends before the unique_ptr does,
    // so the lock is released before it is deleted.
    if (std::unique_ptr<Warnings> gone { masterReference.release() })
    {
        gone->master.clear();
        // A reader that found them before they were unhooked leaves first.
        const ScopedLock sl (gone->lock);
    }
}

WarningTarget::Warnings& WarningTarget::WarningsSlot::getOrMake()
{
    return madeOnce (warnings, [] { return std::make_unique<Warnings>(); });
}

String WarningTarget::getWarningText (const String& id)
{
    auto* w = getWarningsIfMade();
    if (w == nullptr)
        return {};

    const ScopedLock sl (w->lock);

    if (id != "*")
        return w->byId.contains (id) ? w->byId[id] : String();

    StringArray lines;
    // Lines come in the map's hash order, not in the order of setting. The default id with "No
    // port" and the id "ip" with "Bad" give the lines "No port" and "[ip] Bad".
    for (HashMap<String, String>::Iterator it (w->byId); it.next();)
        lines.add (it.getKey().isEmpty() ? it.getValue() : "[" + it.getKey() + "] " + it.getValue());

    return lines.joinIntoString ("\n");
}

void WarningTarget::setWarningText (const String& message, const String& id, bool log)
{
    auto* engine = Engine::mainEngine;
    // While the engine clears, removals are ignored as well as new messages.
    if (engine != nullptr && engine->isClearing)
        return;

    // Nothing to remove from an object that never had a warning.
    if (message.isEmpty() && getWarningsIfMade() == nullptr)
        return;

    // Read, never made here: the application makes the reporter at start-up.
    auto* reporter = WarningReporter::getInstanceWithoutCreating();
    auto& w = getOrMakeWarnings();

    {
        const ScopedLock sl (w.lock);

        if (w.byId.contains (id))
        {
            if (w.byId[id] == message)
                return;
            w.byId.remove (id);
        }
        else if (message.isEmpty())
        {
            // Removing an id that is not there changes nothing, so nobody is notified.
            return;
        }

        // The panel drops the old row first and re-creates it with the new text.
        if (w.byId.size() == 0 && reporter != nullptr)
            reporter->unregisterTarget (this, id);

        // Messages set while a file loads, or without an engine, are stored and reported but not
        // logged.
        if (log && message.isNotEmpty() && engine != nullptr && ! engine->isLoadingFile)
        {
            String source = "Warning Target";
            if (auto* c = dynamic_cast<Controllable*> (this))
                source = c->niceName;
            else if (auto* cc = dynamic_cast<ControllableContainer*> (this))
                source = cc->niceName;

            NLOGWARNING (source, (id.isNotEmpty() ? "[" + id + "] " : String()) << message);
        }

        if (message.isNotEmpty())
        {
            w.byId.set (id, message);
            if (reporter != nullptr)
                reporter->registerTarget (this, id, message);
        }
    }

    // Reached only when the map has changed, and after the lock's scope has ended.
    notifyWarningChanged();
}

Array<std::pair<String, String>> WarningTarget::getWarnings()
{
    Array<std::pair<String, String>> result;
    if (auto* w = getWarningsIfMade())
    {
        const ScopedLock sl (w->lock);
        for (HashMap<String, String>::Iterator it (w->byId); it.next();)
            result.add ({ it.getKey(), it.getValue() });
    }
    return result;
}

void WarningTarget::clearWarningText (const String& id)
{
    if (id != "*")
    {
        setWarningText ({}, id, false);
        return;
    }

    StringArray ids;
    if (auto* w = getWarningsIfMade())
    {
        const ScopedLock sl (w->lock);
        // The ids are collected first because setWarningText removes entries, which must not
        // happen under a running iterator.
        for (HashMap<String, String>::Iterator it (w->byId); it.next();)
            ids.add (it.getKey());
    }

    for (auto& i : ids)
        setWarningText ({}, i, false);
}

void WarningTarget::notifyWarningChanged()
{
    // The event holds its target weakly, so a listener has to expect null if the object went
    // before delivery.
    warningNotifier.addMessage (new WarningTargetEvent (WarningTargetEvent::WARNING_CHANGED, this));
}

void WarningTarget::addAsyncWarningTargetListener (AsyncWarningListener* listener)
{
    warningNotifier.addListener (listener);
}

void WarningTarget::removeAsyncWarningTargetListener (AsyncWarningListener* listener)
{
    warningNotifier.removeListener (listener);
}

} // namespace juce
