/*
 * Turns remote messages, typed words, grid clicks and encoder moves into edits of the console, and
 * refreshes the views when the programmer changes. A remote message is split into words and sent
 * by its first word to the command targets. Typed words wait in a locked queue and reach
 * programmer 1 one by one, on the message thread if there is one. Grid clicks become such words,
 * chosen by what the command line accepts next. Encoder moves write values into the current
 * command. The delete callbacks refresh or clear the programmer and command kept here, so they
 * have to be called when those objects go.
 */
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
#include <optional>

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (UserInputManager)

std::function<void()> UserInputManager::labelWindowOpener;

namespace
{
    const String source ("UserInputManager");

    /** Argument i as a number for the target, when it is one; a text that is
        no number is refused (logged), not read as 0. */
    std::optional<float> numberArg (const OSCMessageData& m, int i, const String& target)
    {
        // The size test comes first, so a missing argument is refused before m[i] is read.
        if (m.size() <= i || ! RemoteValueCheck::accepts (Controllable::FLOAT, target, OSCHelpers::argumentAsValue (m[i]), source))
            return {};
        return OSCHelpers::getFloatArg (m[i]);
    }

    /** Argument 0 as a flash's switch: on for exactly 1. */
    std::optional<bool> onArg (const OSCMessageData& m, const String& target)
    {
        // An empty result is not the same as false: the callers then leave the flash as it is,
        // while false switches it off.
        if (! numberArg (m, 0, target))
            return {};
        return OSCHelpers::getIntArg (m[0]) == 1;
    }

    void toggle (BoolParameter* p)
    {
        if (p != nullptr)
            p->setValue (! p->boolValue());
    }

    // A null parameter is ignored, so a verb for a level the target doesn't have has no effect.
    void multiply (FloatParameter* p, float factor)
    {
        if (p != nullptr)
            p->setValue (p->floatValue() * factor);
    }

    /** The level to argument 0, when it has the level's type. */
    void setLevel (FloatParameter* p, const OSCMessageData& m)
    {
        if (p != nullptr && m.size() >= 1 && RemoteValueCheck::accepts (*p, OSCHelpers::argumentAsValue (m[0]), source))
            p->setValue (OSCHelpers::getFloatArg (m[0]));
    }

    /** The words of a command: the address lower-cased, split at "/" (a
        quoted stretch kept whole), empty words dropped; none when it gives
        fewer than two parts. */
    StringArray userInputCommandWords (const String& address)
    {
        // "/Cuelist/3/Go" splits into "", "cuelist", "3" and "go", and the empty word is then
        // dropped. "/grandmaster" still counts as two parts because of its leading slash, while
        // "grandmaster" without one is a single part and gives no words.
        StringArray words;
        words.addTokens (address.toLowerCase(), "/", "\"");
        if (words.size() < 2)
            return {};
        words.removeEmptyStrings (false);
        return words;
    }

    // Each word listed here needs an entry in the kinds map of processObjectCommand, whose at()
    // throws for a missing key.
    bool userInputIsObjectWord (const String& w)
    {
        return w == "cuelist" || w == "effect" || w == "carousel" || w == "mapper" || w == "tracker" || w == "bundle";
    }

    /** The verbs whose address may carry a cue number as a fourth word. */
    bool userInputTakesCueWord (const String& verb)
    {
        return verb == "go" || verb == "load" || verb == "loadandgo";
    }

    /** The verbs whose last value is all that counts while they wait. */
    bool userInputIsLevelVerb (const String& verb)
    {
        // "doublespeed" and "halfspeed" have to stay out: each multiplies the value it finds, so
        // two waiting "doublespeed" messages must both run to give a factor of 4.
        static const StringArray levels { "htplevel", "ltplevel", "flashlevel", "chaserspeed", "size", "speed", "xyz" };
        return levels.contains (verb);
    }

