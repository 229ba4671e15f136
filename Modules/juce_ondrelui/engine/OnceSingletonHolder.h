#pragma once

namespace juce
{

/** The holder of a process-wide service: made on first use under a lock,
    null while it is being made and after its deletion, and never made again
    once deleted (late callers must cope with null). */
template <typename Type>
class OnceSingletonHolder
{
public:
    Type* get()
    {
        if (auto* existing = instance.load())
            return existing;

        const ScopedLock sl (lock);
        if (deleted || constructing)
            return nullptr;

        if (instance.load() == nullptr)
        {
            constructing = true;
            instance = new Type();
            constructing = false;
        }
        return instance.load();
    }

    Type* getWithoutCreating() const noexcept     { return instance.load(); }

    void deleteInstance()
    {
        Type* toDelete = nullptr;
        {
            const ScopedLock sl (lock);
            deleted = true;
            toDelete = instance.exchange (nullptr);
        }
        delete toDelete;
    }

private:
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

#define LUMIVAR_IMPLEMENT_SINGLETON(Type) \
    static juce::OnceSingletonHolder<Type>& Type##Holder() { static juce::OnceSingletonHolder<Type> h; return h; } \
    Type* Type::getInstance()                           { return Type##Holder().get(); } \
    Type* Type::getInstanceWithoutCreating() noexcept   { return Type##Holder().getWithoutCreating(); } \
    void Type::deleteInstance()                         { Type##Holder().deleteInstance(); }

} // namespace juce
