#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** "Move in black": the channel families whose channels may take their next
    values while their sub-fixture is dark. One target parameter per family;
    an entry switched off or no longer resolving is ignored. */
class MoveInBlackManager : public juce::ControllableContainer
{
public:
    MoveInBlackManager();
    ~MoveInBlackManager() override;

    /** Appends an empty entry with a name unique in the list. */
    juce::TargetParameter* addTarget (juce::ControllableContainer* container = nullptr);

    /** The families of the enabled entries, in order. Any thread (the
        controllables are read under their lock). */
    juce::Array<juce::ControllableContainer*> getTargetContainers();

    void afterLoad() override;

private:
    static void setUpTarget (juce::TargetParameter* t);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoveInBlackManager)
};
