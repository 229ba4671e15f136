/*
 * Builds the process-wide catalogue of actions. The constructor lets each kind append its menu
 * entries through addEntries(), and getInstance() hands out the one shared object. Entries of a
 * kind share a create function and differ by the "actionType" stored in their definition.
 */
#include "ActionFactory.h"
#include "SoloPoolAction.h"
#include "TapTempoMultiple.h"
#include "Definitions/Cuelist/CuelistAction.h"
#include "InputPanelAction.h"
#include "InterfaceAction.h"
#include "GenericAction.h"
#include "Definitions/Effect/EffectAction.h"
#include "Definitions/Carousel/CarouselAction.h"
#include "Definitions/Mapper/MapperAction.h"
#include "Definitions/Tracker/TrackerAction.h"
#include "Definitions/Stamp/StampAction.h"
#include "Definitions/SelectionMaster/SelectionMasterAction.h"
#include "Definitions/Bundle/BundleAction.h"
#include "Definitions/Multiplicator/MultiplicatorAction.h"
#include "Definitions/VirtualButton/VirtualButtonAction.h"
#include "Definitions/VirtualFaderCol/VirtualFaderAction.h"
#include "Definitions/Encoders/EncoderAction.h"
#include "Definitions/TimingPreset/PresetAction.h"

using namespace juce;

ActionFactory::ActionFactory()
{
    // The menus' order is the add menu's, and the entries' positions are its item numbers.
    CuelistAction::addDefinitions (*this);
    // Each call appends, so a kind inserted in the middle shifts the item numbers of all entries
    // after it, while one added at the end shifts none.
    EffectAction::addDefinitions (*this);
    CarouselAction::addDefinitions (*this);
    MapperAction::addDefinitions (*this);
    TrackerAction::addDefinitions (*this);
    StampAction::addDefinitions (*this);
    SelectionMasterAction::addDefinitions (*this);
    BundleAction::addDefinitions (*this);
    SoloPoolAction::addDefinitions (*this);
    MultiplicatorAction::addDefinitions (*this);
    VirtualButtonAction::addDefinitions (*this);
    VirtualFaderAction::addDefinitions (*this);
    InputPanelAction::addDefinitions (*this);
    EncoderAction::addDefinitions (*this);
    PresetAction::addDefinitions (*this);
    TapTempoMultiple::addDefinitions (*this);
    InterfaceAction::addDefinitions (*this);
    GenericAction::addDefinitions (*this);
}

ActionFactory::~ActionFactory() = default;

// Initialisation of a function-local static is thread-safe in C++, so simultaneous first calls
// still build a single catalogue.
ActionFactory* ActionFactory::getInstance()
{
    // Static: action lists of any object, also outside a project, use it; a
    // function-local object outlives none of them and leaks nothing.
    static ActionFactory instance;
    return &instance;
}

void ActionFactory::addEntries (Factory<Action>& factory, const String& menu, std::function<Action* (var)> create,
                                const std::vector<std::pair<String, int>>& entries)
{
    for (auto& [name, type] : entries)
    {
        auto* def = Factory<Action>::SimpleDefinition::createDef (menu, name, create);
        // This number is what tells the entries of a kind apart: an entry with type 3 makes
        // ActionKind read actionType 3 from its params, and that selects the parameter rows
        // created for it. The entry's name is only the definition's name, so two entries may share
        // one create function but need different numbers to behave differently.
        def->addParam ("actionType", type);
        factory.definitions.add (def);
    }
}
