/*
 * Holds a value with its default, range and control mode, and tells listeners when they change. A
 * set runs through setValue: the value is limited, compared and stored under valueLock, then the
 * saved form is marked and the notice sent with the lock released. On the message thread listeners
 * are called at once; changes from other threads fold into one asynchronous delivery. References
 * and expressions feed their results back through setValue. Less common state sits in an Extras
 * block made on first need, and the undo actions and selection methods wrap the same setters.
 */
#include "../../helpers/MadeOnce.h"

namespace juce
{

namespace
{
    bool isNumber (const var& v)    { return v.isInt() || v.isInt64() || v.isDouble() || v.isBool(); }

    /** a < b where the two are comparable; false otherwise. */
    bool varLess (const var& a, const var& b)
    {
        // Numbers of different types meet as doubles, so an int bound works against a double
        // value: 3 is less than 3.5.
        if (isNumber (a) && isNumber (b))
            return (double) a < (double) b;
        // Texts compare character by character, so "10" comes before "9".
        if (a.isString() && b.isString())
            return a.toString() < b.toString();
        return false;
    }

    /** Whether a notice of this parameter goes out here and now: on the
        message thread, or while this thread holds the message thread still to
        build a lazy member (an expression filling its script objects). What
        the member's build sets reaches only the member then, as on the message
        thread; later, it would reach the tree the member joined meanwhile. */
    bool noticeGoesOutHere (MessageManager& mm)
    {
        return mm.isThisTheMessageThread()
            || (LazySlotList::isMakingOnThisThread() && mm.currentThreadHasLockedMessageManager());
    }

    /** Whether a set here is another thread's, which the message thread marks
        later (OffThreadSavedChanges); a lazy member's build sets none. */
    bool setComesFromElsewhere()
    {
        auto* mm = MessageManager::getInstanceWithoutCreating();
        return mm != nullptr && ! noticeGoesOutHere (*mm) && ! LazySlotList::isMakingOnThisThread();
    }
}

// The lower bound is tested first and wins if the bounds are crossed: limits 10 and 5 turn 7 into
// 10. A value that cannot be compared with the bounds, such as a text against numbers, comes back
// unchanged.
var jlimitVar (const var& lower, const var& upper, const var& value)
{
    if (varLess (value, lower))
        return lower;
    if (varLess (upper, value))
        return upper;
    return value;
}

struct Parameter::Extras
{
    explicit Extras (Parameter& p) : expressionRelay (p) {}

    /** Hears the expression for the parameter, which so needs no listener base. */
    struct ExpressionRelay : public ExpressionListener
    {
        explicit ExpressionRelay (Parameter& p) : owner (p) {}
        void expressionValueChanged (ScriptExpression* e) override   { owner.expressionValueChanged (e); }
        void expressionStateChanged (ScriptExpression* e) override   { owner.expressionStateChanged (e); }
        Parameter& owner;
    };

