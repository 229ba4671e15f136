namespace juce
{

ShapeShifterWindow::ShapeShifterWindow (ShapeShifterPanel* p, Rectangle<int> bounds)
    : ResizableWindow (p->currentContent != nullptr ? p->currentContent->contentName : String(), true),
      panel (p)
{
    setTopLeftPosition (bounds.getPosition());
    panel->setBounds (bounds.withZeroOrigin());

    setAlwaysOnTop (true);
    panel->addShapeShifterPanelListener (this);

    if (auto* assets = AssetManager::getInstance())
    {
        pinButton.reset (AssetManager::createOverlayImageButton (assets->pinImage));
        pinButton->setClickingTogglesState (false);
        pinButton->setToggleState (isAlwaysOnTop(), dontSendNotification);
        pinButton->addListener (this);
        panel->addAndMakeVisible (pinButton.get());
    }

    setContentNonOwned (panel, true);

    setBackgroundColour (Colour (0xFF222222).darker (0.1f).withAlpha (0.3f));
    setOpaque (false);
    setResizable (true, true);
    setDraggable (false);
    setVisible (true);
    toFront (true);
    // Presses on the panel's header and tabs reach the window too.
    addMouseListener (this, true);
    // The console's keys work here as in the main window: what the focused
    // component leaves (a text field keeps its own keys) goes to the main
    // content, the commands' first target.
    if (auto* cm = OndrelApplication::getCommandManager())
        addKeyListener (cm->getKeyMappings());
}

ShapeShifterWindow::~ShapeShifterWindow()
{
    if (auto* cm = OndrelApplication::getCommandManager())
        removeKeyListener (cm->getKeyMappings());
    removeMouseListener (this);
    clear();
    pinButton.reset();
}

void ShapeShifterWindow::clear()
{
    if (panel == nullptr)
        return;

    panel->removeShapeShifterPanelListener (this);
    if (pinButton != nullptr)
        panel->removeChildComponent (pinButton.get());
    if (getContentComponent() == panel)
        clearContentComponent();
    panel = nullptr;
}

var ShapeShifterWindow::getCurrentLayout()
{
    var data (new DynamicObject());
    auto* o = data.getDynamicObject();
    o->setProperty ("panel", panel != nullptr ? panel->getCurrentLayout() : var());
    const auto b = getScreenBounds();
    o->setProperty ("x", b.getX());
    o->setProperty ("y", b.getY());
    o->setProperty ("width", b.getWidth());
    o->setProperty ("height", b.getHeight());
    return data;
}

void ShapeShifterWindow::resized()
{
    ResizableWindow::resized();
    if (panel == nullptr)
        return;

    panel->setPreferredWidth (jmax (ShapeShifter::minWidth, getWidth()));
    panel->setPreferredHeight (jmax (ShapeShifter::minHeight, getHeight()));

    if (pinButton != nullptr)
    {
        const int s = jmin (panel->getWidth(), 20);
        const int t = jmin (panel->getHeight(), 20);
        pinButton->setBounds (panel->getWidth() - s + 2, 2, jmax (0, s - 4), jmax (0, t - 4));
    }
}

static bool panelsAreLocked()
{
    auto* m = ShapeShifterManager::getInstanceWithoutCreating();
    return m != nullptr && m->panelsLocked;
}

void ShapeShifterWindow::mouseDown (const MouseEvent& e)
{
    dragMode = NONE;
    if (panel == nullptr || panelsAreLocked())
        return;

    if (e.eventComponent == &panel->header)
        dragMode = PANEL;
    else if (dynamic_cast<ShapeShifterPanelTab*> (e.eventComponent) != nullptr && panel->contents.size() == 1)
        dragMode = TAB;
    else
        return;

    dragging = false;
    dragger.startDraggingComponent (this, e);
}

void ShapeShifterWindow::mouseDrag (const MouseEvent& e)
{
    if (dragMode == NONE || panel == nullptr)
        return;
    if (! dragging && e.getDistanceFromDragStart() < dragThreshold)
        return;

    dragging = true;
    panel->setTransparentBackground (true);
    setAlpha (dragAlpha);
    dragger.dragComponent (this, e, nullptr);

    if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
        m->checkCandidateTargetForPanel (panel, e.getScreenPosition());
}

void ShapeShifterWindow::mouseUp (const MouseEvent& e)
{
    if (dragMode == NONE)
        return;

    dragMode = NONE;
    const bool wasDragging = dragging;
    dragging = false;
    if (panel != nullptr)
        panel->setTransparentBackground (false);
    setAlpha (1.0f);

    if (! wasDragging || panel == nullptr)
        return;

    if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
        m->setCurrentCandidatePanel (nullptr);

    // The drop may empty the panel, which deletes this window: not inside its own mouse handling.
    MessageManager::callAsync ([ref = WeakReference<ShapeShifterPanel> (panel), point = e.getScreenPosition()]
    {
        dropAfterRelease (ref, point);
    });
}

void ShapeShifterWindow::startDrag (const MouseEvent& e, DragMode mode)
{
    if (panelsAreLocked() || panel == nullptr)
        return;

    dragMode = mode;
    dragging = true;
    dragger.startDraggingComponent (this, e);
    mouseDrag (e);
}

void ShapeShifterWindow::dropAfterRelease (WeakReference<ShapeShifterPanel> ref, Point<int> screenPoint)
{
    auto* m = ShapeShifterManager::getInstanceWithoutCreating();
    if (ref == nullptr || m == nullptr)
        return;

    m->checkCandidateTargetForPanel (ref.get(), screenPoint);
    m->checkDropOnCandidateTarget (ref);
}

void ShapeShifterWindow::userTriedToCloseWindow()
{
    if (auto* m = ShapeShifterManager::getInstance())
        m->closePanelWindow (this, true);
}

void ShapeShifterWindow::panelEmptied (ShapeShifterPanel*)
{
    if (auto* m = ShapeShifterManager::getInstance())
        m->closePanelWindow (this, false);
}

void ShapeShifterWindow::buttonClicked (Button* b)
{
    if (b != pinButton.get())
        return;

    setAlwaysOnTop (! isAlwaysOnTop());
    pinButton->setToggleState (isAlwaysOnTop(), dontSendNotification);
}

} // namespace juce
