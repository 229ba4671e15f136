#pragma once

namespace juce
{

class Controllable;
class ControllableContainer;

/** Part of the project's saved form as text, on one line with 15 decimal
    places as JUCE's JSON writer writes it (the form a project file saved
    with "Compress file" holds): its own bytes and, between them, the texts
    of the items it holds. An item's text is shared by the item, which keeps
    it while nothing in it changes (Slot), and by every text that holds it,
    so a text of the whole project costs what changed since the last one.

    Never changed once made: any thread may write it out, and the crash
    handler does in signal context. */
class SavedText
{
public:
    using Ptr = std::shared_ptr<const SavedText>;

    /** The decimals of every saved text, as a save writes them. */
    static constexpr int decimals = 15;

    /** Its bytes in all, the held texts' too. */
    size_t getSize() const noexcept     { return size; }

    /** Hands each run of bytes in order to write (const char*, size_t),
        which answers false to stop; false when it did. Allocates nothing and
        takes no lock: usable in signal context with a write that is. */
    template <typename Write>
    bool forEachRun (Write&& write) const
    {
        size_t from = 0;
        for (const auto& part : parts)
        {
            if (part.ownEnd > from && ! write (own.data() + from, part.ownEnd - from))
                return false;
            from = part.ownEnd;
            if (part.held != nullptr && ! part.held->forEachRun (write))
                return false;
        }
        return own.size() <= from || write (own.data() + from, own.size() - from);
    }

    /** Writes it all; false when the stream refused some. */
    bool writeTo (OutputStream& out) const;
    /** The whole text (for small texts: a snapshot of a large show is not
        meant to be made into one block). */
    String toString() const;

    /** Called by a saved form, while it is made, that writes the control
        address of another object (the object a dashboard item shows, the
        targets of a record): the text made around it, and every text that
        holds it, stays the item's only while that address stays as it was
        read, the object and each of its parents neither renamed, moved nor
        deleted (AddressStamp). A rename elsewhere keeps the text. */
    static void noteFormReadsAddressOf (Controllable& object);
    static void noteFormReadsAddressOf (ControllableContainer& object);

    /** Still the text of its item: every address it and the texts it holds
        read is as it was. Cheap while no address any text read has changed
        (AddressStamp::getGeneration); any thread. */
    bool holdsCurrentAddresses() const noexcept
    {
        return reads == nullptr || reads->checkedAt.load() == AddressStamp::getGeneration() || checkAddresses();
    }

    /** Where an item keeps its text: valid while the item's saved-form stamp
        is the one it was made at. Used on one thread (the message thread). */
    class Slot
    {
    public:
        Ptr get (uint32 stamp) const noexcept
        {
            return text != nullptr && madeAt == stamp && text->holdsCurrentAddresses() ? text : nullptr;
        }
        /** round: the making it was made in (SavedTextAssembly), 0 for none. */
        void keep (Ptr made, uint32 stamp, uint32 round = 0)
        {
            text = std::move (made);
            madeAt = stamp;
            madeInRound = round;
        }
        void forget() noexcept                   { text.reset(); }

        /** Whether its text, current or not, was made in that round. */
        bool wasMadeInRound (uint32 round) const noexcept   { return round != 0 && text != nullptr && madeInRound == round; }

    private:
        Ptr text;
        uint32 madeAt = 0, madeInRound = 0;
    };

private:
    friend class SavedTextBuilder;

    /** The own bytes up to ownEnd come before held (null after the last). */
    struct Part
    {
        size_t ownEnd;
        Ptr held;
    };

    /** The addresses a text read, itself or in the texts it holds. */
    struct AddressReads
    {
        /** Its own reads, each stamp once, in the order of their cells. */
        std::vector<AddressStamp::Seen> own;
        /** The generation at which all were last seen current. */
        mutable std::atomic<uint32> checkedAt { 0 };
        /** Once stale, stale for good: a stamp never moves back. */
        mutable std::atomic<bool> stale { false };
    };

    bool checkAddresses() const noexcept;

    std::string own;
    std::vector<Part> parts;
    size_t size = 0;
    /** Null when neither it nor any text it holds read an address. */
    std::unique_ptr<AddressReads> reads;
};

} // namespace juce
