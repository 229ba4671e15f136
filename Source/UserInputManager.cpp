#include "UserInputManager.h"
#include "Brain.h"
#include "LVEngine.h"
#include "OSCCommandTargets.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Encoders/Encoders.h"
#include "Definitions/Encoders/EncodersMult.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Programmer/ProgrammerCommandLine.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "UI/InputPanel.h"
#include "UI/LVColorPicker.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include <map>

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (UserInputManager)

std::function<void()> UserInputManager::labelWindowOpener;

namespace
{
    const String source ("UserInputManager");

    float floatArg (const OSCMessageData& m, int i)    { return OSCHelpers::getFloatArg (m[i]); }
    bool onArg (const OSCMessageData& m)                { return OSCHelpers::getIntArg (m[0]) == 1; }

    void toggle (BoolParameter* p)
    {
        if (p != nullptr)
            p->setValue (! p->boolValue());
    }

    void multiply (FloatParameter* p, float factor)
    {
        if (p != nullptr)
            p->setValue (p->floatValue() * factor);
    }

    void set (FloatParameter* p, float value)
    {
        if (p != nullptr)
            p->setValue (value);
    }

    /** The verbs of "/bundle/ID/VERB". */
    void userInputBundleVerb (OSCCommandTargets::BundleTarget& b, const String& verb, const OSCMessageData& m)
    {
        const bool hasArg = m.size() >= 1;
        // The switches of "size", in this order, each defaulting as a bundle size fader moves.
        const auto sizeSwitch = [&m] (int i, bool fallback) { return m.size() > i ? OSCHelpers::getBoolArg (m[i]) : fallback; };

        if (verb == "start")                    b.start();
        else if (verb == "stop")                b.stop();
        else if (verb == "taptempo")            b.tapTempo();
        else if (verb == "size")                { if (hasArg) b.setSize (floatArg (m, 0), sizeSwitch (1, true), sizeSwitch (2, true), sizeSwitch (3, false), sizeSwitch (4, false)); }
        else if (verb == "speed")               { if (hasArg) b.setSpeed (floatArg (m, 0)); }
        else if (verb == "flash")               { if (hasArg) b.flash (onArg (m), false, false); }
        else if (verb == "swop")                { if (hasArg) b.flash (onArg (m), false, true); }
        else if (verb == "timedflash")          { if (hasArg) b.flash (onArg (m), true, false); }
        else if (verb == "timedswop")           { if (hasArg) b.flash (onArg (m), true, true); }
        else if (verb == "doublespeed")         b.multiplySpeed (2.0f);
        else if (verb == "halfspeed")           b.multiplySpeed (0.5f);
    }
}

UserInputManager::UserInputManager()
    : targets (OSCCommandTargets::createForConsole())
{
}

UserInputManager::~UserInputManager()
{
    // The remote control may outlive us: its messages still waiting find
    // their listeners when they run, and we are no longer among them.
    if (auto* remote = OSCRemoteControl::getInstanceWithoutCreating())
        remote->removeRemoteControlListener (this);
}

void UserInputManager::setCommandTargets (std::unique_ptr<OSCCommandTargets> newTargets)
{
    targets = newTargets != nullptr ? std::move (newTargets) : OSCCommandTargets::createForConsole();
}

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

//==============================================================================
void UserInputManager::processMessage (const OSCMessageData& m, const String&)
{
    StringArray words;
    words.addTokens (m.address.toLowerCase(), "/", "\"");
    if (words.size() < 2)
        return;
    words.removeEmptyStrings (false);

    const int n = words.size(), a = m.size();
    const String command = words[0];

    if (command == "key")
    {
        targets->keyWord (words[1]);
    }
    else if (command == "grandmaster")
    {
        if (a >= 1)
            set (targets->getGrandMaster(), floatArg (m, 0));
    }
    else if (command == "cuelist" || command == "effect" || command == "carousel"
             || command == "mapper" || command == "tracker" || command == "bundle")
    {
        if (n >= 3)
            processObjectCommand (words, m);
    }
    else
    {
        processSurfaceCommand (words, m);
    }
}

