/*
 * Registers one docked list panel for each of twenty manager singletons under the names from
 * getNames. registerAll pairs a manager type with a name by index, and addListPanel turns that
 * pair into a factory definition whose creator builds the panel when it is called. Nothing but
 * position ties a name to its manager, so the name list and the registration calls must stay in
 * step.
 */
#include "ListPanels.h"

#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>

#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Preset/PresetManager.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"
#include "Definitions/LVPathPreset/LVPathPresetManager.h"
#include "Definitions/CurvePreset/CurvePresetManager.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Stamp/StampManager.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/Tracker/TrackerManager.h"
#include "Definitions/SelectionMaster/SelectionMasterManager.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"
#include "Definitions/Layout/LayoutManager.h"
#include "Definitions/Bundle/BundleManager.h"

namespace
{
    // Declared without a body because it appears only inside decltype, where nothing is called.
    // Given a manager pointer, the compiler converts it to its juce::BaseManager<T> base and so
    // deduces T, which spares each registration from naming the item type as well.
    template <class T>
    T* itemTypeOf (juce::BaseManager<T>*);

    /** The list panel of a manager singleton: its items in list item views. */
    template <class M>
    void addListPanel (juce::ShapeShifterFactory& factory, const juce::String& name)
    {
        using T = std::remove_pointer_t<decltype (itemTypeOf (std::declval<M*>()))>;
        using Panel = juce::BaseManagerShapeShifterUI<M, T, juce::BaseItemUI<T>>;

        // The lambda captures nothing: M is fixed at compile time and getInstance runs when a
        // panel is created, so registration itself does not touch the manager.
        factory.addDefinition (name, [] (const juce::String& contentName) -> juce::ShapeShifterContent*
        {
            return new Panel (contentName, M::getInstance());
        });
    }
}

const juce::StringArray& ListPanels::getNames()
{
    // Built at the first call and kept for the life of the program, so callers may hold the
    // returned reference.
    static const juce::StringArray names { "Interfaces", "Channels config", "Fixture Types", "Fixtures", "Groups", "Presets",
                                           "Timing Presets", "Path Presets", "Curve Presets", "Cuelists", "Programmers",
                                           "Effects", "Stamps", "Carousels", "Mappers", "Trackers", "Selection Masters",
                                           "Multiplicators", "Layouts", "Bundles" };
    return names;
}

void ListPanels::registerAll (juce::ShapeShifterFactory& factory)
{
    const auto& n = getNames();
    // The index is the only link. n[7] is "Path Presets" for LVPathPresetManager; a name inserted
    // at the front would make n[7] "Timing Presets" and shift the other panels' titles in the same
    // way.
    addListPanel<InterfaceManager> (factory, n[0]);
    addListPanel<ChannelFamilyManager> (factory, n[1]);
    addListPanel<FixtureTypeManager> (factory, n[2]);
    addListPanel<FixtureManager> (factory, n[3]);
    addListPanel<GroupManager> (factory, n[4]);
    addListPanel<PresetManager> (factory, n[5]);
    addListPanel<TimingPresetManager> (factory, n[6]);
    addListPanel<LVPathPresetManager> (factory, n[7]);
    addListPanel<CurvePresetManager> (factory, n[8]);
    addListPanel<CuelistManager> (factory, n[9]);
    addListPanel<ProgrammerManager> (factory, n[10]);
    addListPanel<EffectManager> (factory, n[11]);
    addListPanel<StampManager> (factory, n[12]);
    addListPanel<CarouselManager> (factory, n[13]);
    addListPanel<MapperManager> (factory, n[14]);
    addListPanel<TrackerManager> (factory, n[15]);
    addListPanel<SelectionMasterManager> (factory, n[16]);
    addListPanel<MultiplicatorManager> (factory, n[17]);
    addListPanel<LayoutManager> (factory, n[18]);
    addListPanel<BundleManager> (factory, n[19]);
}
