/*
 * Builds cuelists, cues and their values from the lines of an ASCII light-cue file, one line at a
 * time. The steps share one import state: a list header picks the current cuelist, a cue header
 * picks the current cue in it, and the lines after that fill this cue, so setUpMainCuelist() has
 * to run before any of them. The level and value steps also fill submasters, and the Target passed
 * along decides which filters and recording rules apply. Levels are compared with those tracked
 * from earlier cues, so the lines must be handled in file order.
 */
#include "AsciiCueSteps.h"
#include "AsciiEffectSteps.h"
#include "AsciiSubSteps.h"
#include "AsciiImportUndo.h"
#include "Brain.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Command/CommandSelection.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/FixtureType/FixtureTypeChannel.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Preset/PresetManager.h"

using namespace juce;

namespace
{
    template <class M>
    void asciiCueEmpty (M& manager)
    {
        for (auto* item : manager.getItemsArray())
            manager.removeItem (item, false, true, false);
    }

    /** A cue's creation data that names it and, not being empty, gives it no first command. */
    var asciiCueCreationData (const String& name)
    {
        // The var shares ownership by reference count, so the object is freed with the last var
        // that holds it.
        auto* o = new DynamicObject();
        o->setProperty ("name", name);
        return var (o);
    }

    /** Whether another cue of the list holds the cue's number (the list may
        not be sorted yet: a reorder waits for the message loop). */
    bool asciiCueSharesItsId (CueManager& cues, Cue* cue)
    {
        const ScopedLock sl (cues.items.getLock());
        const float id = cue->cueId->floatValue();
        for (auto* c : cues.items)
            if (c != cue && c->cueId->floatValue() == id)
                return true;
        return false;
    }

    float asciiCueHighestId (CueManager& cues)
    {
        // An empty list gives 0, so the first cue with a positive number already counts as above
        // every other one.
        const ScopedLock sl (cues.items.getLock());
        float highest = 0;
        for (auto* c : cues.items)
            highest = jmax (highest, c->cueId->floatValue());
        return highest;
    }
}

//==============================================================================
Cuelist* AsciiCueSteps::addCuelist (const String& name)
{
    auto* manager = CuelistManager::getInstance();
    auto* cuelist = manager->addItem (nullptr, var(), false);
    if (cuelist == nullptr)
        return nullptr;
    // Reported to the import's undo record as soon as the list exists, before its settings are
    // changed.
    state.undo.wasCreated<Cuelist> (*manager, cuelist);
    cuelist->userName->setValue (name);
    return cuelist;
}

void AsciiCueSteps::makeChaser (Cuelist* cuelist)
{
    // cueHeader() later reads this flag to set currentCueInChaser. For a cue in such a list,
    // recordsLevel() then keeps every level and reuseOrAddCue() uses the file's number even when
    // respectCueNumber is off.
    cuelist->isChaser->setValue (true);
    cuelist->tracking->setValueWithData ("none");
    cuelist->loopCuelist->setValueWithData ("loop");
    cuelist->htpLevel->setValue (0.0f);
    cuelist->ltpLevel->setValue (0.0f);
    cuelist->autoStart->setValue (true);
    cuelist->autoStop->setValue (true);
}

void AsciiCueSteps::setUpMainCuelist()
{
    if (! state.cues)
        return;

    auto* brain = Brain::getInstanceWithoutCreating();
    auto* main = brain != nullptr ? brain->getCuelistById (state.mainSequenceId) : nullptr;
    if (main == nullptr)
    {
        auto* manager = CuelistManager::getInstance();
        // The ID is given in the creation data, so the list is made with the number the import was
        // asked to use, not renumbered after it has joined the manager.
        main = manager->addItem (new Cuelist (AsciiImportState::dataWithId (state.mainSequenceId)), var(), false);
        if (main == nullptr)
            return;
        state.undo.wasCreated<Cuelist> (*manager, main);
        main->userName->setValue ("ASCII Cuelist");
    }
    else
    {
        // An existing list has to be reported before the first change below, while it still holds
        // its old content.
        state.undo.aboutToChange (main);
    }

    state.mainCuelist = main;
    state.currentCuelist = main;
    // Killed before its cues are removed or rewritten, so the import does not rework the cues of a
    // list that is still playing.
    main->kill();
    if (state.eraseMainCuelist)
        asciiCueEmpty (main->cues);
    if (state.tracking)
        main->tracking->setValueWithData ("cuelist");

    // Lets reuseOrAddCue() find a kept cue by its number without searching the list. If two kept
    // cues share a number, the later one in the list is the one found.
    if (! state.eraseMainCuelist)
        for (auto* cue : main->cues.getItemsArray())
            state.mainCuesByNumber[cue->cueId->floatValue()] = cue;
}

