#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/parrot/ParrotRecord.h>

namespace juce
{

/** A Parrot's recordings, "Records": every record it makes is a new
    ParrotRecord, and an added record is not selected on its own. */
class ParrotRecordManager : public BaseManager<ParrotRecord>
{
public:
    ParrotRecordManager();
    ~ParrotRecordManager() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParrotRecordManager)
};

} // namespace juce
