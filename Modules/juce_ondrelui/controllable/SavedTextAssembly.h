#pragma once

namespace juce
{

/** One making of saved texts (SavedTextBuilder): whether an item whose
    text is not kept may be made now, within a budget of time, and whether
    any was left out, which makes every text that holds it incomplete. The
    items made within the budget keep their texts all the same, so making
    again in a later step goes on from there.

    Steps that make one text belong to one round. An item kept earlier in
    the round and changed since is made again (a text is of one moment)
    within the budget; past it, a step still makes one item new to the
    round if it made none yet, so each step makes progress and none runs
    long. A step that made nothing new shows that every item was made in
    the round: the next one, finishing, makes again whatever changed, past
    the budget if need be. So a round ends within two steps more than the
    project has items, however often parts of it change. */
class SavedTextAssembly
{
public:
    /** budgetMs of 0 or less: no limit, nothing is left out. round: the
        round the steps of one text share (0: a making of its own).
        finishing: the round's last step made nothing new. */
    explicit SavedTextAssembly (double budgetMs = 0.0, uint32 round = 0, bool finishing = false);

    const uint32 round;

    /** Whether the next item may be made now; remade: it was made earlier
        in this round. True within the budget; past it, while the assembly
        made no item new to the round, for a new item (and for any item
        when finishing). */
    bool mayMake (bool remade) const noexcept;

    /** An item made whole; remade: it was kept earlier in this round. */
    void noteMade (bool remade) noexcept    { ++(remade ? remadeItems : made); }
    void noteReused() noexcept              { ++reused; }
    void noteLeftOut() noexcept             { ++leftOut; }

    int getNumMade() const noexcept         { return made; }
    int getNumRemade() const noexcept       { return remadeItems; }
    int getNumReused() const noexcept       { return reused; }
    int getNumLeftOut() const noexcept      { return leftOut; }
    bool isComplete() const noexcept        { return leftOut == 0; }

private:
    double deadline = 0.0;
    bool finishing = false;
    int made = 0, remadeItems = 0, reused = 0, leftOut = 0;
};

} // namespace juce