    var editStartValue;
    String expressionText;
    std::unique_ptr<TargetParameter> referenceTarget;
    WeakReference<Parameter> referencedParameter;
    ScriptExpression::Owned expression;
    std::unique_ptr<ParameterAutomation> paramAutomation;
    std::unique_ptr<HashMap<var, StatusColour>> colorStatusMap;
    CriticalSection notificationLock;
    // Declared last, the relay is destroyed before the expression that calls it. ~Parameter
    // therefore resets the expression by hand before it deletes this block.
    ExpressionRelay expressionRelay;
};

Parameter::Extras& Parameter::getOrMakeExtras()
{
    return madeOnce (extras, [this] { return std::make_unique<Extras> (*this); });
}

// Reads a member without creating the block. With no block the result is the empty form of its
// type: a null pointer, an empty text, a void var or false.
template <typename Read>
auto Parameter::readExtras (Read&& read) const
{
    using Result = decltype (read (std::declval<const Extras&>()));
    auto* x = getExtrasIfMade();
    return x != nullptr ? read (*x) : Result {};
}

// The setters ask for creation only when they have something to store. Clearing a state that was
// never set then finds no block and has nothing to do, instead of allocating one to hold nothing.
Parameter::Extras* Parameter::getExtras (bool makeThem)
{
    return makeThem ? &getOrMakeExtras() : getExtrasIfMade();
}

var Parameter::getEditStartValue() const
{
    return readExtras ([] (const Extras& x) { return x.editStartValue; });
}

void Parameter::setEditStartValue (const var& v)
{
    if (auto* x = getExtras (! v.isVoid()))
        x->editStartValue = v;
}

String Parameter::getExpressionText() const
{
    return readExtras ([] (const Extras& x) { return x.expressionText; });
}

TargetParameter* Parameter::getReferenceTarget() const noexcept
{
    return readExtras ([] (const Extras& x) { return x.referenceTarget.get(); });
}

Parameter* Parameter::getReferencedParameter() const noexcept
{
    // The reference is weak, so this turns null by itself once the followed parameter is gone.
    return readExtras ([] (const Extras& x) { return x.referencedParameter.get(); });
}

ScriptExpression* Parameter::getExpression() const noexcept
{
    return readExtras ([] (const Extras& x) { return x.expression.get(); });
}

ParameterAutomation* Parameter::getAutomation() const noexcept
{
    return readExtras ([] (const Extras& x) { return x.paramAutomation.get(); });
}

void Parameter::setAutomation (std::unique_ptr<ParameterAutomation> automation)
{
    if (auto* x = getExtras (automation != nullptr))
        x->paramAutomation = std::move (automation);
}

bool Parameter::hasColorStatus() const
{
    return readExtras ([] (const Extras& x) { return x.colorStatusMap != nullptr && x.colorStatusMap->size() > 0; });
}

// The initial value is taken as given, without clampToRange: a virtual call made here would reach
// this class's version and not the one of the kind being built.
Parameter::Parameter (Type t, const String& name, const String& desc, var initialValue,
                      var minValue, var maxValue, bool isEnabled)
    : Controllable (t, name, desc, isEnabled),
      defaultValue (initialValue),
      value (initialValue),
      minimumValue (minValue),
      maximumValue (maxValue)
{
}

Parameter::~Parameter()
{
    // Raised before anything else, so that an expression result arriving on its own thread is
    // dropped by expressionValueChanged while that thread is being stopped.
    isBeingDestroyed = true;
    OffThreadSavedChanges::remove (*this);
    // Their threads stop before anything of this parameter goes.
    if (auto* x = getExtrasIfMade())
    {
        x->expression.reset();
        x->paramAutomation.reset();
    }
    // Needs the Extras block to find the target and the followed parameter, so it comes before the
    // block is deleted at the end.
    stopFollowingReference();
    delete pendingNotifications.exchange (nullptr);
    parameterListeners.notifier.discardPendingMessages();
    // From here weak references to this parameter read null, which is how the undo actions notice
    // that it is gone.
    masterReference.clear();
    delete extras.exchange (nullptr);
}

//==============================================================================
void Parameter::setEnabled (bool v, bool silentSet, bool force)
{
    Controllable::setEnabled (v, silentSet, force);
    // Marked even when v is the state already held. A savable parameter is then written with its
    // value although nobody changed that value.
    valueOverridden = true;
}

// An array of three gives "Value 0", "Value 1" and "Value 2"; any other value has the one name.
StringArray Parameter::getValueComponentNames()
{
    const var v = getValue();
    if (! v.isArray())
        return { "Value" };

    StringArray names;
    for (int i = 0; i < v.size(); ++i)
        names.add ("Value " + String (i));
    return names;
}

var Parameter::getValue()
{
    const SpinLock::ScopedLockType sl (valueLock);
    return value;
}

// The base has no way to blend: the target is ignored and the current value returned. Kinds that
// can interpolate override this.
var Parameter::interpolateTo (var, double)
{
    return getValue();
}

void Parameter::setWeightedMix (Array<var>, Array<float>)
{
}

// setValue and setDefaultValue call this while holding valueLock, which is a spin lock and not
// reentrant. An override must read the members directly; calling getValue here would hang.
var Parameter::clampToRange (var v)
{
    return v;
}

// Also runs under valueLock. An override may convert what it stores, so setValue looks at the
// member afterwards and not at what it passed in.
void Parameter::storeValue (var v)
{
    value = v;
}

// Called with valueLock held (setValue) and without it (resetValueUndoable), so an override can
// neither take the lock nor count on it. Plain values use var's loose comparison, where 1 equals
// 1.0.
bool Parameter::valuesAreEqual (var a, var b)
{
    if (b.isArray())
    {
        if (! a.isArray() || a.size() != b.size())
            return false;

        for (int i = 0; i < b.size(); ++i)
            if (b[i] != a[i])
                return false;

        return true;
    }

    return a == b;
}

// An array of 1, 2 and 3 reads "[1,2,3]"; plain values use their own text.
String Parameter::stringValue()
{
    const var v = getValue();
    if (! v.isArray())
        return v.toString();

    StringArray parts;
    for (auto& e : *v.getArray())
        parts.add (e.toString());
    return "[" + parts.joinIntoString (",") + "]";
}

void Parameter::initScriptObject (DynamicObject& d)
{
    Controllable::initScriptObject (d);

    using Args = const var::NativeFunctionArgs&;
    // The functions below find their parameter from the call's arguments instead of capturing
    // this, so a script object that outlives the parameter holds no dangling pointer. When none is
    // found they do nothing or return undefined.
    auto self = [] (Args a) { return getObjectFromJS<Parameter> (a); };

    d.setMethod ("get", [self] (Args a) -> var
    {
        auto* p = self (a);
        return p != nullptr ? p->getValue() : var();
    });
    d.setMethod ("set", &Controllable::setValueFromScript);
    d.setMethod ("resetValue", [self] (Args a) -> var
    {
        if (auto* p = self (a))
            p->resetValue (false);
        return {};
    });
    d.setMethod ("getRange", [self] (Args a) -> var
    {
        auto* p = self (a);
        // The qualified call is bound to this class's version, so scripts read the bounds as
        // stored.
        return p != nullptr ? p->Parameter::getRangeVar() : var();
    });
    d.setMethod ("setRange", [self] (Args a) -> var
    {
        // A call with fewer than two arguments is ignored without a warning; the warning below is
        // for parameters whose range is fixed.
        if (a.numArguments < 2)
            return {};
        auto* p = self (a);
        if (p == nullptr)
            return {};
        if (p->rangeSupported && p->customizable)
            p->setRange (a.arguments[0], a.arguments[1]);
        else
            NLOGWARNING (p->niceName, "This parameter's range can not be changed.");
        return {};
    });
    d.setMethod ("hasRange", [self] (Args a) -> var
    {
        auto* p = self (a);
        return p != nullptr ? var (p->hasRange()) : var();
    });
}

String Parameter::getScriptTargetString()
{
    return "[" + niceName + " : " + getTypeString() + " > " + stringValue() + "]";
}

//==============================================================================
void Parameter::setDefaultValue (var v, bool doResetValue)
{
    {
        const SpinLock::ScopedLockType sl (valueLock);
        // The default is limited to the range in force now. A range set later does not alter it,
        // so it can come to lie outside.
        defaultValue = clampToRange (v);
    }
    noteSavedFormChanged();

    if (doResetValue)
        resetValue (false);
}

void Parameter::resetValue (bool silentSet)
{
    // Cleared before the set, because setValue raises the flag but does not lower it.
    const bool wasOverridden = valueOverridden.exchange (false);

    var def;
    {
        const SpinLock::ScopedLockType sl (valueLock);
        def = defaultValue;
    }
    // Forced, so listeners hear of a reset even when the default was held already. Should the
    // default lie outside the range, the limited value differs from it and setValue marks the
    // parameter overridden again: default 0 in a range of 5 to 10 ends as an overridden 5.
    setValue (def, silentSet, true, false);

    // Saved no more, even where it held the default already.
    if (wasOverridden && savesItsValue())
        noteValueStored (false);
}

void Parameter::setValue (var v, bool silentSet, bool force, bool forceOverride)
{
    // Tells a change that a save would write from a mere repeat. Repeats still reach the listeners
    // when forced or alwaysNotify, but do not mark the project changed.
    bool savedFormMoves = true;
    {
        const SpinLock::ScopedLockType sl (valueLock);
        // Limited before the comparison: with a kind that clamps to 0..10 and holds 10, setting 12
        // gives 10 again and ends below without a notice.
        const var cropped = clampToRange (v);

        // This return also comes before the override mark, so forceOverride has no effect when the
        // value is equal and neither force nor alwaysNotify is set.
        if (! alwaysNotify && ! force && valuesAreEqual (value, cropped))
            return;

        const var before = value;
        const bool overriddenBefore = valueOverridden;
        storeValue (cropped);

        // With a default of 5, setting 5 leaves the flag down unless forceOverride is set, and 6
        // raises it. Going back to 5 keeps it raised; resetValue is the way to lower it.
        if (! valueOverridden && (cropped != defaultValue || forceOverride))
            valueOverridden = true;

        // The value held already, forced or always told, is only told anew.
        savedFormMoves = ! value.equalsWithSameType (before) || valueOverridden != overriddenBefore;

        // Another thread's set is counted with the value too: a save that
        // reads the new value reads a change count past the one before it.
        if (savedFormMoves && savesItsValue() && setComesFromElsewhere())
            ControllableContainer::countSavedFormChangeElsewhere();
    }

    // Runs with the lock released, as do the listeners further down, so both may call getValue or
    // setValue.
    afterValueStored();

    if (savesItsValue() && savedFormMoves)
        noteValueStored (! silentSet);
    if (! silentSet)
    {
        // Raised before the notice goes out: the delivery, perhaps later on the message thread,
        // takes the mark and tells the listeners that this change alters the saved form.
        if (savedFormMoves)
            savedFormChangeUntold = true;
        notifyValueChanged();
    }
}

bool Parameter::savesItsValue() const noexcept
{
    // alwaysSaveValue wins over the other two: it saves the value even of a parameter that is
    // feedback only or not savable.
    return alwaysSaveValue || (savable && ! feedbackOnly);
}

void Parameter::noteValueStored (bool told)
{
    // Told on the message thread, its container marks its saved form changed;
    // a silent set tells no one, yet a save writes the value all the same.
    // Elsewhere the notice comes later: the message thread marks it first.
    auto* mm = MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr || noticeGoesOutHere (*mm))
    {
        // A silent set reaches no listener that could mark the change, so it is marked directly.
        if (! told)
            noteSavedFormChanged();
        return;
    }
    OffThreadSavedChanges::add (*this);
}

