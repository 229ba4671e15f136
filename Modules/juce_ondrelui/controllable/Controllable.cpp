namespace juce
{

namespace
{
    /** The shared short name of a nice name, computed once per text: every
        parameter of a kind gets the same one, and the computation and the
        lookup in the shared texts cost more than this one lookup. Bounded,
        so names users type cannot grow it without end. */
    String sharedAutoShortName (const String& niceName, bool replaceSlashes)
    {
        struct Memo
        {
            SpinLock lock;
            std::unordered_map<String, String> byName[2];
        };
        static auto* memo = new Memo();   // never destroyed, as the shared texts
        constexpr size_t maxEntries = 8192;

        auto& table = memo->byName[replaceSlashes ? 1 : 0];
        {
            const SpinLock::ScopedLockType sl (memo->lock);
            if (auto found = table.find (niceName); found != table.end())
                return found->second;
        }

        const String shortName = SharedStrings::share (toShortName (niceName, replaceSlashes));
        const SpinLock::ScopedLockType sl (memo->lock);
        if (table.size() < maxEntries)
            table.emplace (niceName, shortName);
        return shortName;
    }
}

const StringArray Controllable::typeNames { "Custom", "Trigger", "Float", "Integer", "Boolean", "String",
                                            "Enum", "Point2D", "Point3D", "Target", "Color" };

String Controllable::getTypeName (int typeCode)
{
    return isPositiveAndBelow (typeCode, typeNames.size()) ? typeNames[typeCode] : String();
}

const StringArray Controllable::oscTypeTags { "?", "N", "f", "i", "T", "s", "s", "ff", "fff", "s", "r" };

String Controllable::getOSCTypeTag (int typeCode)
{
    return isPositiveAndBelow (typeCode, oscTypeTags.size()) ? oscTypeTags[typeCode] : String();
}

namespace
{
    const String& controllableTypeName()
    {
        static const String name = SharedStrings::share ("Controllable");
        return name;
    }
}

Controllable::Controllable (Type t, const String& name, const String& desc, bool isEnabled)
    : ScriptTarget ({}, this, controllableTypeName()), type (t), description (SharedStrings::share (desc))
{
    // Weak references may later be taken on other threads; make the shared part now.
    WeakReference<Controllable> ref (this);

    if (! isEnabled)
    {
        enabled = false;
        notifyStateChanged();
    }

    setNiceName (SharedStrings::share (name));
    if (shortName.isEmpty() && ! hasCustomShortName)
        useAutoShortName();

}

void Controllable::initScriptObject (DynamicObject& d)
{
    ScriptTarget::initScriptObject (d);
    d.setProperty ("type", getTypeName (type));
    d.setProperty ("description", description);
}

Controllable::~Controllable()
{
    isBeingDestroyed = true;
    listeners.notifier.discardPendingMessages();
    masterReference.clear();
}

//==============================================================================
void Controllable::setNiceName (const String& newName)
{
    if (newName == niceName)
        return;

    const bool hadName = niceName.isNotEmpty();
    // Only a rename is announced with the old address.
    const String oldAddress = hadName ? getControlAddress() : String();

    niceName = newName;

    if (! hasCustomShortName)
    {
        useAutoShortName();
    }
    else if (hadName)
    {
        listeners.call ([this] (ControllableListener& l) { l.controllableNameChanged (this); });
        postControllableEvent (ControllableEvent::NAME_CHANGED);
    }

    if (hadName && isAttachedToRoot())
    {
        if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
        {
            remote->sendPathRenamedFeedback (oldAddress, getControlAddress());
            remote->sendPathChangedFeedback (getControlAddress());
        }
    }
}

void Controllable::useAutoShortName()
{
    hasCustomShortName = false;
    // Shared: a parameter's short name is the same in every object of its kind.
    shortName = sharedAutoShortName (niceName, slashToUnderscore);
    if (shortName.isEmpty())
        shortName = "***";

    scriptTargetName = shortName;
    updateControlAddress();

    listeners.call ([this] (ControllableListener& l) { l.controllableNameChanged (this); });
    postControllableEvent (ControllableEvent::NAME_CHANGED);
}

void Controllable::setCustomShortName (const String& name)
{
    shortName = name;
    hasCustomShortName = true;
    scriptTargetName = shortName;
    updateControlAddress();

    listeners.call ([this] (ControllableListener& l) { l.controllableNameChanged (this); });
    postControllableEvent (ControllableEvent::NAME_CHANGED);
}

String Controllable::getControlAddress (ControllableContainer* relativeTo) const
{
    String parentAddress;
    if (auto* p = parentContainer.get())
        parentAddress = p->getControlAddress (relativeTo);

    return parentAddress + "/" + shortName;
}

void Controllable::updateControlAddress()
{
    markScriptObjectDirty();

    auto* root = Engine::mainEngine;
    if (root == nullptr || root->isClearing)
        return;

    listeners.call ([this] (ControllableListener& l) { l.controllableControlAddressChanged (this); });
    postControllableEvent (ControllableEvent::CONTROL_ADDRESS_CHANGED);
}

void Controllable::setParentContainer (ControllableContainer* container)
{
    if (container == parentContainer.get())
        return;

    if (auto* oldParent = parentContainer.get())
        oldParent->removeControllable (this, false);

    parentContainer = container;
    updateControlAddress();
}

bool Controllable::isAttachedToRoot() const
{
    ControllableContainer* root = Engine::mainEngine;
    auto* c = parentContainer.get();
    while (c != nullptr && c != root)
        c = c->parentContainer.get();

    return c == root;
}

//==============================================================================
void Controllable::setEnabled (bool value, bool silentSet, bool force)
{
    if (! force && value == enabled)
        return;

    enabled = value;
    if (! silentSet)
        notifyStateChanged();
}

void Controllable::notifyStateChanged()
{
    listeners.call ([this] (ControllableListener& l) { l.controllableStateChanged (this); });
    postControllableEvent (ControllableEvent::STATE_CHANGED);
}

void Controllable::setFeedbackOnly (bool value)
{
    if (value == feedbackOnly)
        return;

    feedbackOnly = value;
    listeners.call ([this] (ControllableListener& l) { l.controllableFeedbackOnlyChanged (this); });
    postControllableEvent (ControllableEvent::FEEDBACK_ONLY_CHANGED);
}

void Controllable::remove (bool addToUndo)
{
    // The container answering the request deletes this controllable, so the
    // listener list cannot be walked in place: call a snapshot and stop as
    // soon as this object is gone.
    WeakReference<Controllable> self (this);

    const auto snapshot = listeners.getListeners();
    for (auto* l : snapshot)
    {
        if (self == nullptr)
            return;

        if (listeners.contains (l))
            l->controllableRemoveRequested (this, addToUndo);
    }
}

//==============================================================================
String Controllable::getDisplayName() const
{
    if (labelLevel <= 0)
        return niceName;

    auto* c = parentContainer.get();
    for (int i = 1; i < labelLevel && c != nullptr; ++i)
        c = c->parentContainer.get();

    String result = c != nullptr ? c->niceName : String();
    if (labelWithOwnName)
        result += " : " + niceName;

    return result.isEmpty() ? niceName : result;
}

String Controllable::getWarningSourceName() const
{
    if (auto* cc = dynamic_cast<ControllableContainer*> (warningResolveInspectable.get()))
        return cc->niceName + " > " + niceName;

    return niceName;
}

String Controllable::getScriptTargetString()
{
    return "[" + niceName + " : " + getTypeString() + "]";
}

void Controllable::fillScriptObject (var)
{
    if (auto* d = scriptObject.getDynamicObject())
    {
        d->setProperty ("name", shortName);
        d->setProperty ("niceName", niceName);
    }
}

Array<Controllable*> Controllable::getSelectedEquivalents()
{
    Array<Controllable*> result { this };

    auto* selection = InspectableSelectionManager::mainSelectionManager;
    if (selection == nullptr || selection->getNumSelected() <= 1)
        return result;

    auto isEquivalent = [this] (Controllable* other)
    {
        return other != nullptr && other->type == type && other->getTypeString() == getTypeString();
    };

    if (isSelected)
        for (auto* other : selection->getInspectablesAs<Controllable>())
            if (isEquivalent (other))
                result.addIfNotAlreadyThere (other);

    const auto selectedContainers = selection->getSelectedContainers();

    for (auto* ancestor = parentContainer.get(); ancestor != nullptr; ancestor = ancestor->parentContainer.get())
    {
        if (! selectedContainers.contains (ancestor))
            continue;

        const String relativeAddress = getControlAddress (ancestor);
        for (auto* other : selectedContainers)
        {
            if (other == ancestor)
                continue;

            auto* found = other->getControllableForAddress (relativeAddress, true);
            if (isEquivalent (found))
                result.addIfNotAlreadyThere (found);
        }
        break;
    }

    return result;
}

namespace
{
    template <class T>
    Array<T*> castAll (Controllable* first, const Array<Controllable*>& list)
    {
        Array<T*> result;
        for (auto* c : list.isEmpty() ? Array<Controllable*> { first } : list)
            if (auto* t = dynamic_cast<T*> (c))
                result.add (t);
        return result;
    }
}

ControllableUI* Controllable::createWidget (Array<Controllable*> list)
{
    // The kinds without a widget of their own get a row without one.
    switch (type)
    {
        case TRIGGER:   return new TriggerButtonUI (castAll<Trigger> (this, list));
        case BOOLEAN:   return new BoolToggleUI (castAll<BoolParameter> (this, list));
        case FLOAT:
        {
            auto* fp = dynamic_cast<FloatParameter*> (this);
            const auto kind = fp == nullptr ? FloatParameter::NONE : (fp->customUI != FloatParameter::NONE ? fp->customUI : fp->defaultUI);
            if (kind == FloatParameter::LABEL)
                return new FloatParameterLabelUI (castAll<Parameter> (this, list));
            if (kind == FloatParameter::TIME)
                return new TimeLabel (castAll<Parameter> (this, list));
            if (kind == FloatParameter::STEPPER || (fp != nullptr && ! fp->hasRange()))
                return new FloatStepperUI (castAll<Parameter> (this, list));
            return new FloatSliderUI (castAll<Parameter> (this, list));
        }
        case INTEGER:   return new IntStepperUI (castAll<Parameter> (this, list));
        case STRING:
        {
            auto* sp = dynamic_cast<StringParameter*> (this);
            if (sp != nullptr && sp->widgetKind == StringParameter::FILE)
                return new StringParameterFileUI (castAll<Parameter> (this, list));
            if (sp != nullptr && sp->widgetKind == StringParameter::TEXT && sp->multiline)
                return new StringParameterTextUI (castAll<Parameter> (this, list));
            return new StringParameterUI (castAll<Parameter> (this, list));
        }
        case ENUM:      return new EnumParameterUI (castAll<Parameter> (this, list));
        case COLOR:     return new ColorParameterUI (castAll<ColorParameter> (this, list));
        case POINT2D:   return new DoubleSliderUI (castAll<Point2DParameter> (this, list));
        case POINT3D:   return new TripleSliderUI (castAll<Point3DParameter> (this, list));
        case TARGET:
            if (auto* tp = dynamic_cast<TargetParameter*> (this))
                return tp->createTargetUI (castAll<TargetParameter> (this, list));
            return nullptr;
        case CUSTOM:
        default:        return nullptr;
    }
}

InspectableEditor* Controllable::createEditor (bool isRoot, Array<Inspectable*> inspectables)
{
    Array<Controllable*> list;
    for (auto* i : inspectables)
        if (auto* c = dynamic_cast<Controllable*> (i))
            list.add (c);
    if (list.isEmpty())
        list.add (this);

    if (auto* p = dynamic_cast<Parameter*> (this))
    {
        Array<Parameter*> parameters;
        for (auto* c : list)
            if (auto* q = dynamic_cast<Parameter*> (c))
                parameters.add (q);
        if (parameters.isEmpty())
            parameters.add (p);
        return new ParameterEditor (parameters, isRoot);
    }

    return new ControllableEditor (list, isRoot);
}

//==============================================================================
bool Controllable::hasDataToSave()
{
    if (hideInRemoteControl != defaultHideInRemoteControl)
        return true;
    if (userCanSetReadOnly && feedbackOnly)
        return true;
    if (! savable)
        return false;
    if (! saveValueOnly)
        return true;
    if (saveCustomData)
        return ! customData.isVoid();
    return false;
}

var Controllable::getJSONData (ControllableContainer* relativeTo)
{
    var data = getJSONDataInternal();
    if (data.getDynamicObject() == nullptr)
        data = new DynamicObject();

    auto* d = data.getDynamicObject();
    d->setProperty ("controlAddress", getControlAddress (relativeTo));

    if (canBeDisabled)
        d->setProperty ("enabled", enabled);
    if (hideInRemoteControl != defaultHideInRemoteControl)
        d->setProperty ("hideInRemoteControl", hideInRemoteControl);
    if (userCanSetReadOnly)
        d->setProperty ("feedbackOnly", feedbackOnly);
    if (saveCustomData && ! customData.isVoid())
        d->setProperty ("customData", customData);

    if (! saveValueOnly)
    {
        d->setProperty ("type", getTypeString());
        d->setProperty ("niceName", niceName);
        if (canBeDisabled)
            d->setProperty ("enabled", enabled);
        d->setProperty ("customizable", customizable);
        d->setProperty ("removable", removable);
        d->setProperty ("description", description);
        d->setProperty ("hideInEditor", hideInEditor);
        d->setProperty ("feedbackOnly", feedbackOnly);
        if (hasCustomShortName)
            d->setProperty ("shortName", shortName);
    }

    return data;
}

var Controllable::getJSONDataInternal()
{
    return new DynamicObject();
}

void Controllable::loadJSONData (var data)
{
    auto* d = data.getDynamicObject();
    if (d == nullptr)
        return;

    // Made once: a key written as text is looked up in the global string pool,
    // under its lock, on every read of every loaded object.
    static const Identifier typeKey ("type"), niceNameKey ("niceName"), shortNameKey ("shortName"),
        enabledKey ("enabled"), customizableKey ("customizable"), removableKey ("removable"),
        descriptionKey ("description"), hideInEditorKey ("hideInEditor"), hideInRemoteControlKey ("hideInRemoteControl"),
        feedbackOnlyKey ("feedbackOnly"), customDataKey ("customData");

    isCurrentlyLoadingData = true;

    if (d->hasProperty (typeKey))
        saveValueOnly = false;
    if (d->hasProperty (niceNameKey))
        setNiceName (d->getProperty (niceNameKey).toString());
    if (d->hasProperty (shortNameKey))
        setCustomShortName (d->getProperty (shortNameKey).toString());
    if (d->hasProperty (enabledKey))
        setEnabled ((bool) d->getProperty (enabledKey), false, false);

    customizable = data.getProperty (customizableKey, customizable);
    removable = data.getProperty (removableKey, removable);
    if (d->hasProperty (descriptionKey))
        description = d->getProperty (descriptionKey).toString();
    hideInEditor = data.getProperty (hideInEditorKey, hideInEditor);
    hideInRemoteControl = data.getProperty (hideInRemoteControlKey, defaultHideInRemoteControl);

    if (d->hasProperty (feedbackOnlyKey))
        setFeedbackOnly ((bool) d->getProperty (feedbackOnlyKey));

    if (d->hasProperty (customDataKey))
        customData = d->getProperty (customDataKey);

    loadJSONDataInternal (data);

    isCurrentlyLoadingData = false;
}

void Controllable::loadJSONDataInternal (var)
{
}

void Controllable::applyDefinition (var definition)
{
    auto* d = definition.getDynamicObject();
    if (d == nullptr)
        return;

    if (d->hasProperty ("shortName"))
        setCustomShortName (d->getProperty ("shortName").toString());
    if (d->hasProperty ("description"))
        description = d->getProperty ("description").toString();

    if (d->hasProperty ("readOnly"))
        setFeedbackOnly ((bool) d->getProperty ("readOnly"));
    else if (d->hasProperty ("feedbackOnly"))
        setFeedbackOnly ((bool) d->getProperty ("feedbackOnly"));

    for (auto& name : getValidAttributes())
        if (d->hasProperty (name))
            setAttribute (name, d->getProperty (name));
}

void Controllable::setAttribute (const String& name, var value)
{
    if (! setAttributeInternal (name, value))
        return;

    listeners.call ([this, &name] (ControllableListener& l) { l.controllableAttributeChanged (this, name); });
    postControllableEvent (ControllableEvent::ATTRIBUTE_CHANGED);
}

bool Controllable::setAttributeInternal (const String& name, var value)
{
    if (name == "description")
    {
        description = value.toString();
    }
    else if (name == "readonly" || name == "readOnly")
    {
        setFeedbackOnly ((bool) value);
    }
    else if (name == "enabled")
    {
        setEnabled ((bool) value, false, false);
    }
    else if (name == "canBeDisabled")
    {
        canBeDisabled = (int) value != 0;
    }
    else if (name == "saveValueOnly")
    {
        saveValueOnly = (bool) value;
    }
    else if (name == "labelLevel")
    {
        if (value.isInt() || value.isInt64())
            labelLevel = (int) value;
        else if (value.isString())
            labelLevel = std::atoi (value.toString().toRawUTF8());

        labelLevel = jmax (0, labelLevel);
    }
    else
    {
        return false;
    }

    return true;
}

var Controllable::getAttribute (const String& name)
{
    if (name == "description")                      return description;
    if (name == "readonly" || name == "readOnly")   return feedbackOnly;
    if (name == "enabled")                          return enabled;
    if (name == "canBeDisabled")                    return canBeDisabled;
    if (name == "saveValueOnly")                    return saveValueOnly;
    if (name == "labelLevel")                       return labelLevel;

    return getAttributeInternal (name);
}

var Controllable::getAttributeInternal (const String&)
{
    return {};
}

StringArray Controllable::getValidAttributes() const
{
    return { "enabled", "canBeDisabled", "targetType", "searchLevel", "allowedTypes",
             "excludedTypes", "root", "labelLevel", "saveValueOnly" };
}

//==============================================================================
var Controllable::getOSCQueryData()
{
    var node (new DynamicObject());
    auto* d = node.getDynamicObject();

    d->setProperty ("DESCRIPTION", niceName);
    d->setProperty ("FULL_PATH", getControlAddress());
    d->setProperty ("ACCESS", feedbackOnly ? 1 : 3);
    d->setProperty ("TYPE", getOSCTypeTag (type));

    if (canBeDisabled)
    {
        var attributes (new DynamicObject());
        attributes.getDynamicObject()->setProperty ("enabled", enabled);
        d->setProperty ("ATTRIBUTES", attributes);
    }

    fillOSCQueryData (node);
    return node;
}

//==============================================================================
void Controllable::postControllableEvent (ControllableEvent::Type eventType)
{
    if (listeners.notifier.hasListeners())
        listeners.notifier.addMessage (new ControllableEvent (eventType, this));
}

//==============================================================================
Controllable::ControllableAction::ControllableAction (Controllable* c)
    : controllableRef (c), controlAddress (c != nullptr ? c->getControlAddress() : String())
{
}

Controllable* Controllable::ControllableAction::getControllable()
{
    if (auto* c = controllableRef.get())
        return c;

    if (auto* root = Engine::mainEngine)
        return root->getControllableForAddress (controlAddress, true);

    return nullptr;
}

Controllable::ControllableChangeNameAction::ControllableChangeNameAction (Controllable* c, const String& oldN, const String& newN)
    : ControllableAction (c), oldName (oldN), newName (newN)
{
}

// Undo steps keep their transaction whole when their object is gone, but say so.
static void warnNotFound (const String& what, const String& address)
{
    NLOGWARNING ("Controllable", what << " : controllable not found " << address);
}

bool Controllable::ControllableChangeNameAction::perform()
{
    if (auto* c = getControllable())
    {
        c->setNiceName (newName);
        controlAddress = c->getControlAddress();
    }
    else
    {
        warnNotFound ("Rename", controlAddress);
    }
    return true;
}

bool Controllable::ControllableChangeNameAction::undo()
{
    if (auto* c = getControllable())
    {
        c->setNiceName (oldName);
        controlAddress = c->getControlAddress();
    }
    else
    {
        warnNotFound ("Undo rename", controlAddress);
    }
    return true;
}

Controllable::ControllableSetAttributeAction::ControllableSetAttributeAction (Controllable* c, const String& name, var oldV, var newV)
    : ControllableAction (c), attributeName (name), oldValue (oldV), newValue (newV)
{
}

bool Controllable::ControllableSetAttributeAction::perform()
{
    if (auto* c = getControllable())
        c->setAttribute (attributeName, newValue);
    else
        warnNotFound ("Set attribute", controlAddress);
    return true;
}

bool Controllable::ControllableSetAttributeAction::undo()
{
    if (auto* c = getControllable())
        c->setAttribute (attributeName, oldValue);
    else
        warnNotFound ("Undo set attribute", controlAddress);
    return true;
}

Controllable::ControllableChangeNameAction* Controllable::makeChangeNameAction (const String& newName)
{
    if (auto* root = Engine::mainEngine)
    {
        if (root->isLoadingFile)
        {
            setNiceName (newName);
            return nullptr;
        }
    }

    return new ControllableChangeNameAction (this, niceName, newName);
}

//==============================================================================
static bool rootIsLoadingFile()
{
    return Engine::mainEngine != nullptr && Engine::mainEngine->isLoadingFile;
}

Controllable::ControllableSetAttributeAction* Controllable::setUndoableAttribute (const String& name, var newValue, bool onlyReturnAction)
{
    const var old = getAttribute (name);
    if (old.isVoid() || old == newValue)
        return nullptr;

    if (rootIsLoadingFile())
    {
        setAttribute (name, newValue);
        return nullptr;
    }

    auto* a = new ControllableSetAttributeAction (this, name, old, newValue);
    if (onlyReturnAction)
        return a;

    UndoMaster::getInstance()->performAction ("Set " + niceName + " " + name, a);
    return nullptr;
}

void Controllable::setAttributeOnSelected (Controllable* c, const String& name, var newValue)
{
    if (c == nullptr)
        return;

    Array<UndoableAction*> actions;
    for (auto* e : c->getSelectedEquivalents())
    {
        if (name == "enabled" && ! e->canBeDisabled)
            continue;
        if ((name == "readOnly" || name == "readonly") && ! e->userCanSetReadOnly)
            continue;

        if (auto* a = e->setUndoableAttribute (name, newValue, true))
            actions.add (a);
    }

    UndoMaster::getInstance()->performActions ("Set " + name + " on selected controls", actions);
}

void Controllable::renameSelected (const String& newName)
{
    Array<UndoableAction*> actions;
    for (auto* e : getSelectedEquivalents())
    {
        if (! e->userCanRename || e->niceName == newName)
            continue;

        if (rootIsLoadingFile())
            e->setNiceName (newName);
        else
            actions.add (new ControllableChangeNameAction (e, e->niceName, newName));
    }

    UndoMaster::getInstance()->performActions ("Rename selected controls", actions);
}

bool Controllable::removalOrderLess (Controllable* a, Controllable* b)
{
    auto* pa = a->parentContainer.get();
    auto* pb = b->parentContainer.get();

    if (pa == nullptr || pb == nullptr)
        return pa != nullptr && pb == nullptr;

    if (pa != pb)
        return std::less<ControllableContainer*>() (pa, pb);

    return pa->controllables.indexOf (a) > pb->controllables.indexOf (b);
}

void Controllable::removeSelectedControls()
{
    auto list = getSelectedEquivalents();
    std::stable_sort (list.begin(), list.end(), removalOrderLess);

    Array<UndoableAction*> actions;
    for (auto* e : list)
    {
        auto* parent = e->parentContainer.get();
        if (! e->removable || parent == nullptr)
            continue;

        if (rootIsLoadingFile())
            parent->removeControllable (e, true);
        else
            actions.add (new ControllableContainer::RemoveControllableAction (parent, e));
    }

    UndoMaster::getInstance()->performActions ("Remove selected controls", actions);
}

} // namespace juce