//==============================================================================
void AsciiCueSteps::sequenceHeader (const AsciiLine& line)
{
    if (! state.cues)
        return;

    const int n = (int) line.integerArg (1);
    const bool isSequence = line.word (0) == "$SEQUENCE";
    // Until the next cue header there is no current cue, so lines in between cannot end up in a
    // cue of the list before.
    state.currentCue = nullptr;
    state.previousCue = nullptr;
    state.currentCueInChaser = false;

    // A missing or zero number falls back to the main cuelist.
    if (n < 1)
    {
        state.currentCuelist = state.mainCuelist;
        return;
    }

    // The keyword is part of the key, so "$CUELIST:3" and "$SEQUENCE:3" are two different lists.
    // cuelistForCueHeader() writes its keys in the same form and must stay in step with this.
    const String key = line.word (0) + ":" + String (n);
    if (state.sequences.find (key) == state.sequences.end())
    {
        Cuelist* cuelist = nullptr;
        // The first numbered cuelist of the file takes over the main cuelist, and later ones get
        // lists of their own. With "$CUELIST 1" and then "$CUELIST 2", the first fills the main
        // list and the second makes "ASCII Cuelist 2". Sequences do not claim the main list.
        if (! isSequence && ! state.mainCuelistClaimed && state.mainCuelist != nullptr)
        {
            cuelist = state.mainCuelist;
            state.mainCuelistClaimed = true;
        }
        else
        {
            cuelist = addCuelist ((isSequence ? "ASCII Sequence " : "ASCII Cuelist ") + String (n));
        }
        if (cuelist == nullptr)
            return;

        if (isSequence)
            makeChaser (cuelist);
        else if (state.tracking)
            cuelist->tracking->setValueWithData ("cuelist");
        state.sequences[key] = cuelist;
    }
    state.currentCuelist = state.sequences[key];
}

void AsciiCueSteps::sequenceText (const AsciiLine& line)
{
    const String text = AsciiImportState::textFrom (line, 5).trim();
    // The main cuelist keeps its name; a text line renames only the other lists.
    if (text.isNotEmpty() && state.currentCuelist != nullptr && state.currentCuelist != state.mainCuelist)
        state.currentCuelist->userName->setValue (text);
}

//==============================================================================
void AsciiCueSteps::cueLine (const AsciiLine& line, AsciiEffectSteps& effects, AsciiSubSteps& subs)
{
    const String& keyword = line.word (0);
    // The order of the branches matters. Those above the test for a current cue either do without
    // one or test for it themselves, while those below it use the cue directly. Notes and scene
    // texts are taken only for cues this import created, so a reused cue keeps its own chapter
    // name.
    if (keyword == "CUE" || keyword == "$CUE")         cueHeader (line, effects);
    else if (state.lineKeyword == "TEXT")              cueText (line);
    else if (state.lineKeyword == "FOLLOWON")          followOn (line);
    else if (state.lineKeyword == "$$WAIT")            waitTime (line);
    else if (keyword == "$$CHANMOVE")                  channelMove (line);
    else if (keyword == "$$EFFECTCHAN")                effects.gatherUse (line);
    else if (keyword == "$MASTERLINK")                 subs.masterLink (line);
    else if (state.currentCue == nullptr)              return;
    else if (keyword == "$$CUENOTES" && state.createdCues.count (state.currentCue) > 0)
        state.currentCue->cueText->setValue (AsciiImportState::textFrom (line, 11));
    else if (keyword == "$$SCENETEXT" && state.createdCues.count (state.currentCue) > 0)
    {
        // The 12 skips the eleven characters of "$$SCENETEXT" and the blank after it; the 11 for
        // "$$CUENOTES" is counted the same way.
        state.currentCue->chapterName->setValue (AsciiImportState::textFrom (line, 12));
        state.currentCue->chapterName->setEnabled (true);
    }
    else if (keyword == "$$HOLD" && state.currentCueInChaser && line.words.size() >= 2 && line.word (1) != ".")
        state.currentCue->autoFollowTiming->setValue ((float) AsciiLine::parseTime (line.word (1)));
}