void UserInputManager::processObjectCommand (const StringArray& words, const OSCMessageData& m)
{
    using Kind = OSCCommandTargets::Kind;
    static const std::map<String, std::pair<Kind, String>> kinds {
        { "cuelist", { Kind::cuelist, "Cuelist " } }, { "effect", { Kind::effect, "Effect " } },
        { "carousel", { Kind::carousel, "Carousel " } }, { "mapper", { Kind::mapper, "Mapper " } },
        { "tracker", { Kind::tracker, "Tracker " } }, { "bundle", { Kind::bundle, "Bundle " } } };

    const auto& [kind, kindWord] = kinds.at (words[0]);
    const int id = words[1].getIntValue();
    if (! targets->exists (kind, id))
    {
        NLOGWARNING (source, kindWord << id << " doesn't exist");
        return;
    }

    const String verb = words[2];
    const int n = words.size();
    const bool hasArg = m.size() >= 1;

    if (kind == Kind::cuelist)
    {
        auto* c = targets->getCuelist (id);
        if (c == nullptr)
            return;
        using Level = OSCCommandTargets::CuelistTarget::Level;
        const float cueNumber = (float) words[3].getDoubleValue();

        if (verb == "go")                   { if (n >= 4) c->setNextCueId (cueNumber); c->userGo(); }
        else if (verb == "goback")          c->goBack();
        else if (verb == "gorandom")        c->goRandom();
        else if (verb == "off")             c->off();
        else if (verb == "kill")            c->kill();
        else if (verb == "toggle")          c->toggle();
        else if (verb == "load")            { if (n >= 4) c->setNextCueId (cueNumber); else c->showLoadWindow (false); }
        else if (verb == "loadandgo")       { if (n >= 4) { c->setNextCueId (cueNumber); c->userGo(); } else c->showLoadWindow (true); }
        else if (verb == "loadrandom")      c->loadRandom();
        else if (verb == "taptempo")        c->tapTempo();
        else if (verb == "flash")           { if (hasArg) c->flash (onArg (m), false, false); }
        else if (verb == "swop")            { if (hasArg) c->flash (onArg (m), false, true); }
        else if (verb == "timedflash")      { if (hasArg) c->flash (onArg (m), true, false); }
        else if (verb == "timedswop")       { if (hasArg) c->flash (onArg (m), true, true); }
        else if (verb == "htplevel")        { if (hasArg) set (c->getLevel (Level::htp), floatArg (m, 0)); }
        else if (verb == "ltplevel")        { if (hasArg) set (c->getLevel (Level::ltp), floatArg (m, 0)); }
        else if (verb == "flashlevel")      { if (hasArg) set (c->getLevel (Level::flash), floatArg (m, 0)); }
        else if (verb == "chaserspeed")     { if (hasArg) set (c->getLevel (Level::chaserSpeed), floatArg (m, 0)); }
        else if (verb == "doublespeed")     multiply (c->getLevel (Level::chaserSpeed), 2.0f);
        else if (verb == "halfspeed")       multiply (c->getLevel (Level::chaserSpeed), 0.5f);
        return;
    }

    if (kind == Kind::effect || kind == Kind::carousel)
    {
        auto* e = targets->getEffect (kind, id);
        if (e == nullptr)
            return;
        using Level = OSCCommandTargets::EffectTarget::Level;

        // Neither kind has flash timing: the timed words are the plain ones.
        if (verb == "start")                                        e->userStart();
        else if (verb == "stop")                                    e->stop();
        else if (verb == "taptempo")                                e->tapTempo();
        else if (verb == "size")                                    { if (hasArg) set (e->getLevel (Level::size), floatArg (m, 0)); }
        else if (verb == "speed")                                   { if (hasArg) set (e->getLevel (Level::speed), floatArg (m, 0)); }
        else if (verb == "flash" || verb == "timedflash")           { if (hasArg) e->flash (onArg (m), false); }
        else if (verb == "swop" || verb == "timedswop")             { if (hasArg) e->flash (onArg (m), true); }
        else if (verb == "doublespeed")                             multiply (e->getLevel (Level::speed), 2.0f);
        else if (verb == "halfspeed")                               multiply (e->getLevel (Level::speed), 0.5f);
    }

    if (kind == Kind::mapper || kind == Kind::tracker)
    {
        auto* t = targets->getMapper (kind, id);
        if (t == nullptr)
            return;
        if (verb == "start")                                        t->start();
        else if (verb == "stop")                                    t->stop();
        else if (verb == "size")                                    { if (hasArg) set (t->getSize(), floatArg (m, 0)); }
        else if (verb == "xyz" && kind == Kind::tracker && m.size() >= 3)
            t->setTargetPosition (floatArg (m, 0), floatArg (m, 1), floatArg (m, 2));
    }

    if (kind == Kind::bundle)
        if (auto* b = targets->getBundle (id))
            userInputBundleVerb (*b, verb, m);
}


