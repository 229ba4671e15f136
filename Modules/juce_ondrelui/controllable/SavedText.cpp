namespace juce
{

namespace
{
    thread_local uint32 addressReads = 0;
    // Never 0, which stands for "read no address".
    std::atomic<uint32> addressGeneration { 1 };
}

void SavedText::noteFormReadsAddresses() noexcept   { ++addressReads; }
uint32 SavedText::getAddressReads() noexcept        { return addressReads; }

void SavedText::noteAddressesChanged() noexcept
{
    if (addressGeneration.fetch_add (1, std::memory_order_acq_rel) + 1 == 0)
        addressGeneration.fetch_add (1, std::memory_order_acq_rel);
}

uint32 SavedText::getAddressGeneration() noexcept   { return addressGeneration.load (std::memory_order_acquire); }

bool SavedText::writeTo (OutputStream& out) const
{
    return forEachRun ([&out] (const char* data, size_t length) { return out.write (data, length); });
}

String SavedText::toString() const
{
    MemoryOutputStream out (size + 1);
    writeTo (out);
    return out.toUTF8();
}

} // namespace juce