Cuelist* AsciiCueSteps::cuelistForCueHeader (const AsciiLine& line)
{
    // "CUE 5" names no list and stays in the current one, "CUE 5 2" means cue 5 of cuelist 2, and
    // "$CUE 3 7" means cue 7 of sequence 3. For "$CUE" the list number therefore comes before the
    // cue number.
    const bool eosCue = line.word (0) == "$CUE";
    if (! eosCue && line.words.size() <= 2)
        return state.currentCuelist;

    const int s = (int) line.integerArg (eosCue ? 1 : 2);
    const String key = String (eosCue ? "$SEQUENCE:" : "$CUELIST:") + String (s);
    if (auto it = state.sequences.find (key); it != state.sequences.end())
        return it->second;

    // The file may name a list that had no header of its own, so it is made here under the key a
    // header would have used. A plain cuelist gets this far only once the main cuelist is taken.
    if (s > 0 && (eosCue || state.mainCuelistClaimed))
    {
        auto* cuelist = addCuelist ((eosCue ? "ASCII Sequence " : "ASCII Cuelist ") + String (s));
        if (cuelist == nullptr)
            return nullptr;
        if (eosCue)
            makeChaser (cuelist);
        else if (state.tracking)
            cuelist->tracking->setValueWithData ("cuelist");
        state.sequences[key] = cuelist;
        return cuelist;
    }

    // The first plain list number seen claims the main cuelist, as a header would. A number below
    // 1 claims nothing and just returns the main cuelist.
    if (s > 0 && state.mainCuelist != nullptr)
    {
        state.sequences[key] = state.mainCuelist;
        state.mainCuelistClaimed = true;
    }
    return state.mainCuelist;
}

Cue* AsciiCueSteps::reuseOrAddCue (Cuelist* cuelist, const String& numberWord, float number)
{
    const bool isMain = cuelist == state.mainCuelist;
    if (isMain && ! state.eraseMainCuelist)
    {
        if (auto it = state.mainCuesByNumber.find (number); it != state.mainCuesByNumber.end())
        {
            auto* cue = it->second;
            // Only the commands and the text are cleared. The cue keeps its timings until the file
            // sets new ones, and it is not added to createdCues.
            asciiCueEmpty (cue->commands);
            cue->cueText->setValue (String());
            return cue;
        }
    }

    // Made whole before it joins the list: named, numbered and without the
    // empty command a new cue starts with, so the list places it once and
    // no interim number has to be moved out of the way.
    const bool numbered = state.currentCueInChaser || state.respectCueNumber;
    // A number above every other one (cues usually come in order) cannot be
    // taken: no search of the list for it.
    auto ceiling = state.cueIdCeilings.find (cuelist);
    // The list is searched for its highest number only once, and the result is then kept up to
    // date for each cue added.
    if (ceiling == state.cueIdCeilings.end())
        ceiling = state.cueIdCeilings.emplace (cuelist, asciiCueHighestId (cuelist->cues)).first;
    // With a ceiling of 12, cue 13 needs no search, while cue 7 has to be checked against the cues
    // already there.
    const bool mayBeTaken = numbered && number <= ceiling->second;
    auto* made = new Cue (asciiCueCreationData ("Cue " + numberWord));
    made->setEditorCollapsed (true);
    if (numbered)
        made->cueId->setValue (number);

    auto* cue = cuelist->cues.addItem (made, var(), false);
    if (cue == nullptr)
        return nullptr;
    // Another cue of that number makes room, as for a number typed in. (A
    // cue numbered 1 joined as a new cue does: it took the next number.)
    bool othersMoved = false;
    if (numbered && cue->cueId->floatValue() != number)
    {
        cue->cueId->setValue (number);
        othersMoved = true;
    }
    else if (mayBeTaken && asciiCueSharesItsId (cuelist->cues, cue))
    {
        cuelist->setCueId (cue, number);
        othersMoved = true;
    }
    // A cue moved out of the way goes at most one above the number.
    ceiling->second = jmax (ceiling->second, cue->cueId->floatValue(), othersMoved ? number + 1.0f : 0.0f);

    // cueLine() looks here before it writes notes or a scene text.
    state.createdCues.insert (cue);
    // When the main cuelist is kept, a second header with the same number finds this cue again and
    // refills it instead of adding another.
    if (isMain)
        state.mainCuesByNumber[number] = cue;
    return cue;
}

