/*
 * Applies one edit to every selected fixture: rename, renumber, change type, add or delete
 * patches, move. A fired trigger reaches onDescendantControllableChangedInternal, which hops to
 * the message thread if needed and calls the matching method. That method reads the selection,
 * collects undoable actions and hands them to performStep, so the edit is a single undo step.
 * Names, IDs, addresses and spreads are dealt out in the order getSelectedFixtures returns.
 * addPatches alone goes on after its step, because a patch gets its interface and address only
 * once it is in its list.
 */
#include "FixtureMultiEditor.h"
#include "Brain.h"
#include "Fixture.h"
#include "FixtureManager.h"
#include "FixturePatch.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/FixtureType/FixtureTypeChannel.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Layout/Layout.h"

using namespace juce;
using namespace ParameterFactory;

LUMIVAR_IMPLEMENT_SINGLETON (FixtureMultiEditor)

namespace
{
    /** A fixture's "Fixture type" set to an address, or cleared for an
        empty one. Cleared through the target's own reset, which also forgets
        the last link: a plain empty value would keep it as a broken link. */
    class FixtureMultiEditorTypeAction : public UndoableAction
    {
    public:
        // The old address is read when the action is built, not when it runs, so build it before
        // anything else changes the link.
        FixtureMultiEditorTypeAction (TargetParameter* p, const String& newAddress)
            : target (p), before (p->getValue().toString()), after (newAddress)
        {
        }

        bool perform() override     { apply (after); return true; }
        bool undo() override        { apply (before); return true; }

    private:
        // Weak, because the undo history can outlive the fixture that owns the parameter.
        WeakReference<Parameter> target;
        String before, after;

        void apply (const String& address)
        {
            // If the parameter is gone there is nothing to set; perform and undo still return
            // true, so the rest of the step goes on.
            if (auto* t = dynamic_cast<TargetParameter*> (target.get()))
            {
                if (address.isEmpty())
                    t->resetValue();
                else
                    t->setValue (address, false, false, true);
            }
        }
    };
}

FixtureMultiEditor::FixtureMultiEditor()
    : BaseItem ("Fixture Multi Editor", true)
{
    userCanRename = false;
    removableByUser = false;
    duplicableByUser = false;
    canBeCopiedAndPasted = false;
    savedWithManager = false;

    buildRenameSection();
    buildRepatchSection();
    buildIdsSection();
    buildTypeSection();
    buildPositionSection();
    // Must come after buildPositionSection, which creates the action parameter read here and the
    // fields it hides.
    updateRepositionParameters();
}

FixtureMultiEditor::~FixtureMultiEditor() = default;

void FixtureMultiEditor::buildRenameSection()
{
    auto& s = renameContainer;
    newName = addString (s, "New Name", "if ends with a space then a number, this number will be used to increment name");
    renameTrigger = s.addTrigger ("Rename Fixtures", "");
    addChildContainer (&s);
}

void FixtureMultiEditor::buildRepatchSection()
{
    auto& s = repatchContainer;
    targetInterface = new TargetParameter ("Interface", "output interface", "", InterfaceManager::getInstance());
    // Its chooser lists the DMX interfaces only.
    InterfaceManager::setUpDMXInterfaceTarget (targetInterface);
    s.addControllable (targetInterface);
    firstAddress = addInteger (s, "Address", "First address ", 1, 1, 512);
    // Takes negative values too: the sign sets the direction in which addPatches walks through the
    // addresses.
    interval = new IntParameter ("Interval", "Fixtures will be patched every X", 1);
    s.addControllable (interval);
    addPatchesTrigger = s.addTrigger ("Add patchs", "add the patch to fixtures");
    resetPatchesTrigger = s.addTrigger ("Reset patch", "Delete all patchs of selected fixtures");
    addChildContainer (&s);
}

void FixtureMultiEditor::buildIdsSection()
{
    auto& s = idsContainer;
    firstId = addInteger (s, "First ID", "ID of the fist fixture", 1, 1);
    renumberTrigger = s.addTrigger ("Renumber fixtures", "renumber selected fixtures");
    addChildContainer (&s);
}

