/*
 * Adds one straight line to the easing's end point; without an easing, nothing is added.
 */
#include "LinearEasing2DUI.h"

namespace juce
{

LinearEasing2DUI::LinearEasing2DUI (Easing2D* e) : Easing2DUI (e) {}

void LinearEasing2DUI::buildCurvePath()
{
    if (auto* e = getEasing())
        segmentPath.lineTo (getLocalPointForCurve (e->getEnd()));
}

} // namespace juce
