#include "VirtualButtonManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (VirtualButtonManager)

VirtualButtonManager::VirtualButtonManager()
    : ConsoleManager<VirtualButton> ("VirtualButton", "VirtualButton")
{
}

VirtualButtonManager::~VirtualButtonManager() = default;
