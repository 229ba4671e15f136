/*
 * Reads a USITT ASCII lighting file and imports it line by line. read() loads the lines and looks
 * for a known keyword; run() then takes the lines over, copies the settings and passes each line
 * to readLine(). There a line is checked for damage and range, applyFirstWord() notes the open
 * block and the kind of line in the shared state, and route() uses these two words to pick the
 * patch, group, cue, sub or effect steps. Most lines mean something only under the header before
 * them, so they must be read in file order. finishRun() closes what is still open and adds the
 * collected objects.
 */
#include "AsciiImport.h"
#include "AsciiImportUndo.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "LVEngine.h"

using namespace juce;

namespace
{
    /** The target's container; a text set a moment ago may not be linked yet
        (the link is made on a later message), so the text is looked up too. */
    ControllableContainer* asciiImportTargetOf (TargetParameter* t)
    {
        if (auto* c = t->getLinkedContainer())
            return c;
        auto* root = t->rootContainer.get();
        const String address = t->stringValue();
        // A missing root or an empty address gives nullptr, which the casts in readSettings() pass
        // on as "not set".
        return root != nullptr && address.isNotEmpty() ? root->getContainerForAddress (address, true, false, true) : nullptr;
    }

    bool asciiImportIsOneOf (const String& word, std::initializer_list<const char*> words)
    {
        for (auto* w : words)
            if (word == w)
                return true;
        return false;
    }

    bool asciiImportIsPaletteHeader (const String& word)
    {
        return asciiImportIsOneOf (word, { "$INTENSITYPALETTE", "$FOCUSPALETTE", "$COLORPALETTE", "$BEAMPALETTE" });
    }

    /** A word of the format's own (not a manufacturer's "$$" extension). */
    bool asciiImportIsKeyword (const String& word)
    {
        return asciiImportIsOneOf (word, { "ENDDATA", "CLEAR", "CONSOLE", "IDENT", "MANUFACTURER", "PATCH", "SET",
                                           "$SEQUENCE", "$CUELIST", "CUE", "$CUE", "GROUP", "SUB", "$SUB", "CHAN",
                                           "DOWN", "FOLLOWON", "LINK", "PART", "TEXT", "UP", "$$WAIT", "$PERSONALITY",
                                           "$PARAMTYPE", "$PATCH", "$EFFECT", "$MASTERLINK", "$MASTPAGEITEM" })
               || asciiImportIsPaletteHeader (word);
    }

    /** Words that open a block: a refused one leaves no block open. */
    bool asciiImportOpensBlock (const String& word)
    {
        return asciiImportIsOneOf (word, { "CUE", "$CUE", "$SEQUENCE", "$CUELIST", "SUB", "$SUB", "GROUP", "$EFFECT",
                                           "$PATCH", "$PERSONALITY", "PATCH" })
               || asciiImportIsPaletteHeader (word);
    }
}

AsciiImport::AsciiImport (Assistant& settings, AsciiImportUndo& undo)
    : state (settings, undo)
{
}

// Writes only to source, not to the import's state, so a file can be refused before anything is
// changed.
bool AsciiImport::read (const File& file, Source& source)
{
    String error;
    if (! AsciiLine::readLines (file, source.lines, source.linesWithNul, error))
    {
        AsciiImportState::error ("ASCII: " + error + ", nothing imported");
        return false;
    }

    // One keyword at the start of any line is enough. Extension words such as "$$PARAM" do not
    // count, "$$WAIT" being the exception in the list.
    for (auto& l : source.lines)
        if (asciiImportIsKeyword (AsciiLine (l).word (0)))
            return true;

    AsciiImportState::error ("ASCII: no USITT ASCII keyword in " + file.getFullPathName() + ", nothing imported");
    return false;
}

void AsciiImport::run (Source source)
{
    // source is this method's own copy, so its lines can be swapped into the state without copying
    // them again.
    state.lines.swapWith (source.lines);
    state.linesWithNul.swapWith (source.linesWithNul);

    // Must come before startRun(), which already depends on state.subs.
    readSettings();
    startRun();
    for (int i = 0; i < state.lines.size(); ++i)
    {
        readLine (i);
    }
    finishRun();
}

