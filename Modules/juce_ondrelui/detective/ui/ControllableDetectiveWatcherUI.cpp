/*
 * Shows a watcher live while it runs and as a still picture once it is switched off. Changes to
 * the enabled flag or the target go through updateWatchingState, which either starts the repaint
 * timer or stops it and takes a snapshot. Then paint picks between the live graph and that
 * snapshot, and leaves the curves to paintGraph.
 */
namespace juce
{

ControllableDetectiveWatcherUI* ControllableDetectiveWatcher::getUI()
{
    return new ControllableDetectiveWatcherUI (this);
}

ControllableDetectiveWatcherUI::ControllableDetectiveWatcherUI (ControllableDetectiveWatcher* w)
    : BaseItemUI<ControllableDetectiveWatcher> (w, RESIZE_VERTICAL)
{
    targetUI.reset (w->target->createTargetUI());
    addAndMakeVisible (targetUI.get());

    timeUI = std::make_unique<TimeLabel> (Array<Parameter*> { w->timeWindow });
    timeUI->setDisplayOption (false);
    addAndMakeVisible (timeUI.get());

    headerExtraComponents.add (targetUI.get());
    headerExtraComponents.add (timeUI.get());

    // The base constructor could not reach this class's layout overrides, so the layout is brought
    // up to date now that the header parts exist.
    updateItemUI();
    updateWatchingState();
}

ControllableDetectiveWatcherUI::~ControllableDetectiveWatcherUI()
{
    stopTimer();
}

bool ControllableDetectiveWatcherUI::watcherHasTarget() const
{
    // Both checks are needed: targetAlive is cleared on whichever thread destroys the target, and
    // may turn false before this thread sees the reference empty.
    return isItemAlive() && item->controllable.get() != nullptr && item->isTargetAlive();
}

void ControllableDetectiveWatcherUI::itemParameterChanged (Controllable* c)
{
    BaseItemUI<ControllableDetectiveWatcher>::itemParameterChanged (c);

    if (isItemAlive() && (c == item->enabled || c == item->target))
        updateWatchingState();
}

void ControllableDetectiveWatcherUI::updateWatchingState()
{
    if (isItemAlive() && item->enabled->boolValue() && watcherHasTarget())
    {
        startTimer (repaintMs);
    }
    else
    {
        stopTimer();
        // Before the first layout the graph has no area and there is nothing to capture.
        if (! graphBounds.isEmpty())
        {
            // The snapshot is made by calling paint. With the watcher disabled, paint would draw
            // the old snapshot again; the flag makes it draw the graph, and is put back when the
            // scope ends.
            const ScopedValueSetter<bool> taking (isTakingSnapshot, true);
            snapshot = createComponentSnapshot (graphBounds, true, 1.0f);
        }
    }
    repaint();
}

void ControllableDetectiveWatcherUI::timerCallback()
{
    // The target may die between two passes: freeze then instead of drawing nothing.
    if (! watcherHasTarget())
    {
        updateWatchingState();
        return;
    }
    // Only the graph moves with time, so the header is left out of the repaint.
    repaint (graphBounds);
}

void ControllableDetectiveWatcherUI::placeHeaderExtras (Rectangle<int>& r)
{
    if (timeUI == nullptr || targetUI == nullptr)
        return; // a layout while the base is still being built

    // The time field is served first: of 500 pixels it takes 200 and the target 160, leaving 140.
    // At 150 pixels it takes all and the target gets none.
    timeUI->setBounds (r.removeFromRight (jmin (r.getWidth(), 200)).reduced (2));
    targetUI->setBounds (r.removeFromRight (jmin (r.getWidth(), 160)).reduced (1));
}

void ControllableDetectiveWatcherUI::placeContent (Rectangle<int>& r)
{
    graphBounds = r.reduced (2);
}

void ControllableDetectiveWatcherUI::paint (Graphics& g)
{
    BaseItemUI<ControllableDetectiveWatcher>::paint (g);

    g.setColour (Colour (34, 34, 34));
    g.fillRect (graphBounds);

    if (! watcherHasTarget())
    {
        g.setColour (Colour (204, 204, 204));
        g.drawText ("Target destroyed", graphBounds, Justification::centred, true);
        return;
    }

    if (item->enabled->boolValue() || isTakingSnapshot)
        paintGraph (g, graphBounds);
    else if (snapshot.isValid())
        g.drawImage (snapshot, graphBounds.toFloat(), RectanglePlacement::stretchToFit);
}

} // namespace juce
