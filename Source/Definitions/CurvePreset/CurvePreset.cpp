#include "CurvePreset.h"

const ConsoleItemKind CurvePreset::kind { "CurvePreset", "ID of this curve", "Name of this curve", "New curve" };

CurvePreset::CurvePreset (juce::var params)
    : ConsoleItem (params, kind)
{
}

CurvePreset::~CurvePreset() = default;
