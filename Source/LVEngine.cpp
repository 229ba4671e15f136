/*
 * Runs the console around one table of managers, which is filtered and sorted anew for each job:
 * adopting children, saving, loading, clearing and shutdown. The constructor makes the settings
 * parameters first, because the Brain reads one of them at once, then the managers, then the grids
 * and conductor views. A changed setting is mapped to one kind of panel refresh and passed on to
 * the views that exist. Loading and clearing stop the Brain's thread, change the managers and
 * start it again. The destructor stops it for good and takes listeners and children away before
 * anything is deleted.
 */
#include "LVEngine.h"

#include <climits>

#include "Brain.h"
#include "Definitions/Command/ShowContentStamp.h"

#include "Common/DMX/DMXManager.h"
#include "Common/DMX/device/ArtnetSocket.h"
#include "Common/DMX/device/DMXSendScheduler.h"
#include "Common/DMX/device/DMXKingManager.h"
#include "Common/Serial/SerialManager.h"
#include "Common/NDI/NDIManager.h"

#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Common/MIDI/MIDIManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Fixture/FixtureManager.h"

#include "UI/InputPanel.h"
#include "UI/GridViews.h"
#include "UI/CuelistSheet.h"
#include "UI/ConductorInfos.h"
#include "UI/PatchSheet.h"
#include "Definitions/Fixture/FixtureMultiEditor.h"
#include "UI/CuelistLoadWindow.h"
#include "UI/LabelAndTimeWindow.h"
#include "Definitions/Encoders/EncodersMult.h"
#include "UI/Clock.h"
#include "UI/TimecodeView.h"
#include "Definitions/Encoders/Encoders.h"
#include "UI/LVColorPicker.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Preset/PresetManager.h"
#include "Definitions/Command/CommandManager.h"
#include "UserInputManager.h"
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
#include "Definitions/VirtualButton/VirtualButtonGrid.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGrid.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/DataTransferManager/DataTransferManager.h"
#include "UI/DMXChannelView.h"

using namespace juce;

namespace
{
    constexpr int maxInt = INT_MAX;
    // Both go to Brain::stopEngine(): this one around a load or a clear, after which the thread is
    // started again, the longer one in the destructor.
    constexpr int brainStopTimeoutMs = 40;
    constexpr int shutdownStopTimeoutMs = 100;

    using Access = LVEngine::ManagerKind::Access;

    // The getter of a table row. With create it makes the singleton when needed, without it an
    // absent manager gives null. The casts bring the different manager classes to one return type,
    // so that one kind of function pointer serves the whole table.
    template <class M>
    ControllableContainer* instanceOf (bool create)
    {
        return create ? static_cast<ControllableContainer*> (M::getInstance())
                      : static_cast<ControllableContainer*> (M::getInstanceWithoutCreating());
    }

    template <class M>
    void deleteInstanceOf()
    {
        M::deleteInstance();
    }

    // The importer a saved row gets unless it names another one. Unlike saving or clearing, an
    // import may create the manager it needs.
    template <class M>
    void addItemsFromExchange (const var& list)
    {
        if (auto* m = M::getInstance())
            m->addItemsFromJSON (list, true);
    }

    // Imported families merge into those of the same name.
    void importFamilies (const var& list)
    {
        if (auto* families = ChannelFamilyManager::getInstance())
            families->importData (list);
    }

    /** A manager saved with the project and carried by exchange files. */
    template <class M>
    Access saved (void (*addImported) (const var&) = addItemsFromExchange<M>)
    {
        return { instanceOf<M>, deleteInstanceOf<M>, addImported };
    }

    /** The buttons, then the grid that shows them. */
    void deleteVirtualButtons()
    {
        VirtualButtonManager::deleteInstance();
        VirtualButtonGrid::deleteInstance();
    }

    /** The columns, then the grid that shows them. */
    void deleteVirtualFaders()
    {
        VirtualFaderColManager::deleteInstance();
        VirtualFaderColGrid::deleteInstance();
    }

    /** A child of the engine that no file carries. */
    template <class M>
    Access unsaved()
    {
        return { instanceOf<M>, deleteInstanceOf<M>, nullptr };
    }

    /** An exchange key with no console manager: written empty, never read. */
    Access notAManager()
    {
        // The function members stay empty, so such a row must be tested before it is called, as
        // existingManager() and the shutdown walk do. Its child rank has to stay negative, because
        // getManagerChildren() calls the getter without a test.
        return {};
    }

