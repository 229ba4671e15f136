#pragma once

namespace juce
{

class ControllableContainer;

/** A member child container that most objects of a large show leave as
    built (a list that stays empty, a curve at its default shape), made the
    first time something needs it: a read or write through the member, a
    lookup by name or address, an editor (while it is shown there) or the
    script object. Until then it costs a few words instead of a container
    and its members, saves what a prototype of its kind saves at its default
    (so saved files keep their bytes), is not made by a load that gives it
    that same form, and keeps its name taken. Made, it stands where it was
    declared among the container's children, a child the container only
    references, owned by the slot.

    Made on the message thread (edits, loads, editors); a reader on another
    thread uses getIfMade. */
class LazyContainerSlot
{
public:
    struct Spec
    {
        const char* niceName;
        /** A new, configured container named niceName, not yet added; not
            hidden (the slot's setHideInEditor decides). */
        ControllableContainer* (*build)();

        /** What a prototype of the kind showed (LazyMemberDefaults). */
        mutable LazyMemberDefaults::Cache defaults { nullptr };
    };

    LazyContainerSlot (ControllableContainer& owner, const Spec& spec);
    ~LazyContainerSlot();

    /** Where the owner would add it: after its last child so far. */
    void placeAfterLastChild();

    ControllableContainer* getIfMade() const noexcept   { return made.load (std::memory_order_acquire); }
    ControllableContainer* make();

    /** Its "hideInEditor", kept here until it is made. */
    void setHideInEditor (bool shouldBeHidden);
    bool isHiddenInEditor() const;

    const char* getNiceName() const noexcept            { return spec.niceName; }
    bool answersTo (const String& name, bool niceNameToo, bool lowerCaseToo) const;

    /** What it saves while not made; void when it saves nothing. */
    var getSavedFormIfUnmade() const;
    /** Its saved form, made or not, without making it. */
    var getJSONDataIfMade() const;

private:
    friend class ControllableContainer;

    int indexToInsertAt() const;
    /** Deletes what was made (the container's clear). */
    void forget();

    ControllableContainer& owner;
    const Spec& spec;
    std::atomic<ControllableContainer*> made { nullptr };
    ControllableContainer* anchor = nullptr;    // the owner's last child when placed; null: the start
    LazyContainerSlot* next = nullptr;
    bool hiddenInEditor = false;
    /** Built with the owner while children kept their given names (a file
        loading): made, it is built so, as it would have been then. */
    bool namesKept = false;

    JUCE_DECLARE_NON_COPYABLE (LazyContainerSlot)
};

/** A LazyContainerSlot used like the member it replaces: -> and get make it. */
template <class T>
class LazyChildContainer : public LazyContainerSlot
{
public:
    LazyChildContainer (ControllableContainer& owner, const Spec& spec) : LazyContainerSlot (owner, spec) {}

    T* get()                                { return static_cast<T*> (make()); }
    T* operator->()                         { return get(); }
    T& operator*()                          { return *get(); }
    T* getIfMade() const noexcept           { return static_cast<T*> (LazyContainerSlot::getIfMade()); }

    template <class U>
    friend bool operator== (U* c, const LazyChildContainer& l) noexcept     { return c != nullptr && c == l.getIfMade(); }
    template <class U>
    friend bool operator!= (U* c, const LazyChildContainer& l) noexcept     { return ! (c == l); }
};

} // namespace juce
