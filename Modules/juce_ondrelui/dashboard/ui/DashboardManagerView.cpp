/*
 * Shows one dashboard's canvas at a time under the strip, and replaces it in a single place,
 * setCurrentDashboard. Selection events, removals and the manager's showDashboardInPanel callback
 * lead there. The dashboard is held by weak reference and can vanish while its canvas still
 * stands, so several checks look at both. Canvas changes prompted by a removal on another thread
 * are posted to the message thread.
 */
#include "DashboardManagerView.h"

namespace juce
{

DashboardManagerView::DashboardManagerView (const String& contentName, DashboardManager* manager)
    : ShapeShifterContentComponent (contentName),
      managerUI (manager),
      managerRef (manager)
{
    contentIsFlexible = true;
    addAndMakeVisible (managerUI);

    if ((selectionManager = InspectableSelectionManager::mainSelectionManager) != nullptr)
        selectionManager->addAsyncSelectionManagerListener (this);
    if (auto* dm = DashboardManager::getInstanceWithoutCreating())
    {
        dm->addManagerListener (this);
        // Posted by the manager to the message thread: the open panel follows, else the last one made.
        SafePointer<DashboardManagerView> safe (this);
        // The destructor leaves this callback in place, so it holds a safe pointer, which turns
        // null with the view. Each new view replaces it.
        dm->showDashboardInPanel = [safe] (Dashboard* d)
        {
            if (auto* view = findOpenPanel())
                view->setCurrentDashboard (d);
            else if (safe != nullptr)
                safe->setCurrentDashboard (d);
        };
    }
    helpID = "Dashboard";

    setCurrentDashboard (findDashboardToShow());
}

DashboardManagerView::~DashboardManagerView()
{
    // Unregisters only if the manager alive now is the one given at construction.
    if (auto* dm = DashboardManager::getInstanceWithoutCreating(); dm != nullptr && managerRef.get() == dm)
        dm->removeManagerListener (this);
    // selectionManager is a plain pointer, so it is compared with the current main manager before
    // it is used.
    if (selectionManager != nullptr && InspectableSelectionManager::mainSelectionManager == selectionManager)
        selectionManager->removeAsyncSelectionManagerListener (this);

    if (currentCanvas != nullptr)
        removeChildComponent (currentCanvas.get());
    currentCanvas.reset();
}

ShapeShifterContent* DashboardManagerView::create (const String& contentName)
{
    auto* dm = DashboardManager::getInstance();
    return dm != nullptr ? new DashboardManagerView (contentName, dm) : nullptr;
}

DashboardManagerView* DashboardManagerView::findOpenPanel()
{
    if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
        for (auto* p : m->openPanels)
            for (auto* c : p->contents)
                if (auto* view = dynamic_cast<DashboardManagerView*> (c))
                    return view;
    return nullptr;
}

Dashboard* DashboardManagerView::findDashboardToShow()
{
    auto* dm = dynamic_cast<DashboardManager*> (managerRef.get());
    if (dm == nullptr)
        return nullptr;

    // Held while the list is copied and the flags are read, so that no other thread taking this
    // lock can change the items in between.
    const ScopedLock sl (dm->items.getLock());
    const auto list = dm->getItemsArray();
    for (auto* d : list)
        if (d->isBeingEdited)
            return d;
    return list.isEmpty() ? nullptr : list.getFirst();
}

void DashboardManagerView::setCurrentDashboard (Dashboard* d)
{
    auto* current = getCurrentDashboard();
    // No change is needed if the dashboard is already shown. When both are null but a canvas
    // remains, the dashboard was deleted under it, so the code goes on and removes the canvas.
    if (d == current && (d != nullptr || currentCanvas == nullptr))
        return;

    if (current != nullptr && current->isBeingEdited)
        current->setIsBeingEdited (false);

    // A dashboard loaded as shown keeps its flag only until another one is shown.
    if (auto* dm = dynamic_cast<DashboardManager*> (managerRef.get()); dm != nullptr && d != nullptr)
        for (auto* other : dm->getItemsArray())
            if (other != d && other->isBeingEdited)
                other->setIsBeingEdited (false);

    if (currentCanvas != nullptr)
    {
        removeChildComponent (currentCanvas.get());
        currentCanvas.reset();
    }

    currentDashboard = d;
    if (d != nullptr)
    {
        if (! d->isBeingEdited)
            d->setIsBeingEdited (true);
        currentCanvas = std::make_unique<DashboardItemManagerUI> (&d->itemManager);
        addAndMakeVisible (currentCanvas.get());
    }

    // A new canvas has no bounds until this call, so updateItemsVisibility comes after it and
    // works at the final size.
    resized();
    if (currentCanvas != nullptr)
        currentCanvas->updateItemsVisibility();
}

void DashboardManagerView::resized()
{
    const int w = getWidth(), h = getHeight();
    // Below 40 pixels of height the strip takes everything and the canvas gets zero height; at 300
    // the canvas gets 260.
    const int strip = jmin (h, stripHeight);
    managerUI.setBounds (0, 0, w, strip);
    if (currentCanvas != nullptr)
        currentCanvas->setBounds (0, strip, w, h - strip);
}

void DashboardManagerView::newMessage (const InspectableSelectionManager::SelectionEvent&)
{
    auto* sm = InspectableSelectionManager::mainSelectionManager;
    // An empty selection, or one without a dashboard, leaves the present canvas as it is.
    if (sm == nullptr || sm->isEmpty())
        return;
    if (auto* d = sm->getFirstSelectedAs<Dashboard>())
        setCurrentDashboard (d);
}

void DashboardManagerView::dropDashboardIfCurrent (Dashboard* d)
{
    if (d == nullptr)
        return;

    if (MessageManager::existsAndIsCurrentThread())
    {
        // Here the switch is made within the removal call itself; removing a dashboard that is not
        // shown changes nothing.
        if (d == getCurrentDashboard())
            setCurrentDashboard (nullptr);
        return;
    }

    // The dashboard may be gone when this runs: it is compared by its reference only.
    WeakReference<Inspectable> gone (d);
    SafePointer<DashboardManagerView> safe (this);
    MessageManager::callAsync ([safe, gone]
    {
        if (safe == nullptr)
            return;
        auto* dm = dynamic_cast<DashboardManager*> (safe->managerRef.get());
        auto* current = safe->getCurrentDashboard();
        // A null current means the shown dashboard was deleted, so any canvas left over is
        // dropped. If it still exists, it must be the removed one and be absent from the manager:
        // a dashboard put back before this runs stays shown.
        if (current == nullptr || (current == gone.get() && (dm == nullptr || ! dm->containsItem (current))))
            safe->setCurrentDashboard (nullptr);
    });
}

void DashboardManagerView::itemWasRemoved (Dashboard* d)
{
    dropDashboardIfCurrent (d);
}

void DashboardManagerView::itemsWereRemoved (Array<Dashboard*> list)
{
    for (auto* d : list)
        dropDashboardIfCurrent (d);
}

} // namespace juce