    /** Every console manager, one row each. A new kind is one more row: its
        ranks place it in each walk (see LVEngine::ManagerWalk). */
    const std::vector<LVEngine::ManagerKind>& managerTable()
    {
        // The ranks stand in the order of the heading, and a negative one leaves the kind out of
        // that walk. Only their order within a column counts. Fixture types, for example, are
        // saved at 20 before the families at 30, but loaded at 30 after the families at 20, which
        // their channels refer to. The table is built on the first call and stays unchanged, so
        // pointers to its rows remain valid while the program runs.
        static const std::vector<LVEngine::ManagerKind> table {
            //  kind                                        key                progress step             child save load step clear export import shutdown
            { unsaved<InputPanel>(),                        nullptr,           nullptr,                  {  10,  -1,  -1,  -1,  -1,  -1,  -1,  30 } },
            { unsaved<Encoders>(),                          nullptr,           nullptr,                  {  20,  -1,  -1,  -1,  -1,  -1,  -1, 150 } },
            { saved<InterfaceManager>(),                    "interfaces",      "Interfaces",             {  30,  10,  10,  10, 180,  10,  10, 260 } },
            { saved<ChannelFamilyManager> (importFamilies), "channelFamilies", "SubFixture Param Types", {  40,  30,  20,  20, 170,  20,  20, 220 } },
            { saved<FixtureTypeManager>(),                  "fixtureType",     "Fixture Types",          {  50,  20,  30,  30, 160,  30,  30, 210 } },
            { saved<FixtureManager>(),                      "fixture",         "Fixtures",               {  60,  60,  60,  40, 150,  40,  40, 200 } },
            { saved<GroupManager>(),                        "group",           "Groups",                 {  70,  40,  40,  50, 140,  50,  50, 190 } },
            { saved<PresetManager>(),                       "preset",          "Presets",                {  80,  50,  50,  60, 130,  60,  60, 180 } },
            { saved<CommandManager>(),                      "command",         "Commands",               {  90,  70,  70,  70, 120,  70,  70, 170 } },
            { saved<CuelistManager>(),                      "cuelist",         "Cuelists",               { 100,  80,  80,  80, 110,  80,  80, 160 } },
            { saved<ProgrammerManager>(),                   "programmer",      "Programmers",            { 110,  90,  90,  90, 100,  90,  90, 140 } },
            { saved<CurvePresetManager>(),                  "curvePreset",     "Curve Presets",          { 120, 100, 100, 100, 210, 100, 100, 250 } },
            { saved<TimingPresetManager>(),                 "timingPreset",    "Timing Presets",         { 130, 110, 110, 110, 190, 110, 110, 230 } },
            { saved<LVPathPresetManager>(),                 "lVPathPreset",    "Path Presets",           { 140, 120, 120, 120, 200, 120, 120, 240 } },
            { saved<EffectManager>(),                       "effect",          "Effects",                { 150, 130, 130, 130,  70, 180, 180,  90 } },
            { saved<StampManager>(),                        "stamp",           "Stamps",                 { 160, 140, 140, 140,  80, 190, 190,  80 } },
            { saved<CarouselManager>(),                     "carousel",        "Carousels",              { 170, 150, 150, 150,  90, 130, 130, 100 } },
            { saved<MapperManager>(),                       "mapper",          "Mappers",                { 180, 160, 160, 160,  50, 140, 140, 130 } },
            { saved<TrackerManager>(),                      "tracker",         "Trackers",               { 190, 170, 170, 170,  40, 150, 150, 120 } },
            { saved<SelectionMasterManager>(),              "selectionMaster", "Selection Masters",      { 200, 230, 210, 210,  30, 160, 160, 110 } },
            { saved<MultiplicatorManager>(),                "multiplicators",  "Multiplicators",         { 210, 180, 180, 180,  60, 170, 170,  70 } },
            { saved<LayoutManager>(),                       "2dPlans",         "Layouts",                { 220, 210, 190, 190, 220, 200, 200,  60 } },
            { saved<BundleManager>(),                       "bundle",          "Bundles",                { 230, 220, 200, 200, 230, 230, 240,  50 } },
            { { instanceOf<VirtualButtonManager>, deleteVirtualButtons, addItemsFromExchange<VirtualButtonManager> },
                                                            "virtualButton",   "Virtual buttons",        { 240, 190, 220, 220,  20, 210, 210,  10 } },
            { { instanceOf<VirtualFaderColManager>, deleteVirtualFaders, addItemsFromExchange<VirtualFaderColManager> },
                                                            "virtualFaderCol", "Virtual faders",         { 250, 200, 230, 230,  10, 220, 220,  20 } },
            { unsaved<Assistant>(),                         nullptr,           nullptr,                  { 260,  -1,  -1,  -1,  -1,  -1,  -1,  40 } },
            { notAManager(),                                "dashboards",      nullptr,                  {  -1,  -1,  -1,  -1,  -1, 240, 230,  -1 } },
        };
        return table;
    }

