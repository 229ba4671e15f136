/*
 * Hands the grid singleton to ShapeShifterContent as the component to show under the given name.
 */
#include "VirtualButtonGridUI.h"
#include "VirtualButtonGrid.h"

using namespace juce;

VirtualButtonGridUI::VirtualButtonGridUI (const String& contentName)
    : ShapeShifterContent (VirtualButtonGrid::getInstance(), contentName)
{
}

VirtualButtonGridUI::~VirtualButtonGridUI() = default;
