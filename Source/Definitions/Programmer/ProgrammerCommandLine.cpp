/*
 * Turns keypad words either into edits of the programmer's current command or into a pending
 * action such as "copy group 1 group 2", run on "enter". The action is held in the programmer's
 * cli parameters; getActionAsTexts walks them and, while building the words, works out which keys
 * may follow and which parameter they fill. The key handler and runAction therefore call it before
 * they trust those flags. While an action is pending it receives the keys, "clearall" excepted;
 * otherwise they go to the current command, whose accepts flags decide what is let through.
 */
#include "ProgrammerCommandLine.h"
#include "Programmer.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/DataTransferManager/DataTransferManager.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Group/Group.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Preset/Preset.h"

using namespace juce;

namespace
{
    const char* const source = "Programmer";

    // The emptiness test is needed because containsOnly is true for an empty string.
    bool isDigits (const String& key)
    {
        return key.isNotEmpty() && key.containsOnly ("0123456789");
    }

    // Compares the entries' data, not the labels they are listed under, since setValueWithData
    // selects by data too.
    bool offers (EnumParameter* e, const String& data)
    {
        for (auto& k : e->getAllKeys())
            if (auto* entry = e->getEntryForKey (k); entry != nullptr && entry->data.toString() == data)
                return true;
        return false;
    }
}

ProgrammerCommandLine::ProgrammerCommandLine (Programmer& owner)
    : programmer (owner)
{
}

// Expects lower case, which processUserInput provides. These words start an action when none is
// pending; once one is, processActionKey handles just some of them, and "move", "setanother" and
// "loadcontent" are then reached by repeating "copy" or "edit".
bool ProgrammerCommandLine::isActionWord (const String& key)
{
    static const StringArray words { "record", "merge", "replace", "copy", "move", "setanother", "edit", "loadcontent", "delete" };
    return words.contains (key);
}

bool ProgrammerCommandLine::isTargetWord (const String& key)
{
    static const StringArray words { "fixture", "group", "preset", "cuelist", "effect", "carousel", "mapper",
                                     "virtualbutton", "virtualfadercol", "virtualfaderelement" };
    return words.contains (key);
}

// The action type alone decides this, so clearing it hands the next key back to the current
// command, whatever the other parameters hold.
bool ProgrammerCommandLine::isActionPending() const
{
    return programmer.cliActionType->getValueDataAsString().isNotEmpty();
}

// An ID of 0 counts as not typed yet: getActionAsTexts stops at any ID below 1.
void ProgrammerCommandLine::clearAction()
{
    programmer.cliActionType->setValueWithData ("");
    programmer.cliParamAType->setValueWithData ("");
    programmer.cliParamBType->setValueWithData ("");
    programmer.cliParamAId->setValue (0);
    programmer.cliParamBId->setValue (0);
}

// Only logs. Callers return straight after, so a refused key leaves the action or command as it
// was.
void ProgrammerCommandLine::refuse (const String& key)
{
    NLOGERROR (source, key << " not allowed");
}

//==============================================================================
StringArray ProgrammerCommandLine::getActionAsTexts()
{
    StringArray words;
    // Everything is reset first, as the early returns below would otherwise leave flags and
    // parameter pointers from the previous walk.
    userCanPressTargetType = userCanPressNumber = userCanPressGo = false;
    userCanPressAction = true;
    currentIdParam = nullptr;
    currentTypeParam = nullptr;
    currentParamName = {};

    auto& p = programmer;
    const String action = p.cliActionType->getValueDataAsString();
    if (action.isEmpty())
        return words;
    words.add (action);
    // Names the last part filled in, which is the one "backspace" takes back.
    currentParamName = "actionType";
    userCanPressTargetType = true;
    currentTypeParam = p.cliParamAType;

    const String aType = p.cliParamAType->getValueDataAsString();
    if (aType.isEmpty())
        return words;
    words.add (aType);
    currentParamName = "paramAType";
    // With a target type chosen the action can no longer be switched; "backspace" over the type
    // opens it again.
    userCanPressAction = false;
    userCanPressNumber = true;
    currentIdParam = p.cliParamAId;

    if (p.cliParamAId->intValue() < 1)
        return words;
    words.add (String (p.cliParamAId->intValue()));
    currentParamName = "paramAId";

    // The other actions need one target only, so "delete group 4" is complete here, while "copy
    // group 4" still wants a second type and ID.
    if (action != "copy" && action != "move" && action != "setanother")
    {
        userCanPressGo = true;
        return words;
    }

    // The type now goes to B, but currentIdParam still points at ID A. In "copy group 1" a further
    // "2" makes it group 12, until a second type is typed.
    userCanPressTargetType = true;
    currentTypeParam = p.cliParamBType;
    const String bType = p.cliParamBType->getValueDataAsString();
    if (bType.isEmpty())
        return words;

    words.add (bType);
    currentParamName = "paramBType";
    userCanPressTargetType = false;
    currentIdParam = p.cliParamBId;

    if (p.cliParamBId->intValue() < 1)
        return words;
    currentParamName = "paramBId";
    words.add (String (p.cliParamBId->intValue()));
    userCanPressGo = true;
    return words;
}

