namespace juce
{

namespace
{
    thread_local uint32 outsideReads = 0;
}

void SavedText::noteFormReadsOutside() noexcept     { ++outsideReads; }
uint32 SavedText::getOutsideReads() noexcept        { return outsideReads; }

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
