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
    text->parts.push_back ({ text->own.size(), std::move (held) });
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