// A pending action takes precedence over the current command's text. Asking for that text also
// refreshes the key flags, through getActionAsTexts. With neither an action nor a current command
// the result is empty.
String ProgrammerCommandLine::getTextCommand (bool useNames)
{
    StringArray words;
    if (isActionPending())
    {
        words = getActionAsTexts();
    }
    else
    {
        auto* c = programmer.getCurrentCommand();
        if (c == nullptr)
            return {};
        words = c->getCommandAsTexts (useNames);
    }

    for (auto& w : words)
        w = UserInputManager::toUserText (w);
    return words.joinIntoString (" ");
}

//==============================================================================
void ProgrammerCommandLine::processUserInput (const String& word)
{
    const String key = word.toLowerCase();
    // Held to the end, so keys may come from another thread; clearAllNow requires the message
    // thread or its lock.
    const MessageManagerLock mml;

    if (key == "clearall")
    {
        // Once, now: a second run posted for later would wipe what is typed meanwhile.
        programmer.clearAllNow();
    }
    else if (isActionPending())
    {
        processActionKey (key);
        return;
    }

    if (isActionWord (key))
        programmer.cliActionType->setValueWithData (key);

    programmer.checkCurrentCommand();
    if (auto* c = programmer.getCurrentCommand())
        c->getCommandAsTexts (false);

    // A word that has just started an action gets here too, but matches no branch of
    // processCommandKey, so it adds nothing to the command.
    if (key != "clearall")
        processCommandKey (key);
}

void ProgrammerCommandLine::processActionKey (const String& key)
{
    getActionAsTexts();
    auto& p = programmer;
    const String action = p.cliActionType->getValueDataAsString();

    if (isDigits (key))
    {
        if (! userCanPressNumber || currentIdParam == nullptr)
            return refuse (key);
        // Digits are appended as text: 12 then "5" gives 125, and 0 then "7" reads "07", which is
        // 7. The 64-bit value is capped before the cast, so a digit after 2147483647 stays at that
        // maximum instead of wrapping.
        const auto n = (String (currentIdParam->intValue()) + key).getLargeIntValue();
        currentIdParam->setValue ((int) jmin<int64> (n, std::numeric_limits<int>::max()));
    }
    else if (isTargetWord (key))
    {
        if (! userCanPressTargetType || currentTypeParam == nullptr)
            return refuse (key);
        currentTypeParam->setValueWithData (key);
    }
    else if (key == "enter")
    {
        // The flag was refreshed at the top of this method, so it reflects the parameters as they
        // stand now.
        if (userCanPressGo)
            runAction();
        else
            NLOGERROR (source, "Invalid command");
    }
    else if (key == "clear")
    {
        clearAction();
    }
    else if (key == "backspace")
    {
        if (currentParamName == "actionType")          p.cliActionType->setValueWithData ("");
        else if (currentParamName == "paramAType")     p.cliParamAType->setValueWithData ("");
        else if (currentParamName == "paramBType")     p.cliParamBType->setValueWithData ("");
        else if (currentParamName == "paramAId")       p.cliParamAId->setValue (UserInputManager::parseNumberDroppingLastChar (p.cliParamAId->intValue()));
        else if (currentParamName == "paramBId")       p.cliParamBId->setValue (UserInputManager::parseNumberDroppingLastChar (p.cliParamBId->intValue()));
    }
    else if (key == "record" || key == "merge" || key == "replace" || key == "copy" || key == "edit" || key == "delete")
    {
        if (! userCanPressAction)
            return refuse (key);

        String next = key;
        // Repeating a key steps through related actions: "record" goes to merge, replace and back
        // to record; "copy" to move, setanother and back; "edit" toggles with loadcontent. Coming
        // from an unrelated action, the key selects itself.
        if (key == "record")
            next = action == "record" ? "merge" : action == "merge" ? "replace" : "record";
        else if (key == "copy")
            next = action == "copy" ? "move" : action == "move" ? "setanother" : "copy";
        else if (key == "edit")
            next = action == "edit" ? "loadcontent" : "edit";
        p.cliActionType->setValueWithData (next);
    }
}

