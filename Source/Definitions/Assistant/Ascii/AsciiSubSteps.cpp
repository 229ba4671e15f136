/*
 * Builds single-cue cuelists from sub and group lines, cue tasks from sequence links, and virtual
 * fader columns that play them. Page items are collected before the main pass, subs and groups are
 * built as their lines are met, and links, page items and faders are settled at the end, in that
 * order. The methods hand results on through the shared state: groupMasterNumbers decides which
 * groups get a master, and subCuelists is what assignFaders finally lays out. Cuelists and columns
 * found again are reported to state.undo before they are overwritten.
 */
#include "AsciiSubSteps.h"
#include "AsciiCueSteps.h"
#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Task/Task.h"
#include "Definitions/VirtualFaderCol/VirtualFaderCol.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGrid.h"
#include "Definitions/VirtualFaderCol/VirtualFaderButton.h"
#include "Definitions/Assistant/Ascii/AsciiImportUndo.h"

using namespace juce;

namespace
{
    template <class M>
    void asciiSubEmpty (M& manager)
    {
        for (auto* item : manager.getItemsArray())
            manager.removeItem (item, false, true, false);
    }

    // With withValue false, value and fade are ignored and the task keeps its defaults, as for
    // "go". A task that cannot be added is dropped silently.
    void asciiSubAddTask (Cue* cue, const String& action, int cuelistId, float value, float fade, bool withValue)
    {
        auto* task = cue->tasks->addItem (nullptr, var(), false);
        if (task == nullptr)
            return;
        task->targetType->setValueWithData ("cuelist");
        task->targetId->setValue (cuelistId);
        task->cuelistAction->setValueWithData (action);
        if (withValue)
        {
            task->targetValue->setValue (value);
            task->fade->setValue (fade);
        }
    }
}

//==============================================================================
void AsciiSubSteps::collectMasterPageItems()
{
    // Runs over the raw lines first because groupMasterHeader must know, when it meets a group,
    // whether a page item names it, and that item may stand further down the file.
    for (auto& raw : state.lines)
    {
        StringArray words;
        words.addTokens (raw.trim().toUpperCase(), " \t", "");
        words.removeEmptyStrings();
        if (words.size() <= 4 || words[0] != "$MASTPAGEITEM")
            continue;

        // Words 2, 3 and 4 are read, hence the demand for at least five. "$MASTPAGEITEM 1 5 2 12"
        // gives fader 5, kind 2, number 12, and puts 12 into groupMasterNumbers.
        AsciiMasterPageItem item;
        const auto fader = AsciiLine::readInteger (words[2]);
        const auto number = AsciiLine::readInteger (words[4]);
        // Out of range numbers are reported when the main pass reads the line.
        if (fader <= 0 || number <= 0 || fader > AsciiImportState::maxNumber || number > AsciiImportState::maxNumber)
            continue;
        item.fader = (int) fader;
        item.kind = (int) AsciiLine::readInteger (words[3]);
        item.number = (int) number;
        state.masterPageItems.push_back (item);
        if (item.kind == 2)
            state.groupMasterNumbers.insert (item.number);
    }
}

Array<int> AsciiSubSteps::integersFrom (const AsciiLine& line, int first)
{
    Array<int> values;
    // A word beyond the int range becomes the nearest limit; a plain cast would wrap it to an
    // unrelated number.
    for (int i = first; i < line.words.size(); ++i)
        values.add ((int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), line.integerArg (i)));
    return values;
}

// Finds what an earlier import made by the fixed part of its name: the start for group masters,
// the end for subs. The callers' texts carry their own delimiters, so " - sub 1" does not match a
// name ending in " - sub 11". The first match in manager order wins; null means none.
Cuelist* AsciiSubSteps::cuelistNamedLike (const String& text, bool atStart)
{
    for (auto* c : CuelistManager::getInstance()->getItemsArray())
    {
        const String name = c->userName->stringValue();
        if (atStart ? name.startsWith (text) : name.endsWith (text))
            return c;
    }
    return nullptr;
}

Cue* AsciiSubSteps::rebuildSingleCue (Cuelist* cuelist)
{
    cuelist->kill();
    asciiSubEmpty (cuelist->cues);
    auto* cue = cuelist->cues.addItem (nullptr, var(), false);
    if (cue != nullptr)
        asciiSubEmpty (cue->commands);
    return cue;
}

