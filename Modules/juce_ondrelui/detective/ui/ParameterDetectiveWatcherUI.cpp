namespace juce
{

ControllableDetectiveWatcherUI* ParameterDetectiveWatcher::getUI()
{
    return new ParameterDetectiveWatcherUI (this);
}

ParameterDetectiveWatcherUI::ParameterDetectiveWatcherUI (ParameterDetectiveWatcher* w)
    : ControllableDetectiveWatcherUI (w),
      parameterWatcher (w)
{
}

ParameterDetectiveWatcherUI::~ParameterDetectiveWatcherUI() = default;

void ParameterDetectiveWatcherUI::paintGraph (Graphics& g, Rectangle<int> area)
{
    if (isItemAlive())
        DetectiveGraph::paintWatcher (g, area, *parameterWatcher, parameterWatcher->clock());
}

} // namespace juce
