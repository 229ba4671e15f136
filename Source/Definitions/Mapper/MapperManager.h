#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Mapper.h"

/** The project's list of mappers ("Mapper"), in ascending "ID" order, sorted
    again after every addition. */
class MapperManager : public ConsoleManager<Mapper>
{
public:
    MapperManager();
    ~MapperManager() override;

    LUMIVAR_DECLARE_SINGLETON (MapperManager)

    void onItemAdded (Mapper*, juce::var) override     { reorderItems(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapperManager)
};
