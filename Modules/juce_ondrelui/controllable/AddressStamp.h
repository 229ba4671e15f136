#pragma once

namespace juce
{

/** What a saved form that writes another object's control address read of
    it: each controllable and container has one, whose count moves when its
    address may differ (a rename, a move, its deletion); the address of an
    object depends on its own and on each parent's, so a form that read one
    keeps what it saw of the stamps of the object and of every parent
    (SavedText::noteFormReadsAddressOf). A rename elsewhere moves no stamp
    the form saw, and its text is kept.

    The count lives in a cell made on the first read: an object no form
    ever read costs one pointer, and a text that saw a cell keeps it after
    the object is deleted. Any thread. */
class AddressStamp
{
public:
    AddressStamp() = default;
    /** A deletion: what read the address reads nothing now. */
    ~AddressStamp();

    /** The address may differ now: every form that read it is stale. */
    void move() noexcept;

    /** Where the count lives: shared by the stamp and the texts that saw it. */
    struct Cell : public ReferenceCountedObject
    {
        std::atomic<uint32> count { 0 };
    };

    /** The count one read saw, kept by the text made around it. */
    struct Seen
    {
        ReferenceCountedObjectPtr<Cell> cell;
        uint32 count = 0;

        bool isCurrent() const noexcept;
        bool operator< (const Seen& other) const noexcept   { return cell.get() < other.cell.get(); }
        bool operator== (const Seen& other) const noexcept  { return cell == other.cell; }
    };

    /** This stamp as it is now (its cell made if it was not). */
    Seen see();

    /** Moves with every move of a stamp any form read: while it holds, every
        text that was current is still (a cache for the check, never 0). */
    static uint32 getGeneration() noexcept;

    /** While one lives on a thread, the reads of that thread are kept in it
        (the innermost one); with none, a read is not kept (a plain save). */
    class Reading
    {
    public:
        Reading();
        ~Reading();

        /** Notes that the form read this stamp, unless it did already. */
        static void note (AddressStamp& stamp);

        /** What was read, each stamp once; empty after. */
        std::vector<Seen> take();

    private:
        std::vector<Seen> seen;
        Reading* const outer;

        JUCE_DECLARE_NON_COPYABLE (Reading)
    };

private:
    std::atomic<Cell*> cell { nullptr };

    JUCE_DECLARE_NON_COPYABLE (AddressStamp)
};

} // namespace juce
