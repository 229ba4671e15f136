#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>
#include "Definitions/Command/CommandValue.h"

class Cuelist;
class Cue;
class Fixture;
class FixtureType;
class Interface;

/** The console's one-shot bulk tools, gathered in one object that the engine
    adds after its managers: each tool is a section of parameters and a
    trigger that runs it once. None of its values is saved with a project.

    Threads: a trigger fired on any thread sets its tool's request flag and
    wakes the worker ("Assistant"), which serves every flag that is set, in a
    fixed order, until none is left, then sleeps until the next request. The
    worker changes the object tree only under a message-thread lock taken for
    itself, so deleting the Assistant (signal, then wait) never deadlocks with
    a running tool. The solo-pool palette runs on the message thread. */
class Assistant : public juce::BaseItem,
                  public juce::Thread
{
public:
    Assistant();
    ~Assistant() override;

    LUMIVAR_DECLARE_SINGLETON (Assistant)

    juce::String getTypeString() const override     { return "Assistant"; }
    /** Its name before it was called "Assistant": addresses saved with it still reach it. */
    bool hadShortName (const juce::String& name) const override;

    //==============================================================================
    // Sections, in construction order
    juce::ControllableContainer patchHelper { "Patch Helper" };
    juce::ControllableContainer paletteMaker { "Palette maker" };
    juce::ControllableContainer soloPoolMaker { "SoloPool palette maker" };
    juce::ControllableContainer mastersMaker { "Masters maker" };
    /** The values every master made by "Create Masters" gets a copy of. */
    CommandValueManager masterValues { "CommandValue" };
    juce::ControllableContainer typeSwapper { "Fixture Type Swapper" };
    juce::ControllableContainer midiMappings { "Midi mappings" };
    juce::ControllableContainer asciiSection { "ASCII import / export" };
    juce::ControllableContainer genericControls { "Generic controls" };

    // "Patch Helper"
    juce::TargetParameter* patchFixtureType = nullptr;
    juce::IntParameter* patchAmount = nullptr;
    juce::StringParameter* patchName = nullptr;
    juce::IntParameter* patchFirstId = nullptr;
    juce::BoolParameter* patchCreateGroup = nullptr;
    juce::TargetParameter* patchInterface = nullptr;
    juce::IntParameter* patchStartAddress = nullptr;
    juce::IntParameter* patchAddressInterval = nullptr;
    juce::Trigger* patchAddFixtures = nullptr;

    // "Palette maker"
    juce::IntParameter* paletteGroupId = nullptr;
    juce::IntParameter* paletteFirstPresetId = nullptr;
    juce::IntParameter* paletteLastPresetId = nullptr;
    juce::IntParameter* paletteTimingPresetId = nullptr;
    juce::IntParameter* paletteUseAnotherId = nullptr;
    juce::IntParameter* paletteId = nullptr;
    juce::StringParameter* paletteName = nullptr;
    juce::BoolParameter* paletteKeepUnused = nullptr;
    juce::Trigger* paletteCreate = nullptr;

    // "Masters maker"
    juce::IntParameter* mastersFirstGroupId = nullptr;
    juce::IntParameter* mastersLastGroupId = nullptr;
    juce::Trigger* mastersCreate = nullptr;

    // "SoloPool palette maker"
    juce::IntParameter* soloPoolId = nullptr;
    juce::IntParameter* soloPaletteId = nullptr;
    juce::StringParameter* soloPaletteName = nullptr;
    juce::Trigger* soloPaletteCreate = nullptr;

    // "Fixture Type Swapper"
    juce::TargetParameter* swapFrom = nullptr;
    juce::TargetParameter* swapTo = nullptr;
    juce::Trigger* swapChange = nullptr;

    // "ASCII import / export"
    juce::BoolParameter* asciiPatchs = nullptr;
    juce::BoolParameter* asciiCleanUnusedFixtures = nullptr;
    juce::BoolParameter* asciiGroups = nullptr;
    juce::BoolParameter* asciiGroupsAsPresets = nullptr;
    juce::BoolParameter* asciiCues = nullptr;
    juce::BoolParameter* asciiSubs = nullptr;
    juce::BoolParameter* asciiRespectCueNumber = nullptr;
    juce::BoolParameter* asciiEraseMainCuelist = nullptr;
    juce::BoolParameter* asciiTracking = nullptr;
    juce::TargetParameter* asciiChannelFixtureType = nullptr;
    juce::TargetParameter* asciiIntensityChannel = nullptr;
    juce::IntParameter* asciiMainSequenceId = nullptr;
    juce::Trigger* asciiImport = nullptr;

    // "Generic controls"
    juce::Trigger* offAllCuelists = nullptr;
    juce::Trigger* killAllCuelists = nullptr;
    juce::Trigger* stopAllEffects = nullptr;
    juce::Trigger* stopAllCarousels = nullptr;
    juce::IntParameter* randomSeed = nullptr;
    juce::Trigger* resetRandomSeed = nullptr;
    juce::Trigger* loadAllCuelists = nullptr;

    // "Midi mappings"
    juce::TargetParameter* midiInterface = nullptr;
    juce::EnumParameter* midiKind = nullptr;
    juce::IntParameter* midiTargetId = nullptr;
    juce::Trigger* midiCreate = nullptr;

    //==============================================================================
    /** Request flags: set by the firing thread, read and cleared by the worker. */
    std::atomic<bool> addFixturesPending { false }, groupPalettePending { false }, mastersPending { false },
                      typeSwapPending { false }, midiMappingsPending { false };

    /** Passes the worker has finished (each serves every flag it finds set);
        tests wait on it instead of on time. */
    std::atomic<int> servedPasses { 0 };

    /** The tools. Each reads its section when it starts and reports to the
        log under "Assistant". They may also be called on the message thread,
        where their message-thread lock is granted at once. */
    void addFixtures();
    void createGroupPalette();
    void createSoloPoolPalette();
    void createMasters();
    void swapFixtureTypes();
    void createMidiMappings();

    /** "Import": asks for one file ("Import an ASCII file", "*.asc") and
        imports it; cancelling does nothing. */
    void importAsciiFile();
    /** Imports a USITT ASCII file with the section's settings as they are,
        as the one undo step "Import ASCII file". Message thread. */
    void importAsciiFile (const juce::File& file);

    /** Asks an open inspector editor of the Assistant to rebuild itself. */
    void updateMidiControls();

    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    void run() override;

    /** The first ID from wanted upward that no cuelist holds, for a cuelist
        that received `received`; received itself when wanted is not above it. */
    static int paletteCuelistId (int wanted, int received);

private:
    void buildPatchHelper();
    void buildPaletteMaker();
    void buildMastersMaker();
    void buildSoloPoolMaker();
    void buildTypeSwapper();
    void buildAsciiSection();
    void buildGenericControls();
    void buildMidiMappings();

    /** Sets the flag and wakes (or starts) the worker. */
    void request (std::atomic<bool>& flag);
    /** Serves every set flag once, in the fixed order; true when one was set. */
    bool servePendingRequests();
    bool runGenericControl (juce::Controllable* c);

    // Patch maker steps
    bool patchIdsAreFree (int firstId, int amount);
    Fixture* makePatchedFixture (FixtureType* type, const juce::String& name, int id, Interface* itf, int address);

    // Palette steps
    Cuelist* addPaletteCuelist (int wantedId, const juce::String& name);
    bool keepPaletteCue (Cue* cue, bool keepUnused, bool hasGroup);

    /** Kept while its dialog is open (it is asynchronous). */
    std::unique_ptr<juce::FileChooser> asciiChooser;

    /** Waits on the worker's own event (woken by deletion); does nothing on
        another thread. False when the thread is asked to exit. */
    bool pauseWorker (int ms);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Assistant)
};
