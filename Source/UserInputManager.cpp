#include "UserInputManager.h"
#include "Brain.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/Command/Command.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (UserInputManager)

UserInputManager::UserInputManager() = default;
UserInputManager::~UserInputManager() = default;

Programmer* UserInputManager::getProgrammer (bool createIfMissing)
{
    auto* brain = Brain::getInstance();
    mainProgrammer = brain != nullptr ? brain->getProgrammerById (1) : nullptr;
    if (mainProgrammer != nullptr || ! createIfMissing)
        return mainProgrammer;

    auto* manager = ProgrammerManager::getInstance();
    if (manager == nullptr)
        return nullptr;

    mainProgrammer = manager->addItem (nullptr, var(), true, true);
    if (mainProgrammer != nullptr && mainProgrammer->id != nullptr)
        mainProgrammer->id->setValue (1);
    return mainProgrammer;
}

int UserInputManager::parseNumberDroppingLastChar (const var& word)
{
    const String text = word.toString();
    if (text.length() <= 1)
        return 0;
    return std::atoi (text.dropLastCharacters (1).toRawUTF8());
}

// The encoder panels that these refresh come with the encoders.
void UserInputManager::commandContentChanged (Command*)     {}
void UserInputManager::commandValueChanged (Command*)       {}
void UserInputManager::programmerUpdated (Programmer*)      {}

void UserInputManager::commandDeleted (Command* c)
{
    if (currentCommand == c)
        currentCommand = nullptr;

    // The programmer's own current command comes with the programmer.
    if (auto* brain = Brain::getInstanceWithoutCreating())
        mainProgrammer = brain->getProgrammerById (1);
}

void UserInputManager::forgetProgrammer()
{
    mainProgrammer = nullptr;
}