void FixtureMultiEditor::buildTypeSection()
{
    auto& s = typeContainer;
    targetType = new TargetParameter ("Fixture type", "Type of Fixture", "", FixtureTypeManager::getInstance());
    targetType->targetType = TargetParameter::CONTAINER;
    targetType->searchLevel = 0;
    s.addControllable (targetType);
    changeTypeTrigger = s.addTrigger ("Change Fixtures type", "Change the type al all these fixtures");
    addChildContainer (&s);
}

void FixtureMultiEditor::buildPositionSection()
{
    auto& s = positionContainer;
    auto addAxes = [&s] (const String& name, const String& desc, bool withZ)
    {
        auto* e = new EnumParameter (name, desc);
        e->addOption ("X", "X");
        e->addOption ("Y", "Y");
        if (withZ)
            e->addOption ("Z", "Z");
        s.addControllable (e);
        return e;
    };

    axis = addAxes ("Axis", "Axis to change", true);
    action = new EnumParameter ("Action", "What kind of data do you want");
    // The second strings are the keys that updateRepositionParameters, computeCoordinate and
    // moveFixtures compare with; change one here and it must change there.
    action->addOption ("Set Value", "value");
    action->addOption ("Set range", "range");
    action->addOption ("Get from Layout", "layout");
    s.addControllable (action);
    value = new FloatParameter ("Value", "", 0);
    s.addControllable (value);
    firstAndLast = new Point2DParameter ("First and last", "");
    s.addControllable (firstAndLast);
    layoutId = new IntParameter ("Layout ID", "", 0);
    s.addControllable (layoutId);
    layoutAxis = addAxes ("Layout Axis", "", false);
    moveTrigger = s.addTrigger ("Move Fixtures", "");
    addChildContainer (&s);
}

//==============================================================================
void FixtureMultiEditor::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c)
{
    // A trigger fired by the remote control or a script: the selection and
    // the undo history belong to the message thread.
    if (auto* mm = MessageManager::getInstanceWithoutCreating(); mm == nullptr || ! mm->isThisTheMessageThread())
    {
        // The editor or the control may be deleted before the message runs, so both are held
        // weakly and tested. cc is only passed along: the dispatch below compares c and does not
        // use it.
        WeakReference<ControllableContainer> self (this);
        WeakReference<Controllable> control (c);
        MessageManager::callAsync ([self, control, cc]
        {
            if (auto* e = dynamic_cast<FixtureMultiEditor*> (self.get()); e != nullptr && control != nullptr)
                e->onDescendantControllableChangedInternal (cc, control.get());
        });
        return;
    }

    if (c == renameTrigger)             renameFixtures();
    else if (c == resetPatchesTrigger)  resetPatches();
    else if (c == addPatchesTrigger)    addPatches();
    else if (c == renumberTrigger)      renumberFixtures();
    else if (c == changeTypeTrigger)    changeFixturesType();
    else if (c == moveTrigger)          moveFixtures();
    else if (c == action)               updateRepositionParameters();
}

