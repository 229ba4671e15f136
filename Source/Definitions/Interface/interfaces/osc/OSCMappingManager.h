#pragma once

#include "OSCMapping.h"

/** An OSC interface's "Mappings": every received message is offered to each
    mapping in list order. */
class OSCMappingManager : public juce::BaseManager<OSCMapping>
{
public:
    OSCMappingManager() : BaseManager<OSCMapping> ("Mappings") {}

    /** On the receiver's thread, under the items lock: a mapping removed
        meanwhile is never reached. */
    void processMessage (const juce::OSCMessageData& message)
    {
        const juce::ScopedLock sl (items.getLock());
        for (auto* m : items)
            m->processMessage (message);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCMappingManager)
};
