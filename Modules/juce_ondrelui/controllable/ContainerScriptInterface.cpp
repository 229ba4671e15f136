/*
 * Gives containers their script methods: registerMethods puts them on a script object, and each
 * call finds its container again from the call's arguments. Calls that change the tree first take
 * a ScriptStructureLock and do nothing if it is not gained. Parameters and triggers are added
 * through containerScriptAdd, child containers through containerScriptAddChild, and other edits
 * mostly through containerScriptEdit. A call that cannot be carried out generally returns an
 * undefined var, while loadJSONData answers true or false.
 */
namespace juce
{

namespace
{
    using ContainerScriptArgs = const var::NativeFunctionArgs&;

    ControllableContainer* containerScriptSelf (ContainerScriptArgs a)
    {
        return ScriptTarget::getObjectFromJS<ControllableContainer> (a);
    }

    // True only above zero, so -1 counts as false here but as true in containerScriptNonZero. An
    // argument left out gives the absent value.
    bool containerScriptFlag (ContainerScriptArgs a, int index, bool absent)
    {
        return a.numArguments > index ? (int) a.arguments[index] > 0 : absent;
    }

    bool containerScriptNonZero (ContainerScriptArgs a, int index, bool absent)
    {
        return a.numArguments > index ? (int) a.arguments[index] != 0 : absent;
    }

    /** A method that changes the tree: its container and the message thread's lock. */
    template <typename Body>
    var containerScriptEdit (ContainerScriptArgs a, Body&& body)
    {
        auto* cc = containerScriptSelf (a);
        if (cc == nullptr)
            return {};
        // Held until the body has returned, so the body can look up a child and remove it under
        // one lock.
        const ScriptStructureLock treeLock;
        if (! treeLock.lockWasGained())
            return {};
        return body (*cc);
    }

    /** The steps every add...Parameter and addTrigger share: the argument
        check, the existing member of that name, then the new one, made
        customizable and added at the end. */
    template <typename Make>
    var containerScriptAdd (ContainerScriptArgs a, int minArgs, Make&& make)
    {
        auto* cc = containerScriptSelf (a);
        if (cc == nullptr || ! ScriptTarget::checkNumArgs (cc->niceName, a, minArgs))
            return {};

        const ScriptStructureLock treeLock;
        if (! treeLock.lockWasGained())
            return {};

        // A member that already has this name, short or nice, is returned as it is: its value,
        // range and even its type stay, whatever the call asked for. A script that runs again
        // therefore gets its earlier parameters back.
        const String name = a.arguments[0].toString();
        {
            // Covers the search only and is released before the new member is made and added.
            const ScopedLock sl (cc->controllables.getLock());
            for (auto* c : cc->controllables)
                if (c->shortName == name || c->niceName == name)
                    return c->getScriptObject();
        }

        const bool loading = Engine::mainEngine != nullptr && Engine::mainEngine->isLoadingFile;
        // While a file loads the name is used exactly as given; otherwise makeUniqueChildName has
        // its say first.
        const String niceName = loading ? name : cc->makeUniqueChildName (name, true);
        // The description is read without a further check, so a caller's minArgs must be at least
        // 2.
        Controllable* c = make (niceName, a.arguments[1].toString());
        // A maker returns null to refuse its arguments, as addColorParameter does, and nothing is
        // added.
        if (c == nullptr)
            return {};

        // Set before the add, so code that runs during addControllable already sees it.
        c->customizable = true;
        cc->addControllable (c);
        return c->getScriptObject();
    }

    // With findExisting a second call with the same name returns the first child, as addContainer
    // does; without it each call makes another, as addAutomation does.
    var containerScriptAddChild (ContainerScriptArgs a, bool findExisting, std::function<ControllableContainer*(const String&)> make)
    {
        auto* cc = containerScriptSelf (a);
        if (cc == nullptr || ! ScriptTarget::checkNumArgs (cc->niceName, a, 1))
            return {};

        const ScriptStructureLock treeLock;
        if (! treeLock.lockWasGained())
            return {};

        const String name = a.arguments[0].toString();
        if (findExisting)
            if (auto* existing = cc->getControllableContainerByName (name, true, false))
                return existing->getScriptObject();

        // Containers in containers nest without end; the saved project must still open.
        if (const auto r = SavedDepth::checkChild (*cc, 1); r.failed())
        {
            NLOGWARNING (cc->niceName, "Not added " << name << ": " << r.getErrorMessage());
            return {};
        }

        // Made only after the depth check, so a refusal leaves no object to delete.
        auto* child = make (name);
        cc->addChildContainer (child, true, -1, true);
        cc->saveAndLoadRecursiveData = true;
        return child->getScriptObject();
    }