    /** The verbs of "/bundle/ID/VERB". */
    void userInputBundleVerb (OSCCommandTargets::BundleTarget& b, const String& verb, const OSCMessageData& m, const String& what)
    {
        // The switches of "size", in this order, each defaulting as a bundle size fader moves.
        const auto sizeSwitch = [&m] (int i, bool fallback) { return m.size() > i ? OSCHelpers::getBoolArg (m[i]) : fallback; };
        // Checks arguments 1 to 4 before the size moves, so one unusable switch refuses the whole
        // message. Missing switches pass, and arguments after the fourth switch are not looked at.
        const auto switchesFit = [&m, &what]
        {
            for (int i = 1; i < jmin (m.size(), 5); ++i)
                if (! RemoteValueCheck::accepts (Controllable::BOOLEAN, what + " switch " + String (i), OSCHelpers::argumentAsValue (m[i]), source))
                    return false;
            return true;
        };
        const auto flash = [&] (bool timed, bool swop)
        {
            if (auto on = onArg (m, what))
                b.flash (*on, timed, swop);
        };

        if (verb == "start")                    b.start();
        else if (verb == "stop")                b.stop();
        else if (verb == "taptempo")            b.tapTempo();
        else if (verb == "size")
        {
            // A message with the value 0.5 alone arrives as setSize (0.5, true, true, false,
            // false).
            if (auto v = numberArg (m, 0, what); v && switchesFit())
                b.setSize (*v, sizeSwitch (1, true), sizeSwitch (2, true), sizeSwitch (3, false), sizeSwitch (4, false));
        }
        else if (verb == "speed")               { if (auto v = numberArg (m, 0, what)) b.setSpeed (*v); }
        else if (verb == "flash")               flash (false, false);
        else if (verb == "swop")                flash (false, true);
        else if (verb == "timedflash")          flash (true, false);
        else if (verb == "timedswop")           flash (true, true);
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
    // A null argument brings back the console's own targets, so targets is not left null by a
    // caller that wants to undo its replacement.
    targets = newTargets != nullptr ? std::move (newTargets) : OSCCommandTargets::createForConsole();
}

Programmer* UserInputManager::getProgrammer (bool createIfMissing)
{
    // Programmer 1 is looked up again at each call, and mainProgrammer takes the result, null
    // included, so a pointer kept from an earlier call is not relied on. Callbacks pass false, so
    // that a mere notification doesn't create a programmer.
    auto* brain = Brain::getInstance();
    auto* found = brain != nullptr ? brain->getProgrammerById (1) : nullptr;
    mainProgrammer = found;
    if (found != nullptr || ! createIfMissing)
        return found;

    auto* manager = ProgrammerManager::getInstance();
    if (manager == nullptr)
        return nullptr;

    auto* created = manager->addItem (nullptr, var(), true, true);
    // The ID 1 is what the lookup above searches for, so it makes the next call find this
    // programmer instead of adding another.
    if (created != nullptr && created->id != nullptr)
        created->id->setValue (1);
    mainProgrammer = created;
    return created;
}

//==============================================================================
void UserInputManager::processMessage (const OSCMessageData& m, const String&)
{
    const auto words = userInputCommandWords (m.address);
    if (words.isEmpty())
        return;

    const int n = words.size();
    const String command = words[0];

    // A command takes its own words and no more: "/grandmaster/x" is no grand master.
    if (command == "key")
    {
        if (n <= 2)
            targets->keyWord (words[1]);
    }
    else if (command == "grandmaster")
    {
        if (n == 1)
            setLevel (targets->getGrandMaster(), m);
    }
    else if (userInputIsObjectWord (command))
    {
        // "/cuelist/3/go/2.5" passes with four words, "/cuelist/3/off/2" does not. The test looks
        // at the verb and not at the kind, so "/effect/3/go/1" passes too and is dropped later, in
        // processObjectCommand.
        if (n == 3 || (n == 4 && userInputTakesCueWord (words[2])))
            processObjectCommand (words, m);
    }
    else
    {
        processSurfaceCommand (words, m);
    }
}

RemoteMessageQueue::Weight UserInputManager::weighMessage (const OSCMessageData& m)
{
    // An address that gives no words needs no test of its own: reading past the end of a
    // StringArray yields an empty string, so no condition below holds and the message gets an
    // empty key and a cost of 1.
    const auto words = userInputCommandWords (m.address);
    const int n = words.size();
    const String command = words[0];

    // A load window builds a button per cue, the label window its fields.
    const bool window = (n == 3 && command == "cuelist" && (words[2] == "load" || words[2] == "loadandgo"))
                     || (n == 2 && command == "key" && words[1] == "label");
    // These messages set a value outright, so a later one replaces an earlier one. Bundle verbs
    // are excluded and keep an empty key, even "size" and "speed".
    const bool level = (command == "grandmaster" && n == 1)
                    || (userInputIsObjectWord (command) && command != "bundle" && n == 3 && userInputIsLevelVerb (words[2]))
                    || ((command == "virtfader" || command == "virtrotary") && n >= 2)
                    || (command == "encoders" && n == 3 && words[1] == "value");
    // The key is built from the cleaned words, so "/Encoders/Value/3" and "/encoders//value/3"
    // both give "encoders/value/3", while another encoder number gives another key.
    return { level ? words.joinIntoString ("/") : String(), window ? RemoteMessageQueue::heavyCost : 1 };
}

void UserInputManager::processObjectCommand (const StringArray& words, const OSCMessageData& m)
{
    using Kind = OSCCommandTargets::Kind;
    static const std::map<String, std::pair<Kind, String>> kinds {
        { "cuelist", { Kind::cuelist, "Cuelist " } }, { "effect", { Kind::effect, "Effect " } },
        { "carousel", { Kind::carousel, "Carousel " } }, { "mapper", { Kind::mapper, "Mapper " } },
        { "tracker", { Kind::tracker, "Tracker " } }, { "bundle", { Kind::bundle, "Bundle " } } };

    // at() throws for an unknown word, so the caller has to test the word with
    // userInputIsObjectWord first, as processMessage does.
    const auto& [kind, kindWord] = kinds.at (words[0]);
    // A word that is no number reads as ID 0, which then has to pass the existence test like any
    // other ID.
    const int id = words[1].getIntValue();
    if (! targets->exists (kind, id))
    {
        NLOGWARNING (source, kindWord << id << " doesn't exist");
        return;
    }

    const String verb = words[2];
    const int n = words.size();
    const String what = kindWord + String (id) + " " + verb;
    const auto flashOn = [&m, &what] { return onArg (m, what); };

    if (kind == Kind::cuelist)
    {
        auto* c = targets->getCuelist (id);
        if (c == nullptr)
            return;
        using Level = OSCCommandTargets::CuelistTarget::Level;
        // Without a fourth word this reads an empty string as 0. The verbs below therefore test n
        // >= 4 before they use it, or a plain "go" would ask for cue 0.
        const float cueNumber = (float) words[3].getDoubleValue();

        // The next cue has to be set before the go that uses it: "/cuelist/2/go/3.5" sets 3.5 as
        // the next cue of cuelist 2 and then starts it. "load" with a number stops after the first
        // of these two steps.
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
        else if (verb == "flash")           { if (auto on = flashOn()) c->flash (*on, false, false); }
        else if (verb == "swop")            { if (auto on = flashOn()) c->flash (*on, false, true); }
        else if (verb == "timedflash")      { if (auto on = flashOn()) c->flash (*on, true, false); }
        else if (verb == "timedswop")       { if (auto on = flashOn()) c->flash (*on, true, true); }
        else if (verb == "htplevel")        setLevel (c->getLevel (Level::htp), m);
        else if (verb == "ltplevel")        setLevel (c->getLevel (Level::ltp), m);
        else if (verb == "flashlevel")      setLevel (c->getLevel (Level::flash), m);
        else if (verb == "chaserspeed")     setLevel (c->getLevel (Level::chaserSpeed), m);
        else if (verb == "doublespeed")     multiply (c->getLevel (Level::chaserSpeed), 2.0f);
        else if (verb == "halfspeed")       multiply (c->getLevel (Level::chaserSpeed), 0.5f);
        return;
    }

    // Cue numbers belong to cuelists, so a fourth word ends the command for the other kinds.
    if (n != 3)
        return;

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
        else if (verb == "size")                                    setLevel (e->getLevel (Level::size), m);
        else if (verb == "speed")                                   setLevel (e->getLevel (Level::speed), m);
        else if (verb == "flash" || verb == "timedflash")           { if (auto on = flashOn()) e->flash (*on, false); }
        else if (verb == "swop" || verb == "timedswop")             { if (auto on = flashOn()) e->flash (*on, true); }
        else if (verb == "doublespeed")                             multiply (e->getLevel (Level::speed), 2.0f);
        else if (verb == "halfspeed")                               multiply (e->getLevel (Level::speed), 0.5f);
    }

