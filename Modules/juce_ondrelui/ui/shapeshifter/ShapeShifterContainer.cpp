/*
 * Keeps an ordered list of children, divides its length among them by preferred size, and puts a
 * grabber in each gap. Insertions and removals change the list first and lay it out afterwards, so
 * several steps can share one layout. The tree tidies itself through listener calls: a nested
 * container that falls to one child or none tells its parent, which replaces or deletes it. A
 * silent removal skips those calls, which the steps that rearrange the tree rely on.
 */
namespace juce
{

ShapeShifterContainer::ShapeShifterContainer (Direction d)
    : ShapeShifter (CONTAINER), direction (d)
{
}

ShapeShifterContainer::~ShapeShifterContainer()
{
    clear();
    containerListeners.clear();
    grabbers.clear();
}

void ShapeShifterContainer::addShifterInternal (ShapeShifter* shifter, int index, bool resizeAfter)
{
    // An index out of range appends: with two children, both -1 and 5 become 2.
    if (index < 0 || index > shifters.size())
        index = shifters.size();

    shifters.insert (index, shifter);
    addAndMakeVisible (shifter);
    shifter->setParentContainer (this);

    // Each child after the first brings one grabber, which keeps one fewer grabbers than children.
    // It goes at the end whatever the index, since layOutChildren places grabbers by their
    // position in the list.
    if (shifters.size() > 1)
    {
        auto* g = new GapGrabber (direction == HORIZONTAL ? GapGrabber::HORIZONTAL : GapGrabber::VERTICAL);
        grabbers.add (g);
        addAndMakeVisible (g);
        g->addGrabberListener (this);
    }

    if (resizeAfter)
        resized();
}

void ShapeShifterContainer::insertPanelAt (ShapeShifterPanel* panel, int index, bool resizeAfter)
{
    addShifterInternal (panel, index, resizeAfter);
    panel->addShapeShifterPanelListener (this);
}

void ShapeShifterContainer::insertContainerAt (ShapeShifterContainer* container, int index, bool resizeAfter)
{
    container->addShapeShifterContainerListener (this);
    addShifterInternal (container, index, resizeAfter);
}

// relativeTo is expected to be a direct child. A zone along this container's axis inserts beside
// it; a zone across the axis wraps both panels in a new container. In a row [A, B], C to the RIGHT
// of A gives [A, C, B], while C at its BOTTOM gives [column [A, C], B]. NONE and CENTER insert
// nothing.
ShapeShifterPanel* ShapeShifterContainer::insertPanelRelative (ShapeShifterPanel* panel, ShapeShifterPanel* relativeTo, AttachZone zone)
{
    const int index = shifters.indexOf (relativeTo);

    switch (zone)
    {
        case AttachZone::TOP:
            if (direction == VERTICAL) insertPanelAt (panel, index);
            else movePanelsInContainer (panel, relativeTo, VERTICAL, false);
            break;
        case AttachZone::BOTTOM:
            if (direction == VERTICAL) insertPanelAt (panel, index + 1);
            else movePanelsInContainer (panel, relativeTo, VERTICAL, true);
            break;
        case AttachZone::LEFT:
            if (direction == HORIZONTAL) insertPanelAt (panel, index);
            else movePanelsInContainer (panel, relativeTo, HORIZONTAL, false);
            break;
        case AttachZone::RIGHT:
            if (direction == HORIZONTAL) insertPanelAt (panel, index + 1);
            else movePanelsInContainer (panel, relativeTo, HORIZONTAL, true);
            break;
        case AttachZone::NONE:
        case AttachZone::CENTER:
        default:
            break;
    }

    return panel;
}

ShapeShifterContainer* ShapeShifterContainer::movePanelsInContainer (ShapeShifterPanel* newPanel, ShapeShifterPanel* containedPanel,
                                                                     Direction newDirection, bool newPanelAfter)
{
    const int index = shifters.indexOf (containedPanel);
    // Silent, because this container may briefly hold one child or none, and its parent would
    // otherwise dissolve it before the new container goes in at the saved index.
    removeShifter (containedPanel, false, true, false);

    auto* c = new ShapeShifterContainer (newDirection);
    c->insertPanelAt (containedPanel, 0, false);
    c->insertPanelAt (newPanel, newPanelAfter ? 1 : 0, false);
    // The new container takes over the size of the panel it replaces, so the neighbours keep their
    // share.
    c->setPreferredWidth (jmax (minWidth, containedPanel->getPreferredWidth()));
    c->setPreferredHeight (jmax (minHeight, containedPanel->getPreferredHeight()));

    insertContainerAt (c, index, true);
    return c;
}

void ShapeShifterContainer::removeShifter (ShapeShifter* shifter, bool deleteShifter, bool silent, bool resizeAfter)
{
    const int index = shifters.indexOf (shifter);
    if (index < 0)
        return;

    // Unlinked from the list and the listeners before any deletion, so a callback during the
    // deletion no longer finds the shifter here.
    shifters.remove (index);
    shifter->setParentContainer (nullptr);
    removeChildComponent (shifter);

    if (auto* panel = dynamic_cast<ShapeShifterPanel*> (shifter))
    {
        panel->removeShapeShifterPanelListener (this);
        if (deleteShifter)
            if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
                m->removePanel (panel);
    }
    else if (auto* container = dynamic_cast<ShapeShifterContainer*> (shifter))
    {
        container->removeShapeShifterContainerListener (this);
        if (deleteShifter)
            delete container;
    }

    if (shifters.isEmpty())
    {
        // A listening parent deletes this container during the call, so no member may be used
        // after it. The same holds for oneShifterRemaining below.
        if (! silent)
            containerListeners.call ([this] (ShapeShifterContainerListener& l) { l.containerEmptied (this); });
        return;
    }

    // A root keeps its last child; only a nested container is dissolved. With [X, [A, B]],
    // removing B leads to [X, A].
    if (shifters.size() == 1 && ! silent && parentContainer != nullptr)
    {
        // The parent dissolves this container; the last child takes its place.
        auto* last = shifters.getFirst();
        containerListeners.call ([this, last] (ShapeShifterContainerListener& l) { l.oneShifterRemaining (this, last); });
        return;
    }

    // Removing the last of three children has index 2 but only grabbers 0 and 1 exist, so the
    // index is capped at 1.
    grabbers.remove (jmin (grabbers.size() - 1, index));
    if (resizeAfter)
        resized();
}

// Deletes child containers and hands panels to the manager for removal, silently, so the parent
// does not react while this container empties.
void ShapeShifterContainer::clear()
{
    while (! shifters.isEmpty())
        removeShifter (shifters.getFirst(), true, true, true);
}

// An empty container counts as flexible.
bool ShapeShifterContainer::isFlexible()
{
    for (auto* s : shifters)
        if (! s->isFlexible())
            return false;
    return true;
}

var ShapeShifterContainer::getCurrentLayout()
{
    var data = ShapeShifter::getCurrentLayout();
    data.getDynamicObject()->setProperty ("direction", (int) direction);

    // Stays void when there are no children; loadLayoutInternal then finds no array and builds
    // nothing.
    var shiftersData;
    for (auto* s : shifters)
        shiftersData.append (s->getCurrentLayout());
    data.getDynamicObject()->setProperty ("shifters", shiftersData);
    return data;
}

void ShapeShifterContainer::loadLayoutInternal (var layout)
{
    if (auto* list = layout.getProperty ("shifters", var()).getArray())
    {
        for (auto& s : *list)
        {
            switch ((int) s.getProperty ("type", 0))
            {
                case PANEL:
                    if (auto* m = ShapeShifterManager::getInstance())
                    {
                        if (auto* panel = m->createPanel (nullptr))
                        {
                            // The record is loaded before insertion so that its preferred size is
                            // known when the final resized shares out the space.
                            panel->loadLayout (s);
                            insertPanelAt (panel, -1, false);
                        }
                    }
                    break;

                case CONTAINER:
                {
                    auto* c = new ShapeShifterContainer ((Direction) (int) s.getProperty ("direction", 0));
                    // The new container has no size yet, so its own resized returns early and the
                    // recorded proportions survive until this container gives it bounds.
                    c->loadLayout (s);
                    insertContainerAt (c, -1, false);
                    break;
                }

                default:
                    break;
            }
        }
    }

    resized();
}

void ShapeShifterContainer::resized()
{
    // A zero-sized container would squeeze every child to its minimum and
    // lose the proportions a layout brought.
    if (shifters.isEmpty() || getWidth() == 0 || getHeight() == 0)
        return;

    // The only child of a root fills it, and its preferred size follows, so a second child added
    // later starts sharing from the real size.
    if (parentContainer == nullptr && shifters.size() == 1)
    {
        setPreferredWidth (jmax (minWidth, getWidth()));
        setPreferredHeight (jmax (minHeight, getHeight()));
        auto* child = shifters.getFirst();
        child->setPreferredWidth (getPreferredWidth());
        child->setPreferredHeight (getPreferredHeight());
        child->setBounds (getLocalBounds());
        return;
    }

    layOutChildren();
}

// Needs at least one child, since the free space may be divided by their number; resized checks
// this. Any direction but HORIZONTAL is laid out as a column.
void ShapeShifterContainer::layOutChildren()
{
    const bool horizontal = direction == HORIZONTAL;
    const int n = shifters.size();
    const int axis = horizontal ? getWidth() : getHeight();
    const int cross = horizontal ? getHeight() : getWidth();

    int preferredSum = 0, flexibleCount = 0;
    for (auto* s : shifters)
    {
        preferredSum += horizontal ? s->getPreferredWidth() : s->getPreferredHeight();
        if (s->isFlexible())
            ++flexibleCount;
    }

    const int freeSpace = axis - (n - 1) * gap - preferredSum;
    // May be negative, which shrinks the children. Three of 300 in a width of 1000 leave 1000 - 12
    // - 900 = 88, so each gains 29 and one pixel stays unused; a single flexible child would take
    // all 88. The result is stored as the new preferred size.
    const int share = freeSpace / (flexibleCount > 0 ? flexibleCount : n);

    for (auto* s : shifters)
    {
        if (flexibleCount > 0 && ! s->isFlexible())
            continue;
        if (horizontal)
            s->setPreferredWidth (jmax (minWidth, s->getPreferredWidth() + share));
        else
            s->setPreferredHeight (jmax (minHeight, s->getPreferredHeight() + share));
    }

    int position = 0, remaining = axis;
    for (int i = 0; i < n; ++i)
    {
        auto* s = shifters.getUnchecked (i);
        // The minimums can add up to more than the axis. In a width of 400, three children of 150
        // take 150, 150 and the 88 left after two gaps.
        const int size = jmin (horizontal ? s->getPreferredWidth() : s->getPreferredHeight(), remaining);
        s->setBounds (horizontal ? Rectangle<int> (position, 0, size, cross) : Rectangle<int> (0, position, cross, size));
        position += size;
        remaining -= size;

        if (i < n - 1 && i < grabbers.size())
        {
            const int g = jmin (gap, remaining);
            grabbers.getUnchecked (i)->setBounds (horizontal ? Rectangle<int> (position, 0, g, cross) : Rectangle<int> (0, position, cross, g));
            position += g;
            remaining -= g;
        }
    }
}

void ShapeShifterContainer::panelDetach (ShapeShifterPanel* panel)
{
    const auto bounds = panel->getScreenBounds();
    // This may dissolve and delete this container, so the screen bounds are read first and only
    // locals are used afterwards.
    removeShifter (panel, false, false, true);
    if (auto* m = ShapeShifterManager::getInstance())
        m->showPanelWindow (panel, bounds);
}

void ShapeShifterContainer::panelEmptied (ShapeShifterPanel* panel)
{
    removeShifter (panel, false, false, true);
}

void ShapeShifterContainer::panelDestroyed (ShapeShifterPanel* panel)
{
    // Silent, so this container stays in place even with one child or none left.
    removeShifter (panel, false, true, true);
}

void ShapeShifterContainer::containerEmptied (ShapeShifterContainer* child)
{
    // Not silent: if this leaves one child or none here, the change climbs to the next parent.
    removeShifter (child, true, false, true);
}

void ShapeShifterContainer::oneShifterRemaining (ShapeShifterContainer* child, ShapeShifter* last)
{
    const int index = shifters.indexOf (child);
    // Silent, or the emptied child would report back and be deleted here while still in use.
    child->removeShifter (last, false, true, false);

    if (auto* panel = dynamic_cast<ShapeShifterPanel*> (last))
        insertPanelAt (panel, index, false);
    else if (auto* container = dynamic_cast<ShapeShifterContainer*> (last))
        insertContainerAt (container, index, false);

    last->setPreferredWidth (jmax (minWidth, child->getPreferredWidth()));
    last->setPreferredHeight (jmax (minHeight, child->getPreferredHeight()));
    // The survivor went in just before its old container: [X, child] became [X, A, child] and now
    // becomes [X, A]. The count is back where it was, so no parent needs to hear of it.
    removeShifter (child, true, true, true);
}

void ShapeShifterContainer::grabberGrabUpdate (GapGrabber* grabber, int distance)
{
    const int i = grabbers.indexOf (grabber);
    if (i < 0 || i + 1 >= shifters.size())
        return;

    auto* a = shifters.getUnchecked (i);
    auto* b = shifters.getUnchecked (i + 1);

    if (direction == HORIZONTAL)
    {
        // Starts from the sizes on screen, since preferred sizes can exceed what was given. With
        // 300 and 300, a distance of 20 gives 320 and 280; a distance of -200 stops the first at
        // 150, and resized fits the second into the rest.
        a->setPreferredWidth (jmax (minWidth, a->getWidth() + distance));
        b->setPreferredWidth (jmax (minWidth, b->getWidth() - distance));
    }
    else if (direction == VERTICAL)
    {
        a->setPreferredHeight (jmax (minHeight, a->getHeight() + distance));
        b->setPreferredHeight (jmax (minHeight, b->getHeight() - distance));
    }
    else
    {
        return;
    }

    resized();
}

} // namespace juce
