#include "LVEngine.h"

#include <climits>

#include "Brain.h"
#include "ExchangeIdRemapper.h"
#include "GDTF/GDTFImporter.h"

#include "Common/DMX/DMXManager.h"
#include "Common/DMX/device/ArtnetSocket.h"
#include "Common/Serial/SerialManager.h"

#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Fixture/FixtureManager.h"

#include "UI/InputPanel.h"
#include "Definitions/Encoders/Encoders.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Preset/PresetManager.h"
#include "Definitions/Command/CommandManager.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/CurvePreset/CurvePresetManager.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"
#include "Definitions/LVPathPreset/LVPathPresetManager.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Stamp/StampManager.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/Tracker/TrackerManager.h"
#include "Definitions/SelectionMaster/SelectionMasterManager.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"
#include "Definitions/Layout/LayoutManager.h"
#include "Definitions/Bundle/BundleManager.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "Definitions/Assistant/Assistant.h"

using namespace juce;

namespace
{
    constexpr int maxInt = INT_MAX;
    constexpr int brainStopTimeoutMs = 40;
    constexpr int shutdownStopTimeoutMs = 100;

    /** One project manager: its key in project and exchange files, and the
        manager itself (created on request; null once deleted). */
    struct ManagerSlot
    {
        const char* key;
        ControllableContainer* (*get) (bool create);
    };

    template <class M>
    ControllableContainer* managerOf (bool create)
    {
        return create ? static_cast<ControllableContainer*> (M::getInstance())
                      : static_cast<ControllableContainer*> (M::getInstanceWithoutCreating());
    }

    // Every manager the project file and the exchange files carry, by key.
    const std::vector<ManagerSlot>& allManagerSlots()
    {
        static const std::vector<ManagerSlot> slots {
            { "interfaces", managerOf<InterfaceManager> },
            { "fixtureType", managerOf<FixtureTypeManager> },
            { "channelFamilies", managerOf<ChannelFamilyManager> },
            { "group", managerOf<GroupManager> },
            { "preset", managerOf<PresetManager> },
            { "fixture", managerOf<FixtureManager> },
            { "command", managerOf<CommandManager> },
            { "cuelist", managerOf<CuelistManager> },
            { "programmer", managerOf<ProgrammerManager> },
            { "curvePreset", managerOf<CurvePresetManager> },
            { "timingPreset", managerOf<TimingPresetManager> },
            { "lVPathPreset", managerOf<LVPathPresetManager> },
            { "effect", managerOf<EffectManager> },
            { "stamp", managerOf<StampManager> },
            { "carousel", managerOf<CarouselManager> },
            { "mapper", managerOf<MapperManager> },
            { "tracker", managerOf<TrackerManager> },
            { "multiplicators", managerOf<MultiplicatorManager> },
            { "virtualButton", managerOf<VirtualButtonManager> },
            { "virtualFaderCol", managerOf<VirtualFaderColManager> },
            { "2dPlans", managerOf<LayoutManager> },
            { "bundle", managerOf<BundleManager> },
            { "selectionMaster", managerOf<SelectionMasterManager> },
        };
        return slots;
    }

    /** A manager's saved object counts only when it holds more than the view
        state every manager writes (offset and zoom at their defaults): an
        empty manager leaves no key in the project file. */
    bool hasSomethingToSave (const var& json)
    {
        auto* o = json.getDynamicObject();
        if (o == nullptr)
            return false;

        for (auto& p : o->getProperties())
        {
            if (p.name == Identifier ("viewZoom") && (double) p.value == 1.0)
                continue;
            if (p.name == Identifier ("viewOffset"))
                if (auto* a = p.value.getArray(); a != nullptr && a->size() == 2 && (int) a->getReference (0) == 0 && (int) a->getReference (1) == 0)
                    continue;
            return true;
        }
        return false;
    }

    ControllableContainer* managerForKey (const String& key, bool create = false)
    {
        for (auto& s : allManagerSlots())
            if (key == s.key)
                return s.get (create);
        return nullptr;
    }

    // Load order, with the progress step of each manager.
    struct LoadStep { const char* step; const char* key; };
    const std::vector<LoadStep>& loadSteps()
    {
        static const std::vector<LoadStep> steps {
            { "Interfaces", "interfaces" },
            { "SubFixture Param Types", "channelFamilies" },
            { "Fixture Types", "fixtureType" },
            { "Groups", "group" },
            { "Presets", "preset" },
            { "Fixtures", "fixture" },
            { "Commands", "command" },
            { "Cuelists", "cuelist" },
            { "Programmers", "programmer" },
            { "Curve Presets", "curvePreset" },
            { "Timing Presets", "timingPreset" },
            { "Path Presets", "lVPathPreset" },
            { "Effects", "effect" },
            { "Stamps", "stamp" },
            { "Carousels", "carousel" },
            { "Mappers", "mapper" },
            { "Trackers", "tracker" },
            { "Multiplicators", "multiplicators" },
            { "Layouts", "2dPlans" },
            { "Bundles", "bundle" },
            { "Selection Masters", "selectionMaster" },
            { "Virtual buttons", "virtualButton" },
            { "Virtual faders", "virtualFaderCol" },
        };
        return steps;
    }

