/*
 * Extends the framework's window content at its setup, menu and command hooks. Each command hook
 * first asks ConsoleCommands whether an ID belongs to the console and otherwise hands it to the
 * base class. An accepted command reaches performConsoleCommand, which either calls a dedicated
 * function or sends the command's keypad word to the input dispatcher.
 */
#include "MainContentComponent.h"
#include "ConsoleCommands.h"
#include "PanelCatalogue.h"
#include "Brain.h"
#include "LVEngine.h"
#include "UserInputManager.h"

// The base setup travels as a callback, so registerAll decides when it runs. If the factory or the
// manager is null, the base setup still runs, only without the catalogue. The qualified call in
// the lambda bypasses virtual dispatch; an unqualified one would re-enter this override without
// end.
void MainContentComponent::setupPanelsAndCommands()
{
    auto* factory = juce::ShapeShifterFactory::getInstance();
    auto* manager = juce::ShapeShifterManager::getInstance();
    if (factory != nullptr && manager != nullptr)
        PanelCatalogue::registerAll (*factory, *manager, [this] { juce::OndrelMainContentComponent::setupPanelsAndCommands(); });
    else
        juce::OndrelMainContentComponent::setupPanelsAndCommands();

    getLookAndFeel().setColour (juce::TextButton::buttonColourId, juce::Colour (0xff404040));
}

void MainContentComponent::addFileMenuItems (juce::PopupMenu& menu)
{
    ConsoleCommands::addFileMenuItems (menu, juce::OndrelApplication::getCommandManager());
}

void MainContentComponent::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    juce::OndrelMainContentComponent::getAllCommands (commands);
    for (auto& c : ConsoleCommands::getTable())
        commands.add (c.id);
}

void MainContentComponent::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (auto* c = ConsoleCommands::find (commandID))
        ConsoleCommands::fillInfo (*c, result);
    else
        juce::OndrelMainContentComponent::getCommandInfo (commandID, result);
}

bool MainContentComponent::perform (const InvocationInfo& info)
{
    using C = juce::OndrelMainComponentCommands;
    // These two stay framework commands. The base class acts first, then the "Inspector" window is
    // shown whether or not that succeeded, and the caller gets the base class's result.
    if (info.commandID == C::projectSettings || info.commandID == C::preferences)
    {
        const bool done = juce::OndrelMainContentComponent::perform (info);
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->showWindow ("Inspector");
        return done;
    }

    if (ConsoleCommands::find (info.commandID) == nullptr)
        return juce::OndrelMainContentComponent::perform (info);

    // A key a text field let through (Alt+X, Return in a search field) is the
    // field's, not the console's: typing a name must never run a command.
    if (info.invocationMethod == InvocationInfo::fromKeyPress
        && dynamic_cast<juce::TextInputTarget*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
        return true;

    // From here the command counts as handled, even if its engine or dispatcher turns out to be
    // null and nothing happens.
    performConsoleCommand (info.commandID);
    return true;
}

void MainContentComponent::performConsoleCommand (juce::CommandID id)
{
    using C = ConsoleCommands;
    // Cases that return here have no use for a keypad word, so they bypass sendWord too.
    switch (id)
    {
        case C::importFiles:
            if (auto* e = LVEngine::getConsoleEngine())
                e->exchange.importFiles();
            return;
        case C::exportSelection:
            if (auto* e = LVEngine::getConsoleEngine())
                e->exchange.exportSelection();
            return;
        case C::assistant:          C::selectAssistant(); return;
        case C::highlight:          C::toggleHighlight(); return;
        case C::blind:              C::toggleBlind(); return;
        case C::goMainCuelist:      C::goConductorCuelist (false); return;
        case C::goBackMainCuelist:  C::goConductorCuelist (true); return;
        default: break;
    }

    // The result of find is used without a null check, so the ID must be in the table; perform has
    // made sure of that.
    const auto& word = C::find (id)->word;
    if (sendWord != nullptr)
        sendWord (word);
    else if (auto* input = UserInputManager::getInstance())
        input->processInput (word);
}
