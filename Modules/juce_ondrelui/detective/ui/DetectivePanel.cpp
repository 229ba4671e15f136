namespace juce
{

DetectivePanel::DetectivePanel (const String& contentName)
    : BaseManagerShapeShifterUI<Detective, ControllableDetectiveWatcher, ControllableDetectiveWatcherUI> (
          contentName, Detective::getInstanceWithoutCreating(), false)
{
    // Added here, not by the base: only now does createItemUI ask the watcher.
    if (manager != nullptr)
        for (auto* w : manager->getItemsArray())
            addItemUI (w, false, true);
    resized();
}

DetectivePanel::~DetectivePanel() = default;

ShapeShifterContent* DetectivePanel::create (const String& contentName)
{
    if (Detective::getInstanceWithoutCreating() == nullptr)
        return nullptr;
    return new DetectivePanel (contentName);
}

ControllableDetectiveWatcherUI* DetectivePanel::createItemUI (ControllableDetectiveWatcher* watcher)
{
    return watcher->getUI();
}

} // namespace juce
