/*
 * Offers the show-building tools as sections of parameters and triggers, and runs them when a
 * trigger fires. Changes arrive in onDescendantControllableChangedInternal, which takes one of
 * three routes: it raises a pending flag for the worker thread, posts the call to the message
 * thread, or calls the Brain directly. The worker sleeps until request() wakes it and serves the
 * raised flags in a fixed order. The ASCII import stays on the message thread and runs inside an
 * undo action where one is available.
 */
#include "Assistant.h"
#include "Brain.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Assistant/Ascii/AsciiImport.h"
#include "Definitions/Assistant/Ascii/AsciiImportUndo.h"

using namespace juce;
using namespace ParameterFactory;

LUMIVAR_IMPLEMENT_SINGLETON (Assistant)

namespace
{
    constexpr int assistantMaxInt = std::numeric_limits<int>::max();

    /** A container target listing the direct children of root. */
    TargetParameter* assistantAddTarget (ControllableContainer& section, const String& name, const String& desc,
                                         ControllableContainer* root)
    {
        auto* t = new TargetParameter (name, desc, "", root);
        t->targetType = TargetParameter::CONTAINER;
        t->searchLevel = 0;
        section.addControllable (t);
        return t;
    }

    BoolParameter* assistantAddSwitch (ControllableContainer& section, const String& name, const String& desc, bool def)
    {
        auto* p = new BoolParameter (name, desc, def);
        section.addControllable (p);
        return p;
    }
}

// Builds the sections only; the worker thread is not started here but by the first request(), so
// an assistant whose tools are not used has no running thread.
Assistant::Assistant()
    : BaseItem ("Assistant", true),
      Thread ("Assistant")
{
    removableByUser = false;

    updateMidiControls();
    buildPatchHelper();
    buildPaletteMaker();
    buildMastersMaker();
    buildSoloPoolMaker();
    buildTypeSwapper();
    buildAsciiSection();
    buildGenericControls();
    buildMidiMappings();
    updateMidiControls();
}

Assistant::~Assistant()
{
    // A tool waiting for the message-thread lock gives up on the signal (its
    // lock is taken for this thread), so waiting here cannot deadlock.
    signalThreadShouldExit();
    // An idle worker sleeps in run() without a timeout. The exit signal alone does not wake it,
    // and the endless wait below would then never return.
    notify();
    waitForThreadToExit (-1);
}

bool Assistant::hadShortName (const String& name) const
{
    return name.equalsIgnoreCase ("derirozIrevirurUruvivuVudivized");
}

//==============================================================================
void Assistant::buildPatchHelper()
{
    // Amount and first ID stop at 1, but the two address fields take any int, so the tool behind
    // the trigger has to expect zero and negative values.
    auto& s = patchHelper;
    patchFixtureType = assistantAddTarget (s, "Fixture type", "", FixtureTypeManager::getInstance());
    patchAmount = addInteger (s, "Amount", "", 1, 1, assistantMaxInt);
    patchName = addString (s, "Fixture name", "");
    patchFirstId = addInteger (s, "First ID", "", 1, 1, assistantMaxInt);
    patchCreateGroup = assistantAddSwitch (s, "Create Group", "Create a group with added fixtures", true);
    patchInterface = new TargetParameter ("Interface", "", "", InterfaceManager::getInstance());
    InterfaceManager::setUpDMXInterfaceTarget (patchInterface);
    s.addControllable (patchInterface);
    patchStartAddress = addInteger (s, "Start Address", "", 1, std::numeric_limits<int>::min(), assistantMaxInt);
    patchAddressInterval = addInteger (s, "Address Interval", "", 1, std::numeric_limits<int>::min(), assistantMaxInt);
    patchAddFixtures = s.addTrigger ("Add Fixtures", "Add desired fixtures");
    addChildContainer (&s);
}

