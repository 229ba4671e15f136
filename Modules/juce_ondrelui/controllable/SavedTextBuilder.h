#pragma once

namespace juce
{

/** Makes a SavedText: the bytes a JSON writer gives it, and the texts of
    items it is told to hold in their place (hold). A list writing its items
    into one (StreamedItemsForm) holds the texts its items keep and makes
    the others, within what its assembly allows. */
class SavedTextBuilder : public OutputStream
{
public:
    explicit SavedTextBuilder (SavedTextAssembly& assembly);

    SavedTextAssembly& assembly;

    /** The text comes here, as written, between the bytes around it. */
    void hold (SavedText::Ptr text);

    /** What is written read these addresses (AddressStamp::Reading), seen
        in that generation (AddressStamp::getGeneration) or a later one. */
    void noteReadsAddresses (std::vector<AddressStamp::Seen> seen, uint32 generation);

    /** The text made; the builder is empty after it. */
    SavedText::Ptr finish();

    bool write (const void* data, size_t size) override;
    void flush() override {}
    int64 getPosition() override            { return (int64) position; }
    bool setPosition (int64) override       { return false; }

private:
    std::shared_ptr<SavedText> text;
    size_t position = 0;
    /** The generation when the text was begun: what it holds was current then or later. */
    uint32 begunAt = 0;

    SavedText::AddressReads& readsOfText();

    JUCE_DECLARE_NON_COPYABLE (SavedTextBuilder)
};

} // namespace juce