// Opens a sub and makes its cuelist and cue current for the lines that follow. A number missing or
// below 1 clears both pointers, so subLine ignores the rest of that block.
void AsciiSubSteps::subHeader (const AsciiLine& line)
{
    const auto n = line.integerArg (1);
    if (line.words.size() < 2 || n < 1)
    {
        AsciiImportState::error ("ASCII: invalid Eos Sub number: " + AsciiLine::forLog (line.raw));
        state.currentSubCuelist = nullptr;
        state.currentSubCue = nullptr;
        return;
    }

    const int number = (int) n;
    state.currentSubNumber = number;
    // Holds until a TEXT line brings the name. The suffix stays through that rename, because the
    // next import searches for it.
    state.subName = "Sans nom";
    const String suffix = " - sub " + String (number);

    auto* cuelist = cuelistNamedLike (suffix, false);
    if (cuelist == nullptr)
    {
        auto* brain = Brain::getInstanceWithoutCreating();
        // The sub number is used as the cuelist's ID when it is free. Otherwise addItem gets null
        // and the manager supplies the item; the name still carries the sub number, so a later
        // import finds it all the same.
        const bool idFree = brain == nullptr || brain->getCuelistById (number) == nullptr;
        auto* manager = CuelistManager::getInstance();
        cuelist = manager->addItem (idFree ? new Cuelist (AsciiImportState::dataWithId (number)) : nullptr, var(), false);
        if (cuelist == nullptr)
            return;
        state.undo.wasCreated<Cuelist> (*manager, cuelist);
        if (! idFree)
            AsciiImportState::info ("ASCII: Eos Sub " + String (number) + " imported as LV cuelist "
                                    + String (cuelist->getID()) + " (ID already occupied)");
    }
    else
    {
        state.undo.aboutToChange (cuelist);
    }

    cuelist->userName->setValue (state.subName + suffix);
    auto* cue = rebuildSingleCue (cuelist);
    if (cue != nullptr)
        cue->cueId->setValue (1.0f);
    cuelist->tracking->setValueWithData ("none");

    state.currentSubCuelist = cuelist;
    state.currentSubCue = cue;
    state.subCuelists[number] = cuelist;
    // Commands, channels and filters gathered for the preceding sub must not leak into this one.
    state.subCommandsByFixture.clear();
    state.subIntensityChannels.clear();
    state.categoryFilter.clear();
    state.parameterFilter.clear();
    state.categoryFilterOn = false;
    state.parameterFilterOn = false;
    ++state.subsImported;
}

void AsciiSubSteps::subLine (const AsciiLine& line)
{
    if (state.lineKeyword == "SUB")
    {
        subHeader (line);
        return;
    }
    if (state.currentSubCuelist == nullptr || state.currentSubCue == nullptr)
        return;

    const String& keyword = line.word (0);
    if (state.lineKeyword == "TEXT")
    {
        state.subName = AsciiImportState::textFrom (line, 5).trim();
        state.currentSubCuelist->userName->setValue (state.subName + " - sub " + String (state.currentSubNumber));
    }
    else if (keyword == "$$CATFILTER" || keyword == "$$PARAMFILTER")
    {
        const bool categories = keyword == "$$CATFILTER";
        auto& filter = categories ? state.categoryFilter : state.parameterFilter;
        // A new filter line replaces the earlier list. The switch is separate from the set because
        // a line without numbers leaves the set empty but the filter on.
        filter.clear();
        for (int v : integersFrom (line, 1))
            filter.insert (v);
        (categories ? state.categoryFilterOn : state.parameterFilterOn) = true;
    }
}