void AsciiImport::readSettings()
{
    auto& a = state.assistant;
    state.patchs = a.asciiPatchs->boolValue();
    state.cleanUnusedFixtures = a.asciiCleanUnusedFixtures->boolValue();
    state.groups = a.asciiGroups->boolValue();
    state.groupsAsPresets = a.asciiGroupsAsPresets->boolValue();
    state.cues = a.asciiCues->boolValue();
    state.subs = a.asciiSubs->boolValue();
    state.respectCueNumber = a.asciiRespectCueNumber->boolValue();
    state.eraseMainCuelist = a.asciiEraseMainCuelist->boolValue();
    state.tracking = a.asciiTracking->boolValue();
    // Sequence numbers start at 1 here: a setting of 0 or below is read as 1.
    state.mainSequenceId = jmax (1, a.asciiMainSequenceId->intValue());
    // A target that is unset or of another type gives nullptr, so users of these two pointers must
    // check them.
    state.channelFixtureType = dynamic_cast<FixtureType*> (asciiImportTargetOf (a.asciiChannelFixtureType));
    state.intensityChannel = dynamic_cast<ChannelType*> (asciiImportTargetOf (a.asciiIntensityChannel));
}

void AsciiImport::startRun()
{
    // The whole file is searched before the first line is read, because the meaning of lines such
    // as "$MASTERLINK" depends on the console. The words may stand anywhere in a line.
    for (auto& l : state.lines)
        if (l.contains ("CONSOLE DLIGHT"))
            state.isDLight = true;

    AsciiImportState::info ("importing your ascii... please wait :)");
    state.dmxInterfaces = InterfaceManager::getInstance()->getDMXInterfaces();

    cues.setUpMainCuelist();

    if (state.isDLight && state.subs)
        subs.collectMasterPageItems();
}

// Refuses a line whose numbers exceed the import's limits, before the steps cast them from int64
// to int. Only upper limits are checked; numbers below 1 are left to the steps, as in
// groupHeader(). Words not listed here pass.
bool AsciiImport::isInRange (const AsciiLine& line) const
{
    const String& w = line.word (0);
    auto within = [&line] (int index, int64 bound) { return line.integerArg (index) <= bound; };
    auto everyOther = [&line] (int from, int step, int64 bound)
    {
        // In "PATCH 1 5 12 100 6 13 100", starting at 2 in steps of 3 checks the channels 5 and 6,
        // and starting at 3 checks the addresses 12 and 13. A number above the bound refuses the
        // whole line.
        for (int i = from; i < line.words.size(); i += step)
            if (line.integerArg (i) > bound)
                return false;
        return true;
    };
    constexpr int64 number = AsciiImportState::maxNumber, address = AsciiImportState::maxAddress,
                    size = AsciiImportState::maxEffectSize;

    bool ok = true;
    // Cue numbers can have decimals, hence the comparison with number + 1: with a limit of 1000,
    // 1000.5 would pass and 1001 would not. "CUE" has the cue number first and "$CUE" has it
    // second.
    if (w == "CUE")
        ok = line.word (1).getDoubleValue() < number + 1 && within (2, number);
    else if (w == "$CUE")
        ok = within (1, number) && line.word (2).getDoubleValue() < number + 1;
    else if (asciiImportIsOneOf (w, { "$SEQUENCE", "$CUELIST", "SUB", "$SUB", "GROUP", "$EFFECT" }) || asciiImportIsPaletteHeader (w))
        ok = within (1, number);
    else if (w == "CHAN" || w == "$$CHANMOVE")
        ok = everyOther (1, 2, number);
    else if (w == "PATCH")
        ok = everyOther (2, 3, number) && everyOther (3, 3, address);
    else if (w == "$PATCH")
        ok = within (1, number) && within (3, address);
    else if (w == "$$PARAM")
        ok = within (1, number);
    else if (w == "$$EFFECTCHAN")
        ok = within (2, number);
    else if (w == "$$CHANLIST")
        ok = everyOther (1, 1, number);
    else if (asciiImportIsOneOf (w, { "$$DIMENSIONS", "$$DATA", "$$STEPTIMES", "$$ACTION", "$$STEP" }))
        ok = within (1, size);
    else if (w == "$MASTPAGEITEM")
        ok = within (2, number) && within (4, number);
    else if (w == "$MASTERLINK")
        ok = within (5, number);

    if (! ok)
        AsciiImportState::error (AsciiLine::outOfRangeMessage (state.lineNumber, line.raw));
    return ok;
}

