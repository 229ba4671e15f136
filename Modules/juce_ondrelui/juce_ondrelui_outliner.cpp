#include "juce_ondrelui.h"

#include "outliner/OutlinerItem.cpp"
#include "outliner/OutlinerItemComponent.cpp"
#include "outliner/Outliner.cpp"