//==============================================================================
void AsciiSubSteps::groupMasterHeader (int number)
{
    if (! state.isDLight || ! state.subs || state.groupMasterNumbers.count (number) == 0)
        return;

    Cuelist* cuelist = nullptr;
    // Tries the masters of this run, then one left by an earlier import, then makes a new one. The
    // first case needs no undo call: the cuelist was reported before it entered groupMasters.
    if (auto it = state.groupMasters.find (number); it != state.groupMasters.end())
        cuelist = it->second;
    if (cuelist == nullptr)
    {
        cuelist = cuelistNamedLike ("DLight Group " + String (number) + " - ", true);
        if (cuelist != nullptr)
            state.undo.aboutToChange (cuelist);
    }
    if (cuelist == nullptr)
    {
        auto* manager = CuelistManager::getInstance();
        cuelist = manager->addItem (nullptr, var(), false);
        if (cuelist == nullptr)
            return;
        state.undo.wasCreated<Cuelist> (*manager, cuelist);
    }

    cuelist->kill();
    cuelist->userName->setValue ("DLight Group " + String (number) + " - Group " + String (number));
    state.currentGroupMasterCue = rebuildSingleCue (cuelist);
    cuelist->tracking->setValueWithData ("none");
    cuelist->htpLevel->setValue (0.0f);
    cuelist->ltpLevel->setValue (0.0f);
    cuelist->autoStart->setValue (true);
    cuelist->autoStop->setValue (true);
    state.groupMasters[number] = cuelist;
}

// Changes only the last part of the name: group 12 with "Front" becomes "DLight Group 12 - Front".
// groupMasterHeader relies on the prefix to find it again.
void AsciiSubSteps::renameGroupMaster (const String& text)
{
    if (state.currentGroupMasterCue == nullptr)
        return;
    if (auto it = state.groupMasters.find (state.currentGroupNumber); it != state.groupMasters.end())
        it->second->userName->setValue ("DLight Group " + String (state.currentGroupNumber) + " - " + text);
}

// Checks and stores a link; its tasks wait for resolveMasterLinks, as the sequence may not have
// been read yet. Word 13 is the last one used, hence the minimum of 14.
void AsciiSubSteps::masterLink (const AsciiLine& line)
{
    if (state.currentCue == nullptr || state.currentCueInChaser || line.words.size() < 14)
    {
        AsciiImportState::error ("ASCII: incomplete $MASTERLINK or missing current cue");
        return;
    }

    const auto type = line.integerArg (4);
    const auto sequence = line.integerArg (5);
    if (type != 3 || sequence <= 0)
    {
        AsciiImportState::info ("ASCII: unsupported D::Light MasterLink type " + String (type) + " for sub " + AsciiLine::forLog (line.word (3)));
        return;
    }

    AsciiMasterLink link;
    link.cue = state.currentCue;
    link.sequence = (int) sequence;
    link.sub = (int) line.integerArg (3);
    // The clamp lets -1 through, which resolveMasterLinks turns into a run count of 0.
    link.loop = (int) jlimit ((int64) -1, (int64) std::numeric_limits<int>::max(), line.integerArg (12));
    link.level = (float) jlimit (0.0, 1.0, line.word (13).getDoubleValue() / 100.0);
    link.fadeIn = (float) AsciiLine::parseTime (line.word (6));
    link.fadeOut = (float) AsciiLine::parseTime (line.word (8));
    state.masterLinks.push_back (link);
}

//==============================================================================
void AsciiSubSteps::resolveMasterLinks()
{
    // Holds the loop value of the first link to a sequence. The run count belongs to the cuelist
    // and not to a task, so a later link with another value is logged but still gets its tasks.
    std::map<int, int> loopBySequence;
    for (auto& link : state.masterLinks)
    {
        auto it = state.sequences.find ("$SEQUENCE:" + String (link.sequence));
        if (it == state.sequences.end() || link.cue == nullptr)
        {
            AsciiImportState::error ("ASCII: $MASTERLINK refers to missing D::Light sequence " + String (link.sequence)
                                     + " (sub " + String (link.sub) + ")");
            continue;
        }

        auto* cuelist = it->second;
        if (auto loop = loopBySequence.find (link.sequence); loop != loopBySequence.end())
        {
            if (loop->second != link.loop)
                AsciiImportState::error ("ASCII: changing MasterLink loop flag for D::Light sequence " + String (link.sequence)
                                         + " is not supported by LV Tasks");
        }
        else
        {
            loopBySequence[link.sequence] = link.loop;
            cuelist->chaserRunXTimes->setValue ((float) jmax (0, link.loop));
        }

        // Level 0.75 with loop 2 and a fade-in of 3 s adds "go", then moves both levels to 0.75
        // over 3 s. Level 0 adds no "go" and takes both levels to 0 over the fade-out time.
        const float fade = link.level > 0.0f ? link.fadeIn : link.fadeOut;
        if (link.level > 0.0f && link.loop > 0)
            asciiSubAddTask (link.cue, "go", cuelist->getID(), 0.0f, 0.0f, false);
        asciiSubAddTask (link.cue, "htplevel", cuelist->getID(), link.level, fade, true);
        asciiSubAddTask (link.cue, "ltplevel", cuelist->getID(), link.level, fade, true);
    }
}

