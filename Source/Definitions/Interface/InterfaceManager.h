#pragma once

#include "Interface.h"

class DMXInterface;
class MIDIInterface;
class OSCInterface;

/** The project's single list of interfaces ("interfaces" in the project
    file), with a factory of the three kinds "DMX", "OSC" and "MIDI". It is
    also the root under which target parameters designating an interface are
    resolved. */
class InterfaceManager : public juce::BaseManager<Interface>
{
public:
    LUMIVAR_DECLARE_SINGLETON (InterfaceManager)

    juce::Factory<Interface> factory;

    /** The items of one kind, in list order. Copied under the items lock, so
        they may be asked for on any thread; the pointers stay valid only on
        the message thread (items are deleted there): elsewhere use
        forEachInterfaceOfKind. */
    juce::Array<DMXInterface*> getDMXInterfaces();
    juce::Array<MIDIInterface*> getMIDIInterfaces();
    juce::Array<OSCInterface*> getOSCInterfaces();

    /** Makes t a container target under this manager that accepts, and whose
        chooser menu offers by nice name, only the interfaces of one kind;
        dismissing the menu changes nothing. */
    static void setUpDMXInterfaceTarget (juce::TargetParameter* t);
    static void setUpMIDIInterfaceTarget (juce::TargetParameter* t);

    /** A menu, at the pointer, of the listed interfaces of one kind by nice
        name; the chosen one goes to done, dismissing it calls nothing. */
    template <class Kind>
    static void showInterfaceChooser (std::function<void (juce::ControllableContainer*)> done)
    {
        juce::Array<juce::WeakReference<juce::ControllableContainer>> listed;
        if (auto* manager = getInstanceWithoutCreating())
            manager->forEachInterfaceOfKind<Kind> ([&] (Kind& i) { listed.add (&i); });
        showChooserOf (std::move (listed), std::move (done));
    }

    /** Every MIDI interface, then every OSC interface, in list order; any
        thread, under the items lock. */
    void feedback (const juce::String& address, const juce::var& value, const juce::String& origin);

    /** Runs fn for each listed interface of the kind, in list order, under
        the items lock, so none is removed meanwhile. Any thread; fn may take
        the locks that follow this one (outputs, a MIDI output's send lock),
        never structureLock or the message thread. */
    template <class Kind, class Fn>
    void forEachInterfaceOfKind (Fn&& fn)
    {
        const juce::ScopedLock sl (items.getLock());
        for (auto* i : items)
            if (auto* k = dynamic_cast<Kind*> (i))
                fn (*k);
    }

    /** As forEachInterfaceOfKind, but only for the chosen interface when it
        is listed and of the kind; otherwise (none chosen, gone, or of
        another kind) for every one of the kind. */
    template <class Kind, class Fn>
    void forEachChosenInterface (const juce::ControllableContainer* chosen, Fn&& fn)
    {
        const juce::ScopedLock sl (items.getLock());
        Kind* only = nullptr;
        for (auto* i : items)
            if (static_cast<const juce::ControllableContainer*> (i) == chosen)
                only = dynamic_cast<Kind*> (i);

        if (only != nullptr)
        {
            fn (*only);
            return;
        }
        for (auto* i : items)
            if (auto* k = dynamic_cast<Kind*> (i))
                fn (*k);
    }

    /** Runs fn with the interface while the list holds it, under the items
        lock, so a removal waits until fn returns; does nothing for one no
        longer listed. Any thread; fn may take the feedback and output locks
        that follow this one, never structureLock. */
    template <class Fn>
    bool withListedInterface (Interface* i, Fn&& fn)
    {
        if (i == nullptr)
            return false;

        const juce::ScopedLock sl (items.getLock());
        if (! items.contains (i))
            return false;

        fn (*i);
        return true;
    }

    /** The default project's universe: one DMX interface "DMX Universe 1"
        sending Art-Net, added without an undo step. */
    DMXInterface* createDefaultDMXInterface();

    void onItemAdded (Interface* item, juce::var data) override;
    void onItemsAdded (juce::Array<Interface*> newItems, juce::var data) override;
    void afterLoad() override;

private:
    friend class juce::OnceSingletonHolder<InterfaceManager>;
    InterfaceManager();
    ~InterfaceManager() override;

    template <class Kind>
    juce::Array<Kind*> getInterfacesOfKind();
    template <class Kind>
    static void setUpKindTarget (juce::TargetParameter* t);
    static void showChooserOf (juce::Array<juce::WeakReference<juce::ControllableContainer>> listed,
                               std::function<void (juce::ControllableContainer*)> done);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InterfaceManager)
};
