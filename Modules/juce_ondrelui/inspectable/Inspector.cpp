/*
 * Shows an editor for the selected objects and remakes it when they change. A selection event
 * leads to inspectCurrentSelection, which decides whether to show the selection, then to
 * setCurrentInspectables, which drops unchanged lists, and to exchangeInspectables, which moves
 * the listeners and swaps the editor. The viewport only displays the editor; currentEditor owns
 * it. The inspected objects are held as raw pointers, so onInspectableGone has to take a dying one
 * out before the list is walked again.
 */
namespace juce
{

Inspector::Inspector (InspectableSelectionManager* manager)
{
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollBarThickness (10);
    addAndMakeVisible (viewport);

    // Virtual calls made during construction reach Inspector's own versions, not a subclass's
    // overrides.
    setSelectionManager (manager);
    resizedInternal (getLocalBounds().reduced (3));
}

Inspector::~Inspector()
{
    if (selectionManager != nullptr)
        selectionManager->removeAsyncSelectionManagerListener (this);
    setCurrentInspectables ({}, true);
    // The call above does nothing on a disabled inspector, so the editor is taken out and deleted
    // here in any case.
    viewport.setViewedComponent (nullptr, false);
    currentEditor.reset();
}

void Inspector::setSelectionManager (InspectableSelectionManager* manager)
{
    if (selectionManager != nullptr)
        selectionManager->removeAsyncSelectionManagerListener (this);

    // May still be null when no main manager exists; the inspector then follows nothing.
    selectionManager = manager != nullptr ? manager : InspectableSelectionManager::mainSelectionManager;
    if (selectionManager == nullptr)
        return;

    selectionManager->addAsyncSelectionManagerListener (this);
    // Shows what is already selected without waiting for the next event.
    inspectCurrentSelection();
}

void Inspector::newMessage (const InspectableSelectionManager::SelectionEvent& e)
{
    if (e.type == InspectableSelectionManager::SelectionEvent::selectionChanged)
        inspectCurrentSelection();
}

void Inspector::inspectCurrentSelection()
{
    if (selectionManager == nullptr)
        return;

    const auto selected = selectionManager->getSelectedInspectables();
    if (selected.isEmpty())
    {
        // Keeps the earlier editor. If A is shown, then B with showInspectorOnSelect false is
        // selected and the selection is cleared, A's editor stays throughout.
        if (lastSelectionNotShown)
            return;
        setCurrentInspectables ({}, true);
        repaint();
        return;
    }

    auto* first = selected.getFirst();
    // The first object decides for the whole selection.
    lastSelectionNotShown = ! first->showInspectorOnSelect;
    if (! first->showInspectorOnSelect)
        return;

    setCurrentInspectables (selected, true);
    repaint();
}

void Inspector::setCurrentInspectables (Array<Inspectable*> list, bool setInspectableSelection)
{
    if (! isEnabled())
        return;

    // Compares pointers in order: {a, b} and {b, a} differ, as the first object makes the editor.
    if (list == currentInspectables)
        return;

    exchangeInspectables (list, setInspectableSelection);
}

void Inspector::exchangeInspectables (const Array<Inspectable*>& list, bool setInspectableSelection)
{
    // Lets a caller on another thread work on components.
    const MessageManagerLock mmLock;

    for (auto* i : currentInspectables)
    {
        if (i->isBeingDestroyed)
            continue;
        i->removeInspectableListener (this);
        if (setInspectableSelection)
            i->setSelected (false);
    }

    if (currentEditor != nullptr)
    {
        viewport.setViewedComponent (nullptr, false);
        currentEditor.reset();
    }

    // Changed only after the old editor is gone, so that editor never sees the new list.
    currentInspectables = list;

    for (auto* i : currentInspectables)
    {
        if (setInspectableSelection)
            i->setSelected (true);
        i->addInspectableListener (this);
    }

    if (! currentInspectables.isEmpty())
    {
        // The first object receives the whole list. If it returns null, the viewport stays empty.
        currentEditor.reset (currentInspectables.getFirst()->getEditor (true, currentInspectables));
        if (currentEditor != nullptr)
            viewport.setViewedComponent (currentEditor.get(), false);
    }

    // Gives the new editor its width before the listeners hear of the change.
    resized();
    inspectorListeners.call ([this] (InspectorListener& l) { l.currentInspectableChanged (this); });
}

void Inspector::clear()
{
    setCurrentInspectables ({}, true);
}

void Inspector::onInspectableGone (Inspectable* i)
{
    if (! currentInspectables.contains (i))
        return;

    // The gone object is no longer there to be told anything.
    currentInspectables.removeAllInstancesOf (i);
    // setCurrentInspectables would find the list equal to the member just changed and return
    // early, so the exchange is called directly. With {a, b} and a gone, b makes the new editor.
    // The copy keeps the argument apart from the member assigned inside.
    if (isEnabled())
        exchangeInspectables (Array<Inspectable*> (currentInspectables), true);
}

void Inspector::resized()
{
    resizedInternal (getLocalBounds().reduced (3));
}

void Inspector::resizedInternal (Rectangle<int> r)
{
    viewport.setBounds (r);
    // Leaves room for the 10 pixel scroll bar: a 306 wide inspector has a 300 wide viewport and a
    // 290 wide editor. A viewport narrower than 10 gives the editor width 0.
    r.removeFromRight (jmin (10, r.getWidth()));

    if (currentEditor != nullptr)
    {
        // An editor with fitToParent takes the viewport's height; any other keeps its own and
        // scrolls when taller.
        currentEditor->setBounds (currentEditor->getX(), currentEditor->getY(), r.getWidth(),
                                  currentEditor->fitToParent ? r.getHeight() : currentEditor->getHeight());
        currentEditor->inspectorChanged();
    }
}

void Inspector::lookAndFeelChanged()
{
    if (currentEditor == nullptr || currentInspectables.isEmpty())
    {
        repaint();
        return;
    }

    // The look is taken up by making the editor again. The saved position goes back after
    // resized(), because the viewport limits it to the size of its content.
    const auto position = viewport.getViewPosition();
    viewport.setViewedComponent (nullptr, false);
    currentEditor.reset (currentInspectables.getFirst()->getEditor (true, currentInspectables));
    if (currentEditor != nullptr)
        viewport.setViewedComponent (currentEditor.get(), false);
    resized();
    viewport.setViewPosition (position);
    repaint();
}

void Inspector::paint (Graphics& g)
{
    if (! showTextOnEmpty || ! currentInspectables.isEmpty() || selectionManager == nullptr)
        return;

    g.setColour (Colours::white.withAlpha (0.4f));
    // Font height is the component's height less 2, held between 1 and 14: a height of 10 gives 8,
    // a height of 2 gives 1.
    g.setFont (Font ((float) jmax (1, jmin (14, getHeight() - 2))));
    g.drawFittedText ("Select an object to edit its parameters here", getLocalBounds(), Justification::centred, 3, 0.0f);
}

} // namespace juce