void Parameter::noteSavedFormChangedOnAnyThread()
{
    OffThreadSavedChanges::noteOnAnyThread (*this);
}

//==============================================================================
void Parameter::setRange (var min, var max)
{
    if (! rangeSupported || isBeingDestroyed)
        return;

    {
        const SpinLock::ScopedLockType sl (valueLock);

        // An array value accepts only two arrays of its own size: for three components, plain
        // numbers or arrays of two leave the range as it was, without a notice.
        if (value.isArray() && ! (min.isArray() && max.isArray() && min.size() == value.size() && max.size() == value.size()))
            return;

        if (minimumValue == min && maximumValue == max)
            return;

        minimumValue = min;
        maximumValue = max;
    }

    notifyRangeChanged();

    // Fits the value to the new bounds after the range notice. An overridden 20 becomes 10 in a
    // clamping kind given 0..10, while one that still fits is not told again. A value that was not
    // overridden goes back to the default, and that is told in any case.
    if (valueOverridden)
        setValue (getValue(), false, false, true);
    else
        resetValue (false);

    // A customizable range is saved data of its own. hasDataToSave looks at this flag, so raising
    // it gets the range written even when the value did not move.
    if (customizable)
        valueOverridden = true;
}

namespace
{
    /** "No bound" on both sides, per component for array values. */
    std::pair<var, var> unboundedRangeFor (const var& v)
    {
        if (! v.isArray())
            return { Parameter::noMinimum, Parameter::noMaximum };

        Array<var> mins, maxs;
        for (int i = 0; i < v.size(); ++i)
        {
            mins.add (Parameter::noMinimum);
            maxs.add (Parameter::noMaximum);
        }
        return { mins, maxs };
    }
}

void Parameter::clearRange()
{
    if (! rangeSupported || isBeingDestroyed)
        return;

    // The bounds take the shape of the current value; otherwise setRange would refuse them for an
    // array.
    const auto bounds = unboundedRangeFor (getValue());
    setRange (bounds.first, bounds.second);
}

bool Parameter::hasRange()
{
    if (! rangeSupported || isBeingDestroyed)
        return false;

    const SpinLock::ScopedLockType sl (valueLock);

    if (value.isArray())
    {
        // One component with both bounds set is enough. The comparison is made in single
        // precision, where an int maximum of 2147483647 rounds to 2147483648, so both spellings
        // count as no bound.
        for (int i = 0; i < value.size(); ++i)
            if ((float) (double) minimumValue[i] != (float) (double) noMinimum
                && (float) (double) maximumValue[i] != 2147483648.0f)
                return true;

        return false;
    }

    // The type of the minimum picks the comparison. Bounds that are neither int nor double, such
    // as texts or void, fall through and count as no range.
    if (minimumValue.isInt())
        return (int) minimumValue != noMinimum && (int) maximumValue != noMaximum;

    if (minimumValue.isDouble())
        return (float) (double) minimumValue != -2147483648.0f && (float) (double) maximumValue != 2147483648.0f;

    return false;
}

var Parameter::getRangeVar()
{
    const SpinLock::ScopedLockType sl (valueLock);
    return Array<var> { minimumValue, maximumValue };
}

var Parameter::getNormalizedValue()
{
    // A boolean needs no range: it gives 0 or 1 directly.
    if (type == BOOLEAN)
        return (double) getValue();

    if (! rangeSupported)
        return 0;

    // Value and bounds are copied under one lock, so a range set on another thread cannot leave
    // the calculation with one old and one new bound.
    var v, mn, mx;
    {
        const SpinLock::ScopedLockType sl (valueLock);
        v = value;
        mn = minimumValue;
        mx = maximumValue;
    }

    auto normalise = [] (var x, var lo, var hi) -> double
    {
        const float l = (float) (double) lo, h = (float) (double) hi;
        // 15 in a range of 10 to 20 gives 0.5. Equal bounds give 0 instead of a division by zero.
        return l == h ? 0.0 : (double) (((float) (double) x - l) / (h - l));
    };

    if (! v.isArray())
        return normalise (v, mn, mx);

    Array<var> result;
    for (int i = 0; i < v.size(); ++i)
        result.add (normalise (v[i], mn[i], mx[i]));
    return result;
}

void Parameter::setNormalizedValue (var normalized)
{
    setValue (denormalizeValue (normalized), false, false, true);
}