// In a file with page items this fills subCuelists, keyed by fader, so it must run before
// assignFaders; otherwise subHeader has filled the map already and just the count is logged.
void AsciiSubSteps::resolvePageItemsOrCountSubs()
{
    if (! state.isDLight)
    {
        AsciiImportState::info ("ASCII: imported " + String (state.subsImported) + " Eos subs as LV cuelists");
        return;
    }
    if (! state.subs)
        return;

    for (auto& item : state.masterPageItems)
    {
        Cuelist* cuelist = nullptr;
        // Kind 3 names a sequence, kind 2 a group. When several resolved items share a fader, the
        // last one wins.
        if (item.kind == 3)
        {
            if (auto it = state.sequences.find ("$SEQUENCE:" + String (item.number)); it != state.sequences.end())
                cuelist = it->second;
        }
        else if (item.kind == 2)
        {
            if (auto it = state.groupMasters.find (item.number); it != state.groupMasters.end())
                cuelist = it->second;
        }

        if (cuelist == nullptr)
            AsciiImportState::info ("ASCII: DLight sub " + String (item.fader) + " type " + String (item.kind) + " not imported");
        else
            state.subCuelists[item.fader] = cuelist;
    }
}

void AsciiSubSteps::assignFaders()
{
    if (! state.subs || state.subCuelists.empty())
        return;

    if (auto* engine = dynamic_cast<LVEngine*> (Engine::mainEngine))
    {
        // The page arithmetic below counts in tens, so ten columns are set, and the flash button
        // needs at least one row. A project with more button rows keeps them.
        state.undo.aboutToSet (engine->faderCols);
        state.undo.aboutToSet (engine->belowButtonNumbers);
        engine->faderCols->setValue (10);
        if (engine->belowButtonNumbers->intValue() < 1)
            engine->belowButtonNumbers->setValue (1);
    }

    auto* columns = VirtualFaderColManager::getInstance();
    for (auto& [number, cuelist] : state.subCuelists)
    {
        if (number <= 0)
            continue;
        // Number 10 lands on page 1, column 10; 11 on page 2, column 1; 23 on page 3, column 3.
        // Without subtracting 1 first, 10 would fall on page 2.
        const int page = (number - 1) / 10 + 1;
        const int col = (number - 1) % 10 + 1;

        VirtualFaderCol* column = nullptr;
        for (auto* c : columns->getItemsArray())
            if (c->pageNumber->intValue() == page && c->colNumber->intValue() == col)
            {
                column = c;
                break;
            }

        if (column == nullptr)
        {
            column = columns->addItem (nullptr, var(), false);
            if (column == nullptr)
                continue;
            state.undo.wasCreated<VirtualFaderCol> (*columns, column);
            column->pageNumber->setValue (page);
            column->colNumber->setValue (col);
        }
        else
        {
            state.undo.aboutToChange (column);
        }

        column->targetId->setValue (0);
        column->fader.targetType->setValueWithData ("cuelist");
        column->fader.targetId->setValue (cuelist->getID());
        if (auto* mode = column->fader.getModeParameter ("cuelist"))
            mode->setValueWithData ("htpltplevel");

        // An existing first button is taken over, so repeated imports do not pile up buttons.
        auto* button = column->belowButtons.getItemAt (0);
        if (button == nullptr)
            button = column->belowButtons.addItem (nullptr, var(), false);
        if (button != nullptr)
        {
            button->targetType->setValueWithData ("cuelist");
            button->targetId->setValue (cuelist->getID());
            if (auto* mode = button->getModeParameter ("cuelist"))
                mode->setValueWithData ("flash");
        }
    }

    // Once for all columns, after their page and column numbers are set.
    columns->rebuildElementMap();
    VirtualFaderColGrid::postRebuildPage();
}