// Unlike the group IDs of the masters section, the IDs here may be 0, which the descriptions below
// define as none or automatic for some of them.
void Assistant::buildPaletteMaker()
{
    auto& s = paletteMaker;
    paletteGroupId = addInteger (s, "Group ID", "", 1, 0, assistantMaxInt);
    paletteFirstPresetId = addInteger (s, "First Preset ID", "", 1, 0, assistantMaxInt);
    paletteLastPresetId = addInteger (s, "Last Preset ID", "", 0, 0, assistantMaxInt);
    paletteTimingPresetId = addInteger (s, "Timing Preset ID", "0 means none", 0, 0, assistantMaxInt);
    paletteUseAnotherId = addInteger (s, "Use another ID", "The palette will fill this preset's another id with the one selected", 0, 0, assistantMaxInt);
    paletteId = addInteger (s, "Palette ID", "Id for your palette, if already taken, search for a number above. Leave at 0 for auto number.", 0, 0, assistantMaxInt);
    paletteName = addString (s, "Palette Name", "Name your palette here, leave empty to have an auto name");
    paletteKeepUnused = assistantAddSwitch (s, "Keep unused presets", "If checked, all presets will have a cue, even if the preset has no target in the group", false);
    paletteCreate = s.addTrigger ("Create Palette", "create a new cuelist with selected group and presets");
    addChildContainer (&s);
}

void Assistant::buildMastersMaker()
{
    auto& s = mastersMaker;
    mastersFirstGroupId = addInteger (s, "First group ID", "", 1, 1, assistantMaxInt);
    mastersLastGroupId = addInteger (s, "Last group ID", "", 1, 1, assistantMaxInt);
    s.addChildContainer (&masterValues);
    mastersCreate = s.addTrigger ("Create Masters", "create a master cuelist for each group with these values");
    addChildContainer (&s);
}

// This trigger does not raise a pending flag like the other makers: createSoloPoolPalette is
// posted to the message thread.
void Assistant::buildSoloPoolMaker()
{
    auto& s = soloPoolMaker;
    soloPoolId = addInteger (s, "Pool ID", "", 1, 0, assistantMaxInt);
    soloPaletteId = addInteger (s, "Palette ID", "Id for your soloPalette, if already taken, search for a number above. Leave at 0 for auto number.", 0, 0, assistantMaxInt);
    soloPaletteName = addString (s, "Palette Name", "Name your soloPalette here, leave empty to have an auto name");
    soloPaletteCreate = s.addTrigger ("Create Palette", "Create a new cuelist with selected soloPool");
    addChildContainer (&s);
}

void Assistant::buildTypeSwapper()
{
    auto& s = typeSwapper;
    swapFrom = assistantAddTarget (s, "Replace fixtures", "", FixtureTypeManager::getInstance());
    swapTo = assistantAddTarget (s, "With this", "", FixtureTypeManager::getInstance());
    swapChange = s.addTrigger ("Change fixtures", "Replace all fixtures of first type with the second one");
    addChildContainer (&s);
}

// These controls hold settings only. AsciiImport is handed the assistant itself and runs when the
// Import trigger has led to a file, so changing a switch starts nothing.
void Assistant::buildAsciiSection()
{
    auto& s = asciiSection;
    asciiPatchs = assistantAddSwitch (s, "Patchs", "Do you want to import or export patch ?", true);
    asciiCleanUnusedFixtures = assistantAddSwitch (s, "Clean unused fixtures", "Remove imported fixtures not used in cues, groups, presets or other selections", false);
    asciiGroups = assistantAddSwitch (s, "Groups", "Do you want to import or export groups ?", true);
    asciiGroupsAsPresets = assistantAddSwitch (s, "Groups as presets", "If checked, the values stored in GROUP commands will be saved as new presets", true);
    asciiCues = assistantAddSwitch (s, "Cues", "Do you want to import or export cues ?", true);
    asciiSubs = assistantAddSwitch (s, "Subs", "Do you want to import or export subs ?", true);
    asciiRespectCueNumber = assistantAddSwitch (s, "Respect cue number", "If checked, the cues will be ordered by cue ID, if not, they will be ordered by step number", true);
    asciiEraseMainCuelist = assistantAddSwitch (s, "Erase main cuelist", "If not checked, the current cuelist will be updated with ascii values", false);
    asciiTracking = assistantAddSwitch (s, "Tracking", "if checked, I'll import as if ascii was exported with tracking", false);

    asciiChannelFixtureType = assistantAddTarget (s, "Channel Fixture type", "Fixture used for ascii import/export", FixtureTypeManager::getInstance());
    asciiChannelFixtureType->containerFilter = [] (ControllableContainer* cc) { return dynamic_cast<FixtureType*> (cc) != nullptr; };
    asciiIntensityChannel = assistantAddTarget (s, "Intensity Channel", "Channel used as intensity for ascii import/export", ChannelFamilyManager::getInstance());
    // Channel types lie deeper than the manager's direct children, which is all that the level 0
    // from assistantAddTarget would list. The filter then keeps the containers passed on the way
    // down from being offered.
    asciiIntensityChannel->searchLevel = 2;
    asciiIntensityChannel->containerFilter = [] (ControllableContainer* cc) { return dynamic_cast<ChannelType*> (cc) != nullptr; };

    asciiMainSequenceId = addInteger (s, "Main Sequence ID", "Sequence to export or to import in", 1, 1, assistantMaxInt);
    asciiImport = s.addTrigger ("Import", "Click to import a file");
    addChildContainer (&s);
}

