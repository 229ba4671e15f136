#pragma once

namespace juce
{

/** What a lazily made member is while it is not made: learnt once per kind
    from a prototype that the kind's spec builds, kept until JUCE shuts down.
    A container's prototype is built both ways its children may be named
    (uniquely, or as given, which a member built while a file loads gets),
    so an unmade member saves what one built with it would. Any thread. */
class LazyMemberDefaults : private DeletedAtShutdown
{
public:
    struct Facts
    {
        /** What it saves at its default, void when it saves nothing; for a
            container, at formIndex (hidden in editors, children's names kept). */
        var savedForm[4];
        /** A parameter's value and, for an enumeration, its option's data. */
        var value, data;
    };

    /** Where a kind keeps its learnt facts: a member of its spec. */
    using Cache = std::atomic<const Facts*>;

    /** The facts kept in cache, learnt on first need. */
    static const Facts& get (Cache& cache, Facts (*learn) (const void* spec), const void* spec);

    static int formIndex (bool hiddenInEditor, bool namesKept) noexcept   { return (hiddenInEditor ? 1 : 0) + (namesKept ? 2 : 0); }

    /** Whether two saved forms load alike: the same keys holding the same
        values, numbers compared by value, copies of items left out
        (SavedItemCopies). */
    static bool sameForm (const var& a, const var& b);

    ~LazyMemberDefaults() override;

private:
    LazyMemberDefaults() = default;

    CriticalSection lock;
    OwnedArray<Facts> kept;
    Array<Cache*> caches;

    JUCE_DECLARE_NON_COPYABLE (LazyMemberDefaults)
};

} // namespace juce
