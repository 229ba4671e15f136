/*
 * Decides whether a channel type may be deleted by counting the sub-fixture channels that carry
 * it, and logs that count when it refuses. The check is static and takes the log source as an
 * argument, so it can be asked without a manager.
 */
#include "ChannelTypeManager.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"

using namespace juce;

ChannelTypeManager::ChannelTypeManager() : GuardedRemovalManager<ChannelType> ("Channel Types")
{
}

ChannelTypeManager::~ChannelTypeManager() = default;

bool ChannelTypeManager::refusesRemovalOf (ChannelType* type, const String& logSource)
{
    // Null is not refused here, so the removal goes on to the base list.
    if (type == nullptr)
        return false;

    // A project being cleared or loaded rebuilds its fixtures anyway, with
    // the engine cycle suspended meanwhile.
    if (auto* engine = Engine::mainEngine)
        if (engine->isClearing || engine->isLoadingFile)
            return false;

    const int users = SubFixtureChannel::countChannelsOfType (type);
    if (users == 0)
        return false;

    NLOGERROR (logSource, "Cannot delete channel type \"" << type->niceName << "\": " << users
                           << " fixture channel(s) use it. Change or remove those fixture type channels first.");
    return true;
}