    if (kind == Kind::mapper || kind == Kind::tracker)
    {
        // Mappers and trackers share one target type, and kind tells getMapper which of the two
        // the ID belongs to.
        auto* t = targets->getMapper (kind, id);
        if (t == nullptr)
            return;
        if (verb == "start")                                        t->start();
        else if (verb == "stop")                                    t->stop();
        else if (verb == "size")                                    setLevel (t->getSize(), m);
        else if (verb == "xyz" && kind == Kind::tracker && m.size() >= 3)
        {
            // The three coordinates are checked as one point before any of them is used, so a bad
            // third value leaves the target position unchanged instead of moving it halfway.
            if (RemoteValueCheck::accepts (Controllable::POINT3D, what, OSCHelpers::argumentsAsValue (m, 3), source))
                t->setTargetPosition (OSCHelpers::getFloatArg (m[0]), OSCHelpers::getFloatArg (m[1]), OSCHelpers::getFloatArg (m[2]));
        }
    }

    if (kind == Kind::bundle)
        if (auto* b = targets->getBundle (id))
            userInputBundleVerb (*b, verb, m, what);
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
        // "/virtbutton/5/3" means column 5, number 3 on the current page. "/virtbutton/2/5/3" has
        // one word more, so 2 is the page and the other two words move up by one.
        const bool paged = n == 4;
        const int page = paged ? words[1].getIntValue() : 0;
        const int column = words[paged ? 2 : 1].getIntValue(), number = words[paged ? 3 : 2].getIntValue();
        // Named from the numbers read, not the address's own text.
        const auto value = numberArg (m, 0, "/" + command + (paged ? "/" + String (page) : String()) + "/" + String (column) + "/" + String (number));
        if (! value)
            return;