void AsciiCueSteps::cueHeader (const AsciiLine& line, AsciiEffectSteps& effects)
{
    const int numberIndex = line.word (0) == "$CUE" ? 2 : 1;
    if (line.words.size() <= numberIndex)
    {
        AsciiImportState::error ("invalid ASCII CUE: missing cue number");
        state.currentCue = nullptr;
        return;
    }

    // Both calls come before currentCue changes: the gathered effect uses are flushed while it
    // still points at the cue they were read under, and the levels held for that cue are dropped
    // before the next one begins.
    effects.flushUses();
    forgetCueLevels();

    // The word as written in the file is kept for the cue's name, and its numeric value serves as
    // the cue number.
    const String numberWord = line.writtenWords[numberIndex];
    const auto number = (float) numberWord.getDoubleValue();
    auto* cuelist = cuelistForCueHeader (line);
    state.currentCue = nullptr;
    if (cuelist == nullptr)
        return;

    // The main cuelist does not count as a chaser here, even if its own flag is set, so its cues
    // keep the normal recording and numbering rules.
    state.currentCueInChaser = cuelist != state.mainCuelist && cuelist->isChaser->boolValue();
    // Remembered per cuelist, so when the file jumps between lists a wait still reaches the
    // previous cue of the same list.
    auto last = state.lastCueByCuelistId.find (cuelist->getID());
    state.previousCue = last != state.lastCueByCuelistId.end() ? last->second : nullptr;

    state.currentCue = reuseOrAddCue (cuelist, numberWord, number);
    state.lastCueByCuelistId[cuelist->getID()] = state.currentCue;
}

void AsciiCueSteps::cueText (const AsciiLine& line)
{
    auto* cue = state.currentCue;
    if (cue == nullptr)
        return;
    // Appended, so several text lines join up with no separator added. A reused cue starts from
    // empty, because reuseOrAddCue() cleared its text.
    const String text = cue->cueText->stringValue() + AsciiImportState::textFrom (line, 5);
    cue->cueText->setValue (text);
    cue->goText->setValue (text);
    cue->setNiceName (text);
}

void AsciiCueSteps::followOn (const AsciiLine& line)
{
    if (line.words.size() < 2)
        AsciiImportState::error ("invalid file, FOLLOWON word must have at least one parameter");
    if (auto* cue = state.currentCue)
    {
        cue->autoFollow->setValueWithData ("immediate");
        cue->autoFollowTiming->setValue ((float) AsciiLine::parseTime (line.word (1)));
    }
}

void AsciiCueSteps::waitTime (const AsciiLine& line)
{
    if (line.words.size() < 2)
        AsciiImportState::error ("invalid file, WAIT word must have at least one parameter");

    // The wait of a cue is the auto-follow of the cue before it.
    const double wait = AsciiLine::parseTime (line.word (1));
    // If cue 2 has a wait of 3 seconds, cue 1 is set to follow on automatically with 3 seconds. A
    // wait of 0 leaves the cue before as it is, and so does a cue in a chaser, where "$$HOLD"
    // gives the timing.
    if (! state.currentCueInChaser && state.previousCue != nullptr && wait > 0)
    {
        state.previousCue->autoFollow->setValueWithData ("auto");
        state.previousCue->autoFollowTiming->setValue ((float) wait);
    }
}

