/*
 * Runs the canvas of a dashboard: filling it from the menu and from drops, following the edit
 * mode, and painting around the item views. Menu choices and drops both end in addItemAt, which
 * places an item and hands it to the manager. Changes in the manager's data arrive as container
 * events, and changes of the global edit mode and snapping as parameter events; both are queued,
 * so the handlers check what is still alive. Painting has two passes, with colour and image below
 * the views and the darkened surround and top band above them. Positions are kept in canvas units
 * around a central origin and turned into pixels through getGeometry.
 */
#include "DashboardItemManagerUI.h"

namespace juce
{

DashboardItemManagerUI::DashboardItemManagerUI (DashboardItemManager* m)
    : ViewBase ("Dashboard", m)
{
    maxZoom = 2.0f;
    updatePositionOnDragMove = true;

    // The manager is not created for the canvas's sake; without it snapping is off and no
    // parameter is listened to.
    auto* dm = DashboardManager::getInstanceWithoutCreating();
    enableSnapping = dm != nullptr && dm->snapping->boolValue();

    if (m != nullptr && ! m->isBeingDestroyed)
        m->addAsyncContainerListener (this);
    if (dm != nullptr)
    {
        // Both are held as weak references, so the destructor can tell a parameter that has gone
        // from one it must leave.
        editModeParameter = dm->editMode;
        snappingParameter = dm->snapping;
        for (auto* p : { dm->editMode, dm->snapping })
            if (! p->isBeingDestroyed)
                p->addAsyncParameterListener (this);
    }

    loadBackgroundImage();
    dropTypes.addArray ({ "Controllable", "Container" });
    addExistingItemUIs();
    setShowAddButton (false);

    setShowTools (isEditMode());
    toolsShownInEditMode = toolsShown;
    applyEditModeToCanvas();
}

DashboardItemManagerUI::~DashboardItemManagerUI()
{
    if (isManagerAlive() && ! manager->isBeingDestroyed)
        manager->removeAsyncContainerListener (this);

    // Mirrors the constructor: with the DashboardManager gone there is nothing left to unregister
    // from.
    if (DashboardManager::getInstanceWithoutCreating() != nullptr)
        for (auto& ref : { editModeParameter, snappingParameter })
            if (auto* p = dynamic_cast<Parameter*> (ref.get()); p != nullptr && ! p->isBeingDestroyed)
                p->removeAsyncParameterListener (this);

    bgImage = {};
}

bool DashboardItemManagerUI::isEditMode()
{
    // The canvas asks the same function as the item views, so the two cannot disagree on the mode.
    return DashboardItemUI::isEditMode();
}

void DashboardItemManagerUI::applyEditModeToCanvas()
{
    // In use mode nothing on the canvas is selected, lassoed or added.
    const bool e = isEditMode();
    lassoEnabled = e;
    selectInspectableOnMouseDown = e;
}

//==============================================================================
BaseItemMinimalUI<DashboardItem>* DashboardItemManagerUI::createItemUI (DashboardItem* item)
{
    // The item itself picks the class of its view, so a new kind of item needs no change here.
    return item != nullptr ? item->createUI() : nullptr;
}

bool DashboardItemManagerUI::checkItemUIIsVisible (BaseItemMinimalUI<DashboardItem>* view)
{
    // The inspectable reference is tested before the view's item pointer is used, so a view whose
    // item has gone counts as not visible.
    auto* item = view != nullptr && view->inspectable.get() != nullptr ? view->item : nullptr;
    return item != nullptr && item->isVisible->boolValue();
}

//==============================================================================
PopupMenu DashboardItemManagerUI::createAddMenu()
{
    PopupMenu menu;
    if (! isEditMode())
        return menu;

    // The canvas's own ids are negative, which keeps them apart from the factory's entries. A new
    // entry here needs another unused negative id.
    menu.addItem (addGroupId, "Add Group");
    menu.addItem (addCommentId, "Add Comment");
    menu.addItem (addLinkId, "Add Dashboard Link");
    menu.addItem (addIFrameId, "Add IFrame");
    menu.addSeparator();
    if (auto* factory = DashboardItemFactory::getInstance())
        menu.addSubMenu ("Add Item", factory->getMenu (0));
    menu.addSeparator();
    menu.addItem (toggleToolsId, toolsShown ? "Hide Tools" : "Show Tools");
    return menu;
}

void DashboardItemManagerUI::showAddItemMenuDefault (bool, Point<int> position)
{
    if (! isEditMode() || ! isManagerAlive())
        return;

    // The menu answers later, when the canvas may have been deleted; the safe pointer is null by
    // then and the answer is dropped.
    SafePointer<DashboardItemManagerUI> safe (this);
    createAddMenu().showMenuAsync (PopupMenu::Options(), [safe, position] (int result)
    {
        if (safe != nullptr)
            safe->handleAddMenuResult (result, position);
    });
}

void DashboardItemManagerUI::handleAddMenuResult (int result, Point<int> position)
{
    // Zero means the menu was closed without a choice. The manager is tested again, as it may have
    // gone while the menu was open.
    if (result == 0 || ! isManagerAlive())
        return;

    // Converted when the answer comes, so the pixel is read with the pan and zoom of that moment.
    const auto at = getViewPos (position);

    std::unique_ptr<DashboardItem> item;
    switch (result)
    {
        case addGroupId:    item = std::make_unique<DashboardGroupItem>(); break;
        case addCommentId:  item = std::make_unique<DashboardCommentItem>(); break;
        case addLinkId:     item = std::make_unique<DashboardLinkItem>(); break;
        case addIFrameId:   item = std::make_unique<DashboardIFrameItem>(); break;
        // Leaves without adding. The choice is not stored here: newMessage saves it when edit mode
        // ends.
        case toggleToolsId: setShowTools (! toolsShown); return;
        default:
            // A number not listed above belongs to the factory's submenu.
            if (auto* factory = DashboardItemFactory::getInstance())
                item.reset (factory->createFromMenuChoice (result));
            break;
    }

    // When nothing was made for the choice, the manager's default item takes its place.
    if (item == nullptr)
        item.reset (manager->createItem());
    if (item != nullptr)
        addItemAt (item.release(), at, true);
}

void DashboardItemManagerUI::addItemAt (DashboardItem* item, Point<float> viewPosition, bool select)
{
    // Placed before it is added, so whatever reacts to the adding finds the item already at its
    // position.
    item->viewUIPosition->setPoint (viewPosition.x, viewPosition.y);

    const bool selectBefore = manager->selectItemOnAdd;
    // Narrows the manager's setting for this one call and puts it back afterwards. With select
    // false nothing is selected; with select true the manager's own setting decides, so a false
    // there stays false.
    manager->selectItemOnAdd = select && selectBefore;
    manager->addItem (item, var(), true, true);
    manager->selectItemOnAdd = selectBefore;
}

//==============================================================================
bool DashboardItemManagerUI::isInterestedInDragSource (const SourceDetails&)
{
    // Every source is let in here; itemDropped and createItemForDropSource sort out those that add
    // nothing.
    return true;
}

DashboardItem* DashboardItemManagerUI::createItemForDropSource (Component* source, bool& recognised)
{
    // Stays false until a live object is found, so an editor whose object has gone adds nothing,
    // not even a default item.
    recognised = false;

    if (auto* content = dynamic_cast<InspectableContentComponent*> (source))
    {
        // A row that shows something other than a BaseItem falls through to the tests below.
        if (auto* item = dynamic_cast<BaseItem*> (content->inspectable.get()))
        {
            // The dashboard shown, dropped on its own canvas, adds nothing.
            if (isManagerAlive() && manager->parentContainer.get() == item)
                return nullptr;
            recognised = true;
            return item->makeDashboardItem();
        }
    }

    if (auto* editor = dynamic_cast<ControllableEditor*> (source))
    {
        if (auto* c = editor->controllable.get())
        {
            recognised = true;
            return c->makeDashboardItem();
        }
    }

    if (auto* editor = dynamic_cast<GenericControllableContainerEditor*> (source))
    {
        if (auto* cc = editor->container.get())
        {
            recognised = true;
            return cc->makeDashboardItem();
        }
    }

    return nullptr;
}

void DashboardItemManagerUI::itemDropped (const SourceDetails& details)
{
    ViewBase::itemDropped (details);

    // A dragged component can be deleted before the drop is handled, and then this is null. A
    // source lying directly on this canvas adds nothing either.
    auto* source = details.sourceComponent.get();
    if (source == nullptr || source->getParentComponent() == this || ! isManagerAlive() || ! isEditMode())
        return;

    bool recognised = false;
    // Owned here until release passes it to addItemAt, so an early return deletes it.
    std::unique_ptr<DashboardItem> item (createItemForDropSource (source, recognised));
    if (! recognised)
        return;

    // The place is the mouse over the canvas, as for a menu click.
    const auto at = getViewPos (details.localPosition);
    if (item == nullptr)
        item.reset (manager->createItem());
    // Unlike an item from the menu, a dropped one is not selected.
    if (item != nullptr)
        addItemAt (item.release(), at, false);
}

//==============================================================================
void DashboardItemManagerUI::loadBackgroundImage()
{
    // Emptied first, so a cleared path, a folder or an unreadable file does not leave the former
    // picture on the canvas.
    bgImage = {};
    if (! isManagerAlive())
        return;

    const auto path = manager->bgImage->stringValue();
    if (path.isNotEmpty())
    {
        const auto f = manager->bgImage->getFile();
        // ImageCache gives an invalid image when the file cannot be loaded; paint tests for that.
        if (! f.isDirectory())
            bgImage = ImageCache::getFromFile (f);
    }
    repaint();
}

void DashboardItemManagerUI::newMessage (const ContainerAsyncEvent& e)
{
    if (e.type != ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE || ! isManagerAlive())
        return;

    // The controllable may have gone while the event was queued.
    auto* c = e.targetControllable.get();
    if (c == nullptr)
        return;

    if (c == manager->bgImage)
    {
        loadBackgroundImage();
    }
    else if (c == manager->bgColor || c == manager->bgImageAlpha || c == manager->bgImageScale || c == manager->canvasSize)
    {
        repaint();
    }
    else if (auto* item = dynamic_cast<DashboardItem*> (c->parentContainer.get()); item != nullptr && c == item->isVisible)
    {
        // An item without a view on this canvas is passed over. The view appears only if it passes
        // the filter, its item is visible and it overlaps the canvas component, so an item
        // switched on outside the shown area stays hidden for now.
        if (auto* view = getUIForItem (item))
            view->setVisible (itemPassesFilter (view) && checkItemUIIsVisible (view) && view->getBounds().intersects (getLocalBounds()));
    }
}

void DashboardItemManagerUI::newMessage (const Parameter::ParameterEvent& e)
{
    if (e.type != Parameter::ParameterEvent::VALUE_CHANGED)
        return;

    if (e.parameter == snappingParameter.get())
    {
        enableSnapping = e.parameter->boolValue();
    }
    else if (e.parameter == editModeParameter.get())
    {
        if (e.parameter->boolValue())
        {
            setShowTools (toolsShownInEditMode);
        }
        else
        {
            // The tool bar's state is remembered before it is hidden, and the branch above
            // restores it. Swapping these two lines would save false each time.
            toolsShownInEditMode = toolsShown;
            setShowTools (false);
        }
        applyEditModeToCanvas();
    }
}

//==============================================================================
Rectangle<int> DashboardItemManagerUI::getCanvasArea()
{
    if (! isManagerAlive())
        return {};
    const float w = manager->canvasSize->x, h = manager->canvasSize->y;
    // A canvas of 800 x 600 reaches from (-400, -300) to (400, 300) before the conversion to
    // pixels.
    return getGeometry().toPixel (Rectangle<float> (-w / 2.0f, -h / 2.0f, w, h));
}

void DashboardItemManagerUI::paint (Graphics& g)
{
    if (inspectable.get() == nullptr || ! isManagerAlive())
        return;

    // A group's inner canvas is transparent, so the colour painted by the group stays visible.
    if (! backgroundTransparent)
        paintBackground (g);
    paintNoItemText (g);

    g.setColour (manager->bgColor->getColor());
    g.fillRect (getCanvasArea());

    const float a = manager->bgImageAlpha->floatValue();
    if (bgImage.isValid() && a != 0.0f && ! g.isClipEmpty())
    {
        // JUCE draws images with the opacity of the current colour, so only the alpha matters here
        // and not the white. It is limited to 0 to 1 whatever the parameter holds.
        g.setColour (Colours::white.withAlpha (jlimit (0.0f, 1.0f, a)));
        const float scale = manager->bgImageScale->floatValue();
        const float w = (float) bgImage.getWidth() * scale, h = (float) bgImage.getHeight() * scale;
        // A 400 x 200 image at scale 0.5 covers 200 x 100 units, from (-100, -50) to (100, 50), so
        // it stays centred and grows with the zoom.
        const auto area = getGeometry().toPixel (Rectangle<float> (-w / 2.0f, -h / 2.0f, w, h)).toFloat();
        g.drawImageTransformed (bgImage, RectanglePlacement (RectanglePlacement::stretchToFit)
                                             .getTransformToFit (bgImage.getBounds().toFloat(), area));
    }
}

void DashboardItemManagerUI::paintOverChildren (Graphics& g)
{
    if (inspectable.get() == nullptr || ! isManagerAlive())
        return;

    InspectableContentComponent::paintOverChildren (g);
    paintGuides (g);

    auto* size = manager->canvasSize;
    // A canvas size that is disabled, or has a side of zero or less, has no outside to darken and
    // no band.
    if (! size->enabled || size->x <= 0.0f || size->y <= 0.0f)
        return;

    const auto area = getCanvasArea();
    if (! g.isClipEmpty())
    {
        Path outside;
        outside.addRectangle (getLocalBounds());
        outside.addRectangle (area);
        // With the even-odd rule the canvas area, lying in both rectangles, is left out of the
        // fill, so only its surroundings go dark.
        outside.setUsingNonZeroWinding (false);
        g.setColour (Colours::black.withAlpha (0.5f));
        g.fillPath (outside);
    }

    const Colour blue ((uint8) 24, (uint8) 181, (uint8) 239);
    // The band is at most 50 units high and never higher than the canvas. At zoom 2 and unit 1, a
    // canvas 600 high gets 100 pixels and one 30 high gets 60, its full height.
    const int band = (int) (jmin (size->y, 50.0f) * getZoom() * getUnit());
    const auto bandArea = area.withHeight (band);
    g.setColour (blue.withAlpha (0.1f));
    g.fillRect (bandArea);
    g.setColour (blue.withAlpha (0.3f));
    const float dashes[] = { 4.0f, 3.0f };
    g.drawDashedLine ({ (float) bandArea.getX(), (float) bandArea.getBottom(), (float) bandArea.getRight(), (float) bandArea.getBottom() },
                      dashes, 2, 0.5f);
}

} // namespace juce
