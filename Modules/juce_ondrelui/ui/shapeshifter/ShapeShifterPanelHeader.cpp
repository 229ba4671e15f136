namespace juce
{

ShapeShifterPanelHeader::ShapeShifterPanelHeader()
{
    addMouseListener (this, true);
}

ShapeShifterPanelHeader::~ShapeShifterPanelHeader()
{
    removeMouseListener (this);
    clear();
}

void ShapeShifterPanelHeader::addTab (ShapeShifterPanelTab* tab, int index)
{
    tab->addShapeShifterTabListener (this);
    addAndMakeVisible (tab);
    tabs.insert (index < 0 || index > tabs.size() ? tabs.size() : index, tab);
    resized();
}

ShapeShifterPanelTab* ShapeShifterPanelHeader::addTab (ShapeShifterContent* content)
{
    auto* tab = new ShapeShifterPanelTab (content);
    addTab (tab);
    return tab;
}

void ShapeShifterPanelHeader::removeTab (ShapeShifterPanelTab* tab, bool doDelete)
{
    if (tab == nullptr || ! tabs.contains (tab))
        return;

    tab->removeShapeShifterTabListener (this);
    removeChildComponent (tab);
    tabs.removeObject (tab, doDelete);
    resized();
}

ShapeShifterPanelTab* ShapeShifterPanelHeader::getTabForContent (ShapeShifterContent* content)
{
    for (auto* t : tabs)
        if (t->content == content)
            return t;
    return nullptr;
}

void ShapeShifterPanelHeader::clear()
{
    for (auto* t : tabs)
    {
        t->removeShapeShifterTabListener (this);
        t->clearContent();
        removeChildComponent (t);
    }
    tabs.clear();
}

void ShapeShifterPanelHeader::mouseDown (const MouseEvent& e)
{
    if (auto* tab = dynamic_cast<ShapeShifterPanelTab*> (e.eventComponent))
        listeners.call ([tab] (Listener& l) { l.tabSelect (tab); });
}

void ShapeShifterPanelHeader::askForRemoveTab (ShapeShifterPanelTab* tab)
{
    listeners.call ([tab] (Listener& l) { l.askForRemoveTab (tab); });
}

void ShapeShifterPanelHeader::paint (Graphics& g)
{
    g.setColour (Colour (0xFF363636));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

void ShapeShifterPanelHeader::resized()
{
    if (getWidth() == 0 || getHeight() == 0)
        return;

    int x = 0;
    for (auto* t : tabs)
    {
        const int slot = jmin (t->getLabelWidth() + 8, getWidth() - x);
        t->setBounds (x + 2, 2, jmax (0, slot - 4), jmax (0, getHeight() - 4));
        x += slot;
    }
}

} // namespace juce
