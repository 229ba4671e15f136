/*
 * Holds the project's interfaces in one list, fed by a factory of three kinds, and sorts them by
 * kind with dynamic_cast wherever a caller wants only some. Feedback goes out from here to MIDI
 * and OSC items under the items lock. DMX items are instead told to resolve their pass-through
 * targets again whenever the list grows or a load ends.
 */
#include "InterfaceManager.h"
#include "interfaces/dmx/DMXInterface.h"
#include "interfaces/midi/MIDIInterface.h"
#include "interfaces/osc/OSCInterface.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (InterfaceManager)

namespace
{
    template <class Kind>
    FactorySimpleParametricDefinition<Interface>* makeDefinition (const String& type)
    {
        return FactorySimpleParametricDefinition<Interface>::createDef ({}, type, [] (var) -> Interface* { return new Kind(); });
    }
}

InterfaceManager::InterfaceManager()
    : BaseManager<Interface> ("Interfaces")
{
    factory.definitions.add (makeDefinition<DMXInterface> ("DMX"));
    factory.definitions.add (makeDefinition<OSCInterface> ("OSC"));
    factory.definitions.add (makeDefinition<MIDIInterface> ("MIDI"));
    // The member declared in this class hides the base's pointer of the same name, so the base has
    // to be named to reach it.
    BaseManager<Interface>::factory = &factory;
    itemTypeName = "Interface";
}

InterfaceManager::~InterfaceManager()
{
    // The items go while the factory and every kind's statics still exist.
    clear();
}

template <class Kind>
Array<Kind*> InterfaceManager::getInterfacesOfKind()
{
    Array<Kind*> result;
    const ScopedLock sl (items.getLock());

    for (auto* i : items)
        if (auto* k = dynamic_cast<Kind*> (i))
            result.add (k);

    return result;
}

Array<DMXInterface*> InterfaceManager::getDMXInterfaces()     { return getInterfacesOfKind<DMXInterface>(); }
Array<MIDIInterface*> InterfaceManager::getMIDIInterfaces()   { return getInterfacesOfKind<MIDIInterface>(); }
Array<OSCInterface*> InterfaceManager::getOSCInterfaces()     { return getInterfacesOfKind<OSCInterface>(); }

template <class Kind>
void InterfaceManager::setUpKindTarget (TargetParameter* t)
{
    t->targetType = TargetParameter::CONTAINER;
    t->searchLevel = 0;
    t->containerFilter = [] (ControllableContainer* cc) { return dynamic_cast<Kind*> (cc) != nullptr; };
    t->customContainerChooser = [] (ControllableContainer*, std::function<void (ControllableContainer*)> done)
    {
        showInterfaceChooser<Kind> (std::move (done));
    };
}

// The menu answers later, when a listed interface may already be deleted: the weak reference is
// then null and done is not called. Item ids are index + 1 because 0 means dismissed, so the
// interface at index 2 has id 3 and is read back at 3 - 1. An entry already gone leaves a gap in
// the ids without shifting the others.
void InterfaceManager::showChooserOf (Array<WeakReference<ControllableContainer>> listed,
                                      std::function<void (ControllableContainer*)> done)
{
    PopupMenu menu;
    for (int i = 0; i < listed.size(); ++i)
        if (auto* itf = listed.getReference (i).get())
            menu.addItem (i + 1, itf->niceName);

    menu.showMenuAsync (chooserMenuOptionsAtMouse(), [listed, done] (int result)
    {
        if (result > 0 && result <= listed.size())
            if (auto* picked = listed.getReference (result - 1).get())
                done (picked);
    });
}

void InterfaceManager::setUpDMXInterfaceTarget (TargetParameter* t)     { setUpKindTarget<DMXInterface> (t); }
void InterfaceManager::setUpMIDIInterfaceTarget (TargetParameter* t)    { setUpKindTarget<MIDIInterface> (t); }

void InterfaceManager::feedback (const String& address, const var& value, const String& origin)
{
    // Delivered under the items lock: an interface removed on another thread
    // is either still whole or no longer listed. Each gets its own copies:
    // one may change what it was given.
    const ScopedLock sl (items.getLock());

    // Two passes put MIDI first whatever the list order: with OSC A, MIDI B, OSC C, the calls go
    // to B, A, C. DMX interfaces get nothing.
    for (auto* i : items)
        if (dynamic_cast<MIDIInterface*> (i) != nullptr)
            i->feedback (String (address), var (value), String (origin));

    for (auto* i : items)
        if (dynamic_cast<OSCInterface*> (i) != nullptr)
            i->feedback (String (address), var (value), String (origin));
}

DMXInterface* InterfaceManager::createDefaultDMXInterface()
{
    auto* di = new DMXInterface();
    di->setNiceName ("DMX Universe 1");
    // Name and type are set before the list receives the interface, so onItemAdded already meets
    // it complete.
    di->dmxType->setValueWithData (DMXDevice::ARTNET);
    return dynamic_cast<DMXInterface*> (addItem (di, var(), false));
}

// A pass-through target may name an interface that exists only now (loaded
// after it, or brought back by an undo): every DMX interface looks again.
void InterfaceManager::onItemAdded (Interface*, var)
{
    // Skipped during a load, when a target may name an interface still to come; afterLoad resolves
    // them all in one pass.
    if (! isCurrentlyLoadingData)
        DMXInterface::updateAllPassthroughTargets();
}

void InterfaceManager::onItemsAdded (Array<Interface*>, var)
{
    // One pass serves the whole batch, so its members can also name each other.
    if (! isCurrentlyLoadingData)
        DMXInterface::updateAllPassthroughTargets();
}

void InterfaceManager::afterLoad()
{
    // Makes up for the passes the two callbacks above skipped while loading.
    BaseManager<Interface>::afterLoad();
    DMXInterface::updateAllPassthroughTargets();
}
