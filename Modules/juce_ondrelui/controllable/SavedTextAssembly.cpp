namespace juce
{

SavedTextAssembly::SavedTextAssembly (double budgetMs)
    : deadline (budgetMs > 0.0 ? Time::getMillisecondCounterHiRes() + budgetMs : 0.0)
{
}

bool SavedTextAssembly::mayMake() const noexcept
{
    return deadline <= 0.0 || made == 0 || Time::getMillisecondCounterHiRes() < deadline;
}

} // namespace juce
