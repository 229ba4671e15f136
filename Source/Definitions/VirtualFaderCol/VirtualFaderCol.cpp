/*
 * Holds one fader column's place, default target and elements, and keeps what indexes the column
 * up to date. A new page or column number rebuilds the element map first and the grid's page after
 * it; changes of the other own parameters rebuild the page alone. Target type and name are looked
 * up in the Brain on each call through readTarget, so a target that no longer exists simply reads
 * as empty.
 */
#include "VirtualFaderCol.h"
#include "VirtualFaderColGrid.h"
#include "VirtualFaderColManager.h"
#include "Brain.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Effect/Effect.h"

using namespace juce;

const ConsoleItemKind VirtualFaderCol::kind { "VirtualFaderCol" };

VirtualFaderCol::VirtualFaderCol (var params)
    : ConsoleItem (params, kind)
{
    saveAndLoadRecursiveData = true;
    userCanRename = true;
    // "Enabled" stays, without effect; its views show no switch.
    canBeDisabled = false;
    dataType = "VirtualFaderCol";

    using namespace ParameterFactory;
    pageNumber = addInteger (*this, "Page number", "0 means on all pages", 0, 0);
    colNumber = addInteger (*this, "Col number", "", 1, 1);
    targetType = new EnumParameter ("Target type", "");
    targetType->addOption ("Cuelist", "cuelist")->addOption ("Effect", "effect")->addOption ("Carousel", "carousel");
    addControllable (targetType);
    targetId = addInteger (*this, "Target ID", "", 0, 0);

    rotaries.selectItemOnAdd = false;
    aboveButtons.selectItemOnAdd = false;
    belowButtons.selectItemOnAdd = false;
    fader.canBeDisabled = false;
    // The fader is a direct member, not an entry of a list, so its parent column is set here by
    // hand.
    fader.cachedColumn = this;
    fader.isColumnFader = true;
    addChildContainer (&rotaries, false);
    addChildContainer (&aboveButtons, false);
    addChildContainer (&fader, false);
    addChildContainer (&belowButtons, false);

    refreshVisibleParameters();
    updateName();
}

VirtualFaderCol::~VirtualFaderCol()
{
    // Always, also while clearing: the grid may not keep a deleted column.
    if (auto* grid = VirtualFaderColGrid::getInstanceWithoutCreating())
        grid->forget (this);
    // While the engine clears, the element map and the page are not rebuilt; only the grid's
    // pointer to this column has been dropped.
    auto* engine = Engine::mainEngine;
    if (engine != nullptr && engine->isClearing)
        return;
    rebuildVirtualFaderElementMap();
    if (auto* grid = VirtualFaderColGrid::getInstanceWithoutCreating())
        grid->rebuildPage();
}

//==============================================================================
String VirtualFaderCol::readTarget (const std::function<String (Brain&, const String&, int)>& read)
{
    const int id = targetId->intValue();
    auto* brain = Brain::getInstanceWithoutCreating();
    if (id == 0 || brain == nullptr)
        return {};

    const String type = targetType->getValueDataAsString();
    // The lock spans both the lookup and the use of the found object; the result leaves as a
    // String, not as a pointer into the Brain.
    const BrainStructureLock structure;
    return read (*brain, type, id);
}

String VirtualFaderCol::getTargetType()
{
    return readTarget ([] (Brain& brain, const String& type, int id)
    {
        // The ID must exist among objects of the chosen type: "effect" with ID 7 gives an empty
        // string when only a cuelist 7 exists.
        const bool exists = (type == "cuelist" && brain.getCuelistById (id) != nullptr)
                            || (type == "effect" && brain.getEffectById (id) != nullptr)
                            || (type == "carousel" && brain.getCarouselById (id) != nullptr);
        return exists ? type : String();
    });
}

String VirtualFaderCol::getTargetName()
{
    return readTarget (targetNameIn);
}

String VirtualFaderCol::targetNameIn (Brain& brain, const String& type, int id)
{
    if (type == "cuelist")
        if (auto* c = brain.getCuelistById (id))
            return c->userName->stringValue();
    if (type == "effect")
        if (auto* e = brain.getEffectById (id))
            return e->userName->stringValue();
    if (type == "carousel")
        if (auto* c = brain.getCarouselById (id))
            return c->userName->stringValue();
    return {};
}

//==============================================================================
void VirtualFaderCol::refreshVisibleParameters()
{
    // The list lock is held only to fetch one element and is released before that element
    // refreshes. The size is read anew each round, so a list that shrinks meanwhile ends the loop
    // instead of being overrun.
    auto refreshAll = [] (auto& list)
    {
        for (int i = 0;; ++i)
        {
            VirtualFaderElement* e = nullptr;
            {
                const ScopedLock sl (list.items.getLock());
                if (i >= list.items.size())
                    return;
                e = list.items.getUnchecked (i);
            }
            e->refreshVisibleParameters();
        }
    };
    refreshAll (rotaries);
    refreshAll (aboveButtons);
    fader.refreshVisibleParameters();
    refreshAll (belowButtons);
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void VirtualFaderCol::updateName()
{
    // The generated name keeps the prefix tested here, so it goes on following the place: page 2,
    // column 3 gives "VirtualFaderCol p2 c3". A name with another beginning is left alone.
    if (! niceName.startsWith ("VirtualFaderCol"))
        return;
    setNiceName ("VirtualFaderCol p" + pageNumber->stringValue() + " c" + colNumber->stringValue());
}

void VirtualFaderCol::loadJSONDataInternal (var data)
{
    ConsoleItem::loadJSONDataInternal (data);
    // The loaded target types decide which fields apply, so visibility is worked out again after
    // loading.
    refreshVisibleParameters();
}

void VirtualFaderCol::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == targetType)
        refreshVisibleParameters();
    if (p == pageNumber || p == colNumber)
    {
        rebuildVirtualFaderElementMap();
        updateName();
    }
    // Not limited to the place: the target type and ID change the texts the page shows.
    if (auto* grid = VirtualFaderColGrid::getInstanceWithoutCreating())
        grid->rebuildPage();
}
