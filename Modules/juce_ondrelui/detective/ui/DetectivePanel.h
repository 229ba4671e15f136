#pragma once

#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include <juce_ondrelui/detective/Detective.h>
#include <juce_ondrelui/detective/ui/ParameterDetectiveWatcherUI.h>

namespace juce
{

/** The panel "The Detective": one view per watcher, each of the watcher's own kind. */
class DetectivePanel : public BaseManagerShapeShifterUI<Detective, ControllableDetectiveWatcher, ControllableDetectiveWatcherUI>
{
public:
    /** Needs the Detective (see create). */
    explicit DetectivePanel (const String& contentName);
    ~DetectivePanel() override;

    /** The panel, or null once the Detective is gone. */
    static ShapeShifterContent* create (const String& contentName);

    ControllableDetectiveWatcherUI* createItemUI (ControllableDetectiveWatcher* watcher) override;

    JUCE_DECLARE_NON_COPYABLE (DetectivePanel)
};

} // namespace juce
