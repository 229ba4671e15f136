#pragma once

namespace juce
{

/** What every OnceSingletonHolder shares: the list of all of them, so that a
    test runner can let the next test make again what the last one deleted. */
class OnceSingletonRegistry
{
public:
    /** Lets every holder whose object was deleted make it again, as a fresh
        process would. For test runners between tests only: in the program,
        late callers rely on a deleted service staying null. */
    static void allowRecreationOfDeleted()
    {
        // Each holder's own lock is taken outside the list's: a singleton's
        // constructor, under its holder's lock, may make another holder,
        // which joins the list. Holders live until the process ends.
        std::vector<OnceSingletonRegistry*> holders;
        {
            const std::lock_guard<std::mutex> g (listMutex());
            for (auto* h = first(); h != nullptr; h = h->next)
                holders.push_back (h);
        }

        for (auto* h : holders)
            h->allowRecreation();
    }

protected:
    OnceSingletonRegistry()
    {
        const std::lock_guard<std::mutex> g (listMutex());
        next = first();
        first() = this;
    }

    ~OnceSingletonRegistry()
    {
        const std::lock_guard<std::mutex> g (listMutex());
        for (auto** h = &first(); *h != nullptr; h = &(*h)->next)
        {
            if (*h == this)
            {
                *h = next;
                break;
            }
        }
    }

    virtual void allowRecreation() = 0;

private:
    // Made before the first holder, so destroyed after the last one.
    static std::mutex& listMutex()              { static std::mutex m; return m; }
    static OnceSingletonRegistry*& first()      { static OnceSingletonRegistry* f = nullptr; return f; }

    OnceSingletonRegistry* next = nullptr;
};

/** The holder of a process-wide service: made on first use under a lock,
    null while it is being made and after its deletion, and never made again
    once deleted (late callers must cope with null). */
template <typename Type>
class OnceSingletonHolder final : private OnceSingletonRegistry
{
public:
    OnceSingletonHolder() = default;
    ~OnceSingletonHolder() = default;

    Type* get()     { return get ([] (Type&) {}); }

    /** afterCreate runs once, under the lock, when the object is whole and
        reachable: the place to start its threads or register it. */
    template <typename AfterCreate>
    Type* get (AfterCreate&& afterCreate)
    {
        if (auto* existing = instance.load())
            return existing;

        const ScopedLock sl (lock);
        if (deleted || constructing)
            return nullptr;

        if (instance.load() == nullptr)
        {
            constructing = true;
            auto* created = new Type();
            instance = created;
            constructing = false;
            afterCreate (*created);
        }
        return instance.load();
    }

    Type* getWithoutCreating() const noexcept     { return instance.load(); }

    /** Calls f with the object under the holder's lock, if it exists; with
        deleteUnderLock, the object cannot be deleted while f runs. */
    template <typename Function>
    void withInstanceLocked (Function&& f)
    {
        const ScopedLock sl (lock);
        if (auto* existing = instance.load())
            f (*existing);
    }

    enum class Deletion { outsideLock, underLock };

    /** underLock is for objects that other threads leave through
        withInstanceLocked; outsideLock lets the destructor reach other
        holders' objects freely. */
    void deleteInstance (Deletion deletion = Deletion::outsideLock)
    {
        Type* toDelete = nullptr;
        {
            const ScopedLock sl (lock);
            deleted = true;
            toDelete = instance.exchange (nullptr);
            if (deletion == Deletion::underLock)
            {
                delete toDelete;
                return;
            }
        }
        delete toDelete;
    }

private:
    void allowRecreation() override
    {
        const ScopedLock sl (lock);
        if (instance.load() == nullptr)
            deleted = false;
    }

    CriticalSection lock;
    std::atomic<Type*> instance { nullptr };
    bool constructing = false;
    bool deleted = false;
};

/** Declares getInstance, getInstanceWithoutCreating and deleteInstance on a
    SingletonHolder; LUMIVAR_IMPLEMENT_SINGLETON goes in the source file. */
#define LUMIVAR_DECLARE_SINGLETON(Type) \
    static Type* getInstance(); \
    static Type* getInstanceWithoutCreating() noexcept; \
    static void deleteInstance();

/** The holder alone, for classes whose getInstance or deleteInstance add
    something of their own (see OnceSingletonHolder::get and deleteInstance). */
#define LUMIVAR_IMPLEMENT_SINGLETON_HOLDER(Type) \
    static juce::OnceSingletonHolder<Type>& Type##Holder() { static juce::OnceSingletonHolder<Type> h; return h; } \
    Type* Type::getInstanceWithoutCreating() noexcept   { return Type##Holder().getWithoutCreating(); }

#define LUMIVAR_IMPLEMENT_SINGLETON(Type) \
    LUMIVAR_IMPLEMENT_SINGLETON_HOLDER(Type) \
    Type* Type::getInstance()                           { return Type##Holder().get(); } \
    void Type::deleteInstance()                         { Type##Holder().deleteInstance(); }

} // namespace juce
