namespace juce
{

SafeListenerListLock& SafeListenerListLock::forList (std::uintptr_t listAddress) noexcept
{
    // A prime count spreads addresses that share their low bits.
    static SafeListenerListLock locks[31];
    return locks[(listAddress >> 4) % 31];
}

} // namespace juce
