#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Mapper.h"

/** The project's list of Mapper items ("Mapper"). */
class MapperManager : public ConsoleManager<Mapper>
{
public:
    MapperManager();
    ~MapperManager() override;

    LUMIVAR_DECLARE_SINGLETON (MapperManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapperManager)
};
