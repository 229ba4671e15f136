#include "Encoders.h"
#include "UserInputManager.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/ChannelFamily/ChannelType.h"

LUMIVAR_IMPLEMENT_SINGLETON (Encoders)

Encoders::Encoders()
    : ControllableContainer ("Encoders")
{
}

Encoders::~Encoders() = default;

void Encoders::updateChannels()
{
    channels.clear();

    auto* input = UserInputManager::getInstanceWithoutCreating();
    auto* programmer = input != nullptr ? input->getProgrammer (false) : nullptr;
    auto* command = programmer != nullptr ? programmer->getCurrentCommand() : nullptr;
    if (command == nullptr)
        return;

    for (auto* v : command->values.getItemsArray())
        if (auto* type = dynamic_cast<ChannelType*> (v->channelType->getLinkedContainer()))
            channels.addIfNotAlreadyThere (type);
}
