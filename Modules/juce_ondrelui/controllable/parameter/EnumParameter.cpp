/*
 * Keeps an ordered option list beside a stored key, and translates between the key, its data and
 * its position. A change to the list is made under optionsLock, then optionsChanged rebuilds the
 * lookup copy, then listeners are told. Setters by data, position or step find a key under
 * optionsLock, release it and go through setValueWithKey, whose setValue leads to storeValue; that
 * checks the key against the lookup copy. Options therefore have to exist before a value naming
 * them can be chosen, which decides the order in loading and in applying a definition.
 */
namespace juce
{

EnumParameter::EnumParameter (const String& name, const String& desc, bool isEnabled)
    : Parameter (ENUM, name, desc, String(), var(), var(), isEnabled)
{
    controlModeLocked = true;
}

EnumParameter::~EnumParameter()
{
    // Views that follow the options through queued events still see the last
    // changes. Only the message thread delivers them: waiting for it here could
    // deadlock a message thread that waits for this one.
    if (enumListeners.notifier.getNumPendingMessages() > 0)
        if (auto* mm = MessageManager::getInstanceWithoutCreating(); mm != nullptr && mm->isThisTheMessageThread())
            enumListeners.notifier.deliverPendingMessages();
}

void EnumParameter::initScriptObject (DynamicObject& d)
{
    Parameter::initScriptObject (d);

    using Args = const var::NativeFunctionArgs&;
    // The parameter is looked up from the script object at each call, not captured, so every
    // method below checks for null.
    auto self = [] (Args a) { return getObjectFromJS<EnumParameter> (a); };
    // A missing argument reads as false: a script calling setNext() stops at the last option,
    // whereas the C++ default wraps to the first.
    auto flag = [] (Args a) { return a.numArguments > 0 && (int) a.arguments[0] != 0; };
    // Scripts get a fresh object with the key and data, not a pointer to an EnumValue that a later
    // change could delete.
    auto option = [] (const EnumValue& ev)
    {
        auto* o = new DynamicObject();
        o->setProperty ("key", ev.key);
        o->setProperty ("value", ev.data);
        return var (o);
    };

    d.setMethod ("getKey", [self] (Args a) -> var
    {
        auto* e = self (a);
        return e != nullptr ? var (e->getValueKey()) : var();
    });
    d.setMethod ("setData", [self] (Args a) -> var
    {
        auto* e = self (a);
        if (e == nullptr)
            return {};
        if (a.numArguments < 1)
            NLOGWARNING ("Script", "EnumParameter setData requires 1 argument !");
        else
            e->setValueWithData (a.arguments[0]);
        return {};
    });
    d.setMethod ("setNext", [self, flag] (Args a) -> var
    {
        if (auto* e = self (a))
            e->setNext (flag (a), false);
        return {};
    });
    d.setMethod ("setPrevious", [self, flag] (Args a) -> var
    {
        if (auto* e = self (a))
            e->setPrevious (flag (a));
        return {};
    });
    d.setMethod ("addOption", [self] (Args a) -> var
    {
        auto* e = self (a);
        if (e == nullptr)
            return {};
        if (a.numArguments < 2)
            NLOGWARNING ("Script", "EnumParameter addOption should at least have 2 arguments");
        else
            e->addOption (a.arguments[0].toString(), a.arguments[1], true);
        return {};
    });
    d.setMethod ("setOptions", [self] (Args a) -> var
    {
        auto* e = self (a);
        if (e == nullptr)
            return {};
        if (a.numArguments < 1)
        {
            NLOGWARNING ("Script", "EnumParameter setOption should have at least 1 argument");
            return {};
        }
        auto* o = a.arguments[0].getDynamicObject();
        if (o == nullptr)
        {
            NLOGWARNING ("Script", "EnumParameter setOption should have an object as first argument");
            return {};
        }
        Array<EnumValue> newOptions;
        // The order of the object's properties becomes the order of the options, since setOptions
        // works by position.
        for (auto& p : o->getProperties())
            newOptions.add (EnumValue (p.name.toString(), p.value));
        e->setOptions (newOptions);
        return {};
    });
    d.setMethod ("removeOptions", [self] (Args a) -> var
    {
        if (auto* e = self (a))
            e->clearOptions();
        return {};
    });
    d.setMethod ("getAllOptions", [self, option] (Args a) -> var
    {
        auto* e = self (a);
        if (e == nullptr)
            return {};
        // Held while the entries are read, because another thread could otherwise replace or
        // delete them in the middle of the loop.
        const ScopedLock sl (e->optionsLock);
        // An enum without options gives the script void, not an empty array.
        if (e->options.isEmpty())
            return {};
        Array<var> result;
        for (auto* ev : e->options)
            result.add (option (*ev));
        return result;
    });
    d.setMethod ("getOptionAt", [self, option] (Args a) -> var
    {
        auto* e = self (a);
        if (e == nullptr)
            return {};
        if (a.numArguments < 1)
        {
            NLOGWARNING ("EnumParameter", "getOptionAt needs one argument");
            return {};
        }
        const int index = (int) a.arguments[0];
        const ScopedLock sl (e->optionsLock);
        if (! isPositiveAndBelow (index, e->options.size()))
        {
            NLOGWARNING ("EnumParameter", "getOptionAt, index  " << index << " out of range. (" << e->options.size() << " values)");
            return {};
        }
        return option (*e->options[index]);
    });
    d.setMethod ("getIndex", [self] (Args a) -> var
    {
        auto* e = self (a);
        // Gives -1 when the stored key belongs to no option.
        return e != nullptr ? var (e->getIndexForKey (e->getValueKey())) : var();
    });
}

//==============================================================================
EnumParameter* EnumParameter::addOption (const String& key, var data, bool selectIfFirst)
{
    {
        const ScopedLock sl (optionsLock);
        options.add (new EnumValue (key, data));
        // Comes before setValue below, because storeValue looks the new key up in the copy rebuilt
        // here.
        optionsChanged();

        if (options.size() == 1 && selectIfFirst)
        {
            {
                // The inner scope releases valueLock before setValue: storeValue runs under that
                // lock, and a SpinLock cannot be taken twice by the same thread.
                const SpinLock::ScopedLockType vl (valueLock);
                defaultValue = key;
            }
            setValue (key, true, false, false);
        }
    }

    // The lock taken above is released here, but updateOption and setOptions still hold
    // optionsLock when they reach this call. A listener must therefore not wait for another thread
    // that needs the options.
    callEnumListeners ([this, &key] (EnumParameterListener& l) { l.onEnumOptionAdded (this, key); });
    postEnumEvent (EnumParameterEvent::ENUM_OPTION_ADDED);
    return this;
}

void EnumParameter::removeOption (const String& key)
{
    {
        const ScopedLock sl (optionsLock);
        // getIndexForKey takes optionsLock again, which works because a CriticalSection is
        // re-entrant.
        const int index = getIndexForKey (key);
        if (index >= 0)
        {
            options.remove (index);
            optionsChanged();
        }
    }

    announceRemoval (key);
}

void EnumParameter::announceRemoval (const String& key)
{
    // Both announcements come before the fallback, so a listener called directly can still read
    // the removed key from getValueKey.
    postEnumEvent (EnumParameterEvent::ENUM_OPTION_REMOVED);
    callEnumListeners ([this, &key] (EnumParameterListener& l) { l.onEnumOptionRemoved (this, key); });

    // The chosen option went away: storeValue keeps only keys, so this falls
    // back to the default.
    if (getValueKey() == key)
        setValue (String(), false, false, true);
}

void EnumParameter::updateOption (int index, const String& key, var data)
{
    if (index < 0)
    {
        NLOGWARNING ("EnumParameter", niceName << " : cannot update option " << index << ", the index is negative");
        return;
    }

    // Stays held through the listener calls and the appends below, so the index cannot shift
    // between the size check and the change.
    const ScopedLock sl (optionsLock);

    if (index < options.size())
    {
        auto* old = options.getUnchecked (index);
        if (old->key == key && old->data == data)
            return;

        // Copied because options.set deletes the old entry, and the listeners still need its key.
        const String oldKey = old->key;
        // The value is not renamed along: if "a" is chosen and becomes "b", the stored key stays
        // "a" and getValueData returns void unless another option is called "a".
        options.set (index, new EnumValue (key, data), true);
        optionsChanged();

        callEnumListeners ([&] (EnumParameterListener& l) { l.onEnumOptionUpdated (this, index, oldKey, key); });
        postEnumEvent (EnumParameterEvent::ENUM_OPTION_UPDATED);
        return;
    }

    // With two options and index 4, this adds "#2" and "#3", so the new option lands at position
    // 4.
    while (options.size() < index)
        addOption ("#" + String (options.size()), var(), true);

    addOption (key, data, true);
}

void EnumParameter::setOptions (const Array<EnumValue>& newOptions)
{
    // Held for the whole change, so another thread taking optionsLock sees the old list or the new
    // one. Readers of the lookup copy can still see the steps in between.
    const ScopedLock sl (optionsLock);

    // Going from a, b, c to a, x leaves a alone, turns b into x, and the loop after this removes
    // c.
    for (int i = 0; i < newOptions.size(); ++i)
        updateOption (i, newOptions.getReference (i).key, newOptions.getReference (i).data);

    // By position: removing by key would take an earlier option with the same key.
    while (options.size() > newOptions.size())
    {
        // Copied before removeLast deletes the entry that owns it.
        const String key = options.getLast()->key;
        options.removeLast();
        optionsChanged();
        announceRemoval (key);
    }
}

void EnumParameter::clearOptions()
{
    // Walks a copy of the keys, so removing options does not disturb the loop. A key held by two
    // options appears twice and removes one of them each time.
    for (auto& key : getAllKeys())
        removeOption (key);
}

StringArray EnumParameter::getAllKeys()
{
    const ScopedLock sl (optionsLock);
    StringArray keys;
    for (auto* o : options)
        keys.add (o->key);
    return keys;
}

int EnumParameter::getNumOptions()
{
    const ScopedLock sl (optionsLock);
    return options.size();
}

int EnumParameter::getIndexForKey (const String& key)
{
    const ScopedLock sl (optionsLock);
    for (int i = 0; i < options.size(); ++i)
        if (options.getUnchecked (i)->key == key)
            return i;
    return -1;
}

EnumParameter::EnumValue* EnumParameter::getEntryForKey (const String& key)
{
    const ScopedLock sl (optionsLock);
    // An unknown key gives index -1, and OwnedArray's operator[] answers an index out of range
    // with null.
    return options[getIndexForKey (key)];
}

void EnumParameter::optionsChanged()
{
    StringArray keys;
    Array<KeyAndData> fresh;
    for (auto* o : options)
    {
        keys.add (o->key);
        fresh.add ({ o->key, o->data });
    }

    // Options "Low" and "High" give the hint "Low | High".
    valueHint = keys.joinIntoString (" | ");

    {
        // The copy is built before the lock and only swapped under it, so readers wait very
        // briefly. The old entries are freed when fresh goes out of scope, after the lock is
        // released.
        const SpinLock::ScopedLockType sl (lookupLock);
        lookup.swapWith (fresh);
    }

    // A full definition saves its options (and the first one's default).
    if (! saveValueOnly)
        noteSavedFormChangedOnAnyThread();
}

//==============================================================================
String EnumParameter::getValueKey()
{
    // Names the base class on purpose: the getValue of this class returns the option's data, not
    // the key.
    return Parameter::getValue().toString();
}

var EnumParameter::getValueData()
{
    // Read before lookupLock is taken, as nothing may wait for another lock while holding that
    // one.
    const String key = getValueKey();

    const SpinLock::ScopedLockType sl (lookupLock);
    for (auto& e : lookup)
        if (e.key == key)
            return e.data;
    return {};
}

bool EnumParameter::setValueWithKey (const String& key)
{
    // An unknown key is refused here because storeValue would not ignore it: it would replace the
    // current choice with the default.
    if (getIndexForKey (key) < 0)
        return false;

    setValue (key, false, false, true);
    return true;
}

// Finds the first option with equal data, then selects by key. With options a=1 and a=2, asking
// for 2 stores "a", and getValue then gives 1.
bool EnumParameter::setValueWithData (var data)
{
    String key;
    {
        const ScopedLock sl (optionsLock);
        int index = -1;
        for (int i = 0; i < options.size() && index < 0; ++i)
            if (options.getUnchecked (i)->data == data)
                index = i;

        if (index < 0)
            return false;

        key = options.getUnchecked (index)->key;
    }

    // The lock is free by now, so the option may have gone in the meantime; setValueWithKey then
    // returns false and the value stays.
    return setValueWithKey (key);
}

bool EnumParameter::setValueWithIndex (int index)
{
    String key;
    {
        const ScopedLock sl (optionsLock);
        if (! isPositiveAndBelow (index, options.size()))
            return false;

        key = options.getUnchecked (index)->key;
    }

    return setValueWithKey (key);
}

void EnumParameter::setNext (bool loop, bool addToUndo)
{
    ignoreUnused (addToUndo); // a step through the options is never an undo step

    String key;
    {
        const ScopedLock sl (optionsLock);
        if (options.isEmpty())
            return;

        // A value that is no key has index -1, so the step gives 0, the first option. With three
        // options and the last chosen, it gives 3, which wraps to 0 or, without loop, changes
        // nothing.
        int i = getIndexForKey (getValueKey()) + 1;
        if (i >= options.size())
        {
            if (! loop)
                return;
            i = 0;
        }

        key = options.getUnchecked (i)->key;
    }

    setValueWithKey (key);
}

void EnumParameter::setPrevious (bool loop)
{
    String key;
    {
        const ScopedLock sl (optionsLock);
        if (options.isEmpty())
            return;

        // The first option gives -1 and a value that is no key gives -2. Both go to the last
        // option with loop and change nothing without it.
        int i = getIndexForKey (getValueKey()) - 1;
        if (i < 0)
        {
            if (! loop)
                return;
            i = options.size() - 1;
        }

        key = options.getUnchecked (i)->key;
    }

    setValueWithKey (key);
}

//==============================================================================
var EnumParameter::getRangeVar()
{
    const StringArray keys = getAllKeys();
    if (keys.isEmpty())
        return {};

    Array<var> range;
    for (auto& k : keys)
        range.add (k);
    return range;
}

var EnumParameter::getValue()
{
    return getValueData();
}

// Runs under the value lock, so it may only use the lookup copy: waiting for optionsLock here
// could deadlock with addOption, which calls setValue while holding it.
void EnumParameter::storeValue (var v)
{
    const String key = v.toString();
    bool isKey = false;
    {
        const SpinLock::ScopedLockType sl (lookupLock);
        for (auto& e : lookup)
            if (e.key == key)
            {
                isKey = true;
                break;
            }
    }

    // The default is stored without a check, so the value can be a key that no option has, for
    // instance after the default option was removed. getValueData then returns void.
    value = isKey ? v : defaultValue;
}

bool EnumParameter::valuesAreEqual (var a, var b)
{
    // Compared as text because storeValue keeps the incoming var as it is: an integer 1 that
    // matched the key "1" stays an integer and still equals it.
    return a.toString() == b.toString();
}

//==============================================================================
var EnumParameter::getJSONDataInternal()
{
    var data = Parameter::getJSONDataInternal();
    auto* d = data.getDynamicObject();
    if (d == nullptr)
        return data;

    // The base writes getValue, which is the option's data here: files keep the key.
    if (d->hasProperty ("value"))
        d->setProperty ("value", Parameter::getValue());

    if (saveValueOnly)
        return data;

    // Without it, an enum saved at its default would come back with no choice,
    // since loaded options never select themselves.
    var def;
    {
        // Only the copy is made under the spin lock; the text conversion and the object building
        // happen outside it.
        const SpinLock::ScopedLockType sl (valueLock);
        def = defaultValue;
    }
    if (def.toString().isNotEmpty())
        d->setProperty ("default", def);

    auto* savedOptions = new DynamicObject();
    {
        const ScopedLock sl (optionsLock);
        for (auto* o : options)
            savedOptions->setProperty (o->key, o->data);
    }
    d->setProperty ("enumOptions", var (savedOptions));

    return data;
}

void EnumParameter::loadJSONDataInternal (var data)
{
    // The options go in before the base class loads the value, because storeValue accepts only
    // keys it finds in the lookup copy. They are appended to those already present, and false
    // keeps the first from selecting itself.
    if (! saveValueOnly)
        if (auto* saved = data.getProperty ("enumOptions", var()).getDynamicObject())
            for (auto& nv : saved->getProperties())
                addOption (nv.name.toString(), nv.value, false);

    Parameter::loadJSONDataInternal (data);
}

void EnumParameter::applyDefinition (var definition)
{
    Parameter::applyDefinition (definition);

    // Only an object of key and data pairs is accepted; a missing property or a plain list of
    // names ends in the warning below.
    const var definedOptions = definition.getProperty ("options", var());
    if (auto* o = definedOptions.getDynamicObject())
    {
        for (auto& nv : o->getProperties())
            addOption (nv.name.toString(), nv.value, true);

        // The base applied "default" before the options existed, and the first
        // option then took its place: apply it again now that it can be chosen.
        if (auto* d = definition.getDynamicObject(); d != nullptr && d->hasProperty ("default"))
        {
            const var def = d->getProperty ("default");
            {
                const SpinLock::ScopedLockType sl (valueLock);
                defaultValue = def;
            }
            // With options Low and High and "default" set to High, adding Low has just made it the
            // default and the value; this moves the choice to High.
            setValue (def, false, false, true);
        }
        return;
    }

    NLOGWARNING ("EnumParameter", "Options property is not valid : " << definedOptions.toString());
}

//==============================================================================
var EnumParameter::getOSCQueryValue()
{
    return getValueKey();
}

var EnumParameter::getOSCQueryRange()
{
    Array<var> keys;
    for (auto& k : getAllKeys())
        keys.add (k);

    auto* vals = new DynamicObject();
    vals->setProperty ("VALS", keys);
    // The range is a list with one entry for the single value, and VALS inside it lists the keys.
    // Without options VALS is an empty list, where getRangeVar returns void.
    return Array<var> { var (vals) };
}

//==============================================================================
void EnumParameter::postEnumEvent (EnumParameterEvent::Type t)
{
    // The event carries a raw pointer to this parameter, so none is queued once destruction has
    // begun.
    if (! isBeingDestroyed)
        enumListeners.notifier.addMessage (new EnumParameterEvent (t, this));
}

void EnumParameter::callEnumListeners (const std::function<void (EnumParameterListener&)>& f)
{
    enumListeners.call ([&f] (EnumParameterListener& l) { f (l); });
}

} // namespace juce