//==============================================================================
Command* AsciiCueSteps::addIntensityCommand (Cue* cue, int channel, float level)
{
    auto* command = cue->commands.addItem (nullptr, var(), false);
    if (command == nullptr)
        return nullptr;
    // The new command is expected to bring a first selection and a first value, which are filled
    // in here; each is tested in case it does not.
    if (auto* sel = command->selection.getItemAt (0))
        sel->valueFrom->setValue (channel);
    if (auto* value = command->values.getItemAt (0))
    {
        if (state.intensityChannel != nullptr)
            value->channelType->setTargetContainer (state.intensityChannel);
        value->valueFrom->setValue (level);
    }
    return command;
}

Preset* AsciiCueSteps::paletteFor (const String& word)
{
    // A palette may be used before its own block is read, so the first mention creates the preset
    // and every later mention of the same word shares it.
    if (auto it = state.palettes.find (word); it != state.palettes.end())
        return it->second;

    auto* manager = PresetManager::getInstance();
    auto* preset = manager->addItem (nullptr, var(), false);
    if (preset == nullptr)
        return nullptr;
    state.undo.wasCreated<Preset> (*manager, preset);
    preset->userName->setValue (word);
    // Filled when its palette block comes; until then it holds nothing.
    asciiCueEmpty (preset->subFixtureValues);
    state.palettes[word] = preset;
    return preset;
}

double AsciiCueSteps::channelScale (Fixture* fixture, ChannelType* type)
{
    auto* fixtureType = fixture != nullptr ? fixture->getFixtureType() : nullptr;
    if (fixtureType == nullptr || type == nullptr)
        return 255.0;
    // Only a 16 bit channel of the fixture itself, with sub-fixture ID 0, counts. It makes 65535
    // the full value; without a fixture, a type or such a channel, full is 255.
    for (auto* c : fixtureType->chansManager.getItemsArray())
        if (c->subFixtureId->intValue() == 0 && c->channelType->getLinkedContainer() == type
            && c->resolution->getValueData().toString() == "16bits")
            return 65535.0;
    return 255.0;
}

bool AsciiCueSteps::subKeepsChannelLine() const
{
    // A "CHAN" line carries intensities, so it passes the filters as parameter 1 would.
    if (state.parameterFilterOn && state.parameterFilter.count (1) == 0)
        return false;
    if (! state.categoryFilterOn)
        return true;
    auto it = state.categoriesByParameter.find (1);
    return it != state.categoriesByParameter.end() && state.categoryFilter.count (it->second) > 0;
}

bool AsciiCueSteps::subKeepsParameter (int parameter, int fixtureId) const
{
    if (state.parameterFilterOn && state.parameterFilter.count (parameter) == 0)
        return false;
    if (state.categoryFilterOn)
    {
        // While the category filter is on, a parameter whose category is not known is dropped.
        auto it = state.categoriesByParameter.find (parameter);
        if (it == state.categoriesByParameter.end() || state.categoryFilter.count (it->second) == 0)
            return false;
    }
    // The sub's "CHAN" line already set that intensity.
    return ! (parameter == 1 && state.subIntensityChannels.count (fixtureId) > 0);
}

bool AsciiCueSteps::recordsLevel (float level, float previous, Target target) const
{
    // Submasters and chaser cues have no earlier cue to inherit a level from, so every level is
    // written, zeros included.
    if (target != Target::cue || state.currentCueInChaser)
        return true;
    // With tracking, a channel that stays at 0.5 is left out and one that falls to 0 is recorded.
    // Without tracking, the 0.5 is written again in each cue and the 0 is left out.
    return state.tracking ? level != previous : level > 0.0f;
}

void AsciiCueSteps::valueLine (const AsciiLine& line, Cue* cue, Target target)
{
    if (state.lineKeyword == "UP" || state.lineKeyword == "DOWN")
        timing (line, cue, target);
    else if (state.lineKeyword == "CHAN")
        channelLevels (line, cue, target);
    else
        parameterValues (line, cue, target);
}

