/*
 * Holds what the interface kinds share: the logging switches, a lock-protected copy of the name,
 * and time code distribution.
 */
#include "Interface.h"
#include "InterfaceUI.h"

using namespace juce;

Interface::Interface (const String& name, bool canBeDisabled)
    : BaseItem (name, canBeDisabled)
{
    saveAndLoadRecursiveData = true;

    logIncomingData = addBoolParameter ("Log Incoming", "Log incoming data", false);
    logOutgoingData = addBoolParameter ("Log Outgoing", "Log outgoing data", false);
    // Seeded here so that getLogName has a name before any rename.
    logName = niceName;
}

String Interface::getLogName() const
{
    const SpinLock::ScopedLockType sl (logNameLock);
    return logName;
}

void Interface::onRenamed()
{
    const SpinLock::ScopedLockType sl (logNameLock);
    logName = niceName;
}

InterfaceUI* Interface::createInterfaceUI()
{
    return new InterfaceUI (this);
}

Interface::~Interface()
{
    timecodeListeners.clear();
}

void Interface::setCurrentTimecode (int frames)
{
    // Stored before the call, so a listener that reads currentTimecode finds the new time.
    // 00:01:02:03 arrives as 62 * 30 + 3 = 1863.
    currentTimecode = frames;
    timecodeListeners.call ([frames] (TimecodeListener& l) { l.timecodeUpdated (frames); });
}
