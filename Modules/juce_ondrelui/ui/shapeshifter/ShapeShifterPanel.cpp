/*
 * Keeps a frame's tabs and contents as two lists in the same order and shows one content at a time
 * below the tab bar. Header events arrive through the listener methods and lead to
 * setCurrentContent, detachTab, closeTab or a move made in both lists. In a drag, checkAttachZone
 * stores a zone and a tab index, paintOverChildren draws them, and attachPanel reads them to move
 * the dragged panel's tabs over. When the last content leaves, the panel tells its listeners and
 * then asks the ShapeShifterManager to remove it, so a detachTab or closeTab call can be the
 * panel's last.
 */
namespace juce
{

ShapeShifterPanel::ShapeShifterPanel (ShapeShifterContent* content, ShapeShifterPanelTab* sourceTab)
    : ShapeShifter (PANEL)
{
    addAndMakeVisible (header);
    header.addHeaderListener (this);

    // A null content leaves a valid empty panel with its header already connected; attachPanel
    // starts from such a panel when it docks to an edge.
    if (content == nullptr)
        return;

    // A tab that comes along with its content is reused. Going through addContent here would make
    // a second tab for the same content.
    if (sourceTab != nullptr)
    {
        header.addTab (sourceTab);
        contents.add (content);
        setCurrentContent (content);
    }
    else
    {
        addContent (content);
    }
}

ShapeShifterPanel::~ShapeShifterPanel()
{
    // Cleared before the listeners run below, so none of them finds a content still marked as
    // shown.
    for (auto* c : contents)
        c->contentIsShown = false;
    if (currentContent != nullptr && currentContent->contentComponent != nullptr)
        removeChildComponent (currentContent->contentComponent);

    // The tabs go while their contents still exist, because clear() calls clearContent on them;
    // the contents are deleted last, by contents.clear().
    header.clear();
    header.removeHeaderListener (this);
    // Weak references are cleared after this call, so one that points to this panel still resolves
    // inside the callback.
    listeners.call ([this] (Listener& l) { l.panelDestroyed (this); });
    masterReference.clear();
    contents.clear();
}

void ShapeShifterPanel::addContent (ShapeShifterContent* content)
{
    // The tab has to exist before setCurrentContent, which looks it up to mark it selected.
    header.addTab (content);
    contents.add (content);
    setCurrentContent (content);
}

void ShapeShifterPanel::setCurrentContent (ShapeShifterContent* content)
{
    if (content == currentContent)
        return;

    // The outgoing content is dereferenced here, so whoever removes a content must delete it after
    // this call, not before. Its tab may already be gone, as it is when closeTab calls, hence the
    // check on the lookup.
    if (currentContent != nullptr)
    {
        if (auto* tab = header.getTabForContent (currentContent))
            tab->setSelected (false);
        if (currentContent->contentComponent != nullptr)
            removeChildComponent (currentContent->contentComponent);
        currentContent->contentIsShown = false;
    }

    currentContent = content;

    if (currentContent != nullptr)
    {
        if (auto* tab = header.getTabForContent (currentContent))
            tab->setSelected (true);
        currentContent->contentIsShown = true;
    }

    // The selected tab may have been one that did not fit.
    header.resized();
    // Sets the new component's bounds before it is added below, so it first appears at its final
    // size.
    resized();

    if (currentContent != nullptr && currentContent->contentComponent != nullptr)
        addAndMakeVisible (currentContent->contentComponent);
}

void ShapeShifterPanel::attachTab (ShapeShifterPanelTab* tab, int index)
{
    header.addTab (tab, index);
    // For -1 or an index past the end the header appends. insert() also appends past the end, so
    // both lists get the new entry at the same place.
    contents.insert (index < 0 ? contents.size() : index, tab->content);
    setCurrentContent (tab->content);
}

void ShapeShifterPanel::detachTab (ShapeShifterPanelTab* tab, bool createWindow)
{
    if (tab == nullptr || ! header.tabs.contains (tab))
        return;

    auto* content = tab->content;
    // Taken before the removal, as it later picks the neighbour to show.
    const int index = contents.indexOf (content);
    // Both removals pass false, so nothing is deleted: tab and content live on for the new
    // floating panel or for the caller, which must attach them elsewhere.
    header.removeTab (tab, false);
    contents.removeObject (content, false);

    // Remembered now because currentContent is about to be nulled.
    const bool wasCurrent = content == currentContent;
    if (wasCurrent)
    {
        // The component leaves with its content, before anything else shows it.
        if (content != nullptr && content->contentComponent != nullptr)
            removeChildComponent (content->contentComponent);
        if (content != nullptr)
            content->contentIsShown = false;
        // With null here, the later setCurrentContent call skips its outgoing half. Otherwise it
        // would clear contentIsShown on a content that the floating panel may already show.
        currentContent = nullptr;
    }

    auto* m = ShapeShifterManager::getInstance();
    if (createWindow && m != nullptr)
    {
        const auto bounds = getScreenBounds();
        if (auto* floating = m->createPanel (content, tab))
            m->showPanelWindow (floating, bounds);
    }

    if (! wasCurrent)
        return;

    if (! contents.isEmpty())
    {
        // The old index now names the right-hand neighbour. Detaching index 1 of 4 shows the new
        // index 1; detaching the last, index 3, gives jmin (3, 2) = 2, the left-hand neighbour.
        setCurrentContent (contents[jmin (index, contents.size() - 1)]);
        return;
    }

    // Listeners hear of the empty panel first. The removal comes last because the panel may not
    // outlive it, so callers must not touch the panel afterwards without a check.
    listeners.call ([this] (Listener& l) { l.panelEmptied (this); });
    if (m != nullptr)
        m->removePanel (this);
}

// Unlike detachTab, this deletes both the tab and its content.
void ShapeShifterPanel::closeTab (ShapeShifterPanelTab* tab)
{
    if (tab == nullptr)
        return;

    // Read first, since removeTab below deletes the tab.
    auto* content = tab->content;
    const int index = contents.indexOf (content);
    // Taken out of the list undeleted: currentContent may still point to it, and both
    // setCurrentContent and the listeners need it alive.
    contents.removeObject (content, false);
    header.removeTab (tab, true);

    if (content == currentContent)
    {
        if (! contents.isEmpty())
        {
            // Moves to the left-hand neighbour: closing index 2 shows index 1, and closing index 0
            // shows the new index 0. The call also takes the closed content's component out of the
            // panel.
            setCurrentContent (contents[jmax (0, index - 1)]);
        }
        else
        {
            if (content != nullptr && content->contentComponent != nullptr)
                removeChildComponent (content->contentComponent);
            currentContent = nullptr;
            listeners.call ([this] (Listener& l) { l.panelEmptied (this); });
        }
    }

    // The pointer is valid during this call and deleted right after it, so a listener must drop it
    // and not store it.
    listeners.call ([content] (Listener& l) { l.contentRemoved (content); });
    delete content;

    // Left to the very end, when no further member is needed.
    if (contents.isEmpty())
        if (auto* m = ShapeShifterManager::getInstance())
            m->removePanel (this);
}

ShapeShifterContent* ShapeShifterPanel::getContentForName (const String& name)
{
    // Names need not be unique; the first match in tab order wins.
    for (auto* c : contents)
        if (c->contentName == name)
            return c;
    return nullptr;
}

bool ShapeShifterPanel::isFlexible()
{
    // An empty panel counts as not flexible.
    return currentContent != nullptr && currentContent->contentIsFlexible;
}

var ShapeShifterPanel::getCurrentLayout()
{
    var data = ShapeShifter::getCurrentLayout();
    // Relies on the base layout being an object. o points into data, which keeps it alive, so
    // properties set through o are part of the returned value.
    auto* o = data.getDynamicObject();
    if (currentContent != nullptr)
        o->setProperty ("currentContent", currentContent->contentName);

    // Starts void and becomes an array at the first append. With no tabs it stays void, and
    // loadLayoutInternal then finds no array and adds nothing.
    var tabData;
    for (auto* t : header.tabs)
    {
        if (t->content == nullptr)
            continue;
        var tab (new DynamicObject());
        tab.getDynamicObject()->setProperty ("name", t->content->contentName);
        tabData.append (tab);
    }
    o->setProperty ("tabs", tabData);
    return data;
}

void ShapeShifterPanel::loadLayoutInternal (var layout)
{
    // Names the factory cannot make are skipped. addContent also makes its content current, so the
    // loop ends with the last one selected until the choice below corrects it.
    if (auto* tabs = layout.getProperty ("tabs", var()).getArray())
        if (auto* factory = ShapeShifterFactory::getInstance())
            for (auto& t : *tabs)
                if (auto* content = factory->createContentForName (t.getProperty ("name", var()).toString()))
                    addContent (content);

    // A current content this build cannot make falls back to the first tab,
    // not to whichever was added last.
    auto* current = getContentForName (layout.getProperty ("currentContent", var()).toString());
    if (current == nullptr)
        current = contents.getFirst();
    if (current != nullptr)
        setCurrentContent (current);
}

void ShapeShifterPanel::setTransparentBackground (bool value)
{
    if (value == transparentBackground)
        return;
    transparentBackground = value;
    repaint();
}

void ShapeShifterPanel::setTargetMode (bool value)
{
    if (value == targetMode)
        return;
    targetMode = value;
    if (! targetMode)
    {
        // Leaving target mode forgets the candidate. A drop must therefore call attachPanel before
        // this, or it finds NONE and returns false.
        setCandidateZone (AttachZone::NONE);
        setCandidateTargetIndex (-1);
    }
    repaint();
}

void ShapeShifterPanel::setCandidateZone (AttachZone zone)
{
    if (zone == candidateZone)
        return;
    candidateZone = zone;
    repaint();
}

void ShapeShifterPanel::setCandidateTargetIndex (int index)
{
    if (index == candidateTargetIndex)
        return;
    candidateTargetIndex = index;
    repaint();
}

AttachZone ShapeShifterPanel::checkAttachZone (Point<int> screenPoint)
{
    AttachZone zone = AttachZone::NONE;
    int index = -1;

    // The size check also keeps the divisions below from dividing by zero.
    if (getWidth() > 0 && getHeight() > 0 && getScreenBounds().contains (screenPoint))
    {
        const auto local = getLocalPoint (nullptr, screenPoint);
        if (header.getBounds().contains (local))
        {
            zone = AttachZone::CENTER;
            index = header.tabs.size();
            // Finds the first tab whose centre lies right of the point; the drop goes before it.
            // With the header at x 2 and a tab at x 2 of width 60, the centre is 34: a point at 20
            // drops before that tab, one at 40 goes on to the next. Past all centres the index
            // stays at the tab count, which appends.
            for (int i = 0; i < header.tabs.size(); ++i)
            {
                auto* t = header.tabs.getUnchecked (i);
                if ((float) (header.getX() + t->getX()) + (float) t->getWidth() / 2.0f > (float) local.x)
                {
                    index = i;
                    break;
                }
            }
        }
        else
        {
            const float fx = (float) local.x / (float) getWidth();
            const float fy = (float) local.y / (float) getHeight();
            // Distance to the nearest edge as a share of the panel's size. In a 400 by 200 panel
            // the point (60, 100) gives fx 0.15 and fy 0.5, so d is 0.15 and the zone LEFT; (200,
            // 100) gives 0.5 and CENTER with index -1. Comparing floats with == works because d is
            // a copy of one of the four values; on a tie the earlier test wins.
            const float d = jmin (fx, 1.0f - fx, jmin (fy, 1.0f - fy));
            if (d >= 0.25f)
                zone = AttachZone::CENTER;
            else if (d == fx)
                zone = AttachZone::LEFT;
            else if (d == 1.0f - fx)
                zone = AttachZone::RIGHT;
            else if (d == fy)
                zone = AttachZone::TOP;
            else
                zone = AttachZone::BOTTOM;
        }

        // A floating panel can only take tabs.
        if (parentContainer == nullptr && zone != AttachZone::CENTER)
        {
            zone = AttachZone::NONE;
            index = -1;
        }
    }

    // Stored on a miss too, so a point outside the panel clears the previous candidate.
    setCandidateTargetIndex (index);
    setCandidateZone (zone);
    return zone;
}

bool ShapeShifterPanel::attachPanel (ShapeShifterPanel* dragged)
{
    if (dragged == nullptr || dragged == this)
        return false;

    ShapeShifterPanel* receiver = nullptr;
    switch (candidateZone)
    {
        case AttachZone::TOP:
        case AttachZone::BOTTOM:
        case AttachZone::LEFT:
        case AttachZone::RIGHT:
        {
            auto* container = parentContainer;
            auto* m = ShapeShifterManager::getInstance();
            if (container == nullptr || m == nullptr)
                return false;
            // Made empty; the loop at the end fills it with the dragged tabs.
            receiver = m->createPanel (nullptr);
            if (receiver == nullptr)
                return false;

            const bool sideways = candidateZone == AttachZone::LEFT || candidateZone == AttachZone::RIGHT;
            // Read before the insert, which may lay out the container and change this panel's
            // size.
            const int width = getWidth(), height = getHeight();
            container->insertPanelRelative (receiver, this, candidateZone);
            if (sideways)
            {
                // The two panels share the old width: 600 becomes 300 each, unless minWidth is
                // larger.
                setPreferredWidth (jmax (minWidth, width / 2));
                receiver->setPreferredWidth (jmax (minWidth, width / 2));
            }
            else
            {
                setPreferredHeight (jmax (minHeight, height / 2));
                receiver->setPreferredHeight (jmax (minHeight, height / 2));
            }
            // The preferred sizes were set after the insert, so the container is laid out again to
            // apply them.
            if (receiver->parentContainer != nullptr)
                receiver->parentContainer->resized();
            break;
        }
        case AttachZone::CENTER:
            receiver = this;
            break;
        case AttachZone::NONE:
        default:
            return false;
    }

    // Counting up keeps the dragged order: two tabs dropped at index 1 land at 1 and 2. An index
    // of -1 stays as it is, so tabs are appended in turn.
    int index = candidateTargetIndex;
    // The last detach empties the dragged panel, which then goes with its window.
    WeakReference<ShapeShifterPanel> draggedRef (dragged);
    while (draggedRef != nullptr && ! dragged->header.tabs.isEmpty())
    {
        auto* tab = dragged->header.tabs.getFirst();
        // Between these two calls no panel owns the tab or its content, so the attach has to
        // follow directly.
        dragged->detachTab (tab, false);
        receiver->attachTab (tab, index);
        if (index >= 0)
            ++index;
    }
    return true;
}

void ShapeShifterPanel::tabDrag (ShapeShifterPanelTab* tab, const MouseEvent& e)
{
    // A sole tab stands for its whole panel, so a docked panel is dragged by its header instead. A
    // floating panel with one tab ignores the gesture.
    if (contents.size() <= 1)
    {
        if (parentContainer != nullptr)
            headerDrag (e);
        return;
    }

    auto* content = tab->content;
    // At least two contents were present, so this detach does not empty the panel and it is not
    // removed here.
    detachTab (tab, true);

    auto* m = ShapeShifterManager::getInstance();
    if (m == nullptr)
        return;
    for (auto* w : m->openWindows)
    {
        // The tab now sits in a new panel, so its window is found by the content, and the drag
        // carries on with that window.
        if (w->panel != nullptr && w->panel->hasContent (content))
        {
            w->startDrag (e, ShapeShifterWindow::TAB);
            break;
        }
    }
}

void ShapeShifterPanel::tabMove (ShapeShifterPanelTab* tab, int newIndex)
{
    const int oldIndex = header.tabs.indexOf (tab);
    if (oldIndex < 0 || oldIndex == newIndex)
        return;

    const int last = header.tabs.size() - 1;
    // Out of range means the end: with four tabs, both -1 and 7 become 3.
    const int target = newIndex < 0 || newIndex > last ? last : newIndex;
    // Both lists make the same move, otherwise a tab's index would no longer name its content.
    header.tabs.move (oldIndex, target);
    contents.move (oldIndex, target);
    header.resized();
}

void ShapeShifterPanel::headerDrag (const MouseEvent& e)
{
    if (parentContainer == nullptr)
        return;

    // A listener has to take the panel out of its container. parentContainer is tested again
    // afterwards, and if the panel is still docked the drag stops.
    listeners.call ([this] (Listener& l) { l.panelDetach (this); });
    if (parentContainer != nullptr)
        return;

    if (auto* m = ShapeShifterManager::getInstance())
    {
        for (auto* w : m->openWindows)
        {
            if (w->panel == this)
            {
                w->startDrag (e, ShapeShifterWindow::PANEL);
                break;
            }
        }
    }
}

void ShapeShifterPanel::paint (Graphics& g)
{
    // The half-pixel inset keeps the thin outline inside the bounds: a width of 100 is drawn from
    // 0.5 to 99.5.
    const Rectangle<float> r (0.5f, 0.5f, (float) jmax (0, getWidth() - 1), (float) jmax (0, getHeight() - 1));
    g.setColour (Colour (0xFF222222).withAlpha (transparentBackground ? 0.6f : 1.0f));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (Colour (0xFF222222).brighter (0.1f).withAlpha (0.4f));
    g.drawRoundedRectangle (r, 6.0f, 0.75f);

    // A frame left empty, say by a layout naming panels this build lacks,
    // tells the user how to fill it rather than staying blank.
    if (contents.isEmpty() && getHeight() > headerHeight + 20)
    {
        g.setColour (Colour (0xFF888888));
        g.setFont (Font (UISizes::fontSize()));
        g.drawFittedText (emptyPanelText, getLocalBounds().reduced (12).withTrimmedTop (headerHeight),
                          Justification::centred, 3);
    }
}

// Drawn over the children, as the content component would otherwise cover the drop hint.
void ShapeShifterPanel::paintOverChildren (Graphics& g)
{
    if (! targetMode || candidateZone == AttachZone::NONE)
        return;

    const int W = jmax (0, getWidth() - 8);
    const int H = jmax (0, getHeight() - 8);
    if (W == 0 || H == 0)
        return;

    Rectangle<int> r;
    String text;
    switch (candidateZone)
    {
        case AttachZone::TOP:       r = { 4, 4, W, H / 2 };                 text = "Dock above"; break;
        // Starting at H - H / 2 makes odd sizes end flush: for H 101 the half is 50, starts at 55
        // and ends at 105, the same as the full area.
        case AttachZone::BOTTOM:    r = { 4, 4 + H - H / 2, W, H / 2 };     text = "Dock below"; break;
        case AttachZone::LEFT:      r = { 4, 4, W / 2, H };                 text = "Dock left"; break;
        case AttachZone::RIGHT:     r = { 4 + W - W / 2, 4, W / 2, H };     text = "Dock right"; break;
        case AttachZone::CENTER:    r = { 4, 4, W, H };                     text = "Add as tab"; break;
        case AttachZone::NONE:
        default:                    return;
    }

    const Colour highlight (0xFFFF922F);
    g.setColour (highlight.withAlpha (0.28f));
    g.fillRoundedRectangle (r.toFloat(), 5.0f);
    g.setColour (highlight.withAlpha (0.9f));
    g.drawRoundedRectangle (r.toFloat().reduced (1.0f).withWidth (jmax (0.0f, (float) r.getWidth() - 2.0f))
                                                     .withHeight (jmax (0.0f, (float) r.getHeight() - 2.0f)), 5.0f, 2.0f);
    g.setColour (Colour (0xFFCCCCCC));
    g.drawFittedText (text, r.reduced (8), Justification::centred, 1);

    if (candidateZone == AttachZone::CENTER && candidateTargetIndex >= 0)
    {
        // The insertion mark sits at the left edge of the tab it would go before, or at the right
        // edge of the last tab when appending; 3 serves a bar without tabs. It is 4 wide and
        // centred on that edge.
        int t = 3;
        if (candidateTargetIndex < header.tabs.size())
            t = header.tabs[candidateTargetIndex]->getX();
        else if (! header.tabs.isEmpty())
            t = header.tabs.getLast()->getRight();
        g.setColour (highlight);
        g.fillRoundedRectangle ((float) (header.getX() + t - 2), (float) (header.getY() + 3),
                                4.0f, (float) jmax (0, header.getHeight() - 6), 2.0f);
    }
}

void ShapeShifterPanel::resized()
{
    // At a height of 200 the 2 pixel margins leave 196: 24 for the header, 1 for the gap and 171
    // for the content. The clamps keep sizes from going negative in a tiny panel.
    Rectangle<int> r (2, 2, jmax (0, getWidth() - 4), jmax (0, getHeight() - 4));
    header.setBounds (r.removeFromTop (jmin (headerHeight, r.getHeight())));
    if (r.getHeight() > 0)
        r.removeFromTop (1);

    if (currentContent != nullptr && currentContent->contentComponent != nullptr)
        currentContent->contentComponent->setBounds (r);
}

void ShapeShifterPanel::tabSelect (ShapeShifterPanelTab* tab)
{
    // Ignores a tab whose content this panel does not hold, which would otherwise become current
    // without being owned here.
    if (tab != nullptr && contents.contains (tab->content))
        setCurrentContent (tab->content);
}

} // namespace juce
