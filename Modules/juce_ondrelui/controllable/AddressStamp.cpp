namespace juce
{

namespace
{
    // Never 0, which a text's cache could not tell from "never checked".
    std::atomic<uint32> addressStampGeneration { 1 };
    thread_local AddressStamp::Reading* innermostAddressReading = nullptr;

    // The cell's count moves before the generation, so a check that saw the
    // generation as it was sees the count as it is, or checks again later.
    void moveCell (AddressStamp::Cell& cell) noexcept
    {
        cell.count.fetch_add (1);
        if (addressStampGeneration.fetch_add (1) + 1 == 0)
            addressStampGeneration.fetch_add (1);
    }
}

AddressStamp::~AddressStamp()
{
    if (auto* c = cell.exchange (nullptr))
    {
        moveCell (*c);
        c->decReferenceCount();
    }
}

void AddressStamp::move() noexcept
{
    // Without a cell no form read this address: nothing to make stale.
    if (auto* c = cell.load())
        moveCell (*c);
}

AddressStamp::Seen AddressStamp::see()
{
    auto* current = cell.load();
    if (current == nullptr)
    {
        auto* made = new Cell();
        made->incReferenceCount();   // the stamp's own reference
        if (cell.compare_exchange_strong (current, made))
            current = made;
        else
            delete made;
    }
    return { current, current->count.load() };
}

bool AddressStamp::Seen::isCurrent() const noexcept
{
    return cell->count.load() == count;
}

uint32 AddressStamp::getGeneration() noexcept   { return addressStampGeneration.load(); }

AddressStamp::Reading::Reading() : outer (innermostAddressReading)
{
    innermostAddressReading = this;
}

AddressStamp::Reading::~Reading()
{
    innermostAddressReading = outer;
}

void AddressStamp::Reading::note (AddressStamp& stamp)
{
    auto* reading = innermostAddressReading;
    if (reading == nullptr)
        return;

    // A record's targets share their parents: most reads are seen already.
    auto* current = stamp.cell.load();
    for (auto it = reading->seen.rbegin(); current != nullptr && it != reading->seen.rend(); ++it)
        if (it->cell.get() == current)
            return;
    reading->seen.push_back (stamp.see());
}

std::vector<AddressStamp::Seen> AddressStamp::Reading::take()
{
    return std::exchange (seen, {});
}

} // namespace juce