void UserInputManager::processSurfaceCommand (const StringArray& words, const OSCMessageData& m)
{
    using Part = OSCCommandTargets::FaderPart;
    const int n = words.size(), a = m.size();
    const String command = words[0];

    // With exactly one more word than the short form, word 1 is the page (0: the current one).
    if (command == "virtbutton" || command == "virtabove" || command == "virtbelow" || command == "virtrotary")
    {
        if (n < 3 || a < 1)
            return;
        const bool paged = n == 4;
        const int page = paged ? words[1].getIntValue() : 0;
        const int column = words[paged ? 2 : 1].getIntValue(), number = words[paged ? 3 : 2].getIntValue();
        const float value = floatArg (m, 0);

        if (command == "virtbutton")
            targets->virtualButton (page, column, number, value);
        else
            targets->virtualFaderPart (command == "virtabove" ? Part::above : command == "virtbelow" ? Part::below : Part::rotary,
                                       page, column, number, value);
    }
    else if (command == "virtfader")
    {
        if (n < 2 || a < 1)
            return;
        const bool paged = n == 3;
        targets->virtualFader (paged ? words[1].getIntValue() : 0, words[paged ? 2 : 1].getIntValue(), floatArg (m, 0));
    }
    else if (command == "encoders")
    {
        static const StringArray switchWords { "hl", "blind", "mode", "encoderrange", "numbersornames", "littlemoveleft",
                                               "littlemoveright", "bigmoveleft", "bigmoveright", "commanddown",
                                               "commandup", "explodecommand" };
        if (n < 2)
            return;
        if (switchWords.contains (words[1]))
        {
            targets->encoderWord (words[1]);
        }
        else if (words[1] == "value" && n >= 3 && a >= 1)
        {
            const int index = words[2].getIntValue() - 1;
            if (index >= 0)
                targets->encoderValue (index, floatArg (m, 0));
        }
    }
    else if (command == "virtbuttonsgrid" || command == "virtfadersgrid")
    {
        if (n >= 2 && (words[1] == "pageplus" || words[1] == "pageminus"))
            targets->turnGridPage (command == "virtbuttonsgrid", words[1] == "pageplus" ? 1 : -1);
    }
}

//==============================================================================
void UserInputManager::processInput (const String& word)
{
    {
        const ScopedLock sl (pendingWordsLock);
        pendingWords.add (word);
    }

    // A word from an interface or engine thread edits the programmer only on
    // the message thread; the queue keeps the order in which words came.
    auto* mm = MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && ! mm->isThisTheMessageThread())
    {
        MessageManager::callAsync ([]
        {
            if (auto* self = getInstanceWithoutCreating())
                self->runPendingWords();
        });
        return;
    }

    runPendingWords();
}

void UserInputManager::runPendingWords()
{
    for (;;)
    {
        String word;
        {
            const ScopedLock sl (pendingWordsLock);
            if (pendingWords.isEmpty())
                return;
            word = pendingWords[0];
            pendingWords.remove (0);
        }
        runWord (word);
    }
}

void UserInputManager::runWord (const String& word)
{
    // The overview follows the main programmer from the first word on.
    if (auto* mult = EncodersMult::getInstanceWithoutCreating(); mult != nullptr && ! mult->isAttached())
        mult->attachToProgrammer();

    const String key = word.toLowerCase();
    if (key == "assistant")
    {
        if (auto* assistant = Assistant::getInstance())
            assistant->select (false, true);
    }
    else if (key == "label")
    {
        if (labelWindowOpener)
            labelWindowOpener();
    }
    else if (key == "midilock" || key == "blackout")
    {
        if (auto* panel = InputPanel::getInstance())
            toggle (key == "midilock" ? panel->remoteLock : panel->blackOut);
    }

    if (auto* p = getProgrammer (true))
        p->processUserInput (word);
}

