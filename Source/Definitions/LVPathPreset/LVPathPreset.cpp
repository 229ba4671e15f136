/*
 * Keeps a numbered preset's title, registry entry and point flags in step with its parameters. The
 * constructor sets the title and registers the ID, a later ID change registers again before the
 * title is rebuilt, and the destructor takes the entry out. Points come from the user's add or
 * from a load, and both routes end in the same flag setup.
 */
#include "LVPathPreset.h"
#include "LVPathPresetManager.h"
#include "Definitions/Common/IdTitle.h"
#include "Brain.h"

using namespace juce;

const ConsoleItemKind LVPathPreset::kind { "LVPathPreset", "ID of this path preset", "Name of this path preset", "New path preset",
                                           "id of another preset to use instead of this one" };

LVPathPreset::LVPathPreset (var params)
    : ConsoleItem (params, kind)
{
    saveAndLoadRecursiveData = true;
    userCanRename = false;
    dataType = "LVPathPreset";

    updateName();

    points.userCanAddControllables = true;
    points.customAddFunction = [] (ControllableContainer* c) { addPoint (c); };
    addChildContainer (&points);

    if (auto* brain = Brain::getInstance())
        brain->registerPathPreset (this, id->intValue());

    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

LVPathPreset::~LVPathPreset()
{
    // Comes before the unregistering, so that the entry and then the points go while the lock is
    // held.
    holdStructureLock();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->unregisterPathPreset (this);
}

void LVPathPreset::setPointFlags (Point2DParameter& p)
{
    p.removable = true;
    p.userCanRename = true;
    p.canBeDisabled = false;
    p.saveValueOnly = false;
}

void LVPathPreset::addPoint (ControllableContainer* container)
{
    if (container == nullptr)
        return;

    auto* p = new Point2DParameter ("Point", "relative position of the point");
    setPointFlags (*p);
    container->addControllable (p);

    // The new point is already counted. With "Point 1" and "Point 3" present, n starts at 3, which
    // is taken, so the new one becomes "Point 4".
    int n = container->controllables.size();
    const auto taken = [container, p] (const String& name)
    {
        const ScopedLock sl (container->controllables.getLock());
        for (auto* c : container->controllables)
            if (c != p && c->niceName == name)
                return true;
        return false;
    };
    while (taken ("Point " + String (n)))
        ++n;
    p->setNiceName ("Point " + String (n));
}

// Points made by a load do not pass through addPoint, so they get their flags here.
void LVPathPreset::afterLoad()
{
    const ScopedLock sl (points.controllables.getLock());
    for (auto* c : points.controllables)
        if (auto* p = dynamic_cast<Point2DParameter*> (c))
            setPointFlags (*p);
}

void LVPathPreset::updateName()
{
    idtitle::apply<LVPathPresetManager> (*this);
}

void LVPathPreset::onRenamedInternal()
{
    idtitle::restore (*this);
}

void LVPathPreset::onOwnParameterChangedInternal (Parameter* p)
{
    if (p != userName && p != id)
        return;
    // Registered first: a swap renames the former holder before this title takes the number.
    if (p == id)
        if (auto* brain = Brain::getInstance())
            brain->registerPathPreset (this, id->intValue(), true);
    updateName();
}
