#pragma once

#include <juce_ondrelui/detective/ui/ControllableDetectiveWatcherUI.h>
#include <juce_ondrelui/detective/ParameterDetectiveWatcher.h>

namespace juce
{

/** The view of a parameter's watcher: its step graph, one curve per component. */
class ParameterDetectiveWatcherUI : public ControllableDetectiveWatcherUI
{
public:
    explicit ParameterDetectiveWatcherUI (ParameterDetectiveWatcher* watcher);
    ~ParameterDetectiveWatcherUI() override;

    ParameterDetectiveWatcher* parameterWatcher;

    void paintGraph (Graphics& g, Rectangle<int> area) override;

    JUCE_DECLARE_NON_COPYABLE (ParameterDetectiveWatcherUI)
};

} // namespace juce