    // The order in which a clear empties the managers (the encoders' command
    // rows go between the carousels and the programmers).
    const StringArray& clearOrder()
    {
        static const StringArray keys { "virtualFaderCol", "virtualButton", "selectionMaster", "tracker", "mapper", "multiplicators",
                                        "effect", "stamp", "carousel", "programmer", "cuelist", "command", "preset", "group",
                                        "fixture", "fixtureType", "channelFamilies", "interfaces", "timingPreset", "lVPathPreset",
                                        "curvePreset", "2dPlans", "bundle" };
        return keys;
    }

    // Exchange files: export order, and the import order ("dashboards" before "bundle").
    const StringArray& exchangeExportOrder()
    {
        static const StringArray keys { "interfaces", "channelFamilies", "fixtureType", "fixture", "group", "preset", "command",
                                        "cuelist", "programmer", "curvePreset", "timingPreset", "lVPathPreset", "carousel",
                                        "mapper", "tracker", "selectionMaster", "multiplicators", "effect", "stamp", "2dPlans",
                                        "virtualButton", "virtualFaderCol", "bundle", "dashboards" };
        return keys;
    }

    const StringArray& exchangeImportOrder()
    {
        static const StringArray keys { "interfaces", "channelFamilies", "fixtureType", "fixture", "group", "preset", "command",
                                        "cuelist", "programmer", "curvePreset", "timingPreset", "lVPathPreset", "carousel",
                                        "mapper", "tracker", "selectionMaster", "multiplicators", "effect", "stamp", "2dPlans",
                                        "virtualButton", "virtualFaderCol", "dashboards", "bundle" };
        return keys;
    }

    /** The selected items of a manager as exchange data: an array, or null when none. */
    var selectedItemsOf (ControllableContainer* manager)
    {
        var list;
        if (manager == nullptr)
            return list;

        const auto children = manager->getAllContainers (false);
        for (auto& ref : children)
            if (auto* item = dynamic_cast<BaseItem*> (ref.get()))
                if (item->isSelected && item->savedWithManager)
                    list.append (item->getJSONData());
        return list;
    }

    /** The "ID" held by each item of a manager. */
    Array<int> idsOf (ControllableContainer* manager)
    {
        Array<int> ids;
        if (manager == nullptr)
            return ids;

        for (auto& ref : manager->getAllContainers (false))
            if (auto* item = ref.get())
                if (auto* p = dynamic_cast<IntParameter*> (item->getControllableByName ("id")))
                    ids.add (p->intValue());
        return ids;
    }

    /** Adds exchange items to a manager, undoable, as a project load would make them. */
    template <class M>
    bool addItemsTo (ControllableContainer* c, const var& list)
    {
        if (auto* m = dynamic_cast<M*> (c))
        {
            m->addItemsFromJSON (list, true);
            return true;
        }
        return false;
    }

    void addExchangeItems (const String& key, const var& list)
    {
        auto* manager = managerForKey (key, true);
        if (manager == nullptr)
            return;

        // Each manager is its own template type: find the one this is.
        const bool added = addItemsTo<InterfaceManager> (manager, list) || addItemsTo<FixtureTypeManager> (manager, list)
                        || addItemsTo<FixtureManager> (manager, list) || addItemsTo<GroupManager> (manager, list)
                        || addItemsTo<PresetManager> (manager, list) || addItemsTo<CommandManager> (manager, list)
                        || addItemsTo<CuelistManager> (manager, list) || addItemsTo<ProgrammerManager> (manager, list)
                        || addItemsTo<CurvePresetManager> (manager, list) || addItemsTo<TimingPresetManager> (manager, list)
                        || addItemsTo<LVPathPresetManager> (manager, list) || addItemsTo<CarouselManager> (manager, list)
                        || addItemsTo<MapperManager> (manager, list) || addItemsTo<TrackerManager> (manager, list)
                        || addItemsTo<SelectionMasterManager> (manager, list) || addItemsTo<MultiplicatorManager> (manager, list)
                        || addItemsTo<EffectManager> (manager, list) || addItemsTo<StampManager> (manager, list)
                        || addItemsTo<LayoutManager> (manager, list) || addItemsTo<VirtualButtonManager> (manager, list)
                        || addItemsTo<VirtualFaderColManager> (manager, list) || addItemsTo<BundleManager> (manager, list);
        jassert (added);
        ignoreUnused (added);
    }
}

