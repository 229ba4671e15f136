#include "juce_ondrelui.h"

#include "automation/BezierCurve.cpp"
#include "automation/CurveFitting.cpp"
