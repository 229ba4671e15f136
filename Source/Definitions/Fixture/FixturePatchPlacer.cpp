/*
 * Creates, adds, replaces or moves a fixture's patches as undoable steps. The shared helper adds a
 * patch and sets its interface and address, which makes the patch run its own address check; the
 * callers then record the result with the undo master. A returned patch may therefore still be
 * switched off, if that check was refused.
 */
#include "FixturePatchPlacer.h"
#include "FixtureManager.h"
#include "Fixture.h"
#include "FixturePatch.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

using namespace juce;

// The items are added in full first, then their additions are recorded as
// an undo step whose perform finds them in place: an undo then stores the
// whole item (patch, interface, address) and a redo brings it back alike.

FixturePatch* FixturePatchPlacer::addConfiguredPatch (Fixture& fixture, DMXInterface* iface, int address)
{
    auto* patch = fixture.patchs.addItem (nullptr, var(), false, true);
    if (patch == nullptr)
        return nullptr;
    // The interface goes first, while the address is still 0 and a check ends at once. In the
    // other order the address could be checked against the preselected interface.
    patch->targetInterface->setTargetContainer (iface);
    patch->address->setValue (address, false, false, true);
    return patch;
}

Fixture* FixturePatchPlacer::createFixtureAt (FixtureType* type, DMXInterface* iface, int address)
{
    auto* manager = FixtureManager::getInstance();
    auto* fixture = manager->addItem (nullptr, var(), false, true);
    if (fixture == nullptr)
        return nullptr;
    // The type has to be set before the patch is added, because the address check takes its
    // footprint from the type.
    if (type != nullptr)
        fixture->devTypeParam->setTargetContainer (type);
    addConfiguredPatch (*fixture, iface, address);

    // Looked up again after the action, so the caller gets null and not a dangling pointer if the
    // fixture did not survive it.
    WeakReference<Inspectable> ref (fixture);
    UndoMaster::getInstance()->performAction ("Add " + fixture->niceName, manager->makeAddItemAction (fixture));
    return dynamic_cast<Fixture*> (ref.get());
}

FixturePatch* FixturePatchPlacer::addPatchAt (Fixture* fixture, DMXInterface* iface, int address)
{
    if (fixture == nullptr)
        return nullptr;
    auto* patch = addConfiguredPatch (*fixture, iface, address);
    if (patch != nullptr)
        UndoMaster::getInstance()->performAction ("Add " + patch->niceName, fixture->patchs.makeAddItemAction (patch));
    return patch;
}

FixturePatch* FixturePatchPlacer::replacePatchesWith (Fixture* fixture, DMXInterface* iface, int address)
{
    if (fixture == nullptr)
        return nullptr;

    auto* um = UndoMaster::getInstance();
    const String name = "Replace fixture patch";
    // A copy, since the removal changes the list being walked.
    Array<FixturePatch*> old;
    for (auto* p : fixture->patchs.items)
        old.add (p);

    // The old patches go first, so that the new one's address check never
    // meets them; the addition then joins the same undo step.
    if (! old.isEmpty())
        um->performActions (name, fixture->patchs.makeRemoveItemsActions (old));

    auto* patch = addConfiguredPatch (*fixture, iface, address);
    if (patch == nullptr)
        return nullptr;

    // With nothing removed, no step is open yet and performAction starts one. Otherwise perform
    // adds to the step that the removal began, so a single undo restores the old patches.
    if (old.isEmpty())
        um->performAction (name, fixture->patchs.makeAddItemAction (patch));
    else if (auto* add = fixture->patchs.makeAddItemAction (patch))
        um->perform (add);
    return patch;
}

FixturePatch* FixturePatchPlacer::moveFirstPatchTo (Fixture* fixture, DMXInterface* iface, int address)
{
    if (fixture == nullptr)
        return nullptr;

    // Only the first patch moves; further patches of the fixture stay where they are.
    auto* patch = fixture->patchs.items.getFirst();
    if (patch == nullptr)
        return addPatchAt (fixture, iface, address);

    // Both old values are read before either changes, as the undo needs them.
    const var oldInterface = patch->targetInterface->getStoredValue();
    const var oldAddress = patch->address->getStoredValue();
    auto* target = patch->targetInterface;
    // The target stores a path, so the interface is given as its control address relative to the
    // target's root.
    const var newInterface = iface != nullptr ? iface->getControlAddress (target->rootContainer.get()) : String();

    UndoMaster::getInstance()->performActions ("Use for LV fixture", {
        target->setValueUndoable (oldInterface, newInterface, true),
        patch->address->setValueUndoable (oldAddress, address, true) });
    return patch;
}