//==============================================================================
LVEngine::LVEngine()
    : Engine ("Lumivar", ".vesk")
{
    // The address of the online conversion service is left unset: no
    // conversion is offered until the maker's service exists.
    convertURL = {};

    mainEngine = this;

    // The console's OSC command handler joins the remote control's listeners
    // once it exists; the remote control itself is made now.
    OSCRemoteControl::getInstance();

    // JUCE's X11 call dereferences the display: without one there is no
    // screen saver to keep off.
    if (OndrelApplication::desktopHasDisplay())
        Desktop::getInstance().setScreenSaverEnabled (false);

    if (auto* gs = GlobalSettings::getInstance())
    {
        if (gs->altScaleFactor != nullptr)
            gs->altScaleFactor->setDefaultValue (0.002);

        if (gs->updateChannel != nullptr)
        {
            gs->updateChannel->removeOption ("Stable");
            gs->updateChannel->setValueWithData ("betaversion");
        }
    }

    if (auto* ps = ProjectSettings::getInstance())
    {
        ps->addChildContainer (&genericProjectSettings, false, -1, true);
        ps->addChildContainer (&conductorInfosSettings, false, -1, true);
    }
    if (auto* gs = GlobalSettings::getInstance())
    {
        gs->addChildContainer (&colorPickerSettings, false, -1, true);
        gs->addChildContainer (&trackerSettings, false, -1, true);
    }
    if (auto* ps = ProjectSettings::getInstance())
    {
        ps->addChildContainer (&virtualPlaybacksSettings, false, -1, true);
        ps->addChildContainer (&uiSettings, false, -1, true);
        ps->addChildContainer (&cuelistLoadWindowSettings, false, -1, true);
        ps->addChildContainer (&dmxTesterSettings, false, -1, true);
        ps->addChildContainer (&layoutViewerSettings, false, -1, true);
    }

    createSettingsParameters();

    // Obtaining the Brain starts the engine thread.
    if (auto* brain = Brain::getInstance())
        brain->setDefaultPresetId (defaultPresetId->intValue());

    addManagersAsChildren();

    if (auto* encoders = Encoders::getInstance())
        encoders->engine = this;

    conductorInfosSettings.addControllableContainerListener (this);
}

LVEngine::~LVEngine()
{
    isClearing = true;
    conductorInfosSettings.removeControllableContainerListener (this);

    for (auto* p : listenedParameters)
        p->removeParameterListener (this);
    listenedParameters.clear();
    multiThread->removeControllableListener (this);

    if (auto* brain = Brain::getInstanceWithoutCreating())
    {
        brain->stopEngine (shutdownStopTimeoutMs);
        brain->clear();
    }

    if (auto* socket = ArtnetSocket::getInstanceWithoutCreating())
        socket->stopReceiveThread();

    // The managers are children of this engine but not owned: let them go
    // before they are deleted.
    for (auto* c : getManagerChildren (false))
        removeChildContainer (c);

    VirtualButtonManager::deleteInstance();
    VirtualFaderColManager::deleteInstance();
    InputPanel::deleteInstance();
    Assistant::deleteInstance();
    BundleManager::deleteInstance();
    LayoutManager::deleteInstance();
    MultiplicatorManager::deleteInstance();
    StampManager::deleteInstance();
    EffectManager::deleteInstance();
    CarouselManager::deleteInstance();
    SelectionMasterManager::deleteInstance();
    TrackerManager::deleteInstance();
    MapperManager::deleteInstance();
    ProgrammerManager::deleteInstance();
    Encoders::deleteInstance();
    CuelistManager::deleteInstance();
    CommandManager::deleteInstance();
    PresetManager::deleteInstance();
    GroupManager::deleteInstance();
    FixtureManager::deleteInstance();
    FixtureTypeManager::deleteInstance();
    ChannelFamilyManager::deleteInstance();
    TimingPresetManager::deleteInstance();
    LVPathPresetManager::deleteInstance();
    CurvePresetManager::deleteInstance();
    InterfaceManager::deleteInstance();
    DMXManager::deleteInstance();
    SerialManager::deleteInstance();
    ArtnetSocket::deleteInstance();
    Brain::deleteInstance();

    selectedCues.clear();

    // The settings containers go with the members, last created first; the
    // settings singletons only referenced them.
    for (auto* cc : { &layoutViewerSettings, &dmxTesterSettings, &cuelistLoadWindowSettings, &virtualPlaybacksSettings,
                      &uiSettings, &conductorInfosSettings, &genericProjectSettings })
        if (auto* ps = ProjectSettings::getInstanceWithoutCreating())
            ps->removeChildContainer (cc);
    for (auto* cc : { &trackerSettings, &colorPickerSettings })
        if (auto* gs = GlobalSettings::getInstanceWithoutCreating())
            gs->removeChildContainer (cc);
}

LVEngine* LVEngine::getConsoleEngine()
{
    return dynamic_cast<LVEngine*> (mainEngine);
}

//==============================================================================
void LVEngine::listen (Parameter* p)
{
    p->addParameterListener (this);
    listenedParameters.add (p);
}

