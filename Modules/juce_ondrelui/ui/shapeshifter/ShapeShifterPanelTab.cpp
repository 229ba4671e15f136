namespace juce
{

ShapeShifterPanelTab::ShapeShifterPanelTab (ShapeShifterContent* c) : content (c)
{
    panelLabel.setInterceptsMouseClicks (false, false);
    panelLabel.setFont (Font (UISizes::fontSize()));
    panelLabel.setColour (Label::textColourId, Colour (0xFFCCCCCC));
    panelLabel.setJustificationType (Justification::centred);
    panelLabel.setText (content != nullptr ? content->getDisplayName() : "[No content]", dontSendNotification);
    addAndMakeVisible (panelLabel);

    if (auto* assets = AssetManager::getInstance())
    {
        closeButton.reset (assets->getRemoveButton());
        closeButton->setWantsKeyboardFocus (false);
        closeButton->addListener (this);
        addAndMakeVisible (closeButton.get());
    }

    setSize (getLabelWidth(), 20);

    if (content != nullptr)
        content->contentNotifier.addListener (this);
}

ShapeShifterPanelTab::~ShapeShifterPanelTab()
{
    clearContent();
    closeButton.reset();
}

void ShapeShifterPanelTab::clearContent()
{
    if (content != nullptr)
        content->contentNotifier.removeListener (this);
    content = nullptr;
}

void ShapeShifterPanelTab::setSelected (bool value)
{
    selected = value;
    repaint();
}

int ShapeShifterPanelTab::getLabelWidth() const
{
    return (int) std::ceil (panelLabel.getFont().getStringWidthFloat (panelLabel.getText())) + 30;
}

void ShapeShifterPanelTab::paint (Graphics& g)
{
    const Colour base (0xFF222222);
    if (selected)
    {
        g.setColour (base);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    }
    else
    {
        g.setColour (base.brighter (0.15f));
        g.fillRoundedRectangle (0.5f, 0.5f, (float) jmax (0, getWidth() - 1), (float) jmax (0, getHeight() - 1), 4.0f);
    }
}

void ShapeShifterPanelTab::resized()
{
    const int s = jmin (getWidth(), getHeight());
    if (closeButton != nullptr)
        closeButton->setBounds (getWidth() - s + 3, 3, jmax (0, s - 6), jmax (0, getHeight() - 6));
    panelLabel.setBounds (0, 0, getWidth() - s, getHeight());
}

void ShapeShifterPanelTab::buttonClicked (Button*)
{
    tabListeners.call ([this] (TabListener& l) { l.askForRemoveTab (this); });
}

void ShapeShifterPanelTab::mouseDoubleClick (const MouseEvent&)
{
    // Posted: the full view deletes panels, maybe this tab, which is still in its mouse handling.
    MessageManager::callAsync ([safe = Component::SafePointer<ShapeShifterPanelTab> (this)]
    {
        if (safe != nullptr)
            if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
                m->toggleTemporaryFullContent (safe->content);
    });
}

bool ShapeShifterPanelTab::setLabelFont (const Font& font)
{
    if (panelLabel.getFont() == font)
        return false;

    panelLabel.setFont (font);
    setSize (getLabelWidth(), 20);
    repaint();
    return true;
}

void ShapeShifterPanelTab::newMessage (const ShapeShifterContent::ShapeShifterContentEvent& e)
{
    if (e.type != ShapeShifterContent::ShapeShifterContentEvent::NAME_CHANGED || content == nullptr)
        return;

    panelLabel.setText (content->getDisplayName(), dontSendNotification);
    setSize (getLabelWidth(), 20);
    tabListeners.call ([this] (TabListener& l) { l.tabNameChanged (this); });
}

} // namespace juce
