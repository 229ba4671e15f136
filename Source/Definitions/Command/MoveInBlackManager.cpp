#include "MoveInBlackManager.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"

using namespace juce;

MoveInBlackManager::MoveInBlackManager()
    : ControllableContainer ("Move in black")
{
    userCanAddControllables = true;
    customAddFunction = [this] (ControllableContainer* c) { addTarget (c); };
}

MoveInBlackManager::~MoveInBlackManager() = default;

void MoveInBlackManager::setUpTarget (TargetParameter* t)
{
    t->targetType = TargetParameter::CONTAINER;
    t->setRootContainer (ChannelFamilyManager::getInstance(), true, false);
    t->removable = true;
    t->canBeDisabled = true;
}

TargetParameter* MoveInBlackManager::addTarget (ControllableContainer*)
{
    // Entries are found again by address: a removed one must not leave its
    // number to a duplicate.
    const String name = getUniqueNameForNewMember ("Move in black " + String (controllables.size() + 1));
    auto* t = new TargetParameter (name, "", "");
    setUpTarget (t);
    t->searchLevel = 0;
    t->saveValueOnly = false;
    addControllable (t);
    return t;
}

Array<ControllableContainer*> MoveInBlackManager::getTargetContainers()
{
    Array<ControllableContainer*> result;
    const ScopedLock sl (controllables.getLock());
    for (auto* c : controllables)
        if (auto* t = dynamic_cast<TargetParameter*> (c))
            if (t->enabled)
                if (auto* target = t->getLinkedContainer())
                    result.addIfNotAlreadyThere (target);
    return result;
}

void MoveInBlackManager::afterLoad()
{
    // Collected under the lock, set after it: a set notifies the command on
    // this thread, and the command's computation takes this lock under the
    // structure lock.
    Array<WeakReference<Controllable>> targets;
    {
        const ScopedLock sl (controllables.getLock());
        for (auto* c : controllables)
            if (dynamic_cast<TargetParameter*> (c) != nullptr)
                targets.add (c);
    }

    for (auto& ref : targets)
        if (auto* t = dynamic_cast<TargetParameter*> (ref.get()))
        {
            // Loaded before its root was set: link the saved address again.
            const String address = t->stringValue();
            setUpTarget (t);
            t->saveValueOnly = false;
            t->setValue (address, false, true);
        }
}
