#pragma once

class Brain;

/** For objects the engine thread reads while it holds the Brain's structure
    lock: listed as the FIRST base, so it is destroyed last. The derived
    destructor calls holdStructureLock() as its first statement; the lock is
    then held until every member and every other base is gone, so an engine
    walk never meets a half-destroyed object (see docs/concurrency.md). */
class StructureLockedDestruction
{
protected:
    StructureLockedDestruction() = default;
    ~StructureLockedDestruction();

    /** Takes the structure lock (once; nothing when the Brain is gone). */
    void holdStructureLock();

private:
    Brain* lockedBrain = nullptr;
};