void LVEngine::createSettingsParameters()
{
    auto addInt = [this] (ControllableContainer& cc, const String& name, const String& description,
                          int initial, int minimum, bool listened, int maximum = maxInt)
    {
        auto* p = new IntParameter (name, description, initial, minimum, maximum);
        cc.addControllable (p);
        if (listened)
            listen (p);
        return p;
    };

    auto addFloat = [this] (ControllableContainer& cc, const String& name, const String& description,
                            double initial, double minimum, double maximum)
    {
        auto* p = new FloatParameter (name, description, initial, minimum, maximum);
        cc.addControllable (p);
        listen (p);
        return p;
    };

    auto addColor = [this] (ControllableContainer& cc, const String& name, const String& description, Colour c)
    {
        auto* p = new ColorParameter (name, description, c);
        cc.addControllable (p);
        listen (p);
        return p;
    };

    auto addChannelTarget = [] (ControllableContainer& cc, const String& name)
    {
        auto* p = new TargetParameter (name, "", "");
        ChannelFamilyManager::configureTargetParameter (p, true, false);
        p->searchLevel = 2;
        cc.addControllable (p);
        return p;
    };

    // "Generic Project Settings"
    tapTempoHistory = addInt (genericProjectSettings, "Tap tempo history", "number of hits in history to calculate tempo", 8, 1, true);
    defaultPresetId = addInt (genericProjectSettings, "Default preset ID", "ID of the preset to use as default value", 0, 0, true);
    multiThread = addInt (genericProjectSettings, "MultiThread", "If enabled, creates the entered number of threads to process fixture channels", 2, 2, false, 8);
    multiThread->canBeDisabled = true;
    multiThread->setEnabled (false);
    // Not a panel setting: listened only so the Brain follows its value and switch.
    listen (multiThread);
    multiThread->addControllableListener (this);

    // "Virtual Playbacks Settings"
    fadersSelectionMode = new EnumParameter ("Faders selection mode", "Single copies elements on only one element, column assign target to all elements in selected column");
    fadersSelectionMode->addOption ("Single", "single")->addOption ("Column", "column");
    virtualPlaybacksSettings.addControllable (fadersSelectionMode);
    buttonCols = addInt (virtualPlaybacksSettings, "Button cols", "Number of cols in playback button grid", 5, 1, true);
    buttonRows = addInt (virtualPlaybacksSettings, "Button rows", "Number of rows in playback button grid", 5, 1, true);
    faderCols = addInt (virtualPlaybacksSettings, "Fader cols", "Number of cols in playback button grid", 8, 1, true);
    rotaryNumber = addInt (virtualPlaybacksSettings, "Rotary number", "Number of rotary in each fader column", 1, 0, true);
    aboveButtonNumbers = addInt (virtualPlaybacksSettings, "Above button numbers", "Number of buttons above the fader in each fader column", 1, 0, true);
    faderSize = addInt (virtualPlaybacksSettings, "Fader Size", "Size of the fader (unit is button size)", 3, 1, true);
    belowButtonNumbers = addInt (virtualPlaybacksSettings, "Below button numbers", "Number of buttons below the fader in each fader column", 1, 0, true);

    // "UI Settings"
    encodersNumber = addInt (uiSettings, "Encoders number", "How many encoders do you want ?", 10, 1, true);
    encodersScale = addFloat (uiSettings, "Encoders scale", "scale the encoders view", 1.0, 0.1, 3.0);
    gridColumns = addInt (uiSettings, "Grid Columns", "Number of columns for grid views", 10, 1, true);
    gridRows = addInt (uiSettings, "Grid rows", "Number of rows for grid views", 20, 5, true);
    gridScale = addFloat (uiSettings, "Grid scale", "scale the grid view", 1.0, 0.1, 3.0);
    encoderBigOffset = addInt (uiSettings, "Encoder big offset", "Offset of encoders when << or >> pressed", 4, 2, false);

    // "Conductor infos Settings"
    conductorId = addInt (conductorInfosSettings, "Conductor ID", "ID of the conductor cuelist", 1, 1, true);
    mainFontSize = addInt (conductorInfosSettings, "Main font size", "Text size of cue names and go action", 21, 1, true);
    textFontSize = addInt (conductorInfosSettings, "Text font size", "text size of cue content", 14, 1, true);
    currentCueColor = addColor (conductorInfosSettings, "Current cue color", "Text color for your current cue",
                                Colour::fromFloatRGBA (127.0f / 255.0f, 127.0f / 255.0f, 127.0f / 255.0f, 1.0f));
    nextCueColor = addColor (conductorInfosSettings, "Next cue color", "Text color for your next cue",
                             Colour::fromFloatRGBA (196.0f / 255.0f, 0.0f, 0.0f, 1.0f));
    cuelistSheetFontSize = addInt (conductorInfosSettings, "Cuelist sheet font size", "Text size of cuelist sheet", 14, 1, true);

    // "Color Picker Settings"
    static const char* colorNames[numColorPickerTargets] = { "Red channel", "Green channel", "Blue channel", "White channel",
                                                              "Amber channel", "UV channel", "Cyan channel", "Magenta channel",
                                                              "Yellow channel", "Hue channel", "Saturation channel" };
    for (int i = 0; i < numColorPickerTargets; ++i)
        colorPickerTargets[i] = addChannelTarget (colorPickerSettings, colorNames[i]);
    colorPickerSettings.saveAndLoadRecursiveData = true;

    // "Tracker Settings"
    trackerIntensityChannel = addChannelTarget (trackerSettings, "Intensity channel");
    trackerPanChannel = addChannelTarget (trackerSettings, "Pan channel");
    trackerTiltChannel = addChannelTarget (trackerSettings, "Tilt channel");

    // "Cuelist load window"
    cuelistLoadWindowWidth = addInt (cuelistLoadWindowSettings, "Window Width", "", 810, 100, false);
    cuelistLoadWindowHeight = addInt (cuelistLoadWindowSettings, "Windows Height", "", 610, 100, false);
    cuelistLoadButtonsPerLine = addInt (cuelistLoadWindowSettings, "Buttons per line", "", 5, 1, false);
    cuelistLoadButtonHeight = addInt (cuelistLoadWindowSettings, "Button height", "", 40, 30, false);

    // "DMX Tester window": only DMX interfaces can be chosen.
    dmxTesterInterface = new TargetParameter ("Interface", "", "", InterfaceManager::getInstance());
    dmxTesterInterface->targetType = TargetParameter::CONTAINER;
    dmxTesterInterface->searchLevel = 0;
    dmxTesterInterface->containerFilter = [] (ControllableContainer* cc) { return dynamic_cast<DMXInterface*> (cc) != nullptr; };
    dmxTesterSettings.addControllable (dmxTesterInterface);

    // "Layout Viewer"
    layoutViewerLayout = new TargetParameter ("Layout", "", "", LayoutManager::getInstance());
    layoutViewerLayout->targetType = TargetParameter::CONTAINER;
    layoutViewerLayout->searchLevel = 0;
    layoutViewerSettings.addControllable (layoutViewerLayout);
}

