#include "CurvePresetManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (CurvePresetManager)

CurvePresetManager::CurvePresetManager()
    : ConsoleManager<CurvePreset> ("CurvePreset", "CurvePreset", true)
{
}

CurvePresetManager::~CurvePresetManager() = default;
