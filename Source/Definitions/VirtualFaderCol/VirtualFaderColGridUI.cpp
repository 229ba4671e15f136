/*
 * Hands the grid singleton to the panel as its content and adds no behaviour itself.
 */
#include "VirtualFaderColGridUI.h"
#include "VirtualFaderColGrid.h"

using namespace juce;

VirtualFaderColGridUI::VirtualFaderColGridUI (const String& contentName)
    : ShapeShifterContent (VirtualFaderColGrid::getInstance(), contentName)
{
}

VirtualFaderColGridUI::~VirtualFaderColGridUI() = default;
