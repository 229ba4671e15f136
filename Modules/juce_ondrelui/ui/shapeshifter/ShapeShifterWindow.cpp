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
}

ShapeShifterWindow::~ShapeShifterWindow()
{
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