        if (command == "virtbutton")
            targets->virtualButton (page, column, number, *value);
        else
            targets->virtualFaderPart (command == "virtabove" ? Part::above : command == "virtbelow" ? Part::below : Part::rotary,
                                       page, column, number, *value);
    }
    else if (command == "virtfader")
    {
        if (n < 2 || a < 1)
            return;
        // A fader has no number within its column, so the short form is one word shorter than
        // above: "/virtfader/4" is column 4 of the current page, "/virtfader/2/4" column 4 of page
        // 2.
        const bool paged = n == 3;
        const int page = paged ? words[1].getIntValue() : 0, column = words[paged ? 2 : 1].getIntValue();
        if (const auto value = numberArg (m, 0, "/virtfader" + (paged ? "/" + String (page) : String()) + "/" + String (column)))
            targets->virtualFader (page, column, *value);
    }
    else if (command == "encoders")
    {
        static const StringArray switchWords { "hl", "blind", "mode", "encoderrange", "numbersornames", "littlemoveleft",
                                               "littlemoveright", "bigmoveleft", "bigmoveright", "commanddown",
                                               "commandup", "explodecommand" };
        if (n == 2 && switchWords.contains (words[1]))
        {
            targets->encoderWord (words[1]);
        }
        else if (words[1] == "value" && n == 3 && a >= 1)
        {
            // Encoders count from 1 in the address and from 0 in the code: "/encoders/value/1"
            // gives index 0. A 0 or a word that is no number gives -1 and is dropped by the test
            // below.
            const int index = words[2].getIntValue() - 1;
            if (index >= 0)
                if (const auto value = numberArg (m, 0, "Encoder " + String (index + 1)))
                    targets->encoderValue (index, *value);
        }
    }
    else if (command == "virtbuttonsgrid" || command == "virtfadersgrid")
    {
        if (n == 2 && (words[1] == "pageplus" || words[1] == "pageminus"))
            targets->turnGridPage (command == "virtbuttonsgrid", words[1] == "pageplus" ? 1 : -1);
    }
}

