/*
 * Records the addresses a text depends on while it is made, and later tells whether they all still
 * hold. Noting an object notes its parents too, since moving or renaming one of them changes the
 * address.
 */
namespace juce
{

void SavedText::noteFormReadsAddressOf (Controllable& object)
{
    AddressStamp::Reading::note (object.addressStamp);
    if (auto* parent = object.parentContainer.get())
        noteFormReadsAddressOf (*parent);
}

void SavedText::noteFormReadsAddressOf (ControllableContainer& object)
{
    for (auto* c = &object; c != nullptr; c = c->parentContainer.get())
        AddressStamp::Reading::note (c->addressStamp);
}

bool SavedText::checkAddresses() const noexcept
{
    if (reads->stale.load())
        return false;

    // Read before the stamps: a move after it moves the generation again.
    const uint32 generation = AddressStamp::getGeneration();
    bool current = std::all_of (reads->own.begin(), reads->own.end(), [] (const AddressStamp::Seen& s) { return s.isCurrent(); });
    // Held texts check their own reads, down through the texts they hold, and the first failure
    // ends the search.
    for (auto it = parts.begin(); current && it != parts.end(); ++it)
        current = it->held == nullptr || it->held->holdsCurrentAddresses();

    if (! current)
        reads->stale = true;
    else
        reads->checkedAt = generation;
    return current;
}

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
