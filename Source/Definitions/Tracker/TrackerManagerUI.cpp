/*
 * Shows the TrackerManager singleton as a list; the label and empty text are set before the
 * existing trackers' rows are added.
 */
#include "TrackerManagerUI.h"
#include "TrackerManager.h"

TrackerManagerUI::TrackerManagerUI (const juce::String& contentName)
    : BaseManagerShapeShifterUI (contentName, TrackerManager::getInstance(), false)
{
    addItemLabel = "Add new Tracker";
    emptyText = "Trackers are a mix between sequence and effect !";
    addExistingItemUIs();
}

TrackerManagerUI::~TrackerManagerUI() = default;