void LVEngine::addManagersAsChildren()
{
    for (auto* c : getManagerChildren (true))
        addChildContainer (c, false, -1, true);
}

Array<ControllableContainer*> LVEngine::getManagerChildren (bool create)
{
    Array<ControllableContainer*> list;
    auto add = [&list] (ControllableContainer* c) { if (c != nullptr) list.add (c); };

    add (managerOf<InputPanel> (create));
    add (managerOf<Encoders> (create));
    add (managerOf<InterfaceManager> (create));
    add (managerOf<ChannelFamilyManager> (create));
    add (managerOf<FixtureTypeManager> (create));
    add (managerOf<FixtureManager> (create));
    add (managerOf<GroupManager> (create));
    add (managerOf<PresetManager> (create));
    add (managerOf<CommandManager> (create));
    add (managerOf<CuelistManager> (create));
    add (managerOf<ProgrammerManager> (create));
    add (managerOf<CurvePresetManager> (create));
    add (managerOf<TimingPresetManager> (create));
    add (managerOf<LVPathPresetManager> (create));
    add (managerOf<EffectManager> (create));
    add (managerOf<StampManager> (create));
    add (managerOf<CarouselManager> (create));
    add (managerOf<MapperManager> (create));
    add (managerOf<TrackerManager> (create));
    add (managerOf<SelectionMasterManager> (create));
    add (managerOf<MultiplicatorManager> (create));
    add (managerOf<LayoutManager> (create));
    add (managerOf<BundleManager> (create));
    add (managerOf<VirtualButtonManager> (create));
    add (managerOf<VirtualFaderColManager> (create));
    add (managerOf<Assistant> (create));
    return list;
}

//==============================================================================
LVEngine::PanelRefresh LVEngine::getPanelRefreshFor (Parameter* p) const
{
    if (p == nullptr)
        return PanelRefresh::none;
    if (p == encodersScale)
        return PanelRefresh::encodersLayout;
    if (p == encodersNumber)
        return PanelRefresh::encodersRebuild;
    if (p == gridRows)
        return PanelRefresh::gridCells;
    if (p == gridColumns || p == gridScale)
        return PanelRefresh::gridLayout;
    if (p == buttonCols || p == buttonRows)
        return PanelRefresh::virtualButtonGrid;
    if (p == faderCols || p == rotaryNumber || p == aboveButtonNumbers || p == faderSize || p == belowButtonNumbers)
        return PanelRefresh::virtualFaderGrid;
    if (p == conductorId)
        return PanelRefresh::conductorCuelist;
    if (p == mainFontSize || p == textFontSize || p == currentCueColor || p == nextCueColor || p == cuelistSheetFontSize)
        return PanelRefresh::conductorStyle;
    return PanelRefresh::none;
}