//==============================================================================
void Parameter::setControlMode (ControlMode mode)
{
    if (mode == controlMode || isBeingDestroyed)
        return;

    controlMode = mode;
    noteSavedFormChanged();

    // Before the Extras members are reset: it takes this parameter off the reference target's
    // listeners, and needs the target for that.
    stopFollowingReference();

    // Views of the old animation go when the listeners hear of the change, and
    // an editor's worker may still be reading its curve: it dies after them.
    std::unique_ptr<ParameterAutomation> oldAutomation;
    if (auto* x = getExtrasIfMade())
    {
        x->referenceTarget.reset();
        // Its thread ends here, before a new one can start.
        x->expression.reset();
        oldAutomation = std::move (x->paramAutomation);
    }
    // Playback ends now, although the object lives until the method returns, so the old curve no
    // longer plays once the new mode is set up.
    if (oldAutomation != nullptr)
        oldAutomation->stopPlaying();

    if (mode == REFERENCE)
    {
        auto& x = getOrMakeExtras();
        // This target is a parameter itself, holding the address to follow. Its mode is locked,
        // and listening to it lets onParameterValueChanged look up the followed parameter whenever
        // the address or its link changes.
        x.referenceTarget = std::make_unique<TargetParameter> ("Reference", "Reference for parameter " + niceName, String(), nullptr);
        x.referenceTarget->controlModeLocked = true;
        x.referenceTarget->referenceOwner = this;
        x.referenceTarget->addParameterListener (this);
    }
    else if (mode == AUTOMATION)
    {
        setupAutomation();
    }
    else if (mode == EXPRESSION)
    {
        // Listening first: the first result is the parameter's value at once.
        auto& x = getOrMakeExtras();
        x.expression = ScriptExpression::Owned (new ScriptExpression (this));
        x.expression->addExpressionListener (&x.expressionRelay);
        x.expression->setExpression (x.expressionText);
    }

    // A listener may delete this parameter. The call then returns false, and the short circuit
    // keeps isBeingDestroyed from being read on a dead object.
    if (callParameterListeners ([this] (ParameterListener& l) { l.onParameterControlModeChanged (this); })
        && ! isBeingDestroyed)
        postParameterEvent (ParameterEvent::CONTROL_MODE_CHANGED);
}

void Parameter::stopFollowingReference()
{
    auto* x = getExtrasIfMade();
    if (x == nullptr)
        return;

    if (x->referenceTarget != nullptr)
        x->referenceTarget->removeParameterListener (this);

    // The followed parameter may be gone, which reads as null, or be inside its own destructor,
    // where its listener list is left alone.
    if (auto* p = x->referencedParameter.get())
        if (! p->isBeingDestroyed)
            p->removeParameterListener (this);

    x->referencedParameter = nullptr;
}

bool Parameter::referenceLeadsBackHere (Parameter* p)
{
    // Walk the chain p follows; a bounded walk also ends on a loop that does not include this.
    for (int depth = 0; p != nullptr && depth < 1024; ++depth)
    {
        if (p == this)
            return true;
        if (p->controlMode != REFERENCE)
            return false;
        p = p->getReferencedParameter();
    }

    // A null here means the chain simply ended. Anything else means 1024 steps were used up in a
    // loop that does not pass through this parameter, which is refused too. With B following C and
    // C following this one, the test inside the walk has already answered true for B.
    return p != nullptr;
}

void Parameter::updateReferencedParameter()
{
    Parameter* newTarget = nullptr;
    if (auto* target = getReferenceTarget())
        newTarget = dynamic_cast<Parameter*> (target->getLinkedTarget());

    if (newTarget != nullptr && referenceLeadsBackHere (newTarget))
    {
        LOGERROR (niceName << " : cannot follow " << newTarget->niceName
                           << (newTarget == this ? ", a parameter cannot follow itself" : ", it would make a loop of references"));
        newTarget = nullptr;
    }

    // Covers null after null as well. The same target found again is neither listened to twice nor
    // copied again.
    if (newTarget == getReferencedParameter())
        return;

    auto& x = getOrMakeExtras();
    if (auto* old = x.referencedParameter.get())
        if (! old->isBeingDestroyed)
            old->removeParameterListener (this);

    x.referencedParameter = newTarget;

    if (newTarget != nullptr)
    {
        // The current value is taken over at once, since the listener added next brings only later
        // changes.
        setValue (newTarget->getValue(), false, false, true);
        newTarget->addParameterListener (this);
    }
}

void Parameter::onParameterValueChanged (Parameter* p)
{
    if (p == nullptr)
        return;

    if (auto* target = getReferenceTarget(); target != nullptr && p == target)
    {
        // The target's address is saved with this parameter; linked again
        // under the address it holds (a target later in the file), it is not
        // changed.
        if (target->isTellingASavedFormChange())
            noteSavedFormChanged();
        updateReferencedParameter();
    }
    else if (p == getReferencedParameter())
        onParameterValueChangedWithValue (p, p->getValue());
}

void Parameter::onParameterValueChangedWithValue (Parameter* p, var v)
{
    // Notices from the reference target go to the method above, which links anew. That method
    // comes back here only with the followed parameter, so the two do not call each other
    // endlessly.
    if (p == nullptr || p != getReferencedParameter())
    {
        onParameterValueChanged (p);
        return;
    }

    // A loop made behind our back (a parameter of the chain switched its own
    // reference later) ends here instead of recursing.
    if (isFollowingReference)
        return;

    const ScopedValueSetter<bool> following (isFollowingReference, true);
    setValue (v, false, false, true);
}

void Parameter::setControlExpression (const String& text)
{
    auto* x = getExtras (text.isNotEmpty());
    if (x == nullptr)
        return;

    // The text is kept in whatever mode the parameter is; setControlMode hands it to the
    // expression when that mode starts. With an expression running, it is compiled in right below.
    x->expressionText = text;
    noteSavedFormChanged();
    if (x->expression != nullptr)
        x->expression->setExpression (text);
}

// Only this parameter's own expression calls these, on its thread, which
// ends before the expression member changes.
void Parameter::expressionValueChanged (ScriptExpression* e)
{
    if (! isBeingDestroyed)
        setValue (e->getCurrentValue());
}

void Parameter::expressionStateChanged (ScriptExpression* e)
{
    if (! isBeingDestroyed)
        postParameterEvent (ParameterEvent::EXPRESSION_STATE_CHANGED, (int) e->getState());
}

//==============================================================================
void Parameter::notifyValueChanged()
{
    auto* mm = MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr)
    {
        // No message thread to hand the change to: deliver here, one thread at a time.
        const ScopedLock sl (getNotificationLock());
        deliverValueChange();
        return;
    }

    // Once the application is quitting no listener is told any more; the value itself is stored by
    // then.
    if (mm->hasStopMessageBeenSent())
        return;

    if (noticeGoesOutHere (*mm))
    {
        deliverValueChange();
        return;
    }

    // Another thread: never lose the change. Pending changes coalesce into one
    // delivery of the newest value on the message thread.
    auto& pending = getPendingNotifications();
    // The flag goes up before the trigger, so the handler that the trigger starts finds it set.
    // Ten sets made before the handler runs give one delivery, of the tenth value.
    pending.value = true;
    pending.triggerAsyncUpdate();
}

