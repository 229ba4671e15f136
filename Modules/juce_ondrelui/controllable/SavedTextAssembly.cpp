/*
 * Fixes the deadline when the assembly is constructed, so time spent between two questions uses up
 * the budget as well.
 */
namespace juce
{

SavedTextAssembly::SavedTextAssembly (double budgetMs, uint32 r, bool finishingRound)
    : round (r),
      deadline (budgetMs > 0.0 ? Time::getMillisecondCounterHiRes() + budgetMs : 0.0),
      finishing (finishingRound)
{
}

bool SavedTextAssembly::mayMake (bool remade) const noexcept
{
    return deadline <= 0.0 || Time::getMillisecondCounterHiRes() < deadline || (made == 0 && (! remade || finishing));
}

} // namespace juce
