#include "VirtualFaderColManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (VirtualFaderColManager)

VirtualFaderColManager::VirtualFaderColManager()
    : ConsoleManager<VirtualFaderCol> ("VirtualFaderCol", "VirtualFaderCol")
{
}

VirtualFaderColManager::~VirtualFaderColManager() = default;