    /** A manager's saved object counts only when it holds more than the view
        state every manager writes (offset and zoom at their defaults): an
        empty manager leaves no key in the project file. */
    bool hasSomethingToSave (const var& json)
    {
        // Anything that is not an object, such as a void var, counts as empty.
        auto* o = json.getDynamicObject();
        if (o == nullptr)
            return false;

        // The first property that is not a default view state decides. An object with viewZoom 1.0
        // and viewOffset [0, 0] runs through the loop and gives false, as does one without
        // properties; a viewZoom of 1.5 or one further key gives true.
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

    // Looks a manager up without making it. Null means either that the row has no getter or that
    // the manager does not exist now, and the save, load and clear walks skip it in both cases.
    ControllableContainer* existingManager (const LVEngine::ManagerKind& kind)
    {
        return kind.access.get != nullptr ? kind.access.get (false) : nullptr;
    }
}

//==============================================================================
int LVEngine::ManagerKind::rankIn (ManagerWalk walk) const
{
    switch (walk)
    {
        case ManagerWalk::child:            return ranks.child;
        case ManagerWalk::save:             return ranks.save;
        case ManagerWalk::load:             return ranks.load;
        case ManagerWalk::loadStep:         return ranks.loadStep;
        case ManagerWalk::clear:            return ranks.clear;
        case ManagerWalk::exchangeExport:   return ranks.exchangeExport;
        case ManagerWalk::exchangeImport:   return ranks.exchangeImport;
        case ManagerWalk::shutdown:         return ranks.shutdown;
    }
    // Reached only by a value outside the enumeration; -1 then keeps the kind out of the walk.
    return -1;
}

// Takes the rows with a rank of 0 or more in this walk and sorts them by it. For load that gives
// interfaces 10, families 20, fixture types 30, groups 40, presets 50 and fixtures 60, although
// the table lists fixtures before groups. The result is a new array on each call, but its pointers
// lead into the static table, so the caller must not delete them.
Array<const LVEngine::ManagerKind*> LVEngine::getManagerKinds (ManagerWalk walk)
{
    Array<const ManagerKind*> kinds;
    for (auto& k : managerTable())
        if (k.rankIn (walk) >= 0)
            kinds.add (&k);

    // Stable, so two kinds given the same rank keep the order of their rows.
    std::stable_sort (kinds.begin(), kinds.end(), [walk] (const ManagerKind* a, const ManagerKind* b)
    {
        return a->rankIn (walk) < b->rankIn (walk);
    });
    return kinds;
}

// The key has to match exactly, capitals included, as in "lVPathPreset". Rows without a key are
// passed over before the comparison. The row found may have no manager behind it, as "dashboards"
// shows, so its function members need a test before use.
const LVEngine::ManagerKind* LVEngine::findManagerKind (const String& key)
{
    for (auto& k : managerTable())
        if (k.key != nullptr && key == k.key)
            return &k;
    return nullptr;
}

//==============================================================================
LVEngine::LVEngine()
    : Engine ("Lumivar", ".vesk")
{
    // The maker offers no online conversion service: the address stays
    // unset and no conversion is offered.
    convertURL = {};

    // Set this early because getConsoleEngine() reads it, and the views and hooks made further
    // down ask for the engine that way. From here on the engine can be found while its settings
    // pointers are not made yet, which is why addTapInterval() tests its parameter for null.
    mainEngine = this;

    // Made with the engine, so every OSC handler can join its listeners:
    // the console's own OSC commands first.
    if (auto* remote = OSCRemoteControl::getInstance())
        if (auto* input = UserInputManager::getInstance())
        {
            remote->addRemoteControlListener (input);
            remote->setListenerMessageWeigher (&UserInputManager::weighMessage);
        }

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
            // The stable channel is taken out of the choice and the beta one selected by its data
            // value, not by its label.
            gs->updateChannel->removeOption ("Stable");
            gs->updateChannel->setValueWithData ("betaversion");
        }
    }

    if (auto* ps = ProjectSettings::getInstance())
    {
        // These containers are members of this engine and the settings singletons only refer to
        // them. A container added here must also be in the removal lists at the end of the
        // destructor, or the singleton keeps a pointer to a dead member.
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

    // Must come before the Brain is obtained: defaultPresetId is dereferenced right after that,
    // and the grids and conductor views below depend on settings made here too.
    createSettingsParameters();

    // Obtaining the Brain starts the engine thread.
    if (auto* brain = Brain::getInstance())
        brain->setDefaultPresetId (defaultPresetId->intValue());

    // Makes the managers that do not exist yet and adopts them in child rank order, from the input
    // panel at 10 to the assistant at 260.
    addManagersAsChildren();

    if (auto* encoders = Encoders::getInstance())
    {
        // The engine pointer goes in before the encoders are built, so the build can already reach
        // settings such as encodersNumber. The button and fader grids below follow the same order.
        encoders->engine = this;
        encoders->initEncoders();
    }
    // Made now, so the first keypad word or load binds it to the programmer.
    EncodersMult::getInstance();
    // Headless too: presses and repaints reach it before any panel shows it.
    if (auto* picker = LVColorPicker::getInstance())
        picker->engine = this;

    // Comes after the managers these views follow; deleteSharedServices() takes them down the
    // other way round, views first.
    GridViews::createAll (this);
    if (auto* grid = VirtualButtonGrid::getInstance())
    {
        grid->engine = this;
        grid->initCells();
    }
    if (auto* faderGrid = VirtualFaderColGrid::getInstance())
    {
        faderGrid->engine = this;
        faderGrid->initCells();
    }

    createConductorViews();

    conductorInfosSettings.addControllableContainerListener (this);
}

