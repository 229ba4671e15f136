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

void ShapeShifterPanelHeader::mouseDrag (const MouseEvent& e)
{
    if (auto* m = ShapeShifterManager::getInstanceWithoutCreating(); m != nullptr && m->panelsLocked)
        return;

    auto* tab = dynamic_cast<ShapeShifterPanelTab*> (e.eventComponent);
    if (tab == nullptr)
    {
        if (e.eventComponent == this && e.getDistanceFromDragStart() >= headerDragThreshold)
            listeners.call ([&e] (Listener& l) { l.headerDrag (e); });
        return;
    }

    if (std::abs (e.getDistanceFromDragStartY()) >= tabTearOffThreshold)
    {
        listeners.call ([tab, &e] (Listener& l) { l.tabDrag (tab, e); });
        return;
    }

    if (std::abs (e.getDistanceFromDragStartX()) < tabReorderThreshold)
        return;

    const int oldIndex = tabs.indexOf (tab);
    if (oldIndex < 0)
        return;

    const float p = e.getEventRelativeTo (this).position.x;
    auto centreOf = [this] (int i) { return (float) tabs[i]->getX() + (float) tabs[i]->getWidth() / 2.0f; };
    int i = oldIndex;
    while (i > 0 && p < centreOf (i - 1))
        --i;
    while (i < tabs.size() - 1 && p > centreOf (i + 1))
        ++i;

    if (i != oldIndex)
        listeners.call ([tab, i] (Listener& l) { l.tabMove (tab, i); });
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
