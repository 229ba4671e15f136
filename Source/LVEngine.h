#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "ExchangeFile.h"

class Cue;
class Cuelist;

/** The console's project: the framework's engine with the console's settings
    containers, its twenty-six managers in their fixed order, the project file
    keys in the console's order, loading and clearing around the engine thread,
    exchange files and the built-in content of a new project.

    One exists per run, made by the application's start-up hook; everything
    here runs on the message thread. */
class LVEngine : public juce::Engine
{
public:
    LVEngine();
    ~LVEngine() override;

    /** The main engine as the console's engine; null before start-up and after shutdown. */
    static LVEngine* getConsoleEngine();

    /** Appends one tap interval (ms) to a tap-tempo history, keeps the last
        "Tap tempo history" entries (8 without a console engine) and returns
        their mean. */
    static double addTapInterval (juce::Array<double>& history, double interval);

    //==============================================================================
    // Settings containers, in their creation order.
    juce::ControllableContainer uiSettings { "UI Settings" };
    juce::ControllableContainer virtualPlaybacksSettings { "Virtual Playbacks Settings" };
    juce::ControllableContainer genericProjectSettings { "Generic Project Settings" };
    juce::ControllableContainer conductorInfosSettings { "Conductor infos Settings" };
    juce::ControllableContainer colorPickerSettings { "Color Picker Settings" };
    juce::ControllableContainer trackerSettings { "Tracker Settings" };
    juce::ControllableContainer cuelistLoadWindowSettings { "Cuelist load window" };
    juce::ControllableContainer dmxTesterSettings { "DMX Tester window" };
    juce::ControllableContainer layoutViewerSettings { "Layout Viewer" };

    // "Generic Project Settings"
    juce::IntParameter* tapTempoHistory = nullptr;
    juce::IntParameter* defaultPresetId = nullptr;
    juce::IntParameter* multiThread = nullptr;

    // "Virtual Playbacks Settings"
    juce::EnumParameter* fadersSelectionMode = nullptr;
    juce::IntParameter* buttonCols = nullptr;
    juce::IntParameter* buttonRows = nullptr;
    juce::IntParameter* faderCols = nullptr;
    juce::IntParameter* rotaryNumber = nullptr;
    juce::IntParameter* aboveButtonNumbers = nullptr;
    juce::IntParameter* faderSize = nullptr;
    juce::IntParameter* belowButtonNumbers = nullptr;

    // "UI Settings"
    juce::IntParameter* encodersNumber = nullptr;
    juce::FloatParameter* encodersScale = nullptr;
    juce::IntParameter* gridColumns = nullptr;
    juce::IntParameter* gridRows = nullptr;
    juce::FloatParameter* gridScale = nullptr;
    juce::IntParameter* encoderBigOffset = nullptr;

    // "Conductor infos Settings"
    juce::IntParameter* conductorId = nullptr;
    juce::IntParameter* mainFontSize = nullptr;
    juce::IntParameter* textFontSize = nullptr;
    juce::ColorParameter* currentCueColor = nullptr;
    juce::ColorParameter* nextCueColor = nullptr;
    juce::IntParameter* cuelistSheetFontSize = nullptr;

    // "Color Picker Settings": red, green, blue, white, amber, UV, cyan,
    // magenta, yellow, hue, saturation, in that order.
    static constexpr int numColorPickerTargets = 11;
    juce::TargetParameter* colorPickerTargets[numColorPickerTargets] {};

    // "Tracker Settings"
    juce::TargetParameter* trackerIntensityChannel = nullptr;
    juce::TargetParameter* trackerPanChannel = nullptr;
    juce::TargetParameter* trackerTiltChannel = nullptr;

    // "Cuelist load window"
    juce::IntParameter* cuelistLoadWindowWidth = nullptr;
    juce::IntParameter* cuelistLoadWindowHeight = nullptr;
    juce::IntParameter* cuelistLoadButtonsPerLine = nullptr;
    juce::IntParameter* cuelistLoadButtonHeight = nullptr;

    // "DMX Tester window" and "Layout Viewer"
    juce::TargetParameter* dmxTesterInterface = nullptr;
    juce::TargetParameter* layoutViewerLayout = nullptr;

    //==============================================================================
    /** What a settings change asks of the panels that depict it. */
    enum class PanelRefresh
    {
        none,
        encodersLayout,         // "Encoders scale"
        encodersRebuild,        // "Encoders number"
        gridCells,              // "Grid rows"
        gridLayout,             // "Grid Columns", "Grid scale"
        virtualButtonGrid,      // "Button cols", "Button rows"
        virtualFaderGrid,       // the fader column layout
        conductorCuelist,       // "Conductor ID"
        conductorStyle          // fonts and colours of the conductor panels
    };