void ProgrammerCommandLine::processCommandKey (const String& key)
{
    auto* c = programmer.getCurrentCommand();
    if (c == nullptr)
        return;

    if (key == "clear")
    {
        programmer.clearCurrentCommand();
    }
    else if (key == "+" || key == "-")
    {
        if (! c->acceptsSign)
            return refuse (key);
        c->processKey (key);
    }
    else if (key == "group" || key == "fixture")
    {
        // The order of these tests matters: a target type the command can take now goes into it,
        // then comes starting a new command, and only then extending the selection.
        if (c->acceptsTargetType)
        {
            c->processKey (key);
        }
        else if (c->targetStartsNewCommand)
        {
            auto* added = programmer.commands.addItem();
            if (added == nullptr)
                return;
            // Selected before it gets the key, so the keys that follow reach the new command as
            // well.
            programmer.selectCommand (added);
            added->processKey (key);
        }
        else if (c->acceptsSign)
        {
            // A target typed straight after a complete selection counts as an addition: "group" is
            // handled as "+" then "group".
            c->processKey ("+");
            c->processKey (key);
        }
        else
        {
            refuse (key);
        }
    }
    else if (key == "backspace")
    {
        c->processKey (key);
        if (auto* input = UserInputManager::getInstanceWithoutCreating())
        {
            input->commandValueChanged (c);
            input->commandContentChanged (c);
        }
    }
    else if (key == "subfixture" || key == "thru" || key == "preset")
    {
        const bool accepted = key == "subfixture" ? c->acceptsSubfixture
                            : key == "thru"       ? c->acceptsThru
                                                  : c->acceptsPreset;
        if (! accepted)
            return refuse (key);
        c->processKey (key);
    }
    else if (key.isNotEmpty() && key.containsOnly ("0123456789."))
    {
        // A "." fails isDigits, so it passes only where decimals are accepted; plain digits pass
        // with either flag.
        if (c->acceptsDecimal || (c->acceptsInteger && isDigits (key)))
            c->processKey (key);
        else
            refuse (key);
    }
}

//==============================================================================
void ProgrammerCommandLine::runAction()
{
    // Checked again here because runAction can also be called without going through the "enter"
    // key.
    getActionAsTexts();
    if (! userCanPressGo)
    {
        NLOGERROR (source, "Invalid command");
        return;
    }

    auto& p = programmer;
    const String action = p.cliActionType->getValueDataAsString();
    const String aType = p.cliParamAType->getValueDataAsString();
    const int aId = p.cliParamAId->intValue();
    const String bType = p.cliParamBType->getValueDataAsString();
    const int bId = p.cliParamBId->intValue();
    auto* brain = Brain::getInstance();

    if (action == "record" || action == "merge" || action == "replace" || action == "copy")
    {
        auto* dtm = DataTransferManager::getInstance();
        if (dtm == nullptr)
            return;

        // The transfer is read from the parameters: a type the manager lacks
        // ("fixture") would leave the kind it last held in place.
        auto* sourceTypes = dtm->sourceType;
        auto* targetTypes = dtm->targetType;
        const String sourceKind = action == "copy" ? aType : String ("programmer");
        // "record group 5" goes from this programmer to group 5, so the only typed target is A.
        // "copy group 1 group 2" uses A as source and B as target.
        const String targetKind = action == "copy" ? bType : aType;
        if (! offers (sourceTypes, sourceKind) || ! offers (targetTypes, targetKind))
        {
            NLOGERROR (source, "Invalid command");
            clearAction();
            return;
        }

        sourceTypes->setValueWithData (sourceKind);
        dtm->sourceId->setValue (action == "copy" ? aId : p.id->intValue());
        targetTypes->setValueWithData (targetKind);
        dtm->targetId->setValue (action == "copy" ? bId : aId);

        if (action == "copy")
        {
            dtm->groupCopyMode->setValueWithData ("replace");
            dtm->presetCopyMode->setValueWithData ("merge");
            dtm->cuelistCopyMode->setValueWithData ("replace");
        }
        else
        {
            // "record" is no group mode: it merges.
            dtm->groupCopyMode->setValueWithData (action == "record" ? String ("merge") : action);
            dtm->presetCopyMode->setValueWithData (action);
            dtm->cuelistCopyMode->setValueWithData (action == "record" ? String ("add") : action);
        }
        dtm->execute();
    }
    else if (action == "setanother")
    {
        // Stays null for other kinds of target and for an ID that is not found, in which case
        // nothing is set.
        ConsoleItem* target = nullptr;
        if (brain != nullptr)
        {
            if (aType == "fixture")       target = brain->getFixtureById (aId);
            else if (aType == "group")    target = brain->getGroupById (aId);
            else if (aType == "preset")   target = brain->getPresetById (aId);
        }
        if (target != nullptr && target->useAnother != nullptr)
            target->useAnother->setValue (bId);
    }
    else if (action == "move")
    {
        if (auto* dtm = DataTransferManager::getInstance())
            dtm->moveObject (aType, aId, bType, bId);
    }
    else if (action == "edit")
    {
        if (auto* dtm = DataTransferManager::getInstance())
            dtm->editObject (aType, aId);
    }
    else if (action == "delete")
    {
        if (auto* dtm = DataTransferManager::getInstance())
            dtm->deleteObject (aType, aId);
    }
    else if (action == "loadcontent")
    {
        // A cuelist that does not exist loads nothing and reports nothing.
        if (auto* cuelist = brain != nullptr ? brain->getCuelistById (aId) : nullptr)
            cuelist->loadContent (&p);
    }

    // Reached whether or not the action found its target, so the next key goes to the current
    // command again.
    clearAction();
}
