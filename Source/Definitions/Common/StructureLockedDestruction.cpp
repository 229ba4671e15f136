/*
 * Enters the Brain's structure lock at most once and leaves it in the destructor, on the same
 * Brain pointer it entered.
 */
#include "StructureLockedDestruction.h"
#include "Brain.h"

StructureLockedDestruction::~StructureLockedDestruction()
{
    if (lockedBrain != nullptr)
        lockedBrain->structureLock.exit();
}

void StructureLockedDestruction::holdStructureLock()
{
    if (lockedBrain != nullptr)
        return;

    lockedBrain = Brain::getInstanceWithoutCreating();
    if (lockedBrain != nullptr)
        lockedBrain->structureLock.enter();
}