    PanelRefresh getPanelRefreshFor (juce::Parameter* p) const;

    /** The panels install their refresh here; null while they do not exist. */
    std::function<void (PanelRefresh)> refreshPanels;

    void onParameterValueChanged (juce::Parameter* p) override;
    void onDescendantControllableChanged (juce::ControllableContainer* cc, juce::Controllable* c) override;
    void controllableStateChanged (juce::Controllable* c) override;

    //==============================================================================
    // Project document hooks
    juce::var getJSONData (bool includeNonOverriden = false) override;
    void loadProjectData (juce::var data, juce::ProgressTask* loadingTask) override;
    void clearProject() override;
    void setupNewSession() override;
    juce::String getOldestCompatibleVersion() override    { return "1.0.0"; }

    //==============================================================================
    // The console's managers: one row per kind (LVEngine.cpp) says how each
    // walk of the engine reaches it.

    /** The walks over the managers. */
    enum class ManagerWalk
    {
        child,              // children of the engine, in the tree's order
        save,               // keys of the project file
        load,               // load order
        loadStep,           // the progress steps of a load, in creation order
        clear,              // a project clear empties them in this order
        exchangeExport,     // keys of an exchange file
        exchangeImport,     // the order an exchange file is read in
        shutdown            // deleted at shutdown, before the services
    };

    /** One manager kind. */
    struct ManagerKind
    {
        /** How the engine reaches the manager (a null function: not at all). */
        struct Access
        {
            /** The singleton, created on request; null once deleted. */
            juce::ControllableContainer* (*get) (bool create) = nullptr;
            void (*deleteInstance)() = nullptr;
            /** Adds exchange items, undoable, as a project load would make them. */
            void (*addImported) (const juce::var& list) = nullptr;
        };

        /** A kind's place in each walk, compared only (gaps leave room for a
            new kind between two); -1: not in that walk. */
        struct Ranks { int child, save, load, loadStep, clear, exchangeExport, exchangeImport, shutdown; };

        Access access;
        const char* key;        // project and exchange files; null: not saved
        const char* loadStep;   // progress step of a load
        Ranks ranks;

        int rankIn (ManagerWalk walk) const;
    };

    /** The kinds that take part in a walk, in its order. */
    static juce::Array<const ManagerKind*> getManagerKinds (ManagerWalk walk);

    /** Deletes the console's process-wide services in shutdown order: the
        managers, the device layers and the Brain last. Also what a test
        process calls before JUCE's leak detector counts what is left. */
    static void deleteSharedServices();
    /** The kind saved under the key, null when none. */
    static const ManagerKind* findManagerKind (const juce::String& key);

    /** The short names of the managers in the project file's order. */
    static juce::StringArray getProjectManagerKeys();
    /** The progress step names of a load, in the order they are created. */
    static juce::StringArray getLoadStepNames();

    /** The project's managers as children of this engine, in their fixed order. */
    juce::Array<juce::ControllableContainer*> getManagerChildren (bool create);

    /** Export and import of exchange files. */
    ExchangeFile exchange { *this };

    //==============================================================================
    // New project
    /** The built-in content, as exchange data; the default DMX interface is
        made by the interface manager itself. */
    static juce::var buildDefaultContent();
    /** Fills the project with the built-in content, without undo step and
        without marking the document changed. */
    void fillWithDefaultContent();

    /** Points the colour-picker and tracker targets at the channel types of
        their default names (those that exist). */
    void assignDefaultChannelTargets();

    //==============================================================================
    // Selected cues (not owned)
    juce::Array<Cue*> selectedCues;
    /** Mode 0 selects the cue alone, 1 toggles it, 2 adds the cues of its
        cuelist numbered after the last selected one up to it (the cue alone
        when the last selected cue is of another cuelist or there is none). */
    void selectCue (Cue* cue, int mode);
    void clearCueSelection();
    /** Every cue of the cuelist, in its order; empty for null. */
    void selectCuelistCues (Cuelist* cuelist);
    /** A cue that goes away leaves the list; its destructor calls this. */
    void cueDeleted (Cue* cue);

private:
    void createSettingsParameters();
    void addManagersAsChildren();
    void resetSettingsOnClear();
    void listen (juce::Parameter* p);

    void holdBrainStill (bool forLoading);

    /** The cuelist sheet and the cue chooser, with the hooks that reach them. */
    void createConductorViews();
    static void deleteConductorViews();
    void refreshConductorViews (PanelRefresh refresh);
    bool extendCueSelectionTo (Cue* cue);
    void showCueSelection();
    void releaseBrain (bool forLoading);

    juce::Array<juce::Parameter*> listenedParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LVEngine)
};