    var containerScriptGetChild (ContainerScriptArgs a)
    {
        auto* cc = containerScriptSelf (a);
        if (cc == nullptr || a.numArguments < 1)
            return {};

        const String name = a.arguments[0].toString();
        const bool alsoNiceName = containerScriptNonZero (a, 1, true);
        const bool ignoreCase = containerScriptNonZero (a, 2, true);
        // A slash anywhere makes the text an address to be walked; without one it is a name to
        // look up in this container.
        const bool isAddress = name.containsChar ('/');

        // Containers are tried before controllables, so a container hides a parameter of the same
        // name.
        if (auto* child = isAddress ? cc->getContainerForAddress (name, true, alsoNiceName, ignoreCase)
                                    : cc->getControllableContainerByName (name, alsoNiceName, ignoreCase))
            return child->getScriptObject();

        if (auto* c = isAddress ? cc->getControllableForAddress (name, true)
                                : cc->getControllableByName (name, alsoNiceName, ignoreCase))
            return c->getScriptObject();

        NLOG ("ControllableContainer", "Child not found from script " << name);
        return {};
    }

    // The first flag clears the child containers and the second the controllables; both default to
    // true. So clear() empties everything and clear(0, 1) leaves the containers.
    var containerScriptClear (ContainerScriptArgs a)
    {
        return containerScriptEdit (a, [&a] (ControllableContainer& cc) -> var
        {
            if (containerScriptFlag (a, 0, true))
            {
                for (;;)
                {
                    ControllableContainer* last = nullptr;
                    {
                        // The list lock covers picking the last child only; it is released before
                        // removeChildContainer runs.
                        const ScopedLock sl (cc.controllableContainers.getLock());
                        if (cc.controllableContainers.isEmpty())
                            break;
                        last = cc.controllableContainers.getLast().get();
                        // A reference whose container has died is dropped here, and the loop goes
                        // on to the one before it.
                        if (last == nullptr)
                            cc.controllableContainers.removeLast();
                    }
                    if (last != nullptr)
                    {
                        // The size is compared around the removal, since a child that stayed in
                        // the list would be picked again without end.
                        const int before = cc.controllableContainers.size();
                        cc.removeChildContainer (last);
                        if (cc.controllableContainers.size() >= before)
                            break;  // a child that will not go ends the walk
                    }
                }
            }

            if (containerScriptFlag (a, 1, true))
            {
                // Works as the walk above does: pick under the lock, remove outside it, and stop
                // when the list does not shrink.
                for (;;)
                {
                    Controllable* last = nullptr;
                    {
                        const ScopedLock sl (cc.controllables.getLock());
                        if (cc.controllables.isEmpty())
                            break;
                        last = cc.controllables.getLast();
                    }
                    const int before = cc.controllables.size();
                    cc.removeControllable (last);
                    if (cc.controllables.size() >= before)
                        break;
                }
            }
            return {};
        });
    }

    var containerScriptGetContainers (ContainerScriptArgs a)
    {
        auto* cc = containerScriptSelf (a);
        if (cc == nullptr)
            return {};
        // A container being torn down gives an undefined var, which a script can tell from the
        // empty array of a container without children.
        if (cc->isBeingDestroyed || cc->isClearing)
        {
            NLOGWARNING ("ControllableContainer", "Get containers from script, container is being destroyed or badly referenced");
            return {};
        }

        Array<var> result;
        const ScopedLock sl (cc->controllableContainers.getLock());
        // The list holds weak references, so children that have died are skipped and the result
        // can be shorter than the list.
        for (auto& ref : cc->controllableContainers)
            if (auto* child = ref.get())
                result.add (child->getScriptObject());
        return result;
    }