void AsciiImport::readLine (int index)
{
    // Messages count lines from 1, while linesWithNul holds indexes from 0. These must be in
    // ascending order for the binary search below.
    state.lineNumber = index + 1;
    const AsciiLine line (state.lines[index]);
    if (line.isSkipped())
        return;

    // A damaged line is refused whole; a block it would open stays closed,
    // so its lines do not go into the block before.
    const bool damaged = std::binary_search (state.linesWithNul.begin(), state.linesWithNul.end(), index);
    if (damaged)
        AsciiImportState::error (AsciiLine::nulMessage (state.lineNumber, line.raw));

    if (damaged || ! isInRange (line))
    {
        // With an empty section, route() finds no step for the lines that follow: after a refused
        // "CUE", a "CHAN" line is dropped. A refused line inside a block leaves the block open.
        if (asciiImportOpensBlock (line.word (0)))
            state.sectionKeyword = state.lineKeyword = String();
        return;
    }

    if (applyFirstWord (line))
        route (line);
}

// Keeps track of where the reading stands: sectionKeyword is the open block, lineKeyword the kind
// of the current line. Returns false if the line needs no routing.
bool AsciiImport::applyFirstWord (const AsciiLine& line)
{
    const String& w = line.word (0);
    // Used by words that open a block. "$SUB" and "$CUE" are stored as "SUB" and "CUE" so that
    // routing knows one name for each, while line.word (0) keeps the word as written.
    auto both = [this] (const String& keyword) { state.sectionKeyword = state.lineKeyword = keyword; };

    if (w == "ENDDATA")
        return false;

    if (asciiImportIsOneOf (w, { "CLEAR", "CONSOLE", "IDENT", "MANUFACTURER", "PATCH", "SET" }))
        both (w);
    else if ((w == "$SEQUENCE" || w == "$CUELIST") && line.words.size() >= 2)
    {
        both (w);
        // Effect uses still pending belong to the last cue, so they are handed over before the
        // sequence changes.
        effects.flushUses();
        cues.sequenceHeader (line);
    }
    else if (asciiImportIsOneOf (w, { "CUE", "GROUP", "SUB" }))
        both (w);
    else if (w == "$SUB")
        both ("SUB");
    else if (w == "$CUE")
        both ("CUE");
    else if (asciiImportIsOneOf (w, { "CHAN", "DOWN", "FOLLOWON", "LINK", "PART", "TEXT", "UP", "$$WAIT" }))
        state.lineKeyword = w;
    else if (w == "$PERSONALITY")
    {
        both (w);
        patch.startPersonality (line);
    }
    else if (w == "$PARAMTYPE")
    {
        // Handled here in full and without touching the keywords, so a block that is open stays
        // open.
        patch.defineParameterType (line);
        return false;
    }
    else if (w == "$PATCH")
    {
        both (w);
        patch.eosPatch (line);
    }
    else if (asciiImportIsPaletteHeader (w))
    {
        // The four palette kinds share one section; paletteHeader() tells them apart by the line's
        // first word.
        both ("$PALETTE");
        groups.paletteHeader (line);
    }
    else if (w == "$EFFECT")
    {
        both (w);
        effects.header (line);
    }
    else if (w.startsWith ("$$"))
        state.lineKeyword = w;
    else if (w == "$MASTERLINK" && state.isDLight && state.sectionKeyword == "CUE")
        state.lineKeyword = w;
    else if (! w.startsWithChar ('$'))
        state.lineKeyword = String();
    else
        both (w);
    // An unknown plain word has only cleared lineKeyword, so its block goes on. An unknown "$"
    // word has opened a section that route() ignores, which ends the block before it.
    return true;
}

