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