//==============================================================================
void UserInputManager::gridViewButtonPressed (const String& typeWord, int id)
{
    const String type = typeWord.toLowerCase();
    auto* p = getProgrammer (true);
    if (p == nullptr)
        return;

    auto typeWords = [p] (StringArray keys)
    {
        for (auto& k : keys)
            p->processUserInput (k);
    };
    const String idText (id);

    auto& line = p->getCommandLine();
    if (line.isActionPending())
    {
        line.getActionAsTexts();
        if (! line.userCanPressTargetType)
            return;
        typeWords ({ type, idText });
        line.getActionAsTexts();
        if (line.userCanPressGo)
            typeWords ({ "enter" });
        return;
    }

    auto currentCommandState = [p]() -> Command*
    {
        p->checkCurrentCommand();
        auto* c = p->getCurrentCommand();
        if (c != nullptr)
            c->getCommandAsTexts (false);
        return c;
    };

    if (type == "fixture" || type == "group")
    {
        auto* c = currentCommandState();
        if (c == nullptr)
            return;

        if (c->acceptsTargetType || c->targetStartsNewCommand)
        {
            typeWords ({ type, idText });
        }
        else if (c->lastField == "selectionThru")
        {
            typeWords ({ idText });
        }
        else if (c->acceptsSign)
        {
            if (type == "group")
            {
                // A second click on a group of the selection takes it out again.
                Array<CommandSelection*> same;
                for (auto* s : c->selection.getItemsArray())
                    if (s->targetType.getValueDataAsStringIfMade() == "group" && s->valueFrom->intValue() == id)
                        same.add (s);
                if (! same.isEmpty())
                {
                    c->selection.removeItems (same, true);
                    if (c->selection.items.isEmpty())
                        c->selection.addItem (nullptr, var(), false);
                    return;
                }
            }
            typeWords ({ "+", type, idText });
        }
    }
    else if (type == "preset")
    {
        auto* c = currentCommandState();
        if (c == nullptr)
            return;

        if (c->acceptsPreset)
            typeWords ({ "preset", idText });
        else if (c->lastField == "valuePresetThru")
            typeWords ({ idText });
        else
            return;

        // Not under the programmer's lock: removing values takes the
        // structure lock, which comes before it.
        if (auto* current = p->getCurrentCommand())
            current->cleanUnusedValues();
    }
    else if (type == "cuelist" || type == "effect" || type == "carousel" || type == "mapper")
    {
        auto* brain = Brain::getInstance();
        if (brain == nullptr)
            return;
        Inspectable* found = nullptr;
        if (type == "cuelist")          found = brain->getCuelistById (id);
        else if (type == "effect")      found = brain->getEffectById (id);
        else if (type == "carousel")    found = brain->getCarouselById (id);
        else                            found = brain->getMapperById (id);
        if (found != nullptr)
            found->select (false, true);
    }
}

void UserInputManager::testPreset (Preset* preset)
{
    if (preset == nullptr || getProgrammer (true) == nullptr)
        return;

    int highest = 1;
    if (auto* fixtures = FixtureManager::getInstance())
        fixtures->forEachItem ([&highest] (Fixture* f) { highest = jmax (highest, f->id->intValue()); });

    for (auto& word : StringArray { "Fixture", "1", "Thru", String (highest), "Preset", String (preset->id->intValue()) })
        processInput (word);
}

void UserInputManager::loadConductorCueInProgrammer (bool withTracking)
{
    auto* p = getProgrammer (true);
    auto* engine = dynamic_cast<LVEngine*> (Engine::mainEngine);
    auto* brain = Brain::getInstance();
    if (p == nullptr || engine == nullptr || engine->conductorId == nullptr || brain == nullptr)
        return;

    if (auto* cuelist = brain->getCuelistById (engine->conductorId->intValue()))
    {
        if (withTracking)
            cuelist->loadContentWithTracking (p);
        else
            cuelist->loadContent (p);
    }
}

//==============================================================================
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

namespace
{
    /** Runs f on the message thread: at once there, else posted. */
    void userInputOnMessageThread (std::function<void()> f)
    {
        if (MessageManager::existsAndIsCurrentThread())
            f();
        else
            MessageManager::callAsync (std::move (f));
    }
}

void UserInputManager::programmerUpdated (Programmer* p)
{
    auto* main = getProgrammer (false);
    if (p != nullptr && p == main)
    {
        EncodersMult::rebuildCommandRowsLater();
        userInputOnMessageThread ([]
        {
            if (auto* encoders = Encoders::getInstanceWithoutCreating())
                encoders->updateChannels();
        });
    }

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->layoutProgrammerChanged = true;
}