// Takes the level and time lines that cues, subs and group masters have in common and gives them
// to the cue steps, with mode telling which of the three it is. Returns false if the line is of
// another kind or there is no cue to fill, and route() then goes on.
bool AsciiImport::routeValueLine (const AsciiLine& line)
{
    Cue* target = nullptr;
    auto mode = AsciiCueSteps::Target::cue;
    const String& section = state.sectionKeyword;
    if (section == "SUB" && state.subs)
    {
        target = state.currentSubCue;
        mode = AsciiCueSteps::Target::sub;
    }
    else if (state.isDLight && section == "GROUP" && state.currentGroupMasterCue != nullptr)
    {
        // Levels under a group master go into its cue and are not passed on to groupLine(), which
        // still gets the "TEXT" line.
        target = state.currentGroupMasterCue;
        mode = AsciiCueSteps::Target::groupMaster;
    }
    else if (section == "CUE" && state.cues)
    {
        target = state.currentCue;
    }

    const String& k = state.lineKeyword;
    // A "$$PARAM" line needs at least a channel, a type and a value, as in "$$PARAM 5 1 128",
    // which makes four words.
    if (target == nullptr || ! (k == "UP" || k == "DOWN" || k == "CHAN" || (k == "$$PARAM" && line.words.size() >= 4)))
        return false;

    cues.valueLine (line, target, mode);
    return true;
}

void AsciiImport::route (const AsciiLine& line)
{
    const String& section = state.sectionKeyword;
    const String& k = state.lineKeyword;

    // Tried first, since the sections below would otherwise receive these lines as their own.
    if (routeValueLine (line))
        return;

    if (section == "PATCH")
    {
        if (k == "PATCH" && state.patchs)
            patch.usittPatch (line);
    }
    else if (section == "$SEQUENCE" || section == "$CUELIST")
    {
        // The header itself was dealt with in applyFirstWord(), so only the name is left to read.
        if (k == "TEXT" && state.cues)
            cues.sequenceText (line);
    }
    else if (section == "CUE")
    {
        if (state.cues)
            cues.cueLine (line, effects, subs);
    }
    else if (section == "SUB")
    {
        if (state.subs)
            subs.subLine (line);
    }
    else if (section == "GROUP")
    {
        // Group lines are let through for D::Light subs even with groups switched off;
        // groupHeader() then makes no group or preset.
        if (state.groups || state.groupsAsPresets || (state.isDLight && state.subs))
        {
            if (k == "GROUP")
                groups.groupHeader (line, subs);
            else
                groups.groupLine (line, subs);
        }
    }
    else if (section == "$EFFECT")
        effects.blockLine (line);
    else if (section == "$PERSONALITY")
        patch.personalityLine (line);
    else if (section == "$PATCH")
        patch.eosPatchLine (line);
    else if (section == "$PALETTE")
        groups.paletteLine (line);
}

void AsciiImport::finishRun()
{
    // An effect block is built when the next "$EFFECT" arrives, and the last one has no next, so
    // it is built here. The last cue's pending uses are flushed for the same reason.
    effects.buildObjects();
    effects.flushUses();
    subs.resolveMasterLinks();
    subs.resolvePageItemsOrCountSubs();
    subs.assignFaders();
    groups.addNewGroups();
    patch.addNewFixtures();
    patch.removeUnusedFixtures();
    if (state.mainCuelist != nullptr)
    {
        // The conductor id is recorded before setAsMainConductor() so that undo has the earlier
        // one.
        if (auto* engine = LVEngine::getConsoleEngine())
            state.undo.aboutToSet (engine->conductorId);
        state.mainCuelist->setAsMainConductor();
    }
    // Stays last, once new fixtures have been added and unused ones dealt with.
    patch.refreshFixtures();
}
