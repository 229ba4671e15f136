namespace juce
{

SavedTextBuilder::SavedTextBuilder (SavedTextAssembly& a)
    : assembly (a), text (std::make_shared<SavedText>())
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
    if (held->madeAtAddresses != 0)
        noteReadsAddresses (held->madeAtAddresses);
    text->parts.push_back ({ text->own.size(), std::move (held) });
}

void SavedTextBuilder::noteReadsAddresses (uint32 generation) noexcept
{
    // A text is made within one generation: the first seen is the one.
    if (text->madeAtAddresses == 0)
        text->madeAtAddresses = generation;
}

SavedText::Ptr SavedTextBuilder::finish()
{
    // A text is kept as long as its item stays unchanged: no spare room.
    text->own.shrink_to_fit();
    text->parts.shrink_to_fit();
    text->size = position;
    position = 0;
    return std::exchange (text, std::make_shared<SavedText>());
}

} // namespace juce