void LVEngine::onParameterValueChanged (Parameter* p)
{
    Engine::onParameterValueChanged (p);

    if (auto* brain = Brain::getInstanceWithoutCreating())
    {
        if (p == defaultPresetId)
        {
            brain->setDefaultPresetId (defaultPresetId->intValue());
            brain->defaultPresetChanged = true;
        }
        else if (p == multiThread)
        {
            brain->setMultiThreadJobs (multiThread->enabled ? multiThread->intValue() : 0);
        }
    }

    const auto refresh = getPanelRefreshFor (p);
    if (refresh != PanelRefresh::none && refreshPanels != nullptr)
        refreshPanels (refresh);
}

void LVEngine::controllableStateChanged (Controllable* c)
{
    Engine::controllableStateChanged (c);

    if (c == multiThread)
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->setMultiThreadJobs (multiThread->enabled ? multiThread->intValue() : 0);
}

void LVEngine::onDescendantControllableChanged (ControllableContainer* cc, Controllable* c)
{
    Engine::onDescendantControllableChanged (cc, c);

    if (cc == &conductorInfosSettings && ! isLoadingFile && ! isClearing && refreshPanels != nullptr)
        refreshPanels (PanelRefresh::conductorStyle);
}

//==============================================================================
StringArray LVEngine::getProjectManagerKeys()
{
    StringArray keys;
    for (auto& s : allManagerSlots())
        keys.add (s.key);
    return keys;
}

StringArray LVEngine::getLoadStepNames()
{
    // All steps are made at once, in this order; "Fixtures" is created before
    // "Groups" and "Presets" although it loads after them.
    StringArray names { "Interfaces", "SubFixture Param Types", "Fixture Types", "Fixtures", "Groups", "Presets" };
    for (auto& s : loadSteps())
        names.addIfNotAlreadyThere (s.step);
    return names;
}

StringArray LVEngine::getExchangeKeys()
{
    return exchangeExportOrder();
}

var LVEngine::getJSONData (bool includeNonOverriden)
{
    var data = Engine::getJSONData (includeNonOverriden);
    auto* d = data.getDynamicObject();

    for (auto& s : allManagerSlots())
    {
        auto* manager = s.get (false);
        if (manager == nullptr)
            continue;

        const var json = manager->getJSONData (includeNonOverriden);
        if (hasSomethingToSave (json))
            d->setProperty (s.key, json);
    }

    return data;
}

void LVEngine::holdBrainStill (bool forLoading)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return;

    // While clearing, every cycle returns at once; while loading, objects
    // skip what reacts to loaded data.
    if (forLoading)
        brain->isLoading = true;
    else
        brain->suspendCycle = true;

    // Signals the thread, wakes it and waits for its cycle to end: never kills it.
    brain->stopEngine (brainStopTimeoutMs);
}

void LVEngine::releaseBrain (bool forLoading)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return;

    if (forLoading)
    {
        brain->clearPendingLists();
        brain->isLoading = false;
        brain->startEngine (Thread::Priority::highest);
    }
    else
    {
        brain->clear();
        brain->startEngine (Thread::Priority::highest);
        brain->suspendCycle = false;
    }
}

void LVEngine::loadProjectData (var data, ProgressTask* loadingTask)
{
    holdBrainStill (true);

    // A load starts from an empty cue selection: the old cues are gone.
    selectedCues.clear();

    std::map<String, ProgressTask*> tasks;
    if (loadingTask != nullptr)
        for (auto& name : getLoadStepNames())
            tasks[name] = loadingTask->addTask (name);

    for (auto& step : loadSteps())
    {
        auto* task = tasks.count (step.step) > 0 ? tasks[step.step] : nullptr;
        if (task != nullptr)
            task->start();

        if (auto* manager = managerForKey (step.key))
            manager->loadJSONData (data.getProperty (step.key, var()), false);

        if (task != nullptr)
        {
            task->setProgress (1.0f);
            task->end();
        }
    }

    releaseBrain (true);

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->markAllChannelsDirty();

    assignDefaultChannelTargets();

    if (auto* fixtures = FixtureManager::getInstanceWithoutCreating())
        fixtures->checkAllPatches();

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->defaultPresetChanged = true;
}

void LVEngine::clearProject()
{
    holdBrainStill (false);

    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain != nullptr)
    {
        brain->clear();
        // Objects deleted now do not unregister one by one.
        brain->isClearing = true;
    }

    for (auto& key : clearOrder())
        if (auto* manager = managerForKey (key))
            manager->clear();

    if (brain != nullptr)
        brain->isClearing = false;

    releaseBrain (false);

    if (auto* encoders = Encoders::getInstanceWithoutCreating())
        encoders->clear();

    selectedCues.clear();

    resetSettingsOnClear();
    assignDefaultChannelTargets();
}