void Assistant::buildGenericControls()
{
    auto& s = genericControls;
    offAllCuelists = s.addTrigger ("Off all cuelists", "");
    killAllCuelists = s.addTrigger ("Kill all cuelists", "");
    stopAllEffects = s.addTrigger ("Stop all effects", "");
    stopAllCarousels = s.addTrigger ("Stop all carousels", "");
    // Changing the seed has no effect by itself; it is read when the reset trigger fires.
    randomSeed = addInteger (s, "Random seed", "", 0, 0, assistantMaxInt);
    resetRandomSeed = s.addTrigger ("Reset random seed", "");
    loadAllCuelists = s.addTrigger ("Load all cuelists", "");
    addChildContainer (&s);
}

void Assistant::buildMidiMappings()
{
    auto& s = midiMappings;
    midiInterface = new TargetParameter ("Interface", "MIDI interface to fill; none makes a new one", "", InterfaceManager::getInstance());
    InterfaceManager::setUpMIDIInterfaceTarget (midiInterface);
    s.addControllable (midiInterface);

    // Only the kinds whose mappings the tool can make.
    midiKind = new EnumParameter ("Kind", "Kind of object the mappings drive");
    midiKind->addOption ("Cuelist", "Cuelist")->addOption ("Effect", "Effect")->addOption ("Carousel", "Carousel");
    s.addControllable (midiKind);

    midiTargetId = addInteger (s, "ID", "ID of the object every mapping drives", 1, 0, assistantMaxInt);
    midiCreate = s.addTrigger ("Create Mappings", "Create one MIDI mapping per action of the kind, aimed at the ID");
    addChildContainer (&s);
}

// Posts an event asking for an editor rebuild, so the editor follows after this call and not
// during it.
void Assistant::updateMidiControls()
{
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED, this);
}

//==============================================================================
void Assistant::onDescendantControllableChangedInternal (ControllableContainer*, Controllable* c)
{
    // Tells the controls apart by their pointers. A control that is no trigger, such as a name or
    // an ID, falls through to runGenericControl, matches nothing there and is ignored.
    if (c == nullptr)
        return;

    if (c == patchAddFixtures)          request (addFixturesPending);
    else if (c == paletteCreate)        request (groupPalettePending);
    else if (c == soloPaletteCreate)
    {
        // The posted call may run after the assistant is gone. The weak reference then yields null
        // and nothing happens, where a captured this would dangle.
        WeakReference<ControllableContainer> self (this);
        MessageManager::callAsync ([self]
        {
            if (auto* a = dynamic_cast<Assistant*> (self.get()))
                a->createSoloPoolPalette();
        });
    }
    else if (c == asciiImport)
    {
        WeakReference<ControllableContainer> self (this);
        MessageManager::callAsync ([self]
        {
            if (auto* a = dynamic_cast<Assistant*> (self.get()))
                a->importAsciiFile();
        });
    }
    else if (c == mastersCreate)        request (mastersPending);
    else if (c == swapChange)           request (typeSwapPending);
    else if (c == midiCreate)           request (midiMappingsPending);
    else if (c == midiKind)             updateMidiControls();
    else                                runGenericControl (c);
}

// Calls the Brain at once, on the thread that reported the change. False means that the control is
// none of these triggers or that there is no Brain, which is looked up without creating one.
bool Assistant::runGenericControl (Controllable* c)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return false;

    if (c == offAllCuelists)            brain->offAllCuelists();
    else if (c == killAllCuelists)      brain->killAllCuelists();
    else if (c == stopAllEffects)       brain->stopAllEffects();
    else if (c == stopAllCarousels)     brain->stopAllCarousels();
    else if (c == resetRandomSeed)      brain->resetRandomSeed (randomSeed->intValue());
    else if (c == loadAllCuelists)      brain->loadAllCuelistsInProgrammer();
    else                                return false;
    return true;
}

