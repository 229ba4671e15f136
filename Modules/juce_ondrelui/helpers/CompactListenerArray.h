#pragma once

namespace juce
{

/** The array of a juce::ListenerList used on one thread, one word in size: a
    lone listener is held in place, an Array is made when a second one comes.
    Most parameters only ever have their container listening, and an Array
    would allocate room for eight on the first add. No lock, like
    Array<T*, DummyCriticalSection>. Copies copy the listeners. */
template <class ListenerClass>
class CompactListenerArray
{
public:
    using ScopedLockType = DummyCriticalSection::ScopedLockType;
    using Element = ListenerClass*;

    CompactListenerArray() noexcept = default;
    CompactListenerArray (const CompactListenerArray& other)    { copyFrom (other); }

    CompactListenerArray& operator= (const CompactListenerArray& other)
    {
        if (this != &other)
        {
            CompactListenerArray copy (other);
            std::swap (slot, copy.slot);
        }
        return *this;
    }

    ~CompactListenerArray()                 { delete array(); }

    const DummyCriticalSection& getLock() const noexcept
    {
        static const DummyCriticalSection none;
        return none;
    }

    int size() const noexcept
    {
        if (auto* all = array())
            return all->size();
        return slot != nullptr ? 1 : 0;
    }

    bool isEmpty() const noexcept           { return size() == 0; }

    Element getUnchecked (int index) const noexcept
    {
        if (auto* all = array())
            return all->getUnchecked (index);
        jassert (index == 0 && slot != nullptr);
        ignoreUnused (index);
        return slot;
    }

    int indexOf (Element l) const noexcept
    {
        if (auto* all = array())
            return all->indexOf (l);
        return l != nullptr && slot == l ? 0 : -1;
    }

    bool contains (Element l) const noexcept    { return indexOf (l) >= 0; }

    bool addIfNotAlreadyThere (Element l)
    {
        if (l == nullptr || contains (l))
            return false;

        jassert ((reinterpret_cast<std::uintptr_t> (l) & arrayTag) == 0);
        if (slot == nullptr)
        {
            slot = l;
            return true;
        }

        auto* all = array();
        if (all == nullptr)
        {
            auto made = std::make_unique<Array<Element>>();
            made->add (slot);
            all = made.release();
            slot = tagged (all);
        }
        all->add (l);
        return true;
    }

    /** The index it had, or -1. */
    int removeFirstMatchingValue (Element l)
    {
        const int index = indexOf (l);
        if (index < 0)
            return -1;

        if (auto* all = array())
            all->remove (index);
        else
            slot = nullptr;
        return index;
    }

    /** Keeps an Array already made: a list that had several listeners may get them back. */
    void clear() noexcept
    {
        if (auto* all = array())
            all->clearQuick();
        else
            slot = nullptr;
    }

    const Element* begin() const noexcept
    {
        if (auto* all = array())
            return all->begin();
        return &slot;
    }

    const Element* end() const noexcept     { return begin() + size(); }

private:
    static constexpr std::uintptr_t arrayTag = 1;

    Array<Element>* array() const noexcept
    {
        const auto bits = reinterpret_cast<std::uintptr_t> (slot);
        return (bits & arrayTag) != 0 ? reinterpret_cast<Array<Element>*> (bits & ~arrayTag) : nullptr;
    }

    static Element tagged (Array<Element>* all) noexcept
    {
        return reinterpret_cast<Element> (reinterpret_cast<std::uintptr_t> (all) | arrayTag);
    }

    void copyFrom (const CompactListenerArray& other)
    {
        if (auto* all = other.array())
            slot = tagged (new Array<Element> (*all));
        else
            slot = other.slot;
    }

    /** The only listener, or (with arrayTag set) the Array of all of them once there were two. */
    Element slot = nullptr;
};

} // namespace juce