void Parameter::deliverValueChange()
{
    if (isNotifyingValue)
    {
        // Set again by a listener: the running pass delivers the newest value
        // once more when it ends, so no listener is left with a stale one.
        valueChangedWhileNotifying = true;
        return;
    }

    // Any listener may delete this parameter, so after the calls the members are touched only
    // while this reference still holds.
    WeakReference<Parameter> self (this);
    isNotifyingValue = true;

    do
    {
        // Lowered before the value is read. If a listener that hears 5 sets 6, the nested call
        // raises the flag again and returns, and the loop makes a second pass that delivers 6.
        valueChangedWhileNotifying = false;
        if (auto* pending = pendingNotifications.load())
            pending->value = false; // this pass delivers what a posted one would
        // Taken and cleared in one step, so the mark belongs to this pass alone: a later repeat of
        // the same value is not told as a change of the saved form.
        tellingSavedFormChange = savedFormChangeUntold.exchange (false);
        const var v = getValue();

        if (! callParameterListeners ([this, &v] (ParameterListener& l) { l.onParameterValueChangedWithValue (this, v); }))
            return; // deleted by a listener

        if (! isBeingDestroyed)
            postParameterEvent (ParameterEvent::VALUE_CHANGED, v);
    }
    while (self != nullptr && valueChangedWhileNotifying && ! isBeingDestroyed);

    if (self != nullptr)
        isNotifyingValue = false;
}

void Parameter::notifyRangeChanged()
{
    auto* mm = MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr || noticeGoesOutHere (*mm))
    {
        deliverRangeChange();
        return;
    }

    // The container hears of it later: a saved text made meanwhile must not
    // be kept with the old range.
    OffThreadSavedChanges::add (*this);
    auto& pending = getPendingNotifications();
    pending.range = true;
    pending.triggerAsyncUpdate();
}

bool Parameter::callParameterListeners (const std::function<void (ParameterListener&)>& call)
{
    // A copy of the list, so listeners may remove themselves; a listener may
    // also delete this parameter, which ends the walk.
    if (parameterListeners.size() == 0)
        return true;

    WeakReference<Parameter> self (this);
    // The copy can hold listeners that an earlier one removed, or removed and deleted, during this
    // walk. Each is looked up in the live list before it is called.
    const auto snapshot = parameterListeners.getListeners();
    for (auto* l : snapshot)
    {
        if (self == nullptr)
            return false;
        if (parameterListeners.contains (l))
            call (*l);
    }
    return self != nullptr;
}

void Parameter::deliverRangeChange()
{
    // Read before the listeners run, so the queued event carries the range that this notice was
    // about, even if a listener sets another.
    const var range = getRangeVar();

    if (callParameterListeners ([this] (ParameterListener& l) { l.onParameterRangeChanged (this); })
        && ! isBeingDestroyed)
        postParameterEvent (ParameterEvent::RANGE_CHANGED, range);
}

CriticalSection& Parameter::getNotificationLock()
{
    return getOrMakeExtras().notificationLock;
}

Parameter::PendingNotifications& Parameter::getPendingNotifications()
{
    return madeOnce (pendingNotifications, [this] { return std::make_unique<PendingNotifications> (*this); });
}

void Parameter::PendingNotifications::handleAsyncUpdate()
{
    if (owner.isBeingDestroyed)
        return;

    // This object belongs to the parameter and goes with it. After the range listeners the
    // reference must be checked before the value flag is read, as that flag is a member too.
    WeakReference<Parameter> self (&owner);

    // Taken by exchange before delivery, so a change made meanwhile raises the flag again and gets
    // its own round. The range goes first, so that listeners know the bounds when the value
    // arrives.
    if (range.exchange (false))
        owner.deliverRangeChange();

    if (self != nullptr && value.exchange (false))
        owner.notifyValueChanged();
}

//==============================================================================
void Parameter::postParameterEvent (ParameterEvent::Type t, var v)
{
    // Most parameters have no queued listener: no event is made for nobody.
    if (parameterListeners.notifier.hasListeners())
        parameterListeners.notifier.addMessage (new ParameterEvent (t, this, v));
}

//==============================================================================
void Parameter::fillOSCQueryData (var node)
{
    auto* d = node.getDynamicObject();
    if (d == nullptr)
        return;

    const var v = getOSCQueryValue();
    // A single value is wrapped, so VALUE holds an array in both cases: 5 becomes an array with 5
    // in it.
    d->setProperty ("VALUE", v.isArray() ? v : var (Array<var> { v }));

    const var r = getOSCQueryRange();
    if (! r.isVoid())
        d->setProperty ("RANGE", r);

    d->setProperty ("EXTENDED_TYPE", Array<var> { getTypeString() });
}

var Parameter::getOSCQueryValue()
{
    return getValue();
}

var Parameter::getOSCQueryRange()
{
    // With no range the result is void, and fillOSCQueryData leaves RANGE out.
    if (! hasRange())
        return {};

    var mn, mx;
    {
        const SpinLock::ScopedLockType sl (valueLock);
        mn = minimumValue;
        mx = maximumValue;
    }

    auto makeBounds = [] (const var& lo, const var& hi)
    {
        var bounds (new DynamicObject());
        bounds.getDynamicObject()->setProperty ("MIN", lo);
        bounds.getDynamicObject()->setProperty ("MAX", hi);
        return bounds;
    };

    Array<var> range;
    if (mn.isArray())
    {
        // One MIN and MAX pair per component: minimums 0 and 1 with maximums 10 and 20 give the
        // pairs 0 to 10 and 1 to 20.
        for (int i = 0; i < mn.size(); ++i)
            range.add (makeBounds (mn[i], mx[i]));
    }
    else
    {
        range.add (makeBounds (mn, mx));
    }

    return range;
}

//==============================================================================
bool Parameter::hasDataToSave()
{
    // Without one of these reasons the parameter sits at its default and needs no element in the
    // file. A changed customizable range counts through valueOverridden, which setRange raises.
    return Controllable::hasDataToSave()
        || alwaysSaveValue
        || (valueOverridden && savable && ! feedbackOnly)
        || controlMode != MANUAL
        || hasColorStatus();
}

HashMap<var, Parameter::StatusColour>& Parameter::getColorStatusMap()
{
    auto& x = getOrMakeExtras();
    // Creating the map does not by itself cause a save, since hasColorStatus takes an empty map
    // for none.
    if (x.colorStatusMap == nullptr)
        x.colorStatusMap = std::make_unique<HashMap<var, StatusColour>> (1);
    return *x.colorStatusMap;
}