void AsciiCueSteps::timing (const AsciiLine& line, Cue* cue, Target)
{
    if (line.words.size() < 2)
        return;

    const auto fade = (float) AsciiLine::parseTime (line.word (1));
    // Taken from the word count, so a line without a delay leaves the cue's delay alone instead of
    // setting it to 0. "UP 5 2" gives a fade of 5 and a delay of 2.
    const bool withDelay = line.words.size() >= 3;
    const auto delay = (float) AsciiLine::parseTime (line.word (2));
    if (state.lineKeyword == "UP")
    {
        // The up time drives the LTP fade as well as the HTP rise; the down time has only the HTP
        // fall to set.
        cue->htpInFade->setValue (fade);
        cue->ltpFade->setValue (fade);
        if (withDelay)
        {
            cue->htpInDelay->setValue (delay);
            cue->ltpDelay->setValue (delay);
        }
    }
    else
    {
        cue->htpOutFade->setValue (fade);
        if (withDelay)
            cue->htpOutDelay->setValue (delay);
    }
}

void AsciiCueSteps::channelLevels (const AsciiLine& line, Cue* cue, Target target)
{
    if (target == Target::sub && ! subKeepsChannelLine())
        return;

    // A channel the line names again takes its last level: each is set
    // once, in the order the channels first came.
    std::vector<std::pair<int, float>> levels;
    std::unordered_map<int, size_t> indexOfChannel;
    // The words after the keyword are pairs of channel and level, and a last channel without a
    // level is ignored.
    for (int i = 2; i < line.words.size(); i += 2)
    {
        const int channel = (int) line.integerArg (i - 1);
        const float level = AsciiLine::parseLevel (line.word (i));
        // The map holds each channel's place in the vector. For channels 1, 2 and then 1 again,
        // the third pair overwrites entry 0, so channel 1 still comes first but with its last
        // level.
        const auto [it, isNew] = indexOfChannel.try_emplace (channel, levels.size());
        if (isNew)
            levels.emplace_back (channel, level);
        else
            levels[it->second].second = level;
    }

    for (auto& [channel, level] : levels)
        setChannelLevel (cue, channel, level, target);
}

void AsciiCueSteps::forgetCueLevels()
{
    state.levelsCue = nullptr;
    if (! state.levelsInCue.empty())
        state.levelsInCue = {};        // its buckets go too: clearing them for every cue would cost the largest cue's size
}

void AsciiCueSteps::setChannelLevel (Cue* cue, int channel, float level, Target target)
{
    // Lines for another cue start a fresh set, because the level before the cue has to be looked
    // up again for each one.
    if (state.levelsCue.get() != cue)
    {
        forgetCueLevels();
        state.levelsCue = cue;
    }

    auto [it, isNew] = state.levelsInCue.try_emplace (channel);
    auto& held = it->second;
    if (isNew)
    {
        auto tracked = state.trackedLevels.find (channel);
        // Copied on the channel's first appearance in the cue, since trackedLevels is overwritten
        // at the end of this method. A channel that was not set before counts as 0.
        held.before = tracked != state.trackedLevels.end() ? tracked->second : 0.0f;
    }

    // Whether the cue records the level is decided against the level before
    // the cue, not against an earlier one of the same cue.
    auto* command = dynamic_cast<Command*> (held.command.get());
    // With tracking and 0.5 before the cue, a first line at 0.8 adds a command. A later line of
    // the same cue at 0.5 is no change any more, so that command is taken out again.
    if (! recordsLevel (level, held.before, target))
    {
        if (command != nullptr)
            cue->commands.removeItem (command, false, true, false);
        held.command = nullptr;
    }
    else if (command != nullptr)
    {
        if (auto* value = command->values.getItemAt (0))
            value->valueFrom->setValue (level);
    }
    else
    {
        held.command = addIntensityCommand (cue, channel, level);
    }

    // A submaster remembers the channel so that subKeepsParameter() skips its parameter 1 later. A
    // normal cue moves the tracked level on, even when the level itself was not recorded.
    if (target == Target::sub)
        state.subIntensityChannels.insert (channel);
    else if (target == Target::cue && ! state.currentCueInChaser)
        state.trackedLevels[channel] = level;
}

