#pragma once

#include <functional>
#include <memory>

namespace juce
{

template <typename Signature>
class LazyFunction;

/** A std::function member that most objects leave empty: one pointer while
    empty, the function on the heap once set. It is set, tested and called as
    a std::function is; calling an empty one throws std::bad_function_call. */
template <typename Result, typename... Args>
class LazyFunction<Result (Args...)>
{
public:
    using Function = std::function<Result (Args...)>;

    LazyFunction() noexcept = default;
    LazyFunction (const LazyFunction& other)    : held (other.held != nullptr ? std::make_unique<Function> (*other.held) : nullptr) {}
    LazyFunction (LazyFunction&&) noexcept = default;
    LazyFunction& operator= (LazyFunction&&) noexcept = default;

    LazyFunction& operator= (const LazyFunction& other)
    {
        if (this != &other)
            held = other.held != nullptr ? std::make_unique<Function> (*other.held) : nullptr;
        return *this;
    }

    template <typename Callable,
              typename = std::enable_if_t<! std::is_same_v<std::decay_t<Callable>, LazyFunction>
                                          && ! std::is_same_v<std::decay_t<Callable>, std::nullptr_t>>>
    LazyFunction& operator= (Callable&& callable)
    {
        Function f (std::forward<Callable> (callable));
        if (f)
            held = std::make_unique<Function> (std::move (f));
        else
            held.reset();
        return *this;
    }

    LazyFunction& operator= (std::nullptr_t) noexcept
    {
        held.reset();
        return *this;
    }

    explicit operator bool() const noexcept     { return held != nullptr; }
    bool operator== (std::nullptr_t) const noexcept     { return held == nullptr; }
    bool operator!= (std::nullptr_t) const noexcept     { return held != nullptr; }

    /** A copy as a std::function, empty when this is. */
    Function asFunction() const                 { return held != nullptr ? *held : Function(); }

    Result operator() (Args... args) const
    {
        if (held == nullptr)
            throw std::bad_function_call();
        return (*held) (std::forward<Args> (args)...);
    }

private:
    std::unique_ptr<Function> held;
};

} // namespace juce
