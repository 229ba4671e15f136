/*
 * Lays out a row of tabs and turns mouse gestures on them into listener calls. Gestures change
 * neither selection nor order here: the listening ShapeShifterPanel answers by setting the
 * selection or moving the tab, then has the bar laid out again. The header owns its tabs until
 * removeTab releases one undeleted. Tabs that do not fit are hidden, and a choice from the
 * overflow menu takes the same tabSelect route as a press.
 */
namespace juce
{

namespace
{
    /** A small downward triangle, drawn rather than loaded so it needs no asset. */
    class ShapeShifterOverflowArrow : public Button
    {
    public:
        ShapeShifterOverflowArrow() : Button ("More tabs")
        {
            setWantsKeyboardFocus (false);
            setTooltip ("Tabs that do not fit");
        }

        void paintButton (Graphics& g, bool over, bool down) override
        {
            // In a button 18 wide and 24 high this leaves a triangle 10 by 10.
            const auto r = getLocalBounds().toFloat().reduced (4.0f, 7.0f);
            Path p;
            p.addTriangle (r.getX(), r.getY(), r.getRight(), r.getY(), r.getCentreX(), r.getBottom());
            g.setColour (Colour (0xFFCCCCCC).withAlpha (down ? 1.0f : over ? 0.9f : 0.7f));
            g.fillPath (p);
        }
    };
}

ShapeShifterPanelHeader::ShapeShifterPanelHeader()
{
    // Passing true brings in events from nested children as well, so presses and drags on tabs
    // reach this class with the tab as eventComponent.
    addMouseListener (this, true);
    overflowButton = std::make_unique<ShapeShifterOverflowArrow>();
    overflowButton->onClick = [this] { showOverflowMenu(); };
    // Added hidden, as resized() decides when it shows. It must exist before the first layout,
    // which uses it unchecked.
    addChildComponent (overflowButton.get());
}

ShapeShifterPanelHeader::~ShapeShifterPanelHeader()
{
    removeMouseListener (this);
    // Harmless after the panel's destructor has cleared the header already, since the list is then
    // empty.
    clear();
}

void ShapeShifterPanelHeader::addTab (ShapeShifterPanelTab* tab, int index)
{
    tab->addShapeShifterTabListener (this);
    addAndMakeVisible (tab);
    // Takes ownership of the tab. Any index outside the list appends.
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

    // A tab released undeleted may join another header, so this one must stop listening to it
    // first.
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
    // Deleted after the loop, so the list does not change while it is walked.
    tabs.clear();
}

void ShapeShifterPanelHeader::mouseDown (const MouseEvent& e)
{
    // The cast looks at the exact component pressed, so a press on the bar, the arrow or a child
    // inside a tab selects nothing.
    if (auto* tab = dynamic_cast<ShapeShifterPanelTab*> (e.eventComponent))
        listeners.call ([tab] (Listener& l) { l.tabSelect (tab); });
}

void ShapeShifterPanelHeader::mouseDrag (const MouseEvent& e)
{
    // Looks the manager up without creating it; with no manager, panels count as unlocked.
    if (auto* m = ShapeShifterManager::getInstanceWithoutCreating(); m != nullptr && m->panelsLocked)
        return;

    auto* tab = dynamic_cast<ShapeShifterPanelTab*> (e.eventComponent);
    if (tab == nullptr)
    {
        // Comparing with this leaves out drags that start on the arrow or on a child of a tab.
        if (e.eventComponent == this && e.getDistanceFromDragStart() >= headerDragThreshold)
            listeners.call ([&e] (Listener& l) { l.headerDrag (e); });
        return;
    }

    // Tested before the sideways move, so a diagonal drag of 20 across and 12 down tears the tab
    // off. The handler returns at once because the tab may by then belong to another header.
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

    // The event is relative to the tab, while the centres below are relative to the bar.
    const float p = e.getEventRelativeTo (this).position.x;
    auto centreOf = [this] (int i) { return (float) tabs[i]->getX() + (float) tabs[i]->getWidth() / 2.0f; };
    // Steps past a neighbour once the pointer crosses its centre. With centres at 30, 90 and 150,
    // dragging tab 0 to 100 passes 90 but not 150, so it moves to index 1.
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
    // The header removes nothing itself; ShapeShifterPanel answers by closing the tab.
    listeners.call ([tab] (Listener& l) { l.askForRemoveTab (tab); });
}

void ShapeShifterPanelHeader::paint (Graphics& g)
{
    g.setColour (Colour (0xFF363636));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

Array<bool> ShapeShifterPanelHeader::visibleTabsForWidth (int width) const
{
    Array<bool> shown;
    int total = 0;
    // The 8 must match the slot computed in resized(), or the choice of tabs would not agree with
    // their layout.
    for (auto* t : tabs)
        total += t->getLabelWidth() + 8;
    // When all tabs fit, no room is set aside for the arrow.
    if (total <= width)
    {
        shown.insertMultiple (0, true, tabs.size());
        return shown;
    }

    // The selected tab's place is kept first, then tabs fill in order.
    const int available = width - overflowButtonWidth;
    int selectedIndex = -1;
    for (int i = 0; i < tabs.size(); ++i)
        if (tabs[i]->selected)
            selectedIndex = i;

    // Shown tabs stay in one run, as in the order: after the first that does
    // not fit, only the selected one is shown.
    int used = selectedIndex >= 0 ? tabs[selectedIndex]->getLabelWidth() + 8 : 0;
    // Take a width of 200 and three slots of 80, the last selected. 182 is available and 80 is
    // reserved; tab 0 brings used to 160, tab 1 would need 240 and is hidden, and tab 2 shows in
    // its reserved place.
    bool full = false;
    for (int i = 0; i < tabs.size(); ++i)
    {
        if (i == selectedIndex)
        {
            shown.add (used <= available || i == 0);
            continue;
        }
        const int slot = tabs[i]->getLabelWidth() + 8;
        full = full || used + slot > available;
        shown.add (! full);
        if (! full)
            used += slot;
    }
    return shown;
}

void ShapeShifterPanelHeader::resized()
{
    if (getWidth() == 0 || getHeight() == 0)
        return;

    const auto shown = visibleTabsForWidth (getWidth());
    const bool overflow = shown.contains (false);
    const int limit = overflow ? getWidth() - overflowButtonWidth : getWidth();

    int x = 0;
    for (int i = 0; i < tabs.size(); ++i)
    {
        auto* t = tabs.getUnchecked (i);
        // A hidden tab keeps its place in the list, so indices still match the panel's contents.
        t->setVisible (shown[i]);
        if (! shown[i])
            continue;
        // A label width of 72 gives a slot of 80 and a tab 76 wide with 2 pixels free on both
        // sides. The slot is cut to the room that is left.
        const int slot = jmin (t->getLabelWidth() + 8, limit - x);
        t->setBounds (x + 2, 2, jmax (0, slot - 4), jmax (0, getHeight() - 4));
        x += slot;
    }

    overflowButton->setVisible (overflow);
    if (overflow)
        overflowButton->setBounds (getWidth() - overflowButtonWidth, 0, overflowButtonWidth, getHeight());
}

PopupMenu ShapeShifterPanelHeader::getOverflowMenu() const
{
    PopupMenu menu;
    for (int i = 0; i < tabs.size(); ++i)
    {
        auto* t = tabs.getUnchecked (i);
        // Ids start at 1 because a menu dismissed without a choice returns 0.
        menu.addItem (i + 1, t->panelLabel.getText(), true, t->selected);
    }
    return menu;
}

void ShapeShifterPanelHeader::selectTabAt (int index)
{
    // An index out of range yields null and is ignored; tabs may have gone while the menu was
    // open.
    if (auto* tab = tabs[index])
        listeners.call ([tab] (Listener& l) { l.tabSelect (tab); });
}

void ShapeShifterPanelHeader::showOverflowMenu()
{
    // The menu is asynchronous and may outlast the header, so the callback holds a pointer that
    // turns null on deletion.
    SafePointer<ShapeShifterPanelHeader> self (this);
    getOverflowMenu().showMenuAsync (PopupMenu::Options().withTargetComponent (overflowButton.get()),
                                     [self] (int result)
                                     {
                                         if (self != nullptr && result > 0)
                                             self->selectTabAt (result - 1);
                                     });
}

} // namespace juce
