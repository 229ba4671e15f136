#include "UserInputManager.h"
#include "Brain.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Interface/InterfaceManager.h"
#include <map>

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (UserInputManager)

UserInputManager::UserInputManager() = default;
UserInputManager::~UserInputManager() = default;

Programmer* UserInputManager::getProgrammer (bool createIfMissing)
{
    auto* brain = Brain::getInstance();
    auto* found = brain != nullptr ? brain->getProgrammerById (1) : nullptr;
    mainProgrammer = found;
    if (found != nullptr || ! createIfMissing)
        return found;

    auto* manager = ProgrammerManager::getInstance();
    if (manager == nullptr)
        return nullptr;

    auto* created = manager->addItem (nullptr, var(), true, true);
    if (created != nullptr && created->id != nullptr)
        created->id->setValue (1);
    mainProgrammer = created;
    return created;
}

int UserInputManager::parseNumberDroppingLastChar (const var& word)
{
    const String text = word.toString();
    if (text.length() <= 1)
        return 0;
    return std::atoi (text.dropLastCharacters (1).toRawUTF8());
}

String UserInputManager::toUserText (const String& word)
{
    static const std::map<String, String> forms { { "group", "Group" }, { "fixture", "Fixture" }, { "subfixture", "Subfixture" },
                                                  { "thru", "Thru" }, { "preset", "Preset" }, { "add", "+" }, { "remove", "-" } };
    const auto it = forms.find (word);
    return it != forms.end() ? it->second : word;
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

void UserInputManager::programmerDeleted (Programmer* p)
{
    if (mainProgrammer == p)
    {
        currentCommand = nullptr;
        mainProgrammer = nullptr;
    }
}

void UserInputManager::feedback (const String& address, const var& value, const String& origin)
{
    if (auto* interfaces = InterfaceManager::getInstanceWithoutCreating())
        interfaces->feedback (address, value, origin);
}