var Parameter::getJSONDataInternal()
{
    var data = Controllable::getJSONDataInternal();
    auto* d = data.getDynamicObject();

    // Left out for an untouched value: loading takes a missing "value" to mean the default.
    if (alwaysSaveValue || (valueOverridden && ! feedbackOnly && savable))
        d->setProperty ("value", getValue());

    if (controlMode != MANUAL)
        d->setProperty ("controlMode", (int) controlMode);

    // Only the data of the active mode is written. An expression text kept while another mode is
    // active is not saved.
    if (controlMode == EXPRESSION)
        d->setProperty ("expression", getExpressionText());
    else if (controlMode == REFERENCE && getReferenceTarget() != nullptr)
        d->setProperty ("reference", getReferenceTarget()->getJSONData());
    else if (controlMode == AUTOMATION && getAutomation() != nullptr)
        d->setProperty ("paramAutomation", getAutomation()->getJSONData());

    if (alwaysNotify)
        d->setProperty ("alwaysNotify", true);

    if ((! saveValueOnly || customizable) && hasRange())
    {
        var mn, mx, def;
        {
            const SpinLock::ScopedLockType sl (valueLock);
            mn = minimumValue;
            mx = maximumValue;
            def = defaultValue;
        }

        // An open side is left out, so a range with just a minimum has no "maxValue". Loading then
        // keeps the bound the parameter has.
        if ((int) mn != noMinimum)
            d->setProperty ("minValue", mn);
        if ((int) mx != noMaximum)
            d->setProperty ("maxValue", mx);
        d->setProperty ("default", def);
    }

    if (hasColorStatus())
    {
        // Keys and colours alternate in one flat list: key, four numbers, next key, four numbers.
        // A key can thus be any var and not just a text.
        Array<var> flat;
        for (HashMap<var, StatusColour>::Iterator it (getColorStatusMap()); it.next();)
        {
            const auto c = it.getValue();
            flat.add (it.getKey());
            flat.add (Array<var> { c[0], c[1], c[2], c[3] });
        }
        d->setProperty ("colorStatusMap", flat);
    }

    return data;
}

void Parameter::loadJSONDataInternal (var data)
{
    Controllable::loadJSONDataInternal (data);

    auto* d = data.getDynamicObject();
    if (d == nullptr)
        return;

    // Made once, as in Controllable::loadJSONData.
    static const Identifier minValueKey ("minValue"), maxValueKey ("maxValue"), defaultKey ("default"), valueKey ("value"),
        controlModeKey ("controlMode"), expressionKey ("expression"), referenceKey ("reference"),
        paramAutomationKey ("paramAutomation"), colorStatusMapKey ("colorStatusMap"), alwaysNotifyKey ("alwaysNotify");

    if (! saveValueOnly || customizable)
    {
        var mn, mx;
        {
            const SpinLock::ScopedLockType sl (valueLock);
            mn = minimumValue;
            mx = maximumValue;
        }
        // The order matters: the range comes first, so that the value below is limited by the
        // file's bounds and not by the old ones, and the default comes next, as a missing value
        // falls back to it.
        setRange (data.getProperty (minValueKey, mn), data.getProperty (maxValueKey, mx));

        if (d->hasProperty (defaultKey))
        {
            const SpinLock::ScopedLockType sl (valueLock);
            defaultValue = d->getProperty (defaultKey);
        }
    }

    if (d->hasProperty (valueKey))
    {
        setValue (d->getProperty (valueKey), false, false, true);
    }
    else
    {
        // An element without "value" was saved at its default: go there through
        // the normal setter, so listeners hear of it when the live value differs.
        var def;
        {
            const SpinLock::ScopedLockType sl (valueLock);
            def = defaultValue;
        }
        setValue (def, false, false, false);
    }

    if (d->hasProperty (controlModeKey))
    {
        const var mode = d->getProperty (controlModeKey);
        // A number outside the known modes is logged and the mode stays as it is.
        const int m = (int) mode;
        if (isPositiveAndNotGreaterThan (m, (int) AUTOMATION))
            setControlMode ((ControlMode) m);
        else
            LOGWARNING (niceName << " : unknown control mode " << mode.toString() << ", mode left unchanged");
    }

    // Comes after the mode, because setControlMode creates the reference target or the automation
    // that is filled here. If the mode did not create one, its data is skipped.
    if (d->hasProperty (expressionKey))
        setControlExpression (d->getProperty (expressionKey).toString());
    else if (d->hasProperty (referenceKey) && getReferenceTarget() != nullptr)
        getReferenceTarget()->loadJSONData (d->getProperty (referenceKey));
    else if (d->hasProperty (paramAutomationKey) && getAutomation() != nullptr)
        getAutomation()->loadJSONData (d->getProperty (paramAutomationKey));

    if (auto* map = d->getProperty (colorStatusMapKey).getArray())
    {
        // A last key without a colour is ignored. Entries are added to those already in the map,
        // and a key met again takes the new colour.
        for (int i = 0; i + 1 < map->size(); i += 2)
        {
            const var key = map->getReference (i);
            const var colour = map->getReference (i + 1);
            // Components missing in the file keep these values: a list of 2 and 0.5 is limited to
            // 1 and 0.5, then completed with 0 and 1.
            StatusColour c { 0.0f, 0.0f, 0.0f, 1.0f };
            for (int ci = 0; ci < 4 && ci < colour.size(); ++ci)
                c[(size_t) ci] = jlimit (0.0f, 1.0f, (float) (double) colour[ci]);
            getColorStatusMap().set (key, c);
        }
    }

    {
        // setValue reads it under this lock, also on an automation's own thread.
        const bool notify = data.getProperty (alwaysNotifyKey, alwaysNotify);
        const SpinLock::ScopedLockType sl (valueLock);
        alwaysNotify = notify;
    }
    // Set last, after the setters above. A loaded parameter counts as overridden even when its
    // element gave no value, so the next save writes it again if it is savable.
    valueOverridden = true;
}

void Parameter::applyDefinition (var definition)
{
    Controllable::applyDefinition (definition);

    auto* d = definition.getDynamicObject();
    if (d == nullptr)
        return;

    // One side given is enough, and the other becomes unbounded. Loading a file differs here: it
    // keeps the current bound.
    if (d->hasProperty ("min") || d->hasProperty ("max"))
        setRange (definition.getProperty ("min", noMinimum), definition.getProperty ("max", noMaximum));

    if (d->hasProperty ("default"))
    {
        const var def = d->getProperty ("default");
        {
            const SpinLock::ScopedLockType sl (valueLock);
            // Stored before the value is set, because setValue compares the new value with the
            // default when it decides on the override mark.
            defaultValue = def;
        }
        setValue (def, false, false, true);
    }
}