void LVEngine::resetSettingsOnClear()
{
    Array<Parameter*> order { tapTempoHistory, defaultPresetId, encodersNumber, gridColumns, gridRows, gridScale,
                              encodersScale, encoderBigOffset, fadersSelectionMode, buttonCols, buttonRows, faderCols,
                              rotaryNumber, aboveButtonNumbers, faderSize, belowButtonNumbers, conductorId, mainFontSize,
                              textFontSize, currentCueColor, nextCueColor };
    for (auto* t : colorPickerTargets)
        order.add (t);
    order.addArray (Array<Parameter*> { trackerIntensityChannel, trackerPanChannel, trackerTiltChannel,
                                        cuelistLoadWindowWidth, cuelistLoadWindowHeight, cuelistLoadButtonsPerLine,
                                        cuelistLoadButtonHeight, encodersNumber, encodersScale, gridColumns, gridRows, gridScale });

    for (auto* p : order)
    {
        // A target's own reset is an undoable edit: a cleared project keeps
        // no undo step, so targets are emptied directly.
        if (auto* t = dynamic_cast<TargetParameter*> (p))
            t->setTargetContainer (nullptr);
        else if (p != nullptr)
            p->resetValue();
    }
}

void LVEngine::setupNewSession()
{
    WeakReference<ControllableContainer> self (this);
    MessageManager::callAsync ([self]
    {
        auto* engine = dynamic_cast<LVEngine*> (self.get());
        if (engine == nullptr)
            return;

        // A project opened meanwhile keeps its own content.
        const File f = engine->getFile();
        if (f != File() && ! f.isDirectory())
            return;

        engine->fillWithDefaultContent();
    });
}

//==============================================================================
void LVEngine::assignDefaultChannelTargets()
{
    auto* families = ChannelFamilyManager::getInstanceWithoutCreating();
    if (families == nullptr)
        return;

    auto assign = [families] (const String& familyName, const StringArray& typeNames, const Array<TargetParameter*>& targets)
    {
        auto* family = families->getItemWithName (familyName);
        if (family == nullptr)
            return;

        for (int i = 0; i < typeNames.size(); ++i)
            if (auto* type = family->channelTypes.getItemWithName (typeNames[i]))
                if (auto* t = targets[i])
                    t->setTargetContainer (type);
    };

    Array<TargetParameter*> colors;
    for (auto* t : colorPickerTargets)
        colors.add (t);

    assign ("Color", { "Red", "Green", "Blue", "White", "Amber", "UV", "Cyan", "Magenta", "Yellow", "Hue", "Sat" }, colors);
    assign ("Position", { "Pan", "Tilt" }, { trackerPanChannel, trackerTiltChannel });
    assign ("Dimmer", { "Intensity" }, { trackerIntensityChannel });
}

//==============================================================================
void LVEngine::selectCue (Cue* cue, int mode)
{
    if (cue == nullptr)
        return;

    if (mode == 1)
    {
        if (selectedCues.contains (cue))
            selectedCues.removeAllInstancesOf (cue);
        else
            selectedCues.add (cue);
        return;
    }

    // A range (mode 2) needs the cues of a cuelist, which arrive with the cues.
    selectedCues.clearQuick();
    selectedCues.add (cue);
}

void LVEngine::clearCueSelection()
{
    selectedCues.clear();
}

void LVEngine::cueDeleted (Cue* cue)
{
    selectedCues.removeAllInstancesOf (cue);
}

//==============================================================================
var LVEngine::getSelectionExchangeData()
{
    // A selected fixture type takes the families of its channels' types with it.
    if (auto* types = FixtureTypeManager::getInstanceWithoutCreating())
    {
        Array<ChannelFamily*> families;
        for (auto* ft : types->getItemsArray())
        {
            if (! ft->isSelected)
                continue;
            for (auto* channel : ft->chansManager.getItemsArray())
                if (auto* type = dynamic_cast<ChannelType*> (channel->channelType->targetContainer.get()))
                    if (type->family != nullptr)
                        families.addIfNotAlreadyThere (type->family);
        }

        if (auto* sm = InspectableSelectionManager::mainSelectionManager)
            for (auto* f : families)
                sm->selectInspectable (f, false, true);
    }

    var data (new DynamicObject());
    for (auto& key : exchangeExportOrder())
        data.getDynamicObject()->setProperty (key, key == "dashboards" ? var() : selectedItemsOf (managerForKey (key)));
    return data;
}

Result LVEngine::exportSelectionToFile (const File& file)
{
    // JUCE's writer ends lines with "\r\n" on a stream and writes no byte-order
    // mark; the file is replaced only once the whole text is on disk.
    const auto written = ProjectFileWriter::writeJSON (file, getSelectionExchangeData(), false);
    if (! written.wasWritten())
    {
        const String error = "Could not export the selection to " + file.getFullPathName() + " (" + written.error + ")";
        NLOGERROR ("LVEngine", error);
        return Result::fail (error);
    }

    NLOG ("LVEngine", "Exported selection to " << file.getFullPathName());
    return Result::ok();
}

