#pragma once

#include <juce_ondrelui/detective/ControllableDetectiveWatcher.h>

namespace juce
{

/** The watcher of a parameter: every value it is told of becomes a sample. */
class ParameterDetectiveWatcher : public ControllableDetectiveWatcher
{
public:
    ParameterDetectiveWatcher();
    ~ParameterDetectiveWatcher() override;

    WeakReference<Parameter> parameter;

    void onListenedParameterChanged (Parameter* p) override;
    void setControllable (Controllable* c) override;
    ControllableDetectiveWatcherUI* getUI() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterDetectiveWatcher)
};

} // namespace juce