bool Parameter::setAttributeInternal (const String& name, var v)
{
    if (name == "alwaysNotify")
    {
        // setValue reads the flag under this lock, possibly on another thread.
        const SpinLock::ScopedLockType sl (valueLock);
        alwaysNotify = (bool) v;
        return true;
    }

    return Controllable::setAttributeInternal (name, v);
}

var Parameter::getAttributeInternal (const String& name)
{
    if (name == "alwaysNotify")
        return alwaysNotify;

    return {};
}

StringArray Parameter::getValidAttributes() const
{
    auto names = Controllable::getValidAttributes();
    names.add ("alwaysNotify");
    return names;
}

//==============================================================================
static bool engineIsLoadingFile()
{
    return Engine::mainEngine != nullptr && Engine::mainEngine->isLoadingFile;
}

var Parameter::getStoredValue()
{
    // Parameter's own read: kinds may present the value differently (an enum
    // gives its option's data) but store and take back the raw form.
    return Parameter::getValue();
}

Parameter::ParameterAction::ParameterAction (Parameter* p)
    : ControllableAction (p), parameterRef (p), parameterControlAddress (controlAddress)
{
}

// The weak reference fails once the parameter has been deleted, for instance with its container.
// If the container was then made again, the address still leads to the new parameter, so older
// steps keep working on it.
Parameter* Parameter::ParameterAction::getParameter()
{
    if (auto* p = parameterRef.get())
        return p;

    if (auto* p = dynamic_cast<Parameter*> (controllableRef.get()))
        return p;

    if (auto* root = Engine::mainEngine)
        return dynamic_cast<Parameter*> (root->getControllableForAddress (controlAddress, true));

    return nullptr;
}

// By the time a drag ends, its live sets have already raised the override mark. The state stored
// when the edit began is therefore preferred, and undo can return to a parameter that was not
// overridden.
Parameter::ParameterSetValueAction::ParameterSetValueAction (Parameter* p, var o, var n)
    : ParameterAction (p), oldValue (o), newValue (n),
      overriddenBefore (p != nullptr && (p->editStartValueStored ? p->editStartOverridden : p->valueOverridden.load()))
{
}

bool Parameter::ParameterSetValueAction::perform()
{
    // A parameter that cannot be found is logged, and the step still reports success; the other
    // actions here do the same.
    if (auto* p = getParameter())
        p->setValue (newValue, false, false, true);
    else
        NLOGWARNING ("Parameter", "Undo set value : parameter not found " << parameterControlAddress);
    return true;
}

bool Parameter::ParameterSetValueAction::undo()
{
    if (auto* p = getParameter())
    {
        p->setValue (oldValue, false, false, true);
        // After the set, which may have raised the mark.
        p->valueOverridden = overriddenBefore;
    }
    else
    {
        NLOGWARNING ("Parameter", "Undo set value : parameter not found " << parameterControlAddress);
    }
    return true;
}

Parameter::ParameterResetValueAction::ParameterResetValueAction (Parameter* p)
    : ParameterAction (p),
      valueBefore (p != nullptr ? p->getStoredValue() : var()),
      wasOverridden (p != nullptr && p->valueOverridden)
{
}

bool Parameter::ParameterResetValueAction::perform()
{
    if (auto* p = getParameter())
        p->resetValue (false);
    else
        NLOGWARNING ("Parameter", "Undo reset value : parameter not found " << parameterControlAddress);
    return true;
}

bool Parameter::ParameterResetValueAction::undo()
{
    if (auto* p = getParameter())
    {
        p->valueOverridden = false;
        // Forced, so listeners hear of it even if the value is the same. The mark is written once
        // more below, because setValue raises it for any value that differs from the default.
        p->setValue (valueBefore, false, true, wasOverridden);
        p->valueOverridden = wasOverridden;
    }
    else
    {
        NLOGWARNING ("Parameter", "Undo reset value : parameter not found " << parameterControlAddress);
    }
    return true;
}

Parameter::ParameterSetRangeAction::ParameterSetRangeAction (Parameter* p, var nMin, var nMax)
    : ParameterAction (p), newMin (nMin), newMax (nMax)
{
    if (p == nullptr)
        return;

    {
        const SpinLock::ScopedLockType sl (p->valueLock);
        oldMin = p->minimumValue;
        oldMax = p->maximumValue;
    }
    valueBefore = p->getStoredValue();
    wasOverridden = p->valueOverridden;
}

bool Parameter::ParameterSetRangeAction::perform()
{
    if (auto* p = getParameter())
        p->setRange (newMin, newMax);
    else
        NLOGWARNING ("Parameter", "Set range : parameter not found " << parameterControlAddress);
    return true;
}

bool Parameter::ParameterSetRangeAction::undo()
{
    if (auto* p = getParameter())
    {
        // The range goes back first. If 80 in 0..100 was cut to 50 by a range of 0..50, restoring
        // 80 before the range would cut it to 50 again.
        p->setRange (oldMin, oldMax);
        p->setValue (valueBefore, false, false, true);
        // setRange raises the mark on a customizable parameter and setValue may do so too, so the
        // old state is written last.
        p->valueOverridden = wasOverridden;
    }
    else
    {
        NLOGWARNING ("Parameter", "Undo set range : parameter not found " << parameterControlAddress);
    }
    return true;
}

Parameter::ParameterSetValueAction* Parameter::setValueUndoable (var oldValue, var newValue, bool onlyReturnAction)
{
    // Values set while a file loads are no steps of the user: they are applied directly, and
    // callers that asked for an action get null.
    if (engineIsLoadingFile())
    {
        setValue (newValue, false, false, true);
        return nullptr;
    }

    auto* a = new ParameterSetValueAction (this, oldValue, newValue);
    // The action is handed over without being performed, so that the caller can group several into
    // one step.
    if (onlyReturnAction)
        return a;

    UndoMaster::getInstance()->performAction ("Set " + niceName + " value", a);
    return nullptr;
}