// The flag goes up before the wake-up, so a woken worker finds it. It holds a single request: two
// triggers before the worker gets to it lead to one run. When the thread has just been started,
// the extra notify costs at most one empty pass.
void Assistant::request (std::atomic<bool>& flag)
{
    flag = true;
    if (! isThreadRunning())
        startThread();
    notify();
}

void Assistant::run()
{
    // The flags are tested again after every pass: a request made while a
    // tool runs is served without a further trigger, and the event keeps a
    // notify that came between the test and the wait.
    while (! threadShouldExit())
        if (! servePendingRequests())
            wait (-1);
}

// Makes one pass over the flags and tells run() whether there was work; false sends it to sleep.
// The table fixes the order, so fixtures requested together with a palette are added first. A new
// worker tool needs a row here as well as its flag.
bool Assistant::servePendingRequests()
{
    struct Step { std::atomic<bool>* flag; void (Assistant::*tool)(); };
    const Step steps[] = { { &addFixturesPending, &Assistant::addFixtures },
                           { &groupPalettePending, &Assistant::createGroupPalette },
                           { &mastersPending, &Assistant::createMasters },
                           { &typeSwapPending, &Assistant::swapFixtureTypes },
                           { &midiMappingsPending, &Assistant::createMidiMappings } };

    bool served = false;
    for (auto& step : steps)
    {
        // Checked between tools too, so that closing does not have to wait for those still
        // pending.
        if (threadShouldExit())
            break;
        // Reads and clears the flag in one step before the tool runs. A request made during the
        // run raises it again and is served in the next pass; clearing it afterwards would lose
        // that request.
        if (step.flag->exchange (false))
        {
            served = true;
            (this->*step.tool)();
        }
    }

    // Counts passes with work, not tools: two tools served in one pass add 1.
    if (served)
        ++servedPasses;
    return served;
}

// Lets a tool pause and learn whether to go on; false means the thread is to end. On another
// thread there is no pause. A request arriving meanwhile cuts the pause short, but is not lost, as
// its flag stays up for the next pass.
bool Assistant::pauseWorker (int ms)
{
    if (Thread::getCurrentThread() == this)
        wait (ms);
    return ! threadShouldExit();
}

//==============================================================================
void Assistant::importAsciiFile()
{
    if (! WindowRequests::mayOpen ("Assistant", "the file chooser \"Import an ASCII file\""))
        return;
    // Kept in a member because launchAsync returns at once and the chooser has to live until its
    // callback.
    asciiChooser = std::make_unique<FileChooser> ("Import an ASCII file", File::getCurrentWorkingDirectory(), "*.asc", true);
    WeakReference<ControllableContainer> self (this);
    asciiChooser->launchAsync (FileBrowserComponent::openMode | FileBrowserComponent::canSelectFiles,
                               [self] (const FileChooser& chooser)
    {
        const File f = chooser.getResult();
        // A cancelled dialog gives an empty File, which is no choice.
        if (auto* a = dynamic_cast<Assistant*> (self.get()); a != nullptr && f != File())
            a->importAsciiFile (f);
    });
}

// Imports the file as one undo step where possible. The action sets ran as it performs, so the end
// of this method can tell whether the import still has to be run directly.
void Assistant::importAsciiFile (const File& file)
{
    // Read first: a file refused or with nothing to import leaves the
    // project and its undo history as they were.
    auto source = std::make_shared<AsciiImport::Source>();
    if (! AsciiImport::read (file, *source))
        return;

    WeakReference<ControllableContainer> self (this);
    // Shared and not a plain local, because the action holding the callback may stay in the undo
    // history after this method has returned.
    auto ran = std::make_shared<bool> (false);
    auto* action = new AsciiImportUndo ([self, source, ran] (AsciiImportUndo& undo)
    {
        *ran = true;
        // The run moves the lines out of source, so source serves one import only.
        if (auto* a = dynamic_cast<Assistant*> (self.get()))
            AsciiImport (*a, undo).run (std::move (*source));
    });
    // performAction takes over the action. Without an undo master it is deleted here, while source
    // and ran live on through the local pointers and can still be used below.
    if (auto* um = UndoMaster::getInstance())
        um->performAction ("Import ASCII file", action);
    else
        delete action;

    // No undo master, or a project file is loading (the action is dropped
    // unperformed): the import runs all the same, without its undo step.
    if (! *ran)
    {
        // Gives AsciiImport the undo object it expects, but with no callback and no place in the
        // history; it ends with this block.
        AsciiImportUndo unrecorded (nullptr);
        AsciiImport (*this, unrecorded).run (std::move (*source));
    }
}