void FixtureMultiEditor::updateRepositionParameters()
{
    // Each mode shows its own inputs: the value for "value", the two ends for "range", the layout
    // ID and its axis for "layout". The axis to change stays visible in all three.
    const String d = action->getValueData().toString();
    value->hideInEditor = d != "value";
    firstAndLast->hideInEditor = d != "range";
    layoutId->hideInEditor = d != "layout";
    layoutAxis->hideInEditor = d != "layout";
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

//==============================================================================
Array<Fixture*> FixtureMultiEditor::getSelectedFixtures()
{
    // The result follows the selection manager's order, not the fixture list's, and that order
    // decides who gets the first name, ID or address. The type text is tested besides the cast, so
    // a derived class with another text is left out. No selection manager gives an empty array.
    Array<Fixture*> result;
    if (auto* sm = InspectableSelectionManager::mainSelectionManager)
        for (auto* i : sm->getSelectedInspectables())
            if (auto* f = dynamic_cast<Fixture*> (i); f != nullptr && f->getTypeString() == "Fixture")
                result.add (f);
    return result;
}

// Puts the editor in front of the selected objects in the Inspector without making it part of the
// selection.
void FixtureMultiEditor::showAboveSelection()
{
    if (auto* mm = MessageManager::getInstanceWithoutCreating(); mm == nullptr || ! mm->isThisTheMessageThread())
    {
        // The method is static, so the posted call captures nothing that could be deleted before
        // it runs.
        MessageManager::callAsync ([] { showAboveSelection(); });
        return;
    }

    auto* editor = getInstance();
    auto* sm = InspectableSelectionManager::mainSelectionManager;
    auto* panels = ShapeShifterManager::getInstanceWithoutCreating();
    if (editor == nullptr || sm == nullptr || panels == nullptr)
        return;

    // Stops at the first Inspector that has an inspector object; further ones are left as they
    // are.
    for (auto* p : panels->openPanels)
        for (auto* c : p->contents)
            if (auto* ui = dynamic_cast<InspectorUI*> (c); ui != nullptr && ui->contentName == "Inspector" && ui->inspector != nullptr)
            {
                // Works on a copy of the selection, so inserting the editor does not change the
                // selection itself. The contains test keeps the editor from appearing twice.
                auto shown = sm->getSelectedInspectables();
                if (! shown.contains (editor))
                    shown.insert (0, editor);
                // The selection's own flags stay as the selection manager set them.
                ui->inspector->setCurrentInspectables (shown, false);
                return;
            }
}

// Takes over the actions: callers must not touch them afterwards. Without an UndoMaster they are
// deleted unperformed, so the edit does not happen. Pass announce as false when the caller
// announces later or needs no rebuild of the list editors.
void FixtureMultiEditor::performStep (const String& name, const Array<UndoableAction*>& actions, bool announce)
{
    if (auto* um = UndoMaster::getInstance())
        um->performActions (name, actions);
    else
        for (auto* a : actions)
            delete a;

    if (announce)
        if (auto* m = FixtureManager::getInstanceWithoutCreating())
            m->announceFixturesChanged();
}

//==============================================================================
StringArray FixtureMultiEditor::computeNames (const String& text, int count)
{
    // "Spot 12" for three fixtures gives "Spot 12", "Spot 13", "Spot 14"; "Spot" gives "Spot 1",
    // "Spot 2", "Spot 3".
    String base = text.isNotEmpty() ? text.trim() : text;
    int64 counter = 1;

    // The number must stand after a space: "Spot12" counts as a plain name and gives "Spot12 1".
    // So does a lone "12", which has no space and gives "12 1".
    const int p = base.lastIndexOfChar (' ');
    if (p >= 1)
    {
        const String tail = base.substring (p + 1);
        if (tail.isNotEmpty() && tail.containsOnly ("1234567890"))
        {
            // Read as a number, so leading zeros are lost: "Spot 007" starts at "Spot 7".
            counter = tail.getLargeIntValue();
            base = base.substring (0, p);
        }
    }
    // Puts back the space cut off with the number, or adds the one a plain name lacks.
    base << " ";

    StringArray names;
    for (int i = 0; i < count; ++i)
        names.add (base + String (counter++));
    return names;
}

void FixtureMultiEditor::renameFixtures()
{
    const auto fixtures = getSelectedFixtures();
    // One name for each fixture, so both arrays share the index k below.
    const auto names = computeNames (newName->stringValue(), fixtures.size());

    Array<UndoableAction*> actions;
    for (int k = 0; k < fixtures.size(); ++k)
        actions.add (fixtures[k]->userName->setValueUndoable (fixtures[k]->userName->getValue(), names[k], true));
    performStep ("Rename Fixtures", actions, true);
}

void FixtureMultiEditor::renumberFixtures()
{
    // The Brain moves an ID that is taken to the next free one; the counter goes on from its own value.
    int64 counter = firstId->intValue();
    Array<UndoableAction*> actions;
    for (auto* f : getSelectedFixtures())
    {
        // The counter is 64-bit and may pass the int limit; jmin holds the wanted ID there. From
        // 2147483646, three fixtures ask for 2147483646, 2147483647 and 2147483647 instead of
        // wrapping to a negative ID.
        const int wanted = (int) jmin (counter++, (int64) std::numeric_limits<int>::max());
        actions.add (f->id->setValueUndoable (f->id->getValue(), wanted, true));
    }
    performStep ("Renumber fixtures", actions, true);
}

void FixtureMultiEditor::changeFixturesType()
{
    // Null when no type is chosen. The step then clears the type of the selected fixtures and
    // leaves their names alone.
    auto* type = dynamic_cast<FixtureType*> (targetType->getLinkedContainer());
    Array<UndoableAction*> actions;
    for (auto* f : getSelectedFixtures())
    {
        auto* t = f->devTypeParam;
        // The fixture names itself after its first type; set as part of the
        // step, so undoing it gives the old name back too.
        if (type != nullptr && f->userName->stringValue() == "New Fixture")
            actions.add (f->userName->setValueUndoable (f->userName->getValue(), type->niceName, true));
        // The address is taken from the target's own root container, not from the type's. An empty
        // string makes the action reset the link.
        actions.add (new FixtureMultiEditorTypeAction (t, type != nullptr ? type->getControlAddress (t->rootContainer.get()) : String()));
    }
    performStep ("Change Fixtures type", actions, true);
}

void FixtureMultiEditor::resetPatches()
{
    Array<UndoableAction*> actions;
    for (auto* f : getSelectedFixtures())
    {
        const auto patches = f->patchs.getItemsArray();
        // Fixtures without patches add nothing to the step.
        if (! patches.isEmpty())
            actions.addArray (f->patchs.makeRemoveItemsActions (patches));
    }
    performStep ("Reset patch", actions, true);
}

// The distance to the next fixture's address: the interval without its sign, but never less than
// the type's highest channel, so that neighbours do not overlap. If the last channel is 5 and
// 16-bit, it also takes 6: interval 1 gives 6, interval 10 gives 10, interval -10 gives 10.
int FixtureMultiEditor::computeAddressStep (FixtureType* type, int intervalValue)
{
    // Widened before abs, since the magnitude of the smallest int does not fit an int.
    int64 step = std::abs ((int64) intervalValue);
    if (type != nullptr)
    {
        for (auto* c : type->chansManager.getItemsArray())
            step = jmax (step, (int64) c->dmxChannel->intValue() + (c->is16Bits() ? 1 : 0));
    }
    return (int) jmin (step, (int64) std::numeric_limits<int>::max());
}

void FixtureMultiEditor::addPatches()
{
    // Checked before any patch is made, so a missing interface leaves the fixtures untouched.
    auto* iface = dynamic_cast<Interface*> (targetInterface->getLinkedContainer());
    if (iface == nullptr)
    {
        NLOGWARNING ("FixtureMultiEditor", "you must specify a target interface");
        return;
    }

    // What is still to be set once the step has run. The patch is held weakly because it may no
    // longer exist by then.
    struct Planned { WeakReference<Inspectable> patch; int address; };
    std::vector<Planned> planned;
    Array<UndoableAction*> actions;

    // 64-bit, so adding a very large step cannot overflow before the range test below.
    int64 a = firstAddress->intValue();
    const int i = interval->intValue();
    for (auto* f : getSelectedFixtures())
    {
        auto* type = f->getFixtureType();
        if (type == nullptr)
        {
            NLOGWARNING ("FixtureMultiEditor", "Fixture type not valid");
            // A fixture without a type is passed over and uses up no address; the next one gets
            // it.
            continue;
        }

        auto* p = new FixturePatch();
        // With an action made, the patch travels with it; without one it still belongs to this
        // method and is deleted.
        if (auto* add = f->patchs.makeAddItemAction (p))
        {
            actions.add (add);
            planned.push_back ({ p, (int) a });
        }
        else
        {
            delete p;
        }

        const int64 step = computeAddressStep (type, i);
        // From 1 with a step of 6 the addresses are 1, 7, 13. From 20 with interval -8 and a small
        // type they are 20, 12, 4; the next would be -4, so the loop ends and the remaining
        // fixtures get no patch.
        a = i < 0 ? a - step : a + step;
        if (a < 1 || a > 512)
            break;
    }

    // No announcement yet: the patches have neither interface nor address until the loop below has
    // run.
    performStep ("Add patchs", actions, false);

    // Set once in their list, so each runs its address check. The undo step
    // removes the patches whole; its redo brings them back as set here.
    for (auto& p : planned)
        if (auto* patch = dynamic_cast<FixturePatch*> (p.patch.get()))
        {
            patch->targetInterface->setTargetContainer (iface);
            patch->address->setValue (p.address);
        }

    if (auto* m = FixtureManager::getInstanceWithoutCreating())
        m->announceFixturesChanged();
}

//==============================================================================
std::optional<float> FixtureMultiEditor::computeCoordinate (Fixture& f, int k, int n, Layout* layout)
{
    // Gives the new coordinate for fixture k of n. An empty result means that the fixture keeps
    // its position, as with a null layout or one that does not hold the fixture.
    const String d = action->getValueData().toString();
    if (d == "value")
        return (float) value->floatValue();

    if (d == "range")
    {
        // The point's x and y are used as the two ends of the spread, not as a place.
        const float first = firstAndLast->x, last = firstAndLast->y;
        // One fixture takes the first value: the spread has no step then.
        if (n <= 1)
            return first;
        // Both ends are reached: from -4 to 4 over five fixtures gives -4, -2, 0, 2, 4.
        return first + (last - first) * (float) k / (float) (n - 1);
    }

    if (d == "layout" && layout != nullptr)
    {
        // Held over the test, the lookup and the read of the point, so all three see the same
        // state of the layout.
        const ScopedLock sl (layout->layoutLock);
        if (layout->fixturePositions.contains (&f))
            if (auto point = layout->fixturePositions[&f])
                return layoutAxis->getValueData().toString() == "Y" ? point->y : point->x;
    }
    return std::nullopt;
}

void FixtureMultiEditor::moveFixtures()
{
    const auto fixtures = getSelectedFixtures();
    const int n = fixtures.size();

    Layout* layout = nullptr;
    // The layout is found and recomputed once, before the loop reads its positions. An unknown ID
    // leaves it null, and then no fixture moves.
    if (action->getValueData().toString() == "layout")
        if (auto* brain = Brain::getInstanceWithoutCreating())
            if ((layout = brain->getLayoutById (layoutId->intValue())) != nullptr)
                layout->computeData (true);

    const String axisName = axis->getValueData().toString();
    // Index into xyz below; anything but "Y" or "Z" means X.
    const int component = axisName == "Y" ? 1 : axisName == "Z" ? 2 : 0;

    Array<UndoableAction*> actions;
    for (int k = 0; k < n; ++k)
    {
        auto* f = fixtures[k];
        const auto c = computeCoordinate (*f, k, n, layout);
        if (! c.has_value())
            continue;

        // Position is set as a whole, so the two other axes are carried over: (1, 2, 3) with Y set
        // to 5 becomes (1, 5, 3).
        auto v = f->position->getVector();
        float xyz[3] = { v.x, v.y, v.z };
        xyz[component] = *c;
        var now;
        for (auto x : xyz)
            now.append (x);
        // A var holding an array shares it when copied; the clone gives the undo step its own old
        // values.
        actions.add (f->position->setValueUndoable (f->position->getValue().clone(), now, true));
    }
    performStep ("Move Fixtures", actions, false);
}