void UserInputManager::commandValueChanged (Command* c)
{
    auto* main = getProgrammer (false);
    if (main == nullptr || c == nullptr)
        return;

    // The command whose values the operator edits becomes the current one.
    if (main->getCurrentCommand() != c && main->commands.containsItem (c))
        main->selectCommand (c);
    if (main->getCurrentCommand() != c)
        return;

    userInputOnMessageThread ([]
    {
        if (auto* encoders = Encoders::getInstanceWithoutCreating())
        {
            encoders->updateEncodersValues();
            encoders->updateCommandLine();
        }
    });
    LVColorPicker::repaintLater();
}

void UserInputManager::commandContentChanged (Command* c)
{
    auto* main = getProgrammer (false);
    if (main != nullptr && c != nullptr && main->getCurrentCommand() == c)
    {
        userInputOnMessageThread ([]
        {
            if (auto* encoders = Encoders::getInstanceWithoutCreating())
                encoders->updateChannels();
        });
        commandValueChanged (c);
    }

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->layoutProgrammerChanged = true;
}

//==============================================================================
void UserInputManager::encoderValueChanged (int encoderIndex, float value, const String& origin)
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        MessageManager::callAsync ([encoderIndex, value, origin]
        {
            if (auto* self = getInstanceWithoutCreating())
                self->encoderValueChanged (encoderIndex, value, origin);
        });
        return;
    }

    auto* encoders = Encoders::getInstanceWithoutCreating();
    if (encoders == nullptr || encoderIndex >= encoders->channels.size())
        return;

    const int mode = encoders->encoderMode, offset = encoders->encoderOffset;
    auto* p = getProgrammer (true);
    currentCommand = p != nullptr ? p->getCurrentCommand() : nullptr;
    if (currentCommand == nullptr || encoderIndex < 0 || mode == 2 || encoderIndex >= encoders->sliders.size())
        return;

    auto* type = encoders->channels[encoderIndex + offset];
    if (type == nullptr)
        return;

    // Pickup: a second controller takes over only once it meets the value.
    const String last = encoders->lastOrigins.count (type) > 0 ? encoders->lastOrigins[type] : String();
    const double shown = encoders->getSliderValue (encoderIndex);
    const bool accepted = origin.isEmpty() || origin == last || std::abs (shown - value) <= pickupDistance + 1.0e-7;
    if (! accepted)
        return;

    encoders->lastOrigins[type] = origin;
    feedback ("/encoder/" + String (encoderIndex + 1), (double) value, "");
    setChannelTypeValue (type, value);
    if (value <= -1)
        encoders->updateChannels();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualFadersChanged = true;
}

void UserInputManager::setChannelTypeValue (ChannelType* type, float value)
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        MessageManager::callAsync ([type = WeakReference<ControllableContainer> ((ControllableContainer*) type), value]
        {
            if (auto* self = getInstanceWithoutCreating())
                if (auto* t = dynamic_cast<ChannelType*> (type.get()))
                    self->setChannelTypeValue (t, value);
        });
        return;
    }

    auto* p = getProgrammer (true);
    auto* command = p != nullptr ? p->getCurrentCommand() : nullptr;
    auto* encoders = Encoders::getInstanceWithoutCreating();
    if (command == nullptr || type == nullptr || encoders == nullptr || ! encoders->channels.contains (type))
        return;

    const bool thruMode = encoders->encoderMode != 0;
    const bool remove = value <= -1;

    CommandValue* match = nullptr;
    CommandValue* empty = nullptr;
    for (auto* cv : command->values.getItemsArray())
    {
        if (cv->getKind() != "value")
            continue;
        auto* target = cv->channelType->getLinkedContainer();
        if (target == type)
        {
            match = cv;
            break;
        }
        if (target == nullptr && empty == nullptr)
            empty = cv;
    }

    if (match == nullptr)
    {
        if (remove)
            return;
        auto* reused = empty != nullptr ? empty : command->values.addItem (nullptr, var(), true, true);
        if (reused == nullptr)
            return;
        // Silently first: pointing it at the channel type notifies once for both.
        if (thruMode)
        {
            reused->thru->setValue (true, true);
            reused->valueTo->setValue (value, true);
        }
        else
        {
            reused->valueFrom->setValue (value, true);
        }
        reused->channelType->setTargetContainer (type);
        return;
    }

    if (! thruMode)
    {
        if (remove)
        {
            command->values.removeItem (match, false, true, false);
            p->queueUpdate();
        }
        else
        {
            match->valueFrom->setValue (value);
        }
        return;
    }

    if (remove)
    {
        match->thru->setValue (false);
        return;
    }
    if (! match->thru->boolValue())
        match->thru->setValue (true);
    match->valueTo->setValue (value);
}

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
