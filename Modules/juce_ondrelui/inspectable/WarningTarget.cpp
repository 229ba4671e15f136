namespace juce
{

WarningTarget::WarningTarget()
{
    // Made here, on the constructing thread, so that weak references taken
    // later on other threads only share it.
    WeakReference<WarningTarget> ref (this);
}

WarningTarget::~WarningTarget()
{
    bool hadWarnings;
    {
        const ScopedLock sl (warningLock);
        hadWarnings = warnings != nullptr && warnings->size() > 0;
    }

    // The reporter keeps weak references only, but its panel must hear that
    // this row goes away.
    if (hadWarnings)
        if (auto* reporter = WarningReporter::getInstanceWithoutCreating())
            if (reporter->isRegistered (this))
                reporter->unregisterTarget (this, "*");

    {
        const ScopedLock sl (warningLock);
        warnings.reset();
    }
    masterReference.clear();
}

String WarningTarget::getWarningText (const String& id)
{
    const ScopedLock sl (warningLock);

    if (warnings == nullptr)
        return {};

    if (id != "*")
        return warnings->contains (id) ? (*warnings)[id] : String();

    StringArray lines;
    for (HashMap<String, String>::Iterator it (*warnings); it.next();)
        lines.add (it.getKey().isEmpty() ? it.getValue() : "[" + it.getKey() + "] " + it.getValue());

    return lines.joinIntoString ("\n");
}

void WarningTarget::setWarningText (const String& message, const String& id, bool log)
{
    auto* engine = Engine::mainEngine;
    if (engine != nullptr && engine->isClearing)
        return;

    // Read, never made here: the application makes the reporter at start-up.
    auto* reporter = WarningReporter::getInstanceWithoutCreating();

    {
        const ScopedLock sl (warningLock);

        if (warnings != nullptr && warnings->contains (id))
        {
            if ((*warnings)[id] == message)
                return;
            warnings->remove (id);
        }
        else if (message.isEmpty())
        {
            return;
        }

        // The panel drops the old row first and re-creates it with the new text.
        if ((warnings == nullptr || warnings->size() == 0) && reporter != nullptr)
            reporter->unregisterTarget (this, id);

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
            if (warnings == nullptr)
                warnings = std::make_unique<HashMap<String, String>> (1);
            warnings->set (id, message);
            if (reporter != nullptr)
                reporter->registerTarget (this, id, message);
        }
    }

    notifyWarningChanged();
}

Array<std::pair<String, String>> WarningTarget::getWarnings()
{
    Array<std::pair<String, String>> result;
    const ScopedLock sl (warningLock);
    if (warnings != nullptr)
        for (HashMap<String, String>::Iterator it (*warnings); it.next();)
            result.add ({ it.getKey(), it.getValue() });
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
    {
        const ScopedLock sl (warningLock);
        if (warnings != nullptr)
            for (HashMap<String, String>::Iterator it (*warnings); it.next();)
                ids.add (it.getKey());
    }

    for (auto& i : ids)
        setWarningText ({}, i, false);
}

void WarningTarget::notifyWarningChanged()
{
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
