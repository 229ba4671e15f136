#pragma once

namespace juce
{

/** One making of saved texts (SavedTextBuilder): whether an item whose
    text is not kept may be made now, within a budget of time, and whether
    any was left out, which makes every text that holds it incomplete. The
    items made within the budget keep their texts all the same, so making
    again in a later step goes on from there. */
class SavedTextAssembly
{
public:
    /** budgetMs of 0 or less: no limit, nothing is left out. */
    explicit SavedTextAssembly (double budgetMs = 0.0);

    /** True within the budget, and for the first item of the assembly
        whatever the time (each step makes at least one). */
    bool mayMake() const noexcept;

    void noteMade() noexcept            { ++made; }
    void noteReused() noexcept          { ++reused; }
    void noteLeftOut() noexcept         { ++leftOut; }

    int getNumMade() const noexcept     { return made; }
    int getNumReused() const noexcept   { return reused; }
    int getNumLeftOut() const noexcept  { return leftOut; }
    bool isComplete() const noexcept    { return leftOut == 0; }

private:
    double deadline = 0.0;
    int made = 0, reused = 0, leftOut = 0;
};

} // namespace juce
