/*
 * Builds and lays out the inspector box of a container: a header, then one editor per controllable
 * and per child container. resetAndBuild recreates the child editors, and resized runs
 * layoutContent, which moves a rectangle down past everything it places so that its final top
 * gives the box its height. A child that changes height makes its parent lay out again through
 * childBoundsChanged, so a fold deep in the tree travels up to the root. The fold state lives in
 * the container, not here, and changes to the container arrive later as messages in newMessage.
 * The container is held weakly, so methods test it again before using it.
 */
#include <juce_ondrelui/warning/ui/WarningTargetUI.h>

namespace juce
{

namespace
{
    // Copies pointer by pointer because an Array of derived pointers does not convert to an Array
    // of base pointers.
    Array<Inspectable*> containersAsInspectables (const Array<ControllableContainer*>& list)
    {
        Array<Inspectable*> result;
        for (auto* c : list)
            result.add (c);
        return result;
    }

    // Appends the first container's selected equivalents, skipping those already listed: {A} with
    // equivalents {A, B} gives {A, B}. The first entry keeps its place, and an empty list stays
    // empty.
    Array<ControllableContainer*> containersWithEquivalents (Array<ControllableContainer*> list)
    {
        if (! list.isEmpty() && list.getFirst() != nullptr)
            for (auto* e : list.getFirst()->getSelectedEquivalents())
                list.addIfNotAlreadyThere (e);
        return list;
    }
}

// The base class is initialised before the members, so the widened list is computed once for it
// and once more for containers. Overrides in a subclass are not active while this runs; a subclass
// that needs its own in the first build passes buildAtCreation as false and builds afterwards.
GenericControllableContainerEditor::GenericControllableContainerEditor (Array<ControllableContainer*> given, bool root, bool buildAtCreation)
    : InspectableEditor (containersAsInspectables (containersWithEquivalents (given)), root),
      headerHeight (UISizes::headerHeight()),
      containers (containersWithEquivalents (given)),
      container (given.isEmpty() ? nullptr : given.getFirst())
{
    auto* cc = container.get();
    if (cc != nullptr && ! cc->isBeingDestroyed)
        cc->addAsyncContainerListener (this);

    addAndMakeVisible (containerLabel);
    containerLabel.setFont (Font (UISizes::fontSize()));
    containerLabel.setColour (Label::textColourId, baseColour.brighter (1.0f));
    containerLabel.setColour (Label::backgroundWhenEditingColourId, Colour (0xFF000000));
    containerLabel.setColour (Label::textWhenEditingColourId, Colour (0xFFFFFFFF));
    containerLabel.setColour (CaretComponent::caretColourId, Colour (0xFFFFA500));

    // Renaming applies to the whole selection, so one container that refuses it blocks editing for
    // all. An empty list counts as not renamable.
    bool allRenamable = ! containers.isEmpty();
    for (auto* c : containers)
        allRenamable = allRenamable && c->userCanRename;
    // Editing starts on a double click only, and losing the focus keeps the typed text.
    containerLabel.setEditable (false, allRenamable, false);
    containerLabel.addListener (this);
    if (cc != nullptr)
    {
        // A label that ignores the mouse lets clicks fall through to the header, where mouseUp can
        // fold the box.
        containerLabel.setText (cc->niceName, dontSendNotification);
        if (! cc->userCanRename)
            containerLabel.setInterceptsMouseClicks (false, false);
    }

    auto* assets = AssetManager::getInstance();
    if (cc != nullptr && cc->userCanAddControllables && assets != nullptr)
    {
        addButton.reset (assets->getAddButton());
        addButton->addListener (this);
        addAndMakeVisible (addButton.get());
    }

    if (cc != nullptr && cc->showWarningInUI)
        WarningTargetUI::addTo (*this, cc);

    if (cc != nullptr && cc->removable && assets != nullptr)
    {
        removeButton.reset (assets->getRemoveButton());
        removeButton->addListener (this);
        removeButton->setWantsKeyboardFocus (false);
        removeButton->setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (removeButton.get());
    }

    if (isCollapsible() && assets != nullptr)
    {
        expandButton.reset (assets->getRightArrowButton());
        collapseButton.reset (assets->getDownArrowButton());
        // Both arrows start hidden; setCollapsed below shows the one that fits the state.
        for (auto* b : { expandButton.get(), collapseButton.get() })
        {
            b->addListener (this);
            b->setWantsKeyboardFocus (false);
            addChildComponent (b);
        }
        collapseAnimator.addChangeListener (this);
        // Forced, because the value passed is the one the container already holds and the call
        // would otherwise return at once. It also does the first build when the box is open and
        // buildAtCreation is true.
        setCollapsed (cc->editorIsCollapsed, true, false, ! buildAtCreation);
    }
    else if (buildAtCreation)
    {
        resetAndBuild();
    }
}

// The timer stops first so that no retry can start a build on a half-destroyed editor. The
// listener is removed only from a container that still exists and is not being destroyed, the same
// test the constructor makes before adding it.
GenericControllableContainerEditor::~GenericControllableContainerEditor()
{
    stopTimer();
    collapseAnimator.removeChangeListener (this);
    if (auto* cc = container.get(); cc != nullptr && ! cc->isBeingDestroyed)
        cc->removeAsyncContainerListener (this);
    clearEditorUIs();
}

// The root box never folds, whatever its container says.
bool GenericControllableContainerEditor::isCollapsible() const
{
    auto* cc = container.get();
    return ! isRoot && cc != nullptr && cc->editorCanBeCollapsed;
}

// Reads the container's flag alone, which can be true even for a root box that is shown open.
// Layout and building therefore test isCollapsible() as well.
bool GenericControllableContainerEditor::isCollapsed() const
{
    auto* cc = container.get();
    return cc != nullptr && cc->editorIsCollapsed;
}

// A custom function replaces the default entirely: if it returns null, the controllable gets no
// editor.
InspectableEditor* GenericControllableContainerEditor::getEditorUIForControllable (Controllable* c)
{
    if (customControllableEditorFunc)
        return customControllableEditorFunc (container.get(), c);
    return c->getEditor (false);
}

InspectableEditor* GenericControllableContainerEditor::getEditorUIForContainer (ControllableContainer* c)
{
    if (customContainerEditorFunc)
        return customContainerEditorFunc (container.get(), c);
    return c->getEditor (false);
}

// Throws away the child editors and makes them anew, then lays out once and tells the listeners,
// also when a collapsed box ends up with no editors. The editors are added without a layout of
// their own, so a container with 50 controllables costs one pass here rather than 50.
void GenericControllableContainerEditor::resetAndBuild()
{
    // While this is set, childBoundsChanged ignores the new editors; otherwise they could trigger
    // layouts of a half-built list.
    isRebuilding = true;
    clearEditorUIs();

    auto* cc = container.get();
    bool lockWasBusy = false;

    if (cc == nullptr)
    {
        // Laying out again would rebuild again: an editor outliving its
        // container stays empty instead.
        NLOGWARNING ("GenericControllableContainerEditor", "An error has occured here (container null on ResetAndBuild");
        isRebuilding = false;
        return;
    }

    if (! (isCollapsible() && isCollapsed()))
    {
        // Tried, never waited for: a thread holding a container lock must not
        // stall the message thread. A busy lock is tried again shortly.
        if (cc->controllables.getLock().tryEnter())
        {
            for (auto* c : cc->controllables)
            {
                if (c == nullptr)
                    NLOGWARNING ("GenericControllableContainerEditor", "An error has occured here (child controllable null on ResetAndBuild");
                else if (canAddControllableEditor (c))
                    addControllableEditorUI (c, false);
            }
            cc->controllables.getLock().exit();
        }
        else
        {
            // What could be read is shown meanwhile: with only this lock busy, the child
            // containers still get their editors, and the retry rebuilds both parts.
            lockWasBusy = true;
        }

        if (cc->editorShowsChildContainers)
        {
            if (cc->controllableContainers.getLock().tryEnter())
            {
                for (auto& ref : cc->controllableContainers)
                {
                    auto* child = ref.get();
                    if (child == nullptr)
                        NLOGWARNING ("GenericControllableContainerEditor", "An error has occured here (child container null on ResetAndBuild");
                    else if (canAddContainerEditor (child))
                        addEditorUI (child, false);
                }
                cc->controllableContainers.getLock().exit();
            }
            else
            {
                lockWasBusy = true;
            }
        }
    }

    isRebuilding = false;
    resized();
    containerEditorListeners.call ([this] (ContainerEditorListener& l) { l.containerRebuilt (this); });

    if (lockWasBusy)
        startTimer (busyRetryMs);
}

// Stopping first makes the timer fire once per request. resetAndBuild starts it again if a lock is
// still busy.
void GenericControllableContainerEditor::timerCallback()
{
    stopTimer();
    resetAndBuild();
}

void GenericControllableContainerEditor::addControllableEditorUI (Controllable* c, bool resizeAfter)
{
    auto* cc = container.get();
    if (c == nullptr || c->hideInEditor || cc == nullptr)
        return;

    auto* e = getEditorUIForControllable (c);
    if (e == nullptr)
        return;

    // Hidden controllables have no editor, so the container's index can exceed the list and is
    // clamped. With the first of three hidden, the second (index 1) goes in at 0 and the third
    // (index 2) at 1. A controllable not in the container gives -1, which OwnedArray::insert takes
    // as the end.
    childEditors.insert (jmin (cc->controllables.indexOf (c), childEditors.size()), e);
    addAndMakeVisible (e);
    if (resizeAfter)
        resized();
}

// The returned editor stays owned by childEditors; null means that none was made.
InspectableEditor* GenericControllableContainerEditor::addEditorUI (ControllableContainer* child, bool resizeAfter)
{
    auto* cc = container.get();
    if (child == nullptr || cc == nullptr)
        return nullptr;

    auto* e = getEditorUIForContainer (child);
    if (e == nullptr)
        return nullptr;

    int childIndex = 0;
    for (auto& ref : cc->controllableContainers)
    {
        if (ref.get() == child)
            break;
        ++childIndex;
    }

    // Container editors come after those of the controllables. With 3 controllables, one of them
    // hidden, the first child container asks for position 3 and is clamped to 2, the end of the
    // list.
    childEditors.insert (jmin (cc->controllables.size() + childIndex, childEditors.size()), e);
    addAndMakeVisible (e);
    if (resizeAfter)
        resized();
    return e;
}

// Falls back to a full rebuild when no editor matches or c is null, as happens when the
// controllable is already gone by the time its removal message arrives.
void GenericControllableContainerEditor::removeControllableEditorUI (Controllable* c, bool resizeAfter)
{
    for (auto* e : childEditors)
    {
        if (c != nullptr && e->inspectable.get() == c)
        {
            // This changes the list being iterated, so the loop must be left right after it.
            removeEditorUI (e, resizeAfter);
            return;
        }
    }
    resetAndBuild();
}

// A null editor means the caller found no match, and the whole list is rebuilt, with a layout
// whatever resizeAfter says. Otherwise e is deleted here and must not be used afterwards.
void GenericControllableContainerEditor::removeEditorUI (InspectableEditor* e, bool resizeAfter)
{
    if (e == nullptr)
    {
        resetAndBuild();
        return;
    }

    removeChildComponent (e);
    childEditors.removeObject (e, true);
    if (resizeAfter)
        resized();
}

void GenericControllableContainerEditor::clearEditorUIs()
{
    for (auto* e : childEditors)
        removeChildComponent (e);
    childEditors.clear();
}

// Lays out the content, then fits the height to it. With a headerHeight of 24, a headerGap of 4
// and enough room, content starts at y = 30; one child of 20 px moves that to 54, and the box
// becomes 56 high. setSize calls back into this method when the height changes and stops doing so
// once it is stable.
void GenericControllableContainerEditor::resized()
{
    Rectangle<int> r = getLocalBounds();
    // Moving the children reports back through childBoundsChanged, which must not start another
    // layout from inside this one.
    isRebuilding = true;
    layoutContent (r);
    isRebuilding = false;

    // During an animation the animator owns the height, and in setCollapsed the old height must
    // survive until the animation starts from it.
    if (container == nullptr || collapseAnimator.isAnimating() || resizeSuspended)
        return;

    const int newHeight = (! isRoot && isCollapsible() && isCollapsed()) ? headerHeight : jmax (r.getY() + 2, headerHeight);
    setSize (getWidth(), newHeight);
}

// Consumes r from the top; on return r.getY() is the bottom of what was placed, which resized and
// setCollapsed turn into a height. Overrides have to keep that contract. The order in the header
// matters too: arrow at the left, add button at the far right, and resizedHeader shares out what
// remains.
void GenericControllableContainerEditor::layoutContent (Rectangle<int>& r)
{
    if (container == nullptr)
    {
        // resetAndBuild returns before its own layout when the container is gone, so this clears
        // the leftover editors without recursing.
        if (! childEditors.isEmpty())
            resetAndBuild();
        return;
    }

    auto header = r.removeFromTop (jmin (headerHeight, r.getHeight()));
    if (isCollapsible())
    {
        const int b = jmin (headerHeight, header.getWidth());
        auto square = header.removeFromLeft (b);
        const Rectangle<int> chevron (square.getX() + 4, square.getY() + 4, jmax (0, b - 8), jmax (0, header.getHeight() - 8));
        if (expandButton != nullptr)
            expandButton->setBounds (chevron);
        if (collapseButton != nullptr)
            collapseButton->setBounds (chevron);
        r.removeFromLeft (jmin (2, r.getWidth()));
    }

    if (addButton != nullptr)
    {
        const int b = jmin (headerHeight, header.getWidth());
        addButton->setBounds (header.removeFromRight (b));
        header.removeFromRight (jmin (2, header.getWidth()));
    }

    resizedHeader (header);
    r.removeFromTop (jmin (headerGap, r.getHeight()));

    // Together with the 2 px taken above for a collapsible box, a nested box 300 px wide places
    // its children at x = 8 with a width of 290.
    r.setBounds (r.getX() + 2, r.getY() + 2, jmax (0, r.getWidth() - 4), jmax (0, r.getHeight() - 4));
    if (! isRoot)
        r.removeFromLeft (jmin (4, r.getWidth()));

    if (isCollapsible() && isCollapsed())
        return;

    placeChildEditors (r);
}

// Takes strips off both ends of the header: remove button and drag handle from the right, warning
// and title from the left. An override that takes its own strip before calling this one gets the
// outer place.
void GenericControllableContainerEditor::resizedHeader (Rectangle<int>& header)
{
    const int s = jmin (20, header.getHeight());
    if (auto* cc = container.get(); cc != nullptr && cc->removable && removeButton != nullptr)
    {
        auto strip = header.removeFromRight (jmin (s, header.getWidth()));
        removeButton->setBounds (strip.getX() + 2, strip.getY() + 2, jmax (0, strip.getWidth() - 4), jmax (0, s - 4));
        header.removeFromRight (jmin (2, header.getWidth()));
    }

    if (dragEnabled)
    {
        auto strip = header.removeFromRight (jmin (s, header.getWidth()));
        // The handle is not a component: paint draws into this rectangle, and the mouse methods
        // test against it.
        dragIconBounds = Rectangle<int> (strip.getX() + 4, strip.getY() + 4, jmax (0, strip.getWidth() - 8), jmax (0, s - 8));
    }

    if (auto* warning = WarningTargetUI::findIn (*this); warning != nullptr && warning->isVisible())
    {
        auto strip = header.removeFromLeft (jmin (s, header.getWidth()));
        warning->setBounds (strip.getX() + 2, strip.getY() + 2, jmax (0, strip.getWidth() - 4), jmax (0, s - 4));
        header.removeFromLeft (jmin (2, header.getWidth()));
    }

    if (containerLabel.isVisible())
    {
        // The label is only as wide as its text plus 20 px, so the rest of the header still
        // receives the clicks that fold the box.
        const int w = jmin ((int) std::ceil (containerLabel.getFont().getStringWidthFloat (containerLabel.getText())) + 20, header.getWidth());
        containerLabel.setBounds (header.removeFromLeft (w).withHeight (s));
    }
}

void GenericControllableContainerEditor::placeChildEditors (Rectangle<int>& r)
{
    for (auto* e : childEditors)
    {
        auto* i = e->inspectable.get();
        if (i == nullptr)
            break;

        // Hidden editors stay in the list and take no space, so a change of hideInEditor needs
        // only a new layout, not a rebuild.
        const bool shown = ! i->hideInEditor;
        if (e->isVisible() != shown)
            e->setVisible (shown);
        if (! shown)
            continue;

        e->setBounds (r.getX(), r.getY(), r.getWidth(), jmax (0, e->getHeight()));
        const int gap = (isRoot && dynamic_cast<GenericControllableContainerEditor*> (e) != nullptr) ? 16 : 4;
        // The height is read after setBounds because a nested box may correct its own height while
        // being laid out. Only the top of r moves; its height is left as it was.
        r.setY (r.getY() + e->getHeight() + gap);
    }
}

// Reacts to a child that changed its own height, for instance on each step of its fold animation.
// The new size of this box then reaches its parent in the same way. Nothing happens before the box
// has a size.
void GenericControllableContainerEditor::childBoundsChanged (Component*)
{
    if (! isRebuilding && getWidth() > 0 && getHeight() > 0)
        resized();
}

// Stores the fold state in the container, swaps the arrows and moves the box to its new height.
// force runs all this even when the state is unchanged; doNotRebuild keeps the present child
// editors on unfolding. Root boxes and containers that cannot be collapsed are left alone.
void GenericControllableContainerEditor::setCollapsed (bool value, bool force, bool animate, bool doNotRebuild)
{
    auto* cc = container.get();
    if (cc == nullptr || isRoot || ! cc->editorCanBeCollapsed || (cc->editorIsCollapsed == value && ! force))
        return;

    // Forced, it only shows what the container holds (an editor being made):
    // the saved form moves with a real fold or unfold alone.
    if (std::exchange (cc->editorIsCollapsed, value) != value)
        cc->noteSavedFormChanged();
    if (collapseButton != nullptr)
        collapseButton->setVisible (! value);
    if (expandButton != nullptr)
        expandButton->setVisible (value);

    // The rebuild below calls resized, which would jump to the full height at once and leave
    // nothing to animate.
    if (animate)
        resizeSuspended = true;

    int target = headerHeight;
    if (! value)
    {
        if (! doNotRebuild)
            resetAndBuild();

        // Lays out on a copy of the bounds just to learn how far down the content reaches.
        Rectangle<int> r (0, 0, getWidth(), getHeight());
        isRebuilding = true;
        layoutContent (r);
        isRebuilding = false;
        // This is 4 px more than resized allows; once the animation is over, resized sets the
        // final height.
        target = jmax (r.getY() + 6, headerHeight);
    }

    if (! animate)
    {
        setSize (getWidth(), target);
        return;
    }

    // From here on, isAnimating() is what keeps resized from changing the height.
    resizeSuspended = false;
    if (isVisible())
        collapseAnimator.animateComponent (this, getBounds().withHeight (jmax (0, target)), 1.0f, collapseAnimationMs, false, 1.0, 0.0);
    else
        setSize (getWidth(), target);
}

// The animator reports starts as well as ends, so a message that arrives while it is still running
// is ignored.
void GenericControllableContainerEditor::changeListenerCallback (ChangeBroadcaster*)
{
    if (collapseAnimator.isAnimating())
        return;

    // Collapsing kept the children while the box shrank; they go now.
    if (isCollapsed())
        resetAndBuild();
    else
        resized();
}

// Brings the direct child boxes to one state: if at least one is open, all are asked to collapse,
// otherwise all to open. With three boxes and one open, the first call closes that one and the
// second opens all three.
void GenericControllableContainerEditor::toggleChildrenCollapsed()
{
    Array<GenericControllableContainerEditor*> boxes;
    bool anyOpen = false;
    for (auto* e : childEditors)
    {
        if (auto* box = dynamic_cast<GenericControllableContainerEditor*> (e); box != nullptr && box->container != nullptr)
        {
            boxes.add (box);
            anyOpen = anyOpen || (box->isCollapsible() && ! box->isCollapsed());
        }
    }

    for (auto* box : boxes)
        box->setCollapsed (anyOpen, false, true, false);
}

void GenericControllableContainerEditor::mouseUp (const MouseEvent& e)
{
    // Tested before the root check below, so the root box has the menu too.
    if (e.mods.isRightButtonDown())
    {
        showContextMenu();
        return;
    }

    if (container == nullptr || isRoot || ! isCollapsible() || ! e.mods.isLeftButtonDown())
        return;

    // The press must have begun on the header itself, not on a child component, in the body or on
    // the drag handle.
    if (e.eventComponent != this || e.getMouseDownY() >= headerHeight
        || dragIconBounds.contains (e.getMouseDownPosition()))
        return;

    // Shift acts on the child boxes and leaves this one as it is. Without it, a press that turned
    // into a drag does not fold the box.
    if (e.mods.isShiftDown())
        toggleChildrenCollapsed();
    else if (! e.mouseWasDraggedSinceMouseDown())
        setCollapsed (! isCollapsed(), false, true, false);
}

void GenericControllableContainerEditor::paint (Graphics& g)
{
    if (container == nullptr)
        return;

    const auto bounds = getLocalBounds().toFloat();
    if (! isRoot)
    {
        // The flag changes before the animation runs, so the fill shrinks to the header at once
        // while the outline follows the moving bounds.
        const float h = (isCollapsed() && isCollapsible()) ? (float) headerHeight : bounds.getHeight();
        g.setColour (baseColour.withMultipliedAlpha (0.3f));
        g.fillRoundedRectangle (0.0f, 0.0f, bounds.getWidth(), h, 4.0f);
    }

    const Rectangle<float> headerBar (0.0f, 0.0f, bounds.getWidth(), (float) jmax (0, headerHeight));
    if (isRoot)
    {
        g.setColour (baseColour.withMultipliedAlpha (0.8f));
        g.fillRoundedRectangle (headerBar, 4.0f);
    }
    else if (isCollapsible())
    {
        g.setColour (baseColour.withMultipliedAlpha (0.4f));
        g.fillRoundedRectangle (headerBar, 4.0f);
    }

    if (! isRoot)
    {
        g.setColour (baseColour.brighter (0.2f));
        g.drawRoundedRectangle (bounds, 4.0f, 2.0f);
    }

    if (dragEnabled)
        if (auto* assets = AssetManager::getInstance(); assets != nullptr && assets->dragImage.isValid())
            g.drawImage (assets->dragImage, dragIconBounds.toFloat(), RectanglePlacement::stretchToFit);
}

void GenericControllableContainerEditor::setDragEnabled (bool value)
{
    if (dragEnabled == value)
        return;
    dragEnabled = value;
    // resizedHeader writes these bounds only while dragging is enabled; left as they were, they
    // would go on blocking fold clicks in that corner.
    if (! dragEnabled)
        dragIconBounds = {};
    resized();
    repaint();
}

// The var shares ownership of the object by reference count, so the raw pointer needs no delete.
// fillDragData runs last and can therefore also replace the properties set here.
var GenericControllableContainerEditor::createDragDescription()
{
    auto* o = new DynamicObject();
    o->setProperty ("type", "ControllableContainer");
    o->setProperty ("dataType", "Container");
    var description (o);
    fillDragData (description);
    return description;
}

bool GenericControllableContainerEditor::wantsDragFrom (Point<int> mouseDown, Point<int> now, bool onEditorItself) const
{
    if (! dragEnabled)
        return false;
    if (! dragIconBounds.contains (mouseDown) && ! (onEditorItself && mouseDown.y < headerHeight))
        return false;
    // The distance is a straight line, rounded, and must exceed the threshold: from (10, 10), a
    // move to (28, 34) is 30 px and does not count, while one to (41, 10) is 31 and does.
    return roundToInt (mouseDown.getDistanceFrom (now)) > dragThresholdPx;
}

void GenericControllableContainerEditor::mouseDrag (const MouseEvent& e)
{
    // Mouse drags keep arriving during a drag and drop, and a second one must not be started.
    if (isDragAndDropActive())
        return;

    // The event may come from a child component, while the handle and header tests need this
    // editor's coordinates.
    const auto here = e.getEventRelativeTo (this);
    if (! wantsDragFrom (here.getMouseDownPosition(), here.getPosition(), e.eventComponent == this))
        return;

    const auto offset = -here.getPosition();
    startDragging (createDragDescription(), this, ScaledImage(), true, &offset);
}

GenericControllableContainerEditor::DashboardMenuExtension GenericControllableContainerEditor::dashboardMenuExtension;

PopupMenu GenericControllableContainerEditor::createContextMenu()
{
    PopupMenu menu;
    auto* cc = container.get();
    if (cc == nullptr)
        return menu;

    menu.addItem (toggleChildrenId, "Toggle childrens");
    if (cc->canBeCopiedAndPasted)
    {
        menu.addItem (copyId, "Copy");
        menu.addItem (pasteReplaceId, "Paste (replace)");
    }

    addPopupMenuItems (&menu);

    menu.addSeparator();
    PopupMenu dashboards;
    if (dashboardMenuExtension.addEntries)
        dashboardMenuExtension.addEntries (this, dashboards);
    menu.addSubMenu ("Send to Dashboard", dashboards);

    menu.addSeparator();
    menu.addItem (copyOSCAddressId, "Copy OSC Control Address");
    menu.addItem (copyScriptAddressId, "Copy Script Control Address");
    return menu;
}

void GenericControllableContainerEditor::showContextMenu()
{
    if (container == nullptr)
        return;

    // The menu answers asynchronously, and the editor may have been deleted by then; the safe
    // pointer turns null in that case.
    Component::SafePointer<GenericControllableContainerEditor> safe (this);
    createContextMenu().showMenuAsync (PopupMenu::Options(), [safe] (int result)
    {
        if (safe != nullptr)
            safe->handleContextMenuResult (result);
    });
}

// The container and its permissions are tested again because they may have changed while the menu
// was open.
void GenericControllableContainerEditor::handleContextMenuResult (int id)
{
    auto* cc = container.get();
    if (id == 0 || cc == nullptr)
        return;

    switch (id)
    {
        case toggleChildrenId:
            toggleChildrenCollapsed();
            return;
        case copyId:
            if (cc->canBeCopiedAndPasted)
                SystemClipboard::copyTextToClipboard (JSON::toString (cc->getJSONData(), false, 15));
            return;
        case pasteReplaceId:
        {
            if (! cc->canBeCopiedAndPasted)
                return;
            // Only a saved container's form replaces this one: other text, and
            // JSON that is not an object, changes nothing.
            var data;
            const auto read = SafeJSON::parse (SystemClipboard::getTextFromClipboard(), data);
            if (data.getDynamicObject() == nullptr || data.isArray())
            {
                if (read.failed())
                    NLOGWARNING (cc->niceName, "Nothing pasted: " << read.getErrorMessage());
                return;
            }
            // The check comes before loading, so data it refuses leaves the container untouched.
            if (const auto r = LoadCheck::intoContainer (*cc, data); r.failed())
            {
                NLOGWARNING (cc->niceName, "Nothing pasted: " << r.getErrorMessage());
                return;
            }
            cc->loadJSONData (data, false);
            return;
        }
        case copyOSCAddressId:
            SystemClipboard::copyTextToClipboard (cc->getControlAddress());
            return;
        case copyScriptAddressId:
            SystemClipboard::copyTextToClipboard (ScriptTarget::toScriptControlAddress (cc->getControlAddress()));
            return;
        default:
            break;
    }

    // This range belongs to the dashboards even when no handler is set: 9999 and 10003 stop here,
    // while 20000 goes on to handleMenuChoice.
    if (id >= createDashboardMenuId && id < dashboardMenuEndId)
    {
        if (dashboardMenuExtension.handleResult)
            dashboardMenuExtension.handleResult (this, id);
        return;
    }

    handleMenuChoice (id);
}

// Messages come after the change they describe, so their targets may already be gone. Additions
// rebuild everything, while removals take out a single editor where it can still be found.
void GenericControllableContainerEditor::newMessage (const ContainerAsyncEvent& e)
{
    auto* cc = container.get();
    if (cc == nullptr)
        return;

    switch (e.type)
    {
        case ContainerAsyncEvent::CONTROLLABLE_ADDED:
        case ContainerAsyncEvent::CONTAINER_ADDED:
        case ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED:
            resetAndBuild();
            break;
        case ContainerAsyncEvent::CONTROLLABLE_REMOVED:
            removeControllableEditorUI (e.targetControllable.get(), true);
            break;
        case ContainerAsyncEvent::CONTAINER_REMOVED:
        {
            // Stays null when the target is gone or has no editor here, which makes removeEditorUI
            // rebuild the whole list.
            InspectableEditor* found = nullptr;
            for (auto* ed : childEditors)
                if (e.targetContainer != nullptr && ed->inspectable.get() == e.targetContainer.get())
                    found = ed;
            removeEditorUI (found, true);
            break;
        }
        case ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE:
            onControllableFeedback (e.targetControllable.get());
            break;
        case ContainerAsyncEvent::CHILD_ADDRESS_CHANGED:
            // Set without notification, so that labelTextChanged does not send the name back as a
            // new edit. The layout after it fits the label to the new text.
            containerLabel.setText (cc->niceName, dontSendNotification);
            resized();
            break;
        case ContainerAsyncEvent::EDITOR_COLLAPSE_CHANGED:
            // Forced, because the container's flag already has the new value and the call would
            // otherwise see no change.
            setCollapsed (cc->editorIsCollapsed, true, true, false);
            break;
        case ContainerAsyncEvent::CONTROLLABLE_STATE_UPDATE:
        case ContainerAsyncEvent::STRUCTURE_CHANGED:
        case ContainerAsyncEvent::CONTAINER_LOADED:
        default:
            break;
    }
}

namespace
{
/** The controllable kinds the container allows (a single kind is added at
    once), added to it and its selected equivalents as one undo step. */
void showAddControllableMenu (ControllableContainer* cc)
{
    auto* factory = ControllableFactory::getInstance();
    if (factory == nullptr || cc == nullptr)
        return;

    // The menu answers later: the container may be gone by then.
    WeakReference<ControllableContainer> target (cc);
    factory->showFilteredCreateMenu (cc->userAddableTypes, [target] (Controllable* c)
    {
        // Takes ownership at once, so the new controllable is deleted if the container has gone;
        // release() below hands it over.
        std::unique_ptr<Controllable> made (c);
        auto* into = target.get();
        if (made == nullptr || into == nullptr)
            return;

        // A member the user made: theirs to rename and remove, saved whole.
        made->removable = true;
        made->userCanRename = true;
        made->customizable = true;
        made->savable = true;
        made->saveValueOnly = false;
        into->addControllableUndoableOnSelection (made.release());
    });
}
} // namespace

// A container's own add function takes precedence over the type menu. Removal goes through the
// parent container, so a container without one stays.
void GenericControllableContainerEditor::buttonClicked (Button* b)
{
    auto* cc = container.get();
    if (cc == nullptr)
        return;

    if (b == expandButton.get())
        setCollapsed (false, false, true, false);
    else if (b == collapseButton.get())
        setCollapsed (true, false, true, false);
    else if (b == addButton.get())
    {
        if (cc->customAddFunction)
            cc->customAddFunction (cc);
        else
            showAddControllableMenu (cc);
    }
    else if (b == removeButton.get())
        if (auto* parent = cc->parentContainer.get())
            parent->removeChildContainer (cc);
}

// Runs after an edit by the user and renames through the undoable call for the selection, in line
// with the constructor allowing edits only when every listed container can be renamed.
void GenericControllableContainerEditor::labelTextChanged (Label* l)
{
    if (l != &containerLabel)
        return;

    if (auto* cc = container.get())
        cc->setUndoableNiceNameOnSelection (l->getText());
}

} // namespace juce