// Installs the hooks through which cuelists and the Brain reach the conductor views. The lambdas
// capture no engine and no view; they look up what they need when they run. Most of them leave a
// panel alone that was not opened, while the load window is made on demand. Whatever is installed
// here has to be cleared again in deleteConductorViews().
void LVEngine::createConductorViews()
{
    if (auto* sheet = CuelistSheet::getInstance())
        sheet->setEngine (this);

    // Both posted jobs find their view again: it may be gone by the time they run.
    LabelAndTimeWindow::installOpener();
    Cuelist::loadWindowOpener = [] (Cuelist* c, bool goAfterLoad)
    {
        if (auto* w = CuelistLoadWindow::getInstance())
            w->openFor (c, goAfterLoad);
    };
    Cuelist::afterGoShown = [] (Cuelist* c)
    {
        // A go in another cuelist than the one the sheet shows changes nothing in it.
        if (auto* sheet = CuelistSheet::getInstanceWithoutCreating(); sheet != nullptr && sheet->getCuelist() == c)
            sheet->updateCurrentCue();
    };
    // The conductor panel, once opened, shows the cue information of every refresh.
    Cuelist::conductorTextsUpdated = [] (Cuelist* c)
    {
        auto* engine = getConsoleEngine();
        // This filter runs in the caller of the hook, before anything is posted. With conductorId
        // at 1, a text refresh of cuelist 7 ends here and costs no message. The cuelist must not
        // be null. The posted job does not carry it along, so it may be deleted before the job
        // runs.
        if (ConductorInfos::getInstanceWithoutCreating() == nullptr || engine == nullptr
            || c->id->intValue() != engine->conductorId->intValue())
            return;
        MessageManager::callAsync ([]
        {
            if (auto* infos = ConductorInfos::getInstanceWithoutCreating())
            {
                infos->updateContent();
                infos->repaint();
            }
        });
    };
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->cuelistRegistryChanged = []
        {
            // Both views look for the conductor again, because the number in conductorId may now
            // belong to another cuelist or to none. The work is posted, so it does not run inside
            // the Brain's own registry change.
            MessageManager::callAsync ([]
            {
                if (auto* sheet = CuelistSheet::getInstanceWithoutCreating())
                    sheet->followConductor();
                if (auto* infos = ConductorInfos::getInstanceWithoutCreating())
                    infos->followConductor();
            });
        };
}

// The hooks are cleared before the views are deleted. In the other order, a cuelist asking for its
// load window in between would create a new one through loadWindowOpener after the old one had
// gone.
void LVEngine::deleteConductorViews()
{
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->cuelistRegistryChanged = nullptr;
    Cuelist::loadWindowOpener = nullptr;
    Cuelist::afterGoShown = nullptr;
    Cuelist::conductorTextsUpdated = nullptr;
    CuelistSheet::deleteInstance();
    ConductorInfos::deleteInstance();
    CuelistLoadWindow::deleteInstance();
    LabelAndTimeWindow::removeOpener();
    LabelAndTimeWindow::deleteInstance();
    Clock::deleteInstance();
    TimecodeView::deleteInstance();
}

// Acts on the two conductor values and ignores the others, so onParameterValueChanged() can hand
// over whatever refresh it found. Loading and clearing call it directly to bring the views up to
// date at their end.
void LVEngine::refreshConductorViews (PanelRefresh refresh)
{
    // Neither panel opened yet: each fills itself when it is made.
    auto* infos = ConductorInfos::getInstanceWithoutCreating();
    auto* sheet = CuelistSheet::getInstanceWithoutCreating();
    if (refresh == PanelRefresh::conductorCuelist)
    {
        if (infos != nullptr)
        {
            infos->rebuildCuelistSlider();
            infos->updateContent();
        }
        if (sheet != nullptr)
            sheet->followConductor();
    }
    else if (refresh == PanelRefresh::conductorStyle)
    {
        if (infos != nullptr)
        {
            infos->updateStyle();
            infos->resized();
            infos->repaint();
        }
        if (sheet != nullptr)
        {
            sheet->resized();
            sheet->repaint();
        }
    }
}

// Deletes the singletons from the outside in: views and editors first, then the managers in
// shutdown order, then the device services, and the Brain last, so that objects going down with
// their managers still find it. The destructor must have stopped the threads and removed the
// managers from the engine's children before this runs.
void LVEngine::deleteSharedServices()
{
    // Nothing of it is saved; the engine thread is stopped by now.
    DataTransferManager::deleteInstance();
    LVColorPicker::deleteInstance();
    // Before the managers they follow.
    GridViews::deleteAll();
    EncodersMult::deleteInstance();
    deleteConductorViews();
    PatchSheet::deleteInstance();
    FixtureMultiEditor::deleteInstance();

    // The user input goes after the presets' managers, before the interfaces'.
    constexpr int userInputShutdownRank = 255;
    // The user input has no row in the table and is slipped into the walk by rank. With the
    // present ranks, the curve presets at 250 are still deleted before it and the interfaces at
    // 260 after it. A new manager lands on one side or the other by its shutdown rank alone.
    bool userInputDeleted = false;
    for (auto* kind : getManagerKinds (ManagerWalk::shutdown))
    {
        if (! userInputDeleted && kind->ranks.shutdown > userInputShutdownRank)
        {
            UserInputManager::deleteInstance();
            userInputDeleted = true;
        }
        if (kind->access.deleteInstance != nullptr)
            kind->access.deleteInstance();
    }
    // Covers a table in which no shutdown rank lies above 255: the loop then ends without having
    // deleted the user input.
    if (! userInputDeleted)
        UserInputManager::deleteInstance();
    // After the interfaces, which hold its devices.
    MIDIManager::deleteInstance();
    DMXKingManager::deleteInstance();
    DMXManager::deleteInstance();
    SerialManager::deleteInstance();
    NDIManager::deleteInstance();
    ArtnetSocket::deleteInstance();
    DMXSendScheduler::deleteInstance();
    Brain::deleteInstance();
}

