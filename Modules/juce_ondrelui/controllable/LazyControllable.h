#pragma once

namespace juce
{

class ControllableContainer;

/** A member controllable that most objects of a large show never change, made
    the first time something needs it: a read or write through the member, a
    lookup by name or address (loading, OSC, scripts), an editor or the
    script object. Until then it costs five words instead of a whole object,
    saves what it saves at its default (most save nothing; a target or a
    switched-off one an entry, learnt from a prototype), is not made by a
    load that gives it that same entry, and answers to its name in the
    container's name checks. Made, it stands where it was declared among the
    container's controllables, so saving and editors keep their order, and
    the container owns it like any other member.

    Making is safe from any thread: the losers of a race delete their copy
    before anyone saw it. */
class LazyControllableSlot
{
public:
    struct Spec
    {
        const char* niceName;
        /** A new, configured controllable named niceName, not yet added. */
        Controllable* (*build)();
        /** Hidden in editors and remote control: only a lookup or the script
            object makes it. */
        bool hidden;

        /** What a prototype of the kind showed (LazyMemberDefaults). */
        mutable LazyMemberDefaults::Cache defaults { nullptr };
    };

    /** Declared in the order of the container's members: the container's
        last controllable so far, or the slot before, places it. */
    LazyControllableSlot (ControllableContainer& owner, const Spec& spec);
    ~LazyControllableSlot();

    /** For a member declared before the constructor adds the controllables it
        follows: places it after the container's last controllable so far. */
    void placeAfterLastControllable();

    Controllable* getIfMade() const noexcept    { return made.load (std::memory_order_acquire); }
    Controllable* make();

    const char* getNiceName() const noexcept    { return spec.niceName; }
    bool isHidden() const noexcept              { return spec.hidden; }
    ControllableContainer& getOwner() const noexcept    { return owner; }
    bool answersTo (const String& name, bool niceNameToo, bool lowerCaseToo) const;

    /** What the kind is at its default, made or not. */
    const LazyMemberDefaults::Facts& getDefaults() const;

private:
    friend class ControllableContainer;

    int indexToInsertAt() const;

    ControllableContainer& owner;
    const Spec& spec;
    std::atomic<Controllable*> made { nullptr };
    Controllable* anchor = nullptr;         // the container's last controllable when declared; null: the start
    LazyControllableSlot* next = nullptr;

    JUCE_DECLARE_NON_COPYABLE (LazyControllableSlot)
};

/** A LazyControllableSlot used like the pointer member it replaces: -> and
    the conversion to T* make it; comparing with a controllable does not. */
template <class T>
class LazyParameter : public LazyControllableSlot
{
public:
    LazyParameter (ControllableContainer& owner, const Spec& spec) : LazyControllableSlot (owner, spec) {}

    T* get()                                { return static_cast<T*> (make()); }
    T* operator->()                         { return get(); }
    operator T*()                           { return get(); }
    T* getIfMade() const noexcept           { return static_cast<T*> (LazyControllableSlot::getIfMade()); }

    /** read (the member) once it is made, else fallback (its default): state
        read without making it. */
    template <typename R, typename Read>
    R readIfMade (R fallback, Read&& read) const
    {
        auto* p = getIfMade();
        return p != nullptr ? (R) read (p) : fallback;
    }

    /** A switch's state without making it: off until made. */
    bool isOnIfMade() const                 { return readIfMade (false, [] (T* p) { return p->boolValue(); }); }

    /** The value, or the kind's default while not made: read without making it. */
    var getValueIfMade() const              { auto* p = getIfMade(); return p != nullptr ? p->getValue() : getDefaults().value; }
    float floatValueIfMade() const          { return (float) (double) getValueIfMade(); }
    int intValueIfMade() const              { return (int) getValueIfMade(); }
    bool boolValueIfMade() const            { return (bool) getValueIfMade(); }
    String stringValueIfMade() const        { return getValueIfMade().toString(); }
    /** An enumeration's option data, or its default's while not made. */
    String getValueDataAsStringIfMade() const
    {
        auto* p = getIfMade();
        return p != nullptr ? p->getValueDataAsString() : getDefaults().data.toString();
    }
    /** A target's container; none while not made. */
    ControllableContainer* getLinkedContainerIfMade() const
    {
        auto* p = getIfMade();
        return p != nullptr ? p->getLinkedContainer() : nullptr;
    }

    bool operator== (std::nullptr_t) const noexcept     { return false; }
    bool operator!= (std::nullptr_t) const noexcept     { return true; }

    template <class U>
    friend bool operator== (U* c, const LazyParameter& l) noexcept      { return c != nullptr && c == l.getIfMade(); }
    template <class U>
    friend bool operator!= (U* c, const LazyParameter& l) noexcept      { return ! (c == l); }
    template <class U>
    friend bool operator== (const LazyParameter& l, U* c) noexcept      { return c == l; }
    template <class U>
    friend bool operator!= (const LazyParameter& l, U* c) noexcept      { return ! (c == l); }
};

} // namespace juce