void AsciiCueSteps::parameterValues (const AsciiLine& line, Cue* cue, Target target)
{
    const int fixtureId = (int) line.integerArg (1);
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* fixture = brain != nullptr ? brain->getFixtureById (fixtureId) : nullptr;
    // A submaster line is kept even when the fixture does not exist; its values are then scaled by
    // 255.
    if (fixture == nullptr && target != Target::sub)
        return;

    Command* command = nullptr;
    // In a submaster the lines for one fixture add to the same command, while in a cue each line
    // starts its own.
    if (target == Target::sub)
        if (auto it = state.subCommandsByFixture.find (fixtureId); it != state.subCommandsByFixture.end())
            command = it->second;

    // Word 1 is the fixture, and from word 2 on come pairs of parameter and value.
    for (int i = 3; i < line.words.size(); i += 2)
    {
        const int parameter = (int) line.integerArg (i - 1);
        if (target == Target::sub && ! subKeepsParameter (parameter, fixtureId))
            continue;

        auto* type = state.channelTypeFor (parameter);
        if (type == nullptr)
        {
            AsciiImportState::info ("ASCII: unknown Eos parameter " + String (parameter));
            continue;
        }

        // Made only when the first usable parameter turns up, so a line whose parameters are all
        // filtered out or unknown leaves no empty command behind.
        if (command == nullptr)
        {
            command = cue->commands.addItem (nullptr, var(), false);
            if (command == nullptr)
                return;
            if (auto* sel = command->selection.getItemAt (0))
                sel->valueFrom->setValue (fixtureId);
            // The value a new command starts with is removed, so it holds only those added from
            // the file.
            asciiCueEmpty (command->values);
            command->setEditorCollapsed (true);
            if (target == Target::sub)
                state.subCommandsByFixture[fixtureId] = command;
        }

        auto* value = command->values.addItem (nullptr, var(), false);
        if (value == nullptr)
            continue;
        value->channelType->setTargetContainer (type);

        const String& word = line.word (i);
        if (AsciiImportState::isPaletteReference (word))
        {
            value->presetOrValue->setValueWithData ("preset");
            if (auto* preset = paletteFor (word))
                value->presetIdFrom->setValue (preset->getID());
            continue;
        }

        // Where the word contains a "#", only the part after the last one is the value.
        String text = word.containsChar ('#') ? word.fromLastOccurrenceOf ("#", false, false) : word;
        double scale = channelScale (fixture, type);
        double number = text.getDoubleValue();
        if (text.startsWithChar ('H'))
        {
            // A leading "H" marks a hexadecimal value whose length gives its scale, whatever the
            // channel's resolution: "HFF" is 255 of 255, so 1.0, and "H8000" is 32768 of 65535,
            // about 0.5.
            number = (double) text.substring (1).getHexValue32();
            scale = text.length() < 4 ? 255.0 : 65535.0;
        }
        double v = number / scale;
        if (target == Target::sub)
            v = jlimit (0.0, 1.0, v);
        value->valueFrom->setValue ((float) v);
    }
}

void AsciiCueSteps::channelMove (const AsciiLine& line)
{
    auto* cue = state.currentCue;
    if (cue == nullptr)
        return;

    for (int i = 2; i < line.words.size(); i += 2)
    {
        const int channel = (int) line.integerArg (i - 1);
        const String& word = line.word (i);
        if (AsciiImportState::isPaletteReference (word))
        {
            // A palette reference has no level to compare with the tracked one, so its command is
            // added directly and the tracked levels stay as they are. The 0 is only a start value
            // before the preset is chosen.
            if (auto* command = addIntensityCommand (cue, channel, 0.0f))
                if (auto* value = command->values.getItemAt (0))
                {
                    value->presetOrValue->setValueWithData ("preset");
                    if (auto* preset = paletteFor (word))
                        value->presetIdFrom->setValue (preset->getID());
                }
            continue;
        }

        // Takes the same path as a "CHAN" line, so a move for a channel already set in this cue
        // updates its command instead of adding a second one.
        setChannelLevel (cue, channel, AsciiLine::parseLevel (word), Target::cue);
    }
}
