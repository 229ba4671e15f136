/*
 * Holds the table of the console's dockable panels and feeds it to the docking system. Each row
 * joins a name, a menu category and a creator. registerAll walks the table twice, once to give the
 * factory its definitions and once to give the manager its categories, then sorts the factory and
 * finally runs the framework's own setup. Because both passes read the same row, a panel's
 * definition and its category are filed under the same name.
 */
#include "PanelCatalogue.h"

#include "Definitions/Interface/InterfaceManagerUI.h"
#include "Definitions/ChannelFamily/ChannelFamilyManagerUI.h"
#include "Definitions/FixtureType/FixtureTypeManagerUI.h"
#include "Definitions/Fixture/FixtureManagerUI.h"
#include "Definitions/Group/GroupManagerUI.h"
#include "Definitions/Preset/PresetManagerUI.h"
#include "Definitions/TimingPreset/TimingPresetManagerUI.h"
#include "Definitions/LVPathPreset/LVPathPresetManagerUI.h"
#include "Definitions/CurvePreset/CurvePresetManagerUI.h"
#include "Definitions/Cuelist/CuelistManagerUI.h"
#include "Definitions/Programmer/ProgrammerManagerUI.h"
#include "Definitions/Effect/EffectManagerUI.h"
#include "Definitions/Stamp/StampManagerUI.h"
#include "Definitions/Carousel/CarouselManagerUI.h"
#include "Definitions/Mapper/MapperManagerUI.h"
#include "Definitions/Tracker/TrackerManagerUI.h"
#include "Definitions/SelectionMaster/SelectionMasterManagerUI.h"
#include "Definitions/Multiplicator/MultiplicatorManagerUI.h"
#include "Definitions/Layout/LayoutManagerUI.h"
#include "Definitions/Bundle/BundleManagerUI.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManagerUI.h"
#include "Definitions/VirtualButton/VirtualButtonGridUI.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGridUI.h"
#include "Definitions/VirtualButton/VirtualButtonManagerUI.h"
#include "Definitions/Encoders/EncodersUI.h"
#include "Definitions/Encoders/EncodersMultUI.h"
#include "InputPanelUI.h"
#include "GridViewUI.h"
#include "LVColorPickerUI.h"
#include "LayoutViewer.h"
#include "DMXChannelView.h"
#include "CuelistSheet.h"
#include "ConductorInfos.h"
#include "PatchSheet.h"
#include "Clock.h"
#include "TimecodeView.h"
#include "RDMManager.h"

using namespace juce;

// The table is built at the first call and kept for the life of the program, so the returned
// reference stays valid. A new panel needs just one row here, since registration, categories and
// getNames all read it. The name is the key in both the factory and the category map, so it must
// be unique. The "Lists" rows use the listPanel kind, while the others go through viewWrapper or
// ownPanel; LayoutViewer, one of the ownPanel rows, is itself a ShapeShifterContentComponent.
const std::vector<PanelCatalogue::Row>& PanelCatalogue::getRows()
{
    // Registration order; the registry is sorted by name afterwards. Panels
    // without a row yet keep their layout tabs as empty frames.
    static const std::vector<Row> rows {
        { "Interfaces",         "Lists",    named<InterfaceManagerUI> (CreatorKind::listPanel) },
        { "Channels config",    "Lists",    named<ChannelFamilyManagerUI> (CreatorKind::listPanel) },
        { "Fixture Types",      "Lists",    named<FixtureTypeManagerUI> (CreatorKind::listPanel) },
        { "Fixtures",           "Lists",    named<FixtureManagerUI> (CreatorKind::listPanel) },
        { "Groups",             "Lists",    named<GroupManagerUI> (CreatorKind::listPanel) },
        { "Presets",            "Lists",    named<PresetManagerUI> (CreatorKind::listPanel) },
        { "Timing Presets",     "Lists",    named<TimingPresetManagerUI> (CreatorKind::listPanel) },
        { "Path Presets",       "Lists",    named<LVPathPresetManagerUI> (CreatorKind::listPanel) },
        { "Curve Presets",      "Lists",    named<CurvePresetManagerUI> (CreatorKind::listPanel) },
        { "Cuelists",           "Lists",    named<CuelistManagerUI> (CreatorKind::listPanel) },
        { "Programmers",        "Lists",    named<ProgrammerManagerUI> (CreatorKind::listPanel) },
        { "Effects",            "Lists",    named<EffectManagerUI> (CreatorKind::listPanel) },
        { "Stamps",             "Lists",    named<StampManagerUI> (CreatorKind::listPanel) },
        { "Carousels",          "Lists",    named<CarouselManagerUI> (CreatorKind::listPanel) },
        { "Mappers",            "Lists",    named<MapperManagerUI> (CreatorKind::listPanel) },
        { "Trackers",           "Lists",    named<TrackerManagerUI> (CreatorKind::listPanel) },
        { "Selection Masters",  "Lists",    named<SelectionMasterManagerUI> (CreatorKind::listPanel) },
        { "Multiplicators",     "Lists",    named<MultiplicatorManagerUI> (CreatorKind::listPanel) },
        { "Layouts",            "Lists",    named<LayoutManagerUI> (CreatorKind::listPanel) },
        { "Bundles",            "Lists",    named<BundleManagerUI> (CreatorKind::listPanel) },
        { "Virtual buttons",    "Lists",    named<VirtualButtonManagerUI> (CreatorKind::listPanel) },
        { "Virtual faders",     "Lists",    named<VirtualFaderColManagerUI> (CreatorKind::listPanel) },
        { "Encoders",           "Panels",   named<EncodersUI> (CreatorKind::viewWrapper) },
        { "Encoders Overview",  "Panels",   named<EncodersMultUI> (CreatorKind::viewWrapper) },
        { "Input Panel",        "Panels",   named<InputPanelUI> (CreatorKind::viewWrapper) },
        { "Fixture Grid",       "Grids",    named<FixtureGridViewUI> (CreatorKind::viewWrapper) },
        { "Group Grid",         "Grids",    named<GroupGridViewUI> (CreatorKind::viewWrapper) },
        { "Preset Grid",        "Grids",    named<PresetGridViewUI> (CreatorKind::viewWrapper) },
        { "Cuelist Grid",       "Grids",    named<CuelistGridViewUI> (CreatorKind::viewWrapper) },
        { "Effect Grid",        "Grids",    named<EffectGridViewUI> (CreatorKind::viewWrapper) },
        { "Carousel Grid",      "Grids",    named<CarouselGridViewUI> (CreatorKind::viewWrapper) },
        { "Mapper Grid",        "Grids",    named<MapperGridViewUI> (CreatorKind::viewWrapper) },
        { "Virtual buttons grid", "Playback", named<VirtualButtonGridUI> (CreatorKind::viewWrapper) },
        { "Virtual faders grid", "Playback", named<VirtualFaderColGridUI> (CreatorKind::viewWrapper) },
        // Wide enough for its columns' full 45 px, where the timings' names read whole.
        { "Cuelist sheet",      "Panels",   viewWrapper<CuelistSheet> ({ 480, 500 }) },
        { "Conductor Infos",    "Panels",   viewWrapper<ConductorInfos>() },
        { "Patch sheet",        "Panels",   viewWrapper<PatchSheet>() },
        { "Clock",              "Panels",   viewWrapper<Clock>() },
        { "Timecode",           "Panels",   viewWrapper<TimecodeView>() },
        { "Color Picker",       "Panels",   named<LVColorPickerUI> (CreatorKind::viewWrapper) },
        { "DMX Tester",         "Panels",   ownPanel<DMXChannelView>() },
        { "RDM Manager",        "Panels",   ownPanel<RDMManager>() },
        { "Layout Viewer",      "Panels",   ownPanel<LayoutViewer>() },
    };
    return rows;
}