//==============================================================================
void UserInputManager::processInput (const String& word)
{
    {
        // The inner block releases the lock before any word runs. The word is queued even on the
        // message thread, so that it lines up behind words other threads added earlier.
        const ScopedLock sl (pendingWordsLock);
        pendingWords.add (word);
    }

    // A word from an interface or engine thread edits the programmer only on
    // the message thread; the queue keeps the order in which words came.
    auto* mm = MessageManager::getInstanceWithoutCreating();
    // Without a message manager there is nothing to post to, and the words run at once on the
    // calling thread.
    if (mm != nullptr && ! mm->isThisTheMessageThread())
    {
        // The instance is looked up again when the call runs, as it may have been deleted by then.
        // Each word posts a call, but the first one to run empties the queue and the later ones
        // may find nothing left.
        MessageManager::callAsync ([]
        {
            if (auto* self = getInstanceWithoutCreating())
                self->runPendingWords();
        });
        return;
    }

    // This runs whatever is waiting, not just the word added above.
    runPendingWords();
}

void UserInputManager::runPendingWords()
{
    for (;;)
    {
        String word;
        {
            // The lock covers just the taking of one word. Held during runWord, it would block
            // other threads that want to add words for as long as the programmer works.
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

    // The lower-cased copy serves the comparisons here, while the programmer gets the word as it
    // came. The words handled below are not used up: they go on to the programmer as well.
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
    // A click becomes the words an operator would type. An action pending on the command line has
    // first claim on it. Otherwise a fixture or group changes the selection of the current
    // command, a preset goes into its values, and a cuelist, effect, carousel or mapper is
    // selected without typing anything.
    const String type = typeWord.toLowerCase();
    auto* p = getProgrammer (true);
    if (p == nullptr)
        return;

    // These words go straight to the programmer and not through the queue, so the state read after
    // the call already includes them.
    auto typeWords = [p] (StringArray keys)
    {
        for (auto& k : keys)
            p->processUserInput (k);
    };
    const String idText (id);

    auto& line = p->getCommandLine();
    if (line.isActionPending())
    {
        // The returned texts are dropped: the call is made for the flag read right after it. It is
        // repeated once the words are typed, because they change what may follow.
        line.getActionAsTexts();
        if (! line.userCanPressTargetType)
            return;
        typeWords ({ type, idText });
        line.getActionAsTexts();
        // When the action needs nothing more after this target, "enter" completes it, so a single
        // click is enough. Otherwise the line stays open for further input.
        if (line.userCanPressGo)
            typeWords ({ "enter" });
        return;
    }

    auto currentCommandState = [p]() -> Command*
    {
        // The command is fetched after checkCurrentCommand, which may change which one is current.
        // As above, the texts are ignored and the call serves the accepts flags and lastField that
        // the branches test.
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

        // The order of these tests matters. A command ready for a target type takes "group 4" as
        // it is, an open "thru" takes the bare number as its end, and a finished selection is
        // extended with "+".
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
                // The matches are collected first and removed together afterwards, so the list is
                // not changed while it is being walked.
                for (auto* s : c->selection.getItemsArray())
                    if (s->targetType.getValueDataAsStringIfMade() == "group" && s->valueFrom->intValue() == id)
                        same.add (s);
                if (! same.isEmpty())
                {
                    c->selection.removeItems (same, true);
                    // The selection keeps at least one entry: when the last group is taken out, an
                    // empty one replaces it.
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

        // With a "thru" open after a preset, the number alone closes the range: preset 3, "thru"
        // and a click on preset 7 types just "7". A command that accepts neither form ignores the
        // click.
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

    // Starting at 1 keeps the range valid with no fixtures at all, which gives "1 Thru 1". With a
    // highest ID of 24 and preset 7, the words are Fixture 1 Thru 24 Preset 7. No "enter" follows.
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

    // conductorId holds a cuelist's ID, and an ID without a cuelist leaves the programmer as it
    // is.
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
    // "12%" gives 12 and "7.5s" gives 7, since atoi stops at the point. A text of one character
    // has nothing left once its last one is dropped, so "5" gives 0.
    const String text = word.toString();
    if (text.length() <= 1)
        return 0;
    return std::atoi (text.dropLastCharacters (1).toRawUTF8());
}

String UserInputManager::toUserText (const String& word)
{
    static const std::map<String, String> forms { { "group", "Group" }, { "fixture", "Fixture" }, { "subfixture", "Subfixture" },
                                                  { "thru", "Thru" }, { "preset", "Preset" }, { "add", "+" }, { "remove", "-" } };
    // The keys are lower case and the match is exact: "add" becomes "+", while "Thru", "enter" or
    // a number comes back unchanged.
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
    // A change of another programmer skips the encoders, which show programmer 1, but still marks
    // the layout as changed below.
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
    if (main == nullptr)
        return;

    // The command whose values the operator edits becomes the current one. No
    // command at all (a clear) is news too: the command line then reads "".
    if (c != nullptr && main->getCurrentCommand() != c && main->commands.containsItem (c))
        main->selectCommand (c);
    // Stops changes in commands that are not current, such as those of another programmer, which
    // the containsItem test above doesn't select. A null c gets through when the programmer has no
    // current command either.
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
    if (main != nullptr && main->getCurrentCommand() == c)
    {
        // The channels are renewed before commandValueChanged updates the values, since the values
        // are shown on those channels. Off the message thread both steps are posted, in the same
        // order.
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
        // The arguments are copied into the posted call, and the instance is looked up when it
        // runs, so nothing in it depends on the caller's objects still being there.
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

    // The offset scrolls the encoders along the channel list: with an offset of 4, encoder index 1
    // works on channel 5. A null entry means there is no channel to edit.
    auto* type = encoders->channels[encoderIndex + offset];
    if (type == nullptr)
        return;

    // Pickup: a second controller takes over only once it meets the value.
    const String last = encoders->lastOrigins.count (type) > 0 ? encoders->lastOrigins[type] : String();
    // An empty origin or the one that moved this channel last is accepted at any distance. For
    // another one, a shown 0.5 and a value of 0.9 are 0.4 apart, so the move is ignored unless
    // pickupDistance is that large. The small addition lets a difference of exactly pickupDistance
    // pass in spite of rounding.
    const double shown = encoders->getSliderValue (encoderIndex);
    const bool accepted = origin.isEmpty() || origin == last || std::abs (shown - value) <= pickupDistance + 1.0e-7;
    if (! accepted)
        return;

    // Stored after the test, so a refused controller doesn't become the last origin and still has
    // to meet the value. Once accepted, it moves freely until another origin takes over.
    encoders->lastOrigins[type] = origin;
    feedback ("/encoder/" + String (encoderIndex + 1), (double) value, "");
    setChannelTypeValue (type, value);
    // A value of -1 or less removes the channel's value or its range end, so the channels are
    // refreshed as well.
    if (value <= -1)
        encoders->updateChannels();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualFadersChanged = true;
}

void UserInputManager::setChannelTypeValue (ChannelType* type, float value)
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        // The channel type may be deleted before the posted call runs. The weak reference then
        // yields null, the cast fails and nothing is set.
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

    // Encoder mode 0 edits valueFrom, the start of a range or a single value. The other modes edit
    // valueTo, its end, which goes together with the thru switch.
    const bool thruMode = encoders->encoderMode != 0;
    const bool remove = value <= -1;

    CommandValue* match = nullptr;
    CommandValue* empty = nullptr;
    // Looks for the entry that already holds this channel type and, on the way, remembers the
    // first one without a channel, so that a blank entry is filled before a new one is added.
    // Entries of another kind than "value" are passed over.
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
        // This comes last because it is the step that notifies: whoever reacts to it finds the
        // value already in place.
        reused->channelType->setTargetContainer (type);
        return;
    }

    if (! thruMode)
    {
        if (remove)
        {
            // Without a range end to fall back from, removing means deleting the whole entry. The
            // programmer is then told to update explicitly.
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
        // Just the range is undone here: the entry stays with its valueFrom and becomes a single
        // value again.
        match->thru->setValue (false);
        return;
    }
    if (! match->thru->boolValue())
        match->thru->setValue (true);
    match->valueTo->setValue (value);
}

void UserInputManager::commandDeleted (Command* c)
{
    // Compares addresses without using the command, and leaves currentCommand alone when some
    // other command goes.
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
    // Deleting another programmer changes nothing here. For the main one the command goes too, as
    // it may belong to that programmer.
    if (mainProgrammer == p)
    {
        currentCommand = nullptr;
        mainProgrammer = nullptr;
    }
}

void UserInputManager::feedback (const String& address, const var& value, const String& origin)
{
    // Looked up without creating it, so feedback sent while no interface manager exists is
    // dropped.
    if (auto* interfaces = InterfaceManager::getInstanceWithoutCreating())
        interfaces->feedback (address, value, origin);
}