LVEngine::~LVEngine()
{
    // Raised first, so that onDescendantControllableChanged() returns early for any change made
    // during the teardown and no panel is asked to refresh.
    isClearing = true;

    // Handed back while JUCE's window system still exists: left to the
    // Desktop's own destructor, it would re-create that system at shutdown.
    if (OndrelApplication::desktopHasDisplay() && ! Desktop::isScreenSaverEnabled())
        Desktop::setScreenSaverEnabled (true);
    conductorInfosSettings.removeControllableContainerListener (this);

    // listen() noted each parameter it joined, so this loop finds them all. multiThread has a
    // second registration for its enabled switch, which the list does not cover and which is
    // removed separately below.
    for (auto* p : listenedParameters)
        p->removeParameterListener (this);
    listenedParameters.clear();
    multiThread->removeControllableListener (this);

    if (auto* brain = Brain::getInstanceWithoutCreating())
    {
        // The thread has to stand still before anything it may read is deleted. The lists are
        // cleared only after that, so no cycle is working on them.
        brain->stopEngine (shutdownStopTimeoutMs);
        brain->clear();
    }
    DMXChannelView::detachAll (true);

    // Ended before the interfaces are deleted, so that no received packet is handled while they
    // go.
    if (auto* socket = ArtnetSocket::getInstanceWithoutCreating())
        socket->stopReceiveThread();

    // The managers are children of this engine but not owned: let them go
    // before they are deleted.
    for (auto* c : getManagerChildren (false))
        removeChildContainer (c);

    deleteSharedServices();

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

// Gives null when there is no main engine or when it is of another class, so callers have to test
// the result.
LVEngine* LVEngine::getConsoleEngine()
{
    return dynamic_cast<LVEngine*> (mainEngine);
}

// Adds an interval to the caller's list and returns the mean of the latest ones. With a history of
// 2 and a list of 500 and 520, adding 480 drops the 500 and returns (520 + 480) / 2 = 500. At
// least one value is kept, so the list is not empty at the division. Without an engine, or before
// its settings exist, the limit is 8.
double LVEngine::addTapInterval (Array<double>& history, double interval)
{
    history.add (interval);
    int keep = 8;
    if (auto* engine = getConsoleEngine(); engine != nullptr && engine->tapTempoHistory != nullptr)
        keep = jmax (1, engine->tapTempoHistory->intValue());
    while (history.size() > keep)
        history.remove (0);

    double sum = 0;
    for (auto v : history)
        sum += v;
    return sum / history.size();
}

//==============================================================================
void LVEngine::listen (Parameter* p)
{
    // The parameter is joined and noted together, since the destructor leaves exactly the
    // parameters in this list. One joined without being noted would keep a pointer to the dead
    // engine.
    p->addParameterListener (this);
    listenedParameters.add (p);
}

// Fills the members through which the rest of the engine reads its settings, and is meant to run
// once, from the constructor. A setting that should redraw something needs two things: it must be
// listened to here and it must have a branch in getPanelRefreshFor(). Settings that are not
// listened to, such as the size of the load window, have to be read when they are used.
void LVEngine::createSettingsParameters()
{
    // The numbers in a call are initial value, minimum, the listen flag and, if given, the
    // maximum, in that order. For multiThread, "2, 2, false, 8" means a start at 2 and a range
    // from 2 to 8. Without the last one the range is open up to the largest int.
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

    // These targets are not listened to, so choosing another channel does not pass through
    // onParameterValueChanged(). assignDefaultChannelTargets() fills them by name.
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
    // The number and the switch are separate: the Brain is given the number while the parameter is
    // enabled and 0 while it is not. It is switched off here before the listeners join, so this
    // first change reaches no callback.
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
    // The order of these names is also the index used in assignDefaultChannelTargets(), where
    // entry 7 is Magenta in both lists. Inserting a colour here means inserting it at the same
    // place there and raising numColorPickerTargets.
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

// The constructor asks with create to adopt the managers, the destructor without it to let them
// go. Both use the same walk, so what is removed corresponds to what was added, less any manager
// that no longer exists. Each kind with a child rank must have a getter.
Array<ControllableContainer*> LVEngine::getManagerChildren (bool create)
{
    Array<ControllableContainer*> list;
    for (auto* kind : getManagerKinds (ManagerWalk::child))
        if (auto* c = kind->access.get (create))
            list.add (c);
    return list;
}

//==============================================================================
LVEngine::PanelRefresh LVEngine::getPanelRefreshFor (Parameter* p) const
{
    // Tested first because a settings member that is not made yet is null as well, and a null
    // parameter would match it below.
    if (p == nullptr)
        return PanelRefresh::none;
    if (p == encodersScale)
        return PanelRefresh::encodersLayout;
    if (p == encodersNumber)
        return PanelRefresh::encodersRebuild;
    // The row count changes which cells there are, so the grid views are rebuilt; the column count
    // and the scale only lay the existing cells out again.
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

// Takes a changed setting from the base class to the Brain, then to the views known here, then to
// the panel callback. A parameter leads to at most one kind of refresh. The views are looked up
// without creating them, so changing a setting does not bring up a grid or panel that is not
// there.
void LVEngine::onParameterValueChanged (Parameter* p)
{
    Engine::onParameterValueChanged (p);

    if (auto* brain = Brain::getInstanceWithoutCreating())
    {
        if (p == defaultPresetId)
        {
            // The new ID goes in before the flag is raised, so whoever sees the flag finds the new
            // ID in place.
            brain->setDefaultPresetId (defaultPresetId->intValue());
            brain->defaultPresetChanged = true;
        }
        else if (p == multiThread)
        {
            // Switched on with a value of 4 this passes 4; switched off it passes 0, whatever the
            // number says.
            brain->setMultiThreadJobs (multiThread->enabled ? multiThread->intValue() : 0);
        }
    }

    const auto refresh = getPanelRefreshFor (p);
    if (refresh == PanelRefresh::gridCells)
        GridViews::rebuildAll();
    else if (refresh == PanelRefresh::gridLayout)
        GridViews::layOutAll();
    if (refresh == PanelRefresh::virtualButtonGrid)
        if (auto* grid = VirtualButtonGrid::getInstanceWithoutCreating())
            grid->initCells();
    if (refresh == PanelRefresh::virtualFaderGrid)
        if (auto* grid = VirtualFaderColGrid::getInstanceWithoutCreating())
            grid->initCells();
    refreshConductorViews (refresh);
    if (auto* encoders = Encoders::getInstanceWithoutCreating())
    {
        if (refresh == PanelRefresh::encodersRebuild)
            encoders->initEncoders();
        else if (refresh == PanelRefresh::encodersLayout)
            encoders->rebuildFamilyButtons();
    }
    // Panels this file does not handle itself learn of the change through this callback, which may
    // be unset. It runs last, when the grids, encoders and conductor views above are already up to
    // date.
    if (refresh != PanelRefresh::none && refreshPanels != nullptr)
        refreshPanels (refresh);
}

// Switching the parameter on or off does not alter its value, so onParameterValueChanged() does
// not cover it. The same rule is applied here, with 0 for off.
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

    // Only changes inside the conductor settings go on from here. They are held back while a file
    // loads or the project is cleared, when many settings change in a row; both of those refresh
    // the conductor views themselves at their end.
    if (cc != &conductorInfosSettings || isLoadingFile || isClearing)
        return;
    if (refreshPanels != nullptr)
        refreshPanels (PanelRefresh::conductorStyle);
}

//==============================================================================
StringArray LVEngine::getProjectManagerKeys()
{
    StringArray keys;
    for (auto* kind : getManagerKinds (ManagerWalk::save))
        keys.add (kind->key);
    return keys;
}

StringArray LVEngine::getLoadStepNames()
{
    StringArray names;
    // These names follow the loadStep ranks, which are not those of the load itself: Fixtures are
    // listed fourth, at 40, but loaded sixth, after groups and presets. Each kind with a loadStep
    // rank needs a step name.
    for (auto* kind : getManagerKinds (ManagerWalk::loadStep))
        names.add (kind->loadStep);
    return names;
}

// Adds one property for each existing manager with content to what the base class writes, in save
// order. A manager left out here is not an error on loading: loadProjectData() gives an empty var
// for a missing key.
var LVEngine::getJSONData (bool includeNonOverriden)
{
    var data = Engine::getJSONData (includeNonOverriden);
    auto* d = data.getDynamicObject();

    for (auto* kind : getManagerKinds (ManagerWalk::save))
    {
        auto* manager = existingManager (*kind);
        if (manager == nullptr)
            continue;

        const var json = manager->getJSONData (includeNonOverriden);
        if (hasSomethingToSave (json))
            d->setProperty (kind->key, json);
    }

    return data;
}

// The first half of a pair with releaseBrain(), which must be called with the same argument, or
// the flag set here stays up. The flag is raised before the thread is stopped, so a cycle still
// running can already see it.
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

    // The two cases lower their flag at different moments. After a load, isLoading falls before
    // the thread starts, so its first cycle works normally on the new data. After a clear, the
    // thread starts with suspendCycle still up and its cycles return at once until the flag falls.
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

// Reads the managers from the project data while the Brain stands still, then wakes everything
// that depends on the whole project. The order of the second half matters: the grids choose their
// page before the Brain is released and rebuild it afterwards, and name lookups, patch checks and
// controller feedback wait until the managers are filled. Managers that do not exist are skipped,
// not made.
void LVEngine::loadProjectData (var data, ProgressTask* loadingTask)
{
    holdBrainStill (true);

    // A load starts from an empty cue selection: the old cues are gone.
    selectedCues.clear();

    // All tasks are made up front so that they stand in display order; the loop below starts them
    // in load order. Without a loading task the map stays empty and the load runs without
    // progress.
    std::map<String, ProgressTask*> tasks;
    if (loadingTask != nullptr)
        for (auto& name : getLoadStepNames())
            tasks[name] = loadingTask->addTask (name);

    for (auto* kind : getManagerKinds (ManagerWalk::load))
    {
        // Asks with count() first, because the index operator would insert an empty entry for a
        // missing name.
        auto* task = tasks.count (kind->loadStep) > 0 ? tasks[kind->loadStep] : nullptr;
        if (task != nullptr)
            task->start();

        if (auto* manager = existingManager (*kind))
            manager->loadJSONData (data.getProperty (kind->key, var()), false);

        if (task != nullptr)
        {
            task->setProgress (1.0f);
            task->end();
        }
    }

    GridViews::refillAll();
    auto* buttonGrid = VirtualButtonGrid::getInstanceWithoutCreating();
    if (buttonGrid != nullptr)
        buttonGrid->showFirstPage();
    auto* faderGrid = VirtualFaderColGrid::getInstanceWithoutCreating();
    if (faderGrid != nullptr)
        faderGrid->showFirstPage();

    releaseBrain (true);

    // A second pass over the same page: showFirstPage() ran while isLoading was still set, when
    // objects skip what reacts to loaded data. That flag is down only after releaseBrain().
    if (buttonGrid != nullptr)
        buttonGrid->rebuildPage();
    if (faderGrid != nullptr)
        faderGrid->rebuildPage();

    // Has to follow releaseBrain(), which empties the Brain's pending lists; marks made earlier
    // could be lost with them.
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->markAllChannelsDirty();

    assignDefaultChannelTargets();

    if (auto* fixtures = FixtureManager::getInstanceWithoutCreating())
        fixtures->checkAllPatches();

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->defaultPresetChanged = true;

    if (auto* encoders = Encoders::getInstanceWithoutCreating())
        encoders->updateChannels();
    if (auto* mult = EncodersMult::getInstanceWithoutCreating())
        mult->attachToProgrammer();

    // Controllers get their start message again once the whole project is in.
    if (auto* interfaces = InterfaceManager::getInstanceWithoutCreating())
        for (auto* midi : interfaces->getMIDIInterfaces())
            midi->sendStartSysex();

    if (auto* buttons = VirtualButtonManager::getInstanceWithoutCreating())
        for (auto* b : buttons->getItemsArray())
            b->refreshVisibleParameters();
    // The columns' elements skipped their address maps while loading: built once here.
    if (auto* faders = VirtualFaderColManager::getInstanceWithoutCreating())
    {
        faders->rebuildElementMap();
        for (auto* c : faders->getItemsArray())
            c->refreshVisibleParameters();
    }
    if (buttonGrid != nullptr)
        buttonGrid->resendFeedback (false);
    if (faderGrid != nullptr)
        faderGrid->clearFeedback();

    // onDescendantControllableChanged() was silent during the load, and the conductor is now a
    // newly loaded cuelist, so both the content and the style are refreshed.
    refreshConductorViews (PanelRefresh::conductorCuelist);
    refreshConductorViews (PanelRefresh::conductorStyle);
    // Loading items announces no structure change.
    ShowContentStamp::bump();
}

void LVEngine::clearProject()
{
    ShowContentStamp::bump();
    // The testers let go of their interfaces, the bytes they sent stay.
    DMXChannelView::detachAll (false);
    // Stops the engine thread before the first object is deleted. Each way out of this method must
    // pass releaseBrain (false), or the Brain stays suspended.
    holdBrainStill (false);

    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        input->forgetProgrammer();

    auto* brain = Brain::getInstanceWithoutCreating();
    // The Brain's lists are emptied before isClearing is raised, because the objects deleted under
    // that flag no longer take themselves out of them. releaseBrain() clears once more afterwards,
    // which drops whatever was added during the deletion.
    if (brain != nullptr)
    {
        brain->clear();
        // Objects deleted now do not unregister one by one.
        brain->isClearing = true;
    }

    // Before the programmers go with their command lists.
    if (auto* mult = EncodersMult::getInstanceWithoutCreating())
        mult->detach();

    // The clear ranks take users before what they use: virtual faders and buttons first, then
    // among others programmers at 100, cuelists at 110 and fixtures at 150, followed by their
    // types at 160 and the families at 170.
    for (auto* kind : getManagerKinds (ManagerWalk::clear))
        if (auto* manager = existingManager (*kind))
            manager->clear();

    GridViews::refillAll();
    if (auto* grid = VirtualButtonGrid::getInstanceWithoutCreating())
        grid->initCells();
    if (auto* grid = VirtualFaderColGrid::getInstanceWithoutCreating())
        grid->initCells();

    if (brain != nullptr)
        brain->isClearing = false;

    releaseBrain (false);

    if (auto* encoders = Encoders::getInstanceWithoutCreating())
        encoders->clear();

    selectedCues.clear();

    resetSettingsOnClear();
    assignDefaultChannelTargets();
    refreshConductorViews (PanelRefresh::conductorCuelist);
}

void LVEngine::resetSettingsOnClear()
{
    // Each reset of a listened setting passes through onParameterValueChanged(), so grids and
    // encoders follow without further calls. A setting that is not named here is left alone by
    // this method, as multiThread is.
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
        if (p != nullptr)
            p->resetValue();
}

void LVEngine::setupNewSession()
{
    // The engine may be gone before the message arrives. The weak reference then gives null, the
    // cast of null stays null, and one test covers both that and an object of another class.
    WeakReference<ControllableContainer> self (this);
    MessageManager::callAsync ([self]
    {
        auto* engine = dynamic_cast<LVEngine*> (self.get());
        if (engine == nullptr)
            return;

        // A project opened meanwhile keeps its own content.
        const File f = engine->getFile();
        // An unset file or a folder still counts as a new session; the path of a project file ends
        // the job here.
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

    // Pairs the names and targets by index, so both lists must have the same order. A family or
    // type that is missing leaves its targets as they are, which lets this run on a project
    // without the usual names.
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

    // Mode 1 toggles the cue, and one added this way becomes the last entry, from which a later
    // extension starts. Mode 2 extends from the last entry. Other modes, and an extension that is
    // not possible, leave this cue as the only one selected.
    if (mode == 1)
    {
        if (selectedCues.contains (cue))
            selectedCues.removeAllInstancesOf (cue);
        else
            selectedCues.add (cue);
    }
    else if (mode != 2 || ! extendCueSelectionTo (cue))
    {
        selectedCues.clearQuick();
        selectedCues.add (cue);
    }
    showCueSelection();
}

// Adds the cues numbered above the last selected one, up to and including this one. With cue 3
// selected last and 5.5 given, cues 4, 5 and 5.5 join, while 3 is already there. False means there
// is no starting point, because nothing is selected or the two cues are not in the same cuelist;
// the caller then selects the cue alone.
bool LVEngine::extendCueSelectionTo (Cue* cue)
{
    auto* last = selectedCues.getLast();
    auto* cuelist = cue->getCuelist();
    if (last == nullptr || cuelist == nullptr || last->getCuelist() != cuelist)
        return false;

    // Both ends are read before the loop, since adding cues changes which entry is last.
    const float from = last->cueId->floatValue(), to = cue->cueId->floatValue();
    for (auto* c : cuelist->cues.getItemsArray())
    {
        const float n = c->cueId->floatValue();
        if (n > from && n <= to)
            selectedCues.addIfNotAlreadyThere (c);
    }
    return true;
}

// Replaces the selection with the cues of this cuelist, in its order; null leaves nothing
// selected.
void LVEngine::selectCuelistCues (Cuelist* cuelist)
{
    selectedCues.clearQuick();
    if (cuelist != nullptr)
        selectedCues.addArray (cuelist->cues.getItemsArray());
    showCueSelection();
}

void LVEngine::clearCueSelection()
{
    selectedCues.clear();
    showCueSelection();
}

void LVEngine::showCueSelection()
{
    if (auto* sheet = CuelistSheet::getInstanceWithoutCreating())
        sheet->updateSelection();
}

// The selection holds plain pointers, so a deleted cue has to be reported here. Left in the list,
// it would be read by the next extendCueSelectionTo(). The removal compares the pointer and does
// not look into the cue.
void LVEngine::cueDeleted (Cue* cue)
{
    selectedCues.removeAllInstancesOf (cue);
    if (auto* sheet = CuelistSheet::getInstanceWithoutCreating())
        sheet->forgetCue (cue);
}

//==============================================================================
var LVEngine::buildDefaultContent()
{
    // Has the same form as an exchange file, so the keys must be those of the table rows. The
    // result goes through the normal import in fillWithDefaultContent().
    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("channelFamilies", ChannelFamilyManager::getDefaultContent());
    data.getDynamicObject()->setProperty ("programmer", ProgrammerManager::getDefaultContent());
    data.getDynamicObject()->setProperty ("curvePreset", CurvePresetManager::getDefaultContent());
    return data;
}

void LVEngine::fillWithDefaultContent()
{
    // Built-in content is no user edit: no undo step, no change to save.
    const bool wasLoading = isLoadingFile.exchange (true);

    if (auto* interfaces = InterfaceManager::getInstance())
        interfaces->createDefaultDMXInterface();

    // Comes before the fixture type is made, whose channel looks up the Intensity type of the
    // Dimmer family among the families imported here.
    exchange.importReder (buildDefaultContent());

    if (auto* types = FixtureTypeManager::getInstance())
    {
        auto* ft = new FixtureType (var());
        ft->setNiceName ("Channel");
        types->addItem (ft, var(), false);
        if (auto* channel = ft->chansManager.addItem (nullptr, var(), false))
            if (auto* families = ChannelFamilyManager::getInstanceWithoutCreating())
                channel->channelType->setTargetContainer (families->getChannelTypeByNames ("Dimmer", "Intensity"));
        // Runs after the channel has been added, so that it is among those numbered.
        ft->chansManager.numberChannels();
    }

    assignDefaultChannelTargets();

    // Puts back the earlier value instead of false, so a load that was already under way keeps its
    // flag.
    isLoadingFile = wasLoading;

    // Resetting the project's settings on the way here is recorded as edits:
    // a new project starts with an empty history.
    if (auto* undo = UndoMaster::getInstanceWithoutCreating())
        undo->clearUndoHistory();
    // Follows the whole fill, so a change mark set on the way here does not make the untouched new
    // project look edited.
    setChangedFlag (false);
    takeFormAsKept();

    // The fill marks no change, so nothing else would publish it for a crash.
    CrashDumpUploader::republishRecoveryState();
    NLOG ("LVEngine", "New project ready");
}