// Returns names in table order, not in the sorted order of the factory. The category must match
// exactly, including case: "Playback" gives "Virtual buttons grid" and "Virtual faders grid", and
// an unknown category gives an empty array.
StringArray PanelCatalogue::getNames (const String& category)
{
    StringArray names;
    for (auto& row : getRows())
        if (row.category == category)
            names.add (row.name);
    return names;
}

void PanelCatalogue::registerAll (ShapeShifterFactory& factory, ShapeShifterManager& manager,
                                  const std::function<void()>& frameworkSetup)
{
    // The definitions must be in the factory before the sort, or there would be nothing to order.
    // The framework's setup comes last, so whatever it adds lands behind the sorted console panels
    // instead of being mixed in with them. It runs before this function returns, so the callback
    // may safely refer to its caller's object. An empty callback is skipped, as calling it would
    // throw.
    addDefinitions (factory);
    applyCategories (manager);
    sortByName (factory);
    if (frameworkSetup != nullptr)
        frameworkSetup();
}

// Adds to whatever the factory already holds and does not look for existing names, so it is meant
// to run once per factory.
void PanelCatalogue::addDefinitions (ShapeShifterFactory& factory)
{
    for (auto& row : getRows())
        factory.addDefinition (row.name, row.creator.create);
}

void PanelCatalogue::applyCategories (ShapeShifterManager& manager)
{
    // Categories are stored by name and need no definition to exist yet. That is why the
    // framework's panels below can be given theirs before the framework's setup has run.
    for (auto& row : getRows())
        manager.panelCategories.set (row.name, row.category);

    // "Outliner" stays listed directly: with the empty category, closed, it
    // could not be opened again.
    const std::pair<const char*, const char*> frameworkPanels[] = {
        { "Dashboard", "Ondrel Tools" }, { "Help", "" }, { "Parrots", "Ondrel Tools" }, { "The Detective", "Ondrel Tools" },
    };
    for (auto& [panel, category] : frameworkPanels)
        manager.panelCategories.set (panel, category);
}

// Reorders the factory's whole definition list in place, including entries that were there before
// the console's rows were added.
void PanelCatalogue::sortByName (ShapeShifterFactory& factory)
{
    struct ByCodePoint
    {
        // String::compare compares code points, so upper case and the space sort first.
        static int compareElements (const ShapeShifterDefinition* a, const ShapeShifterDefinition* b)
        {
            // A negative result puts a first. "Cuelist Grid" precedes "Cuelist sheet" because G
            // (71) is below s (115), and both precede "Cuelists" because the space (32) is below
            // s. A comparison that ignores case or sorts naturally could give another order.
            return a->contentName.compare (b->contentName);
        }
    };
    ByCodePoint order;
    // The true asks for a stable sort: definitions with equal names keep the order in which they
    // were added.
    factory.defs.sort (order, true);
}