Parameter::ParameterResetValueAction* Parameter::resetValueUndoable (bool onlyReturnAction)
{
    if (engineIsLoadingFile())
    {
        resetValue (false);
        return nullptr;
    }

    var current, def;
    {
        const SpinLock::ScopedLockType sl (valueLock);
        current = value;
        def = defaultValue;
    }

    // Both conditions are needed: a value that equals the default but is overridden still has a
    // mark to reset.
    if (! valueOverridden && valuesAreEqual (current, def))
        return nullptr;

    auto* a = new ParameterResetValueAction (this);
    if (onlyReturnAction)
        return a;

    UndoMaster::getInstance()->performAction ("Reset " + niceName + " value", a);
    return nullptr;
}

//==============================================================================
Array<Parameter*> Parameter::getSelectedEquivalentParameters()
{
    // Starts with this parameter, so the list is not empty even without a selection; a size of 1
    // means no other selected item has a matching parameter.
    Array<Parameter*> result { this };
    for (auto* c : getSelectedEquivalents())
        if (auto* p = dynamic_cast<Parameter*> (c))
            result.addIfNotAlreadyThere (p);
    return result;
}

void Parameter::storeEditStartValueOnSelection()
{
    for (auto* p : getSelectedEquivalentParameters())
    {
        // The first call of an edit wins. During a drag from 2 through 5 to 7, the later calls
        // leave 2 in place as the value to return to.
        if (p->editStartValueStored)
            continue;

        p->setEditStartValue (p->getStoredValue());
        p->editStartOverridden = p->valueOverridden;
        p->editStartValueStored = true;
    }
}

void Parameter::resetLastValueOnSelection()
{
    for (auto* p : getSelectedEquivalentParameters())
    {
        p->setEditStartValue ({});
        p->editStartValueStored = false;
    }
}

// Applies live changes without an undo step. The start values are stored before the first set;
// setUndoableValueOnSelection later turns the whole edit into one step and clears them.
void Parameter::setValueOnSelection (var v, bool force)
{
    storeEditStartValueOnSelection();
    for (auto* p : getSelectedEquivalentParameters())
        p->setValue (v, false, force, true);
}

void Parameter::setUndoableValueOnSelection (var oldValue, var newValue)
{
    const auto list = getSelectedEquivalentParameters();

    if (list.size() == 1)
    {
        // The action reads the start state before it is cleared.
        setValueUndoable (oldValue, newValue, false);
        resetLastValueOnSelection();
        return;
    }

    if (engineIsLoadingFile())
    {
        for (auto* p : list)
            p->setValue (newValue, false, false, true);
        resetLastValueOnSelection();
        return;
    }

    Array<UndoableAction*> actions;
    for (auto* p : list)
    {
        // A stored start value wins over both the argument and the current value: after a drag
        // from 2 to 7 the parameter already holds 7, and undo has to go back to 2.
        var start = p == this ? oldValue : p->getStoredValue();
        if (p->editStartValueStored)
            start = p->getEditStartValue();

        // An edit that ends where it began leaves no step, except with alwaysNotify, where a
        // repeat matters to the listeners.
        if (! p->alwaysNotify && p->valuesAreEqual (start, newValue))
            continue;

        if (auto* a = p->setValueUndoable (start, newValue, true))
            actions.add (a);
    }

    // Not earlier, as the constructors of the actions above read the stored override state.
    resetLastValueOnSelection();

    if (! actions.isEmpty())
        UndoMaster::getInstance()->performActions ("Set " + niceName + " on selected items", actions);
}

void Parameter::resetValueOnSelection()
{
    const auto list = getSelectedEquivalentParameters();

    if (list.size() == 1)
    {
        resetValueUndoable (false);
        return;
    }

    Array<UndoableAction*> actions;
    // Parameters with nothing to reset return null and are left out; if that is all of them, no
    // undo step is made.
    for (auto* p : list)
        if (auto* a = p->resetValueUndoable (true))
            actions.add (a);

    resetLastValueOnSelection();

    if (! actions.isEmpty())
        UndoMaster::getInstance()->performActions ("Reset " + niceName + " on selected items", actions);
}

void Parameter::setUndoableRangeOnSelection (var min, var max)
{
    Array<UndoableAction*> actions;
    for (auto* p : getSelectedEquivalentParameters())
    {
        if (! p->rangeSupported || ! p->customizable)
            continue;

        var current, currentMin, currentMax;
        {
            const SpinLock::ScopedLockType sl (p->valueLock);
            current = p->value;
            currentMin = p->minimumValue;
            currentMax = p->maximumValue;
        }

        // The same shape test as in setRange. A parameter that would refuse the bounds gets no
        // action, and so no undo step without effect.
        if (current.isArray() && ! (min.isArray() && max.isArray() && min.size() == current.size() && max.size() == current.size()))
            continue;

        // Bounds compare as they are: a kind's own comparison clamps to the
        // current range, which would take a wider range for no change.
        if (p->Parameter::valuesAreEqual (currentMin, min) && p->Parameter::valuesAreEqual (currentMax, max))
            continue;

        actions.add (new ParameterSetRangeAction (p, min, max));
    }

    if (! actions.isEmpty())
        UndoMaster::getInstance()->performActions ("Set range on selected controls", actions);
}

void Parameter::clearRangeOnSelection()
{
    // The bounds follow this parameter's shape, so a selected array parameter of another size is
    // passed over.
    const auto bounds = unboundedRangeFor (getStoredValue());
    setUndoableRangeOnSelection (bounds.first, bounds.second);
}

// The reverse of getNormalizedValue: 0.25 in a range of 10 to 20 gives 12.5. The input is not
// limited here; that is left to setValue.
var Parameter::denormalizeValue (var normalized)
{
    var mn, mx;
    {
        const SpinLock::ScopedLockType sl (valueLock);
        mn = minimumValue;
        mx = maximumValue;
    }

    auto denormalise = [] (var n, var lo, var hi) -> var
    {
        const float l = (float) (double) lo, h = (float) (double) hi;
        return (double) ((h - l) * (float) (double) n + l);
    };

    if (! normalized.isArray())
        return denormalise (normalized, mn, mx);

    Array<var> result;
    for (int i = 0; i < normalized.size(); ++i)
        result.add (denormalise (normalized[i], mn[i], mx[i]));
    return result;
}

void Parameter::setNormalizedValueOnSelection (var normalized)
{
    // Converted once, with this parameter's range, so the whole selection receives the same actual
    // value and not the same proportion. With 0..10 here and 0..100 on another, 0.5 sets both to
    // 5.
    setValueOnSelection (denormalizeValue (normalized), false);
}

void Parameter::setUndoableNormalizedValueOnSelection (var oldNormalized, var newNormalized)
{
    setUndoableValueOnSelection (denormalizeValue (oldNormalized), denormalizeValue (newNormalized));
}

} // namespace juce
