#pragma once

namespace juce
{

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
        holds it, stays the item's only while no address of the project
        changes (noteAddressesChanged). This thread's count of such reads. */
    static void noteFormReadsAddresses() noexcept;
    static uint32 getAddressReads() noexcept;

    /** A rename, a move or a deletion of a controllable or a container: the
        addresses that forms read may differ now. Any thread. */
    static void noteAddressesChanged() noexcept;
    static uint32 getAddressGeneration() noexcept;

    /** Still the text of its item: it read no address, or none changed since. */
    bool holdsCurrentAddresses() const noexcept
    {
        return madeAtAddresses == 0 || madeAtAddresses == getAddressGeneration();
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

    std::string own;
    std::vector<Part> parts;
    size_t size = 0;
    /** The address generation it holds at, 0 when it read no address. */
    uint32 madeAtAddresses = 0;
};

} // namespace juce
