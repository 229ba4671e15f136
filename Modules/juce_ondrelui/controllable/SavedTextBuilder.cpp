namespace juce
{

SavedTextBuilder::SavedTextBuilder (SavedTextAssembly& a)
    : assembly (a), text (std::make_shared<SavedText>()), begunAt (AddressStamp::getGeneration())
{
}

bool SavedTextBuilder::write (const void* data, size_t size)
{
    text->own.append (static_cast<const char*> (data), size);
    position += size;
    return true;
}

void SavedTextBuilder::hold (SavedText::Ptr held)
{
    if (held == nullptr)
        return;

    position += held->getSize();
    // A text holding one that read addresses holds only while they do.
    if (held->reads != nullptr)
        readsOfText();
    text->parts.push_back ({ text->own.size(), std::move (held) });
}

SavedText::AddressReads& SavedTextBuilder::readsOfText()
{
    if (text->reads == nullptr)
    {
        text->reads = std::make_unique<SavedText::AddressReads>();
        text->reads->checkedAt = begunAt;
    }
    return *text->reads;
}

void SavedTextBuilder::noteReadsAddresses (std::vector<AddressStamp::Seen> seen, uint32 generation)
{
    if (seen.empty())
        return;

    auto& reads = readsOfText();
    // Checked from the earliest moment anything in it was read.
    reads.checkedAt = generation;
    reads.own.insert (reads.own.end(), std::make_move_iterator (seen.begin()), std::make_move_iterator (seen.end()));
    std::sort (reads.own.begin(), reads.own.end());
    reads.own.erase (std::unique (reads.own.begin(), reads.own.end()), reads.own.end());
    reads.own.shrink_to_fit();
}

SavedText::Ptr SavedTextBuilder::finish()
{
    // A text is kept as long as its item stays unchanged: no spare room.
    text->own.shrink_to_fit();
    text->parts.shrink_to_fit();
    text->size = position;
    position = 0;
    begunAt = AddressStamp::getGeneration();
    return std::exchange (text, std::make_shared<SavedText>());
}

} // namespace juce