    var containerScriptGetControllables (ContainerScriptArgs a)
    {
        auto* cc = containerScriptSelf (a);
        if (cc == nullptr)
            return {};
        if (cc->isBeingDestroyed || cc->isClearing)
        {
            NLOGWARNING ("ControllableContainer", "Get containers from script, container is being destroyed or badly referenced");
            return {};
        }

        const bool parameters = containerScriptFlag (a, 0, true);
        const bool triggers = containerScriptFlag (a, 1, true);
        Array<var> result;
        const ScopedLock sl (cc->controllables.getLock());
        // Triggers follow the second flag and everything else the first, so (0, 1) returns the
        // triggers alone. With no arguments both kinds are returned.
        for (auto* c : cc->controllables)
            if (c->type == Controllable::TRIGGER ? triggers : parameters)
                result.add (c->getScriptObject());
        return result;
    }
}

// Level 1, the default, is start itself, and each level above climbs one parent. getParent passes
// the container's parent as start, so getParent(2) is the grandparent. Zero or a negative level
// acts as 1, and climbing past the root gives an undefined var.
var ContainerScriptInterface::getAncestorScriptObject (ControllableContainer* start, const var::NativeFunctionArgs& a)
{
    const int level = a.numArguments > 0 ? (int) a.arguments[0] : 1;
    auto* c = start;
    for (int step = 1; c != nullptr && step < level; ++step)
        c = c->parentContainer.get();
    return c != nullptr ? c->getScriptObject() : var();
}

// Reads a colour from the third argument on, in one of three forms: an array, three or four
// separate numbers, or one packed integer. On false rgba has not been touched.
bool ContainerScriptInterface::readColourArguments (const var::NativeFunctionArgs& a, float (&rgba)[4])
{
    if (a.numArguments < 3)
        return false;

    const var& v = a.arguments[2];
    if (v.isArray())
    {
        // Missing colour components become 0 and a missing alpha 1, so [1, 0.5] reads as 1, 0.5,
        // 0, 1.
        for (int i = 0; i < 4; ++i)
            rgba[i] = i < v.size() ? (float) v[i] : (i < 3 ? 0.0f : 1.0f);
    }
    else if (a.numArguments >= 5)
    {
        // Tested before the packed form, so with five or more arguments an integer in third place
        // is the red component and not a whole colour.
        rgba[0] = (float) a.arguments[2];
        rgba[1] = (float) a.arguments[3];
        rgba[2] = (float) a.arguments[4];
        rgba[3] = a.numArguments >= 6 ? (float) a.arguments[5] : 1.0f;
    }
    else if (v.isInt() || v.isInt64())
    {
        // Red sits in the top byte and alpha in the lowest: 0xFF800000 gives 1, about 0.502, 0 and
        // 0. Going through int64 to uint32 keeps the bits of a negative 32-bit integer.
        const auto rgbaInt = (uint32) (int64) v;
        for (int i = 0; i < 4; ++i)
            rgba[i] = ((rgbaInt >> (24 - 8 * i)) & 0xff) / 255.0f;
    }
    else
    {
        return false;
    }

    // Components are clamped and not rescaled: a separate 255 becomes 1, and so does a 2.
    for (auto& component : rgba)
        component = jlimit (0.0f, 1.0f, component);
    return true;
}

// The inner lambdas may capture the arguments by reference because the helpers call them before
// returning. The count passed to containerScriptAdd is what lets a maker read the third argument
// unchecked; arguments beyond it need their own test.
void ContainerScriptInterface::registerMethods (DynamicObject& d)
{
    d.setMethod ("getChild", containerScriptGetChild);
    d.setMethod ("getParent", [] (ContainerScriptArgs a) -> var
    {
        auto* cc = containerScriptSelf (a);
        return cc != nullptr ? getAncestorScriptObject (cc->parentContainer.get(), a) : var();
    });
    d.setMethod ("setName", [] (ContainerScriptArgs a) -> var
    {
        if (a.numArguments < 1)
            return {};
        return containerScriptEdit (a, [&a] (ControllableContainer& cc) -> var
        {
            // The nice name is set first, then the short name is either fixed by the second
            // argument or handed back to the automatic one. A call with one argument therefore
            // also ends an earlier custom short name.
            cc.setNiceName (a.arguments[0].toString());
            if (a.numArguments >= 2)
                cc.setCustomShortName (a.arguments[1].toString());
            else
                cc.useAutoShortName();
            return {};
        });
    });
    d.setMethod ("setCollapsed", [] (ContainerScriptArgs a) -> var
    {
        if (a.numArguments < 1)
            return {};
        return containerScriptEdit (a, [&a] (ControllableContainer& cc) -> var
        {
            cc.setEditorCollapsed ((int) a.arguments[0] > 0);
            return {};
        });
    });
    d.setMethod ("select", [] (ContainerScriptArgs a) -> var
    {
        if (a.numArguments < 1)
            return {};
        return containerScriptEdit (a, [] (ControllableContainer& cc) -> var { cc.select (false, true); return {}; });
    });

    d.setMethod ("addTrigger", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAdd (a, 2, [] (const String& n, const String& desc) -> Controllable* { return new Trigger (n, desc); });
    });
    d.setMethod ("addBoolParameter", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAdd (a, 3, [&a] (const String& n, const String& desc) -> Controllable*
            { return new BoolParameter (n, desc, (bool) a.arguments[2]); });
    });
    d.setMethod ("addIntParameter", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAdd (a, 3, [&a] (const String& n, const String& desc) -> Controllable*
        {
            // The bounds are optional one by one: with four arguments there is a minimum and no
            // maximum.
            auto* p = new IntParameter (n, desc, (int) a.arguments[2],
                                        a.numArguments > 3 ? (int) a.arguments[3] : Parameter::noMinimum,
                                        a.numArguments > 4 ? (int) a.arguments[4] : Parameter::noMaximum);
            p->valueHint = "int";
            return p;
        });
    });
    d.setMethod ("addFloatParameter", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAdd (a, 3, [&a] (const String& n, const String& desc) -> Controllable*
        {
            // The value is narrowed to float before it is widened again, so 0.1 is stored as about
            // 0.10000000149. The bounds keep their double precision.
            auto* p = new FloatParameter (n, desc, (double) (float) a.arguments[2],
                                          a.numArguments > 3 ? (double) a.arguments[3] : (double) Parameter::noMinimum,
                                          a.numArguments > 4 ? (double) a.arguments[4] : (double) Parameter::noMaximum);
            p->valueHint = "float";
            return p;
        });
    });
    d.setMethod ("addStringParameter", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAdd (a, 3, [&a] (const String& n, const String& desc) -> Controllable*
            { return new StringParameter (n, desc, a.arguments[2].toString()); });
    });
    d.setMethod ("addEnumParameter", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAdd (a, 2, [&a] (const String& n, const String& desc) -> Controllable*
        {
            auto* e = new EnumParameter (n, desc);
            // Options come as label and value pairs after the description: seven arguments give (7
            // - 2) / 2 = 2 options, and a last label without a value is ignored. With two
            // arguments the parameter starts with no options.
            for (int i = 0; i < (a.numArguments - 2) / 2; ++i)
                e->addOption (a.arguments[2 + 2 * i].toString(), a.arguments[3 + 2 * i], true);
            return e;
        });
    });
    d.setMethod ("addTargetParameter", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAdd (a, 2, [&a] (const String& n, const String& desc) -> Controllable*
        {
            auto* t = new TargetParameter (n, desc);
            // Without a third argument above zero, targetType keeps the value its constructor gave
            // it.
            if (a.numArguments > 2 && (int) a.arguments[2] > 0)
                t->targetType = TargetParameter::CONTAINER;
            return t;
        });
    });
    d.setMethod ("addPoint2DParameter", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAdd (a, 2, [] (const String& n, const String& desc) -> Controllable* { return new Point2DParameter (n, desc); });
    });
    d.setMethod ("addPoint3DParameter", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAdd (a, 2, [] (const String& n, const String& desc) -> Controllable* { return new Point3DParameter (n, desc); });
    });
    d.setMethod ("addColorParameter", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAdd (a, 3, [&a] (const String& n, const String& desc) -> Controllable*
        {
            float rgba[4] {};
            // The colour is read before the parameter is created, so a refusal has nothing to
            // delete.
            if (! readColourArguments (a, rgba))
            {
                NLOGWARNING ("ControllableContainer", "addColorParameter needs a colour");
                return nullptr;
            }
            auto* c = new ColorParameter (n, desc);
            c->setColor (rgba[0], rgba[1], rgba[2], rgba[3]);
            // Makes the script's colour the default too, so the default is not the one the
            // constructor set.
            c->setDefaultValue (c->value, false);
            return c;
        });
    });
    d.setMethod ("addFileParameter", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAdd (a, 2, [&a] (const String& n, const String& desc) -> Controllable*
        {
            auto* f = new FileParameter (n, desc, String());
            f->directoryMode = a.numArguments > 2 && (int) a.arguments[2] > 0;
            return f;
        });
    });
    d.setMethod ("addContainer", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAddChild (a, true, [] (const String& n) -> ControllableContainer* { return new ControllableContainer (n); });
    });
    d.setMethod ("addAutomation", [] (ContainerScriptArgs a) -> var
    {
        return containerScriptAddChild (a, false, [] (const String& n) -> ControllableContainer* { return new Automation (n); });
    });
    d.setMethod ("removeContainer", [] (ContainerScriptArgs a) -> var
    {
        auto* cc = containerScriptSelf (a);
        if (cc == nullptr || ! ScriptTarget::checkNumArgs (cc->niceName, a, 1))
            return {};
        // The container and the argument count are checked before this, so a bad call returns
        // without waiting for the structure lock.
        return containerScriptEdit (a, [&a] (ControllableContainer& self) -> var
        {
            if (auto* child = self.getControllableContainerByName (a.arguments[0].toString(), true, false))
                self.removeChildContainer (child);
            return {};
        });
    });
    d.setMethod ("removeParameter", [] (ContainerScriptArgs a) -> var
    {
        auto* cc = containerScriptSelf (a);
        if (cc == nullptr || ! ScriptTarget::checkNumArgs (cc->niceName, a, 1))
            return {};
        return containerScriptEdit (a, [&a] (ControllableContainer& self) -> var
        {
            const String name = a.arguments[0].toString();
            Controllable* found = nullptr;
            {
                // The search leaves found set and releases the list lock before removeControllable
                // changes the list. The first match on either name wins.
                const ScopedLock sl (self.controllables.getLock());
                for (auto* c : self.controllables)
                    if (c->shortName == name || c->niceName == name)
                        { found = c; break; }
            }
            if (found != nullptr)
                self.removeControllable (found);
            return {};
        });
    });
    d.setMethod ("clear", containerScriptClear);
    d.setMethod ("getContainers", containerScriptGetContainers);
    d.setMethod ("getControllables", containerScriptGetControllables);
    d.setMethod ("getControlAddress", [] (ContainerScriptArgs a) -> var
    {
        auto* cc = containerScriptSelf (a);
        if (cc == nullptr)
            return {};
        // Without an argument, or with one that does not lead to a container, relative is null and
        // the call matches a plain getControlAddress().
        auto* relative = a.numArguments > 0 ? dynamic_cast<ControllableContainer*> (ScriptTarget::findTarget (a.arguments[0])) : nullptr;
        return cc->getControlAddress (relative);
    });
    d.setMethod ("getScriptControlAdress", [] (ContainerScriptArgs a) -> var
    {
        auto* cc = containerScriptSelf (a);
        return cc != nullptr ? var (ScriptTarget::toScriptControlAddress (cc->getControlAddress())) : var();
    });
    d.setMethod ("getJSONData", [] (ContainerScriptArgs a) -> var
    {
        auto* cc = containerScriptSelf (a);
        // The argument is passed on as a flag, where any non-zero number counts as true and
        // leaving it out means false.
        return cc != nullptr ? cc->getJSONData (containerScriptNonZero (a, 0, false)) : var();
    });
    d.setMethod ("loadJSONData", [] (ContainerScriptArgs a) -> var
    {
        auto* cc = containerScriptSelf (a);
        if (cc == nullptr || ! ScriptTarget::checkNumArgs (cc->niceName, a, 1))
            return false;
        // Taken before the check and held through the load, so the tree that was checked is the
        // one loaded into.
        const ScriptStructureLock treeLock;
        if (! treeLock.lockWasGained())
            return false;
        // Checked whole before the load clears anything, as a remote LOAD is.
        if (const auto r = LoadCheck::intoContainer (*cc, a.arguments[0]); r.failed())
        {
            NLOGWARNING (cc->niceName, "Nothing loaded: " << r.getErrorMessage());
            return false;
        }
        cc->loadJSONData (a.arguments[0], containerScriptNonZero (a, 1, false));
        return true;
    });
}

} // namespace juce