void LVEngine::exportSelection()
{
    auto chooser = std::make_shared<FileChooser> ("Save a reder", File::getCurrentWorkingDirectory(), "*.reder");
    WeakReference<ControllableContainer> self (this);
    chooser->launchAsync (FileBrowserComponent::saveMode | FileBrowserComponent::warnAboutOverwriting,
                          [self, chooser] (const FileChooser& fc)
    {
        auto* engine = dynamic_cast<LVEngine*> (self.get());
        const File f = fc.getResult();
        if (engine == nullptr || f == File())
            return;

        const auto result = engine->exportSelectionToFile (f);
        if (result.failed())
            showMessage (MessageBoxIconType::WarningIcon, "Export failed", result.getErrorMessage(), "OK");
    });
}

void LVEngine::importFiles()
{
    auto chooser = std::make_shared<FileChooser> ("Load some files", File::getCurrentWorkingDirectory(), "*.reder,*.gdtf,*.mvr");
    WeakReference<ControllableContainer> self (this);
    chooser->launchAsync (FileBrowserComponent::openMode | FileBrowserComponent::canSelectFiles | FileBrowserComponent::canSelectMultipleItems,
                          [self, chooser] (const FileChooser& fc)
    {
        auto* engine = dynamic_cast<LVEngine*> (self.get());
        if (engine == nullptr)
            return;

        for (auto& f : fc.getResults())
            engine->importFile (f);
    });
}

bool LVEngine::importFile (const File& file)
{
    const String ext = file.getFileExtension().toLowerCase();
    if (ext == ".reder")
    {
        importRederFile (file);
        return true;
    }

    if (ext == ".gdtf")
    {
        GDTFImporter::importGDTF (file);
        return true;
    }

    if (ext == ".mvr")
    {
        NLOGWARNING ("LVEngine", "Import of " << file.getFileName() << " is not available yet");
        return false;
    }

    return false;
}

void LVEngine::importRederFile (const File& file)
{
    if (! file.existsAsFile())
    {
        NLOGERROR ("LVEngine", "Could not read " << file.getFullPathName());
        return;
    }

    var data;
    const auto parsed = JSON::parse (file.loadFileAsString(), data);
    if (parsed.failed() || data.getDynamicObject() == nullptr)
    {
        NLOGERROR ("LVEngine", file.getFileName() << " is not an exchange file, nothing imported");
        return;
    }

    importReder (data);
}

void LVEngine::importReder (var input)
{
    if (input.getDynamicObject() == nullptr)
        return;

    // Imported objects never take the number of an object already here.
    ExchangeIdRemapper ids;
    for (auto& key : ExchangeIdRemapper::getIdentifiedKeys())
        ids.setTakenIds (key, idsOf (managerForKey (key)));
    const var data = ids.remap (input);

    for (auto& key : exchangeImportOrder())
    {
        const var list = data.getProperty (key, var());
        if (! list.isArray())
        {
            if (! list.isVoid())
                NLOGWARNING ("LVEngine", "\"" << key << "\" of the exchange data is not a list, nothing of it is imported");
            continue;
        }
        if (list.size() == 0)
            continue;

        if (key == "channelFamilies")
        {
            if (auto* families = ChannelFamilyManager::getInstance())
                families->importData (list);
            continue;
        }

        if (key == "dashboards")
        {
            NLOGWARNING ("LVEngine", "Dashboards of exchange files are not imported yet");
            continue;
        }

        addExchangeItems (key, list);
    }

    assignDefaultChannelTargets();
}

//==============================================================================
var LVEngine::buildDefaultContent()
{
    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("channelFamilies", ChannelFamilyManager::getDefaultContent());
    return data;
}

void LVEngine::fillWithDefaultContent()
{
    // Built-in content is no user edit: no undo step, no change to save.
    const bool wasLoading = isLoadingFile.exchange (true);

    if (auto* interfaces = InterfaceManager::getInstance())
        interfaces->createDefaultDMXInterface();

    importReder (buildDefaultContent());

    if (auto* types = FixtureTypeManager::getInstance())
    {
        auto* ft = new FixtureType (var());
        ft->setNiceName ("Channel");
        types->addItem (ft, var(), false);
        if (auto* channel = ft->chansManager.addItem (nullptr, var(), false))
            if (auto* families = ChannelFamilyManager::getInstanceWithoutCreating())
                channel->channelType->setTargetContainer (families->getChannelTypeByNames ("Dimmer", "Intensity"));
        ft->chansManager.numberChannels();
    }

    assignDefaultChannelTargets();

    isLoadingFile = wasLoading;

    // Resetting the project's settings on the way here is recorded as edits:
    // a new project starts with an empty history.
    if (auto* undo = UndoMaster::getInstanceWithoutCreating())
        undo->clearUndoHistory();
    setChangedFlag (false);
}
