/*
 * Shows a manager's items on a surface that pans and zooms, and turns mouse, key and drag input
 * into changes of the items' positions and sizes. Offset and zoom live in the manager; wheel,
 * drag, home and frame input reaches them through setViewZoom and setViewOffset, which end in
 * relayout. Layout runs through resized, which places the filtered views first and then decides
 * which are visible from the bounds just set. Drags leave a snapped corner in dragTarget that the
 * later drop reads, and the drop commits undo after moving the items.
 */
#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerUI.h>
#include <juce_ondrelui/manager/ui/ManagerViewGeometry.h>

namespace juce
{

/** A manager panel whose views are placed freely on a zoomable, pannable
    surface (a dashboard canvas, a 2D curve view). Items keep their top-left
    corner ("ViewUIPosition") and size ("ViewUISize") in view units; the
    manager keeps the view offset and zoom. The mapping between view units
    and pixels is ManagerViewGeometry's.

    The wheel pans, Shift+wheel and the magnify gesture zoom around the mouse,
    the middle button or Alt+left drag pans, "h" homes and "f" frames the items.
    Dragged item views move (live when asked), snapping to a grid or to the
    other items' edges with guides; a drop, a resize and the tool bar's align
    and distribute are one undo step each. The settings below configure it per
    view. */
template <class M, class T, class U>
class BaseManagerViewUI : public BaseManagerUI<M, T, U>
{
public:
    using Base = BaseManagerUI<M, T, U>;
    using Guide = ManagerViewGeometry::Guide;

    // The base's viewport is taken out of this component because panning is done here by moving
    // the item views themselves: placeItemUI computes their positions in this component's own
    // pixels, from the manager's offset and zoom.
    BaseManagerViewUI (const String& contentName, M* m) : Base (contentName, m)
    {
        this->arrangement = Base::FREE;
        this->viewportEnabled = false;
        this->removeChildComponent (&this->viewport);
        this->headerSize = 28;
        this->backgroundColour = Colour::fromFloatRGBA (0.10256411f, 0.10256411f, 0.10256411f, 1.0f);
        this->followsChildBounds = false;
        addToolButtons();
    }

    ~BaseManagerViewUI() override
    {
        // ownedTools deletes the tools after this body has run and before Base is destroyed. The
        // list mixes plain buttons with parameter widgets, hence the cast; removing a listener
        // that was not registered does nothing.
        for (auto* c : ownedTools)
            if (auto* b = dynamic_cast<Button*> (c))
                b->removeListener (this);
    }

    //==============================================================================
    // Settings
    float minZoom = 0.1f, maxZoom = 1.0f;
    bool canNavigate = true;
    bool canZoom = true;
    /** The views are scaled by the zoom through a transform anchored at their top-left corner. */
    bool zoomAffectsItemSize = true;
    /** One view unit is checkerSize pixels instead of one. */
    bool useCheckersAsUnits = false;
    // Read through getUnit() while useCheckersAsUnits is on. With 128, a view position of (2, 1)
    // then stands for 256 by 128 unscaled pixels.
    int checkerSize = 128;
    /** The dragged items follow the mouse while the drag goes on. */
    bool updatePositionOnDragMove = false;
    /** Alignment snapping to the other items while dragging or resizing. */
    bool enableSnapping = false;
    int snappingThreshold = 10;
    int snappingSpacing = 10;

    /** An optional pane in the bottom-right corner (an overview, a minimap). */
    Component* cornerPane = nullptr;

    /** While a drag or a resize snaps: the guides in pixels, and the snapped corner in view units. */
    Guide verticalGuide, horizontalGuide;
    // Written by itemDragMove while grid or edge snapping is on, and read by itemDropped, so that
    // the drop lands exactly where the last drag move snapped.
    Point<float> dragTarget;

    //==============================================================================
    float getUnit() const                       { return useCheckersAsUnits ? (float) checkerSize : 1.0f; }
    /** The manager's zoom, taken into the range: a file may hold any number. */
    float getZoom() const
    {
        // The stored value is left as it is; the range is applied on reading. With the default
        // range a stored 5 reads as 1 and a stored 0.01 as 0.1. NaN and infinity cannot be clamped
        // meaningfully and read as 1.
        const float z = this->isManagerAlive() ? this->manager->viewZoom : 1.0f;
        return std::isfinite (z) ? ManagerViewGeometry::clampZoom (z, minZoom, maxZoom) : 1.0f;
    }
    Point<int> getOffset() const                { return this->isManagerAlive() ? this->manager->viewOffset : Point<int>(); }

    ManagerViewGeometry getGeometry() const
    {
        // Built afresh on each call from the current size, offset, zoom and unit, so a geometry
        // kept across a pan, a zoom or a resize goes on describing the old state.
        return { { this->getWidth(), this->getHeight() }, getOffset(), getZoom(), getUnit() };
    }

    Point<int> getPosInView (Point<float> viewPoint) const          { return getGeometry().toPixel (viewPoint); }
    Point<float> getViewPos (Point<int> pixel) const                { return getGeometry().toView (pixel.toFloat()); }
    Rectangle<float> getViewPos (Rectangle<int> pixels) const       { return getGeometry().toView (pixels); }
    Point<float> getViewMousePosition() const                       { return getViewPos (this->getMouseXYRelative()); }

    /** Clamped into the zoom range, stored in the manager and given to every view. */
    virtual void setViewZoom (float z)
    {
        // The comparison is with the stored number, before clamping. A request beyond the range
        // therefore still goes through the steps below, which store the clamped value.
        if (! this->isManagerAlive() || z == this->manager->viewZoom)
            return;

        this->manager->viewZoom = ManagerViewGeometry::clampZoom (z, minZoom, maxZoom);
        this->manager->noteSavedFormChanged();
        // The views hold their own copy of the zoom, so it has to be handed out before relayout()
        // places them.
        for (auto* v : this->getItemViewsCopy())
            if (v != nullptr)
                static_cast<BaseItemMinimalUI<T>*> (v)->viewZoom = this->manager->viewZoom;
        relayout();
    }

    // Wheel, drag, home, frame and zoom all move the view through here. The offset has no limits,
    // so the view can be panned far away from the items. An unchanged offset returns early, which
    // spares a layout and a note that the saved form changed.
    void setViewOffset (Point<int> o)
    {
        if (! this->isManagerAlive())
            return;
        if (o == this->manager->viewOffset)
            return;
        this->manager->viewOffset = o;
        this->manager->noteSavedFormChanged();
        relayout();
    }

    /** Zooms to newZoom keeping the view point under the mouse in place. */
    void zoomAroundPoint (Point<int> mouse, float newZoom)
    {
        if (! this->isManagerAlive())
            return;
        const float before = getZoom();
        // setViewZoom may clamp, so the zoom is read back afterwards. At the end of the range
        // nothing changes and the offset must stay put, or the view would slide under the mouse
        // with each further wheel step.
        setViewZoom (newZoom);
        if (getZoom() == before)
            return;

        // The manager already has the new zoom here, but its offset is still the old one. The
        // geometry is built with the zoom from before, because that pairing is what tells which
        // view point lay under the mouse.
        ManagerViewGeometry g ({ this->getWidth(), this->getHeight() }, getOffset(), before, getUnit());
        setViewOffset (g.getOffsetAfterZoom (mouse, getZoom()));
    }

    virtual void homeView()                     { setViewOffset ({}); }

    /** Centres the view on the item, or on all items for none. */
    virtual void frameView (U* view = nullptr)
    {
        // The centre is the corner plus half the size: an item at (100, 40) of size (200, 100)
        // gives (200, 90). A view without a base item falls back to the centre of the items.
        // Framing moves the offset and leaves the zoom alone.
        Point<float> c;
        if (auto* item = view != nullptr ? Base::baseItemOf (view) : nullptr)
            c = item->getViewUIPosition() + item->getViewUISize() * 0.5f;
        else
            c = getItemsCenter();
        setViewOffset (ManagerViewGeometry::getOffsetToCentre (c, getZoom()));
    }

    Point<float> getItemsCenter()
    {
        // The boxes come from the manager's items, not from their views, so items that are
        // filtered out or off screen count too. The centre is that of the surrounding box and not
        // an average of positions: many items crowded in one corner do not pull it towards them.
        // Without a manager the list is empty.
        Array<Rectangle<float>> boxes;
        if (this->isManagerAlive())
            for (auto* b : this->manager->getBaseItemsArray())
                boxes.add (Rectangle<float> (b->getViewUIPosition(), b->getViewUIPosition() + b->getViewUISize()));
        return ManagerViewGeometry::getCentreOfUnion (boxes);
    }

    //==============================================================================
    // Placing

    /** The view's own condition to be shown (a dashboard item's "Is Visible"). */
    virtual bool checkItemUIIsVisible (U*)      { return true; }

    /** Its size from the item, its corner at the item's position, scaled by the zoom around that corner. */
    virtual void placeItemUI (U* view)
    {
        auto* item = Base::baseItemOf (view);
        if (item == nullptr || view->inspectable.get() == nullptr || item->viewUIPosition == nullptr)
            return;

        auto* minimal = static_cast<BaseItemMinimalUI<T>*> (view);
        // Set before updateSizeFromItem() so that the view already has the current zoom when it
        // works out its size.
        minimal->viewZoom = getZoom();
        minimal->updateSizeFromItem();

        const auto p = getPosInView (item->getViewUIPosition());
        view->setTopLeftPosition (p);
        // The view keeps its unscaled bounds and the transform shrinks what is drawn. With its
        // corner at (50, 40), a 200 by 100 view at zoom 0.5 covers 100 by 50 pixels, still
        // starting at (50, 40), since the corner is the pivot. Without item scaling the transform
        // is reset to identity, which also clears one left from before.
        view->setTransform (zoomAffectsItemSize ? AffineTransform::scale (getZoom(), getZoom(), (float) p.x, (float) p.y)
                                                : AffineTransform());
    }

    /** Only views that pass the filter, their own rule, and lie on the view are visible. */
    virtual void updateItemsVisibility()
    {
        // Relies on the views having been placed already, as the test uses their bounds.
        // getBounds() gives the box before the zoom transform; with the default maxZoom of 1 it is
        // at least as large as what is drawn, so a view that still shows a little is not hidden.
        const auto area = this->getLocalBounds();
        bool changed = false;
        for (auto* v : this->getItemViewsCopy())
        {
            if (v == nullptr)
                continue;
            const bool show = this->itemPassesFilter (v) && checkItemUIIsVisible (v) && v->getBounds().intersects (area);
            if (show != v->isVisible())
            {
                v->setVisible (show);
                changed = true;
            }
        }

        // The pane is repainted just when some view appeared or vanished, as this method runs on
        // each pan step.
        if (changed && cornerPane != nullptr)
            cornerPane->repaint();
    }

    // Left empty because showing a view also depends on where it lies on the surface;
    // updateItemsVisibility() decides that for the whole set.
    void updateItemUIVisibility (U*) override {}
    void refreshItemUIs() override              { updateItemsVisibility(); }

    // Serves as the layout step for pans and zooms as well as for size changes, by way of
    // relayout(). It does nothing while the component has no area, so the views keep their old
    // places until there is a real size.
    void resized() override
    {
        if (! this->isManagerAlive() || this->getWidth() == 0 || this->getHeight() == 0)
            return;

        // Held to the end of the method so the set of views stays the same between placing them
        // and setting their visibility. The lock is re-entrant: calls below may take it again on
        // this thread.
        const ScopedLock sl (this->itemViewsLock);
        Rectangle<int> header (0, 0, this->getWidth(), jmin (this->getHeight(), this->headerSize));
        this->placeAddItemButton (header);

        // Views that are hidden for being off screen are placed too. If they were skipped, their
        // bounds would stay outside the area and panning could not bring them back.
        for (auto* view : this->getFilteredItemUIs())
            if (view != nullptr)
                placeItemUI (view);

        if (cornerPane != nullptr)
        {
            const int h = this->getHeight() - jmin (this->getHeight(), this->headerSize);
            const int side = jmax (this->getWidth() / 5, h / 5);
            // The side is a fifth of the larger dimension, less 20, kept between 50 and 300. The
            // pieces meet without a jump: 70 gives 50 and 320 gives 300. For a 1000 by 628 panel
            // with a 28 pixel header, h is 600, side is 200 and the pane is 180 by 180 at (810,
            // 438), leaving a margin of 10.
            const int g = side < 70 ? 50 : (side <= 320 ? side - 20 : 300);
            const int w = jmin (this->getWidth(), g), hh = jmin (h, g);
            cornerPane->setBounds (this->getWidth() - w - 10, this->getHeight() - hh - 10, w, hh);
        }

        updateItemsVisibility();
    }

    U* addItemUI (T* item, bool animate = false, bool resize = true) override
    {
        // A view made now has missed the earlier setViewZoom() calls, so the current zoom is given
        // to it here. The base may return null, which is passed on.
        auto* view = Base::addItemUI (item, animate, resize);
        if (view != nullptr)
            static_cast<BaseItemMinimalUI<T>*> (view)->viewZoom = getZoom();
        return view;
    }

    /** The new item's top-left corner at the click, unless it came from the add button. */
    T* addItemFromUI (T* item, bool fromAddButton, Point<int> position) override
    {
        // This method takes over the item passed in. With no manager left to receive it, it is
        // deleted here, and the caller must not use the pointer afterwards.
        if (! this->isManagerAlive())
        {
            delete item;
            return nullptr;
        }

        // Null asks for a default item from the manager, which may itself return none.
        if (item == nullptr)
            item = this->manager->createItem();
        if (item == nullptr)
            return nullptr;

        // The position is set before the item is added, so that whatever reacts to the addition
        // already finds the item at its final place. The click is in this component's pixels and
        // is converted to view units.
        if (! fromAddButton)
            if (auto* b = static_cast<BaseItem*> (item); b->viewUIPosition != nullptr)
                b->setViewUIPosition (getViewPos (position));
        return this->manager->addItem (item, var());
    }

    //==============================================================================
    // Painting

    void paint (Graphics& g) override
    {
        if (! this->backgroundTransparent)
            paintBackground (g);
        paintNoItemText (g);
    }

    /** The checkerboard moving with the view, the two axes, and the snap grid when shown. */
    virtual void paintBackground (Graphics& g)
    {
        const int w = this->getWidth(), h = this->getHeight();
        const auto o = getGeometry().getOrigin();
        // The side of a square in whole pixels: 64 at zoom 0.5, 38 at zoom 0.3. It reaches 0 below
        // a zoom of 1/128, and the test that follows then keeps the remainders from dividing by
        // zero.
        const int c = (int) (128.0f * getZoom());

        if (c > 0)
        {
            // The pattern repeats after two squares, so the start is shifted by whole periods and
            // the colours stay fixed to the origin. With c = 64 and o.x = 500, 500 % 128 is 116
            // and x0 is -12. For o.x = -500 the remainder is -116 and x0 is -244, and the extra 4
            // * c of width, 256, still reaches past the right edge.
            const int x0 = (o.x % (2 * c)) - 2 * c, y0 = (o.y % (2 * c)) - 2 * c;
            g.fillCheckerBoard (Rectangle<int> (x0, y0, w + 4 * c, h + 4 * c).toFloat(), (float) c, (float) c,
                                Colour::fromFloatRGBA (0.10256411f, 0.10256411f, 0.10256411f, 1.0f),
                                Colour::fromFloatRGBA (0.11111111f, 0.11111111f, 0.11111111f, 1.0f));
        }

        g.setColour (Colour::fromFloatRGBA (0.12698415f, 0.12698415f, 0.12698415f, 1.0f));
        g.drawLine ((float) o.x, 0.0f, (float) o.x, (float) h, 2.0f);
        g.drawLine (0.0f, (float) o.y, (float) w, (float) o.y, 2.0f);

        auto* m = this->isManagerAlive() ? this->manager : nullptr;
        if (m == nullptr || m->showSnapGrid == nullptr || ! m->showSnapGrid->boolValue() || m->snapGridSize == nullptr)
            return;

        // Pixels between two grid lines: a grid of 32 at zoom 0.5 gives 16. The unit plays no
        // part, because the grid size is in unscaled pixels; getGridStep() is where it is turned
        // into view units.
        const float step = (float) m->snapGridSize->intValue() * getZoom();
        // Lines one pixel wide at such a step would fill the whole area. The test also catches a
        // size of zero or less, with which the loops below would not end.
        if (step <= 1.0f)
            return;

        g.setColour (Colour::fromFloatRGBA (0.21212125f, 0.21212125f, 0.21212125f, 1.0f));
        // fmod keeps the sign of the origin, so one more step is taken off to begin left of the
        // edge in either case: origin 50 and step 16 start at 2 - 16 = -14.
        for (float x = std::fmod ((float) o.x, step) - step; x <= (float) w; x += step)
            g.fillRect (x, 0.0f, 1.0f, (float) h);
        for (float y = std::fmod ((float) o.y, step) - step; y <= (float) h; y += step)
            g.fillRect (0.0f, y, (float) w, 1.0f);
    }

    void paintNoItemText (Graphics& g)
    {
        if (! this->isManagerAlive() || this->manager->getNumItems() != 0 || this->emptyText.isEmpty())
            return;
        g.setColour (Colours::white.withAlpha (0.4f));
        g.setFont (16.0f);
        g.drawFittedText (this->emptyText, this->getLocalBounds(), Justification::centred, 6);
    }

    void paintOverChildren (Graphics& g) override
    {
        // The guides are drawn after the children, as item views would otherwise cover them.
        InspectableContentComponent::paintOverChildren (g);
        paintGuides (g);
    }

    void paintGuides (Graphics& g)
    {
        g.setColour (Colour::fromFloatRGBA (1.0f, 0.572549f, 0.184314f, 1.0f));
        const float dashes[] = { 4.0f, 2.0f };
        for (auto* guide : { &verticalGuide, &horizontalGuide })
            if (guide->isShown())
                g.drawDashedLine ({ guide->start, guide->end }, dashes, 2, 1.0f);
    }

    void clearGuides()
    {
        verticalGuide = {};
        horizontalGuide = {};
    }

    //==============================================================================
    // Mouse and keys

    void mouseWheelMove (const MouseEvent& e, const MouseWheelDetails& w) override
    {
        if (! canNavigate || ! this->isManagerAlive())
            return;

        // A control inside an item may want the wheel, unless the view was just panning.
        if (e.eventComponent != this && Time::getMillisecondCounter() / 1000.0 - lastWheelPanTime > 1.0)
            if (auto* itemView = e.eventComponent->findParentComponentOfClass<BaseItemMinimalUI<T>>())
                if (itemView->isUsingMouseWheel())
                    return;

        if (e.mods.isShiftDown())
        {
            // The event may come from a component inside an item, so its position is first
            // converted to this component's. Zoom steps are added here, 0.5 with a deltaY of 0.1
            // giving 0.6, while the magnify gesture multiplies.
            if (canZoom)
                zoomAroundPoint (e.getEventRelativeTo (this).getPosition(), getZoom() + w.deltaY);
            return;
        }

        const auto o = getOffset();
        // A deltaY of 0.1 pans by 50 pixels. The cast drops fractions, so a delta below 0.002 does
        // not move the view.
        setViewOffset ({ o.x + (int) (w.deltaX * 500.0f), o.y + (int) (w.deltaY * 500.0f) });
        // Within a second of this time the wheel goes on panning even when an item slides under
        // the mouse. Without it, a control that wants the wheel would grab it in the middle of a
        // pan.
        lastWheelPanTime = Time::getMillisecondCounter() / 1000.0;
    }

    void mouseMagnify (const MouseEvent& e, float scaleFactor) override
    {
        if (canNavigate && canZoom)
            zoomAroundPoint (e.getEventRelativeTo (this).getPosition(), getZoom() * scaleFactor);
    }

    void mouseDown (const MouseEvent& e) override
    {
        // Pans start on the bare surface; a press on an item view goes to the base class along
        // with ordinary clicks.
        if (e.eventComponent == this && canNavigate
            && (e.mods.isMiddleButtonDown() || (e.mods.isLeftButtonDown() && e.mods.isAltDown())))
        {
            panning = true;
            panStartOffset = getOffset();
            this->setMouseCursor (MouseCursor::UpDownLeftRightResizeCursor);
            return;
        }

        Base::mouseDown (e);
    }

    void mouseDrag (const MouseEvent& e) override
    {
        if (! panning)
            return;

        const auto d = e.getEventRelativeTo (this).getOffsetFromDragStart();
        // Computed from the offset at the press plus the whole distance dragged, not step by step,
        // so rounding does not pile up and the surface stays under the mouse.
        setViewOffset (panStartOffset + d);
        if (cornerPane != nullptr)
            cornerPane->repaint();
    }

    void mouseUp (const MouseEvent& e) override
    {
        if (panning)
        {
            panning = false;
            this->setMouseCursor (MouseCursor::NormalCursor);
        }
        clearGuides();
        this->repaint();
        Base::mouseUp (e);
    }

    bool keyPressed (const KeyPress& key) override
    {
        const auto mods = key.getModifiers();
        // Key combinations are left unhandled so they can reach shortcuts elsewhere. Shift is let
        // through, and the lower-casing below makes "H" and "h" the same.
        if (mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown())
            return false;

        const auto c = CharacterFunctions::toLowerCase ((juce_wchar) key.getKeyCode());
        if (c == 'h')
        {
            homeView();
            return true;
        }
        if (c == 'f')
        {
            frameView (nullptr);
            return true;
        }
        return false;
    }

    //==============================================================================
    // Dragging the item views

    /** One of this view's item views, or null. */
    U* ownViewOf (Component* c)
    {
        // Compares addresses and does not dereference c, so a null or foreign drag source simply
        // gives null.
        for (auto* v : this->getItemViewsCopy())
            if (v != nullptr && c == static_cast<Component*> (v))
                return v;
        return nullptr;
    }

    /** The top-left corner of the dragged view in pixels, from the mouse and the grab offset. */
    Point<int> getDraggedCorner (const DragAndDropTarget::SourceDetails& details, U* view)
    {
        // A drag description without offsets counts as grabbed at the corner, and the result is
        // then the mouse position itself.
        const int offX = (int) details.description.getProperty ("offsetX", 0);
        const int offY = (int) details.description.getProperty ("offsetY", 0);
        const float z = getZoom();
        const auto inCanvas = this->getLocalPoint (view, Point<int> (offX, offY)) - view->getPosition();
        const Point<int> grab ((int) ((float) inCanvas.x / z), (int) ((float) inCanvas.y / z));
        return details.localPosition - grab;
    }

    Point<float> getDropViewPosition (const DragAndDropTarget::SourceDetails& details)
    {
        // A source that is not one of this view's item views has no corner to keep under the
        // mouse, so the drop takes the mouse position as it is.
        if (auto* view = ownViewOf (details.sourceComponent.get()))
            return getViewPos (getDraggedCorner (details, view));
        return getViewPos (details.localPosition);
    }

    bool isGridSnapping()
    {
        auto* m = this->isManagerAlive() ? this->manager : nullptr;
        return m != nullptr && m->snapGridMode != nullptr && m->snapGridMode->boolValue() && m->snapGridSize != nullptr;
    }

    // Call it after isGridSnapping() has returned true: that check covers both the manager and
    // snapGridSize, which are dereferenced here. A grid of 32 is a step of 32 view units, or 0.25
    // when the unit is a checker of 128 pixels.
    float getGridStep()                         { return (float) this->manager->snapGridSize->intValue() / getUnit(); }

    /** The bounds of the views whose items are not selected (the dragged ones are). */
    Array<U*> getUnselectedViews()
    {
        Array<U*> result;
        for (auto* v : this->getItemViewsCopy())
            if (auto* b = v != nullptr ? Base::baseItemOf (v) : nullptr; b != nullptr && ! b->isSelected && v->isVisible())
                result.add (v);
        return result;
    }

    void itemDragMove (const DragAndDropTarget::SourceDetails& details) override
    {
        auto* view = ownViewOf (details.sourceComponent.get());
        if (view == nullptr)
            return;

        const auto r = getDraggedCorner (details, view);
        bool cornerChanged = false;

        // The grid takes precedence over edge snapping when both are on, and it shows no guides.
        if (isGridSnapping())
        {
            dragTarget = ManagerViewGeometry::snapToGrid (getViewPos (r), getGridStep());
            // Compared in whole pixels, so the tiny differences of a conversion to view units and
            // back do not count as a snap.
            cornerChanged = getPosInView (dragTarget) != r;
        }
        else if (enableSnapping)
        {
            clearGuides();
            Array<Rectangle<int>> others;
            for (auto* o : getUnselectedViews())
                others.add (o->getBounds());

            const auto snap = ManagerViewGeometry::snapToEdges ({ r.x, r.y, view->getWidth(), view->getHeight() }, others,
                                                                snappingThreshold, snappingSpacing);
            verticalGuide = snap.vertical;
            horizontalGuide = snap.horizontal;
            // Stored even when no edge was near enough, since itemDropped() uses it whenever
            // snapping is enabled.
            dragTarget = getViewPos (snap.corner.toInt());
            cornerChanged = snap.snappedX || snap.snappedY;
            this->repaint();
        }

        if (updatePositionOnDragMove)
            moveDraggedItems (view, cornerChanged ? dragTarget : getDropViewPosition (details));
    }

    void itemDropped (const DragAndDropTarget::SourceDetails& details) override
    {
        Base::itemDropped (details);

        if (auto* view = ownViewOf (details.sourceComponent.get()))
        {
            // With snapping on, this takes the corner from the last itemDragMove() and does not
            // snap again, so what was shown during the drag is what is dropped.
            const auto n = (isGridSnapping() || enableSnapping) ? dragTarget : getDropViewPosition (details);
            moveDraggedItems (view, n);
            // Comes after the move, so that the step covers the final positions. The moves made
            // during a live drag end up in this one step.
            commitMoveUndo (Base::baseItemOf (view));
        }

        clearGuides();
        this->repaint();
    }

    /** The selection's moves as one step; an item dragged without being selected moves alone. */
    static void commitMoveUndo (BaseItem* dragged)
    {
        if (dragged == nullptr || dragged->isSelected)
        {
            BaseItem::commitSelectionMoveUndo();
            return;
        }

        // The action list may stay empty, in which case no step is recorded.
        Array<UndoableAction*> actions;
        dragged->addViewUIPositionUndoAction (actions);
        if (auto* um = UndoMaster::getInstance(); um != nullptr && ! actions.isEmpty())
            um->performActions ("Move 1 item", actions);
    }

    void moveDraggedItems (U* view, Point<float> n)
    {
        auto* item = Base::baseItemOf (view);
        if (item == nullptr)
            return;

        // Measured from the reference position and not from where the item is now. With a
        // reference of (10, 10) and a target of (30, 15) the offset is (20, 5), however many live
        // moves have already taken place.
        const auto offset = n - item->movePositionReference;
        // The flag says whether the rest of the selection moves too. An unselected item moves
        // alone even if others are selected, which matches how commitMoveUndo() records it. Alt,
        // held in either modifier state, spreads or gathers the selected positions instead of
        // shifting them.
        if (! item->isSelected)
            item->movePosition (offset, false);
        else if (ModifierKeys::getCurrentModifiers().isAltDown() || Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isAltDown())
            item->scaleSelectedPositions (offset);
        else
            item->movePosition (offset, true);
    }

    //==============================================================================
    // What the item views ask

    void itemUIViewPositionChanged (BaseItemMinimalUI<T>* v) override
    {
        if (auto* view = dynamic_cast<U*> (v); view != nullptr && ownViewOf (view) != nullptr)
        {
            // Just this view is placed, which is cheaper than a full layout. Its visibility is
            // decided afterwards because the move may have taken it on or off the visible area.
            placeItemUI (view);
            updateItemsVisibility();
        }
    }

    void itemUIResizeDrag (BaseItemMinimalUI<T>* v, const Point<int>& dragOffset) override
    {
        auto* item = v != nullptr ? v->baseItem : nullptr;
        if (item == nullptr || v->inspectable.get() == nullptr)
            return;

        const auto p = item->getViewUIPosition();
        const auto s = item->sizeReference;
        // The bottom-right corner wanted, built from the size at the reference plus the whole
        // drag. With p (100, 50), a reference size of (200, 100), a drag of (10, 20) and a unit of
        // 1, c is (310, 170).
        auto c = p + s + dragOffset.toFloat() / getUnit();

        if (isGridSnapping())
        {
            c = ManagerViewGeometry::snapToGrid (c, getGridStep());
        }
        else if (enableSnapping)
        {
            clearGuides();
            // views and others run in parallel: the indices that snapResizeCorner() finds in
            // others are used on views below. Filtering one list and not the other would draw
            // guides at the wrong item.
            Array<U*> views = getUnselectedViews();
            Array<Rectangle<float>> others;
            for (auto* o : views)
                others.add (getViewPos (o->getBounds()));

            // -1 means no match on that axis. The axes are independent, so one, both or neither
            // guide may be set.
            int sx = -1, sy = -1;
            c = ManagerViewGeometry::snapResizeCorner (c, others, snappingThreshold, snappingSpacing, sx, sy);
            const auto vb = v->getBoundsInParent();
            if (sx >= 0)
            {
                const auto ob = views[sx]->getBounds();
                const float x = (float) getPosInView (c).x;
                verticalGuide = { { x, (float) (jmin (ob.getY(), vb.getY()) - 20) }, { x, (float) (jmax (ob.getBottom(), vb.getBottom()) + 20) } };
            }
            if (sy >= 0)
            {
                const auto ob = views[sy]->getBounds();
                const float y = (float) getPosInView (c).y;
                horizontalGuide = { { (float) (jmin (ob.getX(), vb.getX()) - 20), y }, { (float) (jmax (ob.getRight(), vb.getRight()) + 20), y } };
            }
            this->repaint();
        }

        // Snapping acts on the corner, and the change of size is derived from it afterwards. If c
        // went from (310, 170) to (320, 170) in the example above, the item gets (20, 20) instead
        // of (10, 20).
        item->resizeFromReference (c - (p + s), true);
    }

    void itemUIResizeEnd (BaseItemMinimalUI<T>* v) override
    {
        clearGuides();
        auto* item = v != nullptr ? v->baseItem : nullptr;
        if (item != nullptr && v->inspectable.get() != nullptr)
        {
            // Live resizing has already changed the item, so the size is checked at the end. One
            // bad axis is enough to restore the whole reference size, and no undo step is made
            // then.
            const auto size = item->getViewUISize();
            // A size at or below zero is taken back silently.
            if (size.x <= 0.0f || size.y <= 0.0f)
                item->setViewUISize (item->sizeReference);
            else
                BaseItem::commitSelectionResizeUndo();
        }
        this->repaint();
    }

    /** Position and size from the view's bounds, as one undo step. */
    void itemUIBoundsChanged (BaseItemMinimalUI<T>* v) override
    {
        auto* item = v != nullptr ? v->baseItem : nullptr;
        if (item == nullptr || v->inspectable.get() == nullptr || item->viewUIPosition == nullptr || item->viewUISize == nullptr)
            return;

        const auto p = getViewPos (v->getPosition());
        Array<UndoableAction*> actions;
        const auto oldP = item->getViewUIPosition(), oldS = item->getViewUISize();
        // The third argument asks for the action to be handed back, to be performed together with
        // the one for the size, so a single undo restores both. Either may be null, and with
        // neither there is no step.
        if (auto* a = item->viewUIPosition->setValueUndoable (Array<var> { oldP.x, oldP.y }, Array<var> { p.x, p.y }, true))
            actions.add (a);
        if (auto* a = item->viewUISize->setValueUndoable (Array<var> { oldS.x, oldS.y }, Array<var> { v->getWidth(), v->getHeight() }, true))
            actions.add (a);
        if (auto* um = UndoMaster::getInstance(); um != nullptr && ! actions.isEmpty())
            um->performActions ("Move / Resize " + item->niceName, actions);
    }

    //==============================================================================
    void buttonClicked (Button* b) override     { Base::buttonClicked (b); }

protected:
    void relayout()
    {
        // Calls the virtual method, so a subclass's own layout also follows pans and zooms. The
        // repaint is needed as well: moving the views does not redraw the background, axes and
        // grid.
        resized();
        this->repaint();
    }

private:
    bool panning = false;
    Point<int> panStartOffset;
    // In seconds; compared in mouseWheelMove() with the current time.
    double lastWheelPanTime = 0.0;
    // Owns the tools. The tool bar and toolComponents just refer to them.
    OwnedArray<Component> ownedTools;

    /** A 24 by 24 picture of a tool: bars for the items, a line for the edge or centre they meet. */
    static Image makeToolImage (int kind)
    {
        Image image (Image::ARGB, 24, 24, true);
        Graphics g (image);
        g.setColour (Colours::white.withAlpha (0.85f));

        // Kinds 0 to 5 are the alignments in the order of addToolButtons(), 6 and 7 the two
        // distributions, 8 the grid snap and 9 the grid display.
        if (kind < 6)
        {
            const bool vertical = kind >= 3;        // the bars line up along y
            const int at = kind % 3;                // left/top, centre, right/bottom
            const float line = at == 0 ? 3.0f : (at == 1 ? 12.0f : 21.0f);
            for (int i = 0; i < 2; ++i)
            {
                const float len = i == 0 ? 14.0f : 9.0f, across = 6.0f + (float) i * 8.0f;
                // The bars start at, straddle or end at the line. Kind 5 (Align Bottom) has its
                // line at 21: the bars of 14 and 9 start at 7 and 12 and both end at 21.
                const float start = at == 0 ? line : (at == 1 ? line - len * 0.5f : line - len);
                if (! vertical) g.fillRect (start, across, len, 5.0f);
                else            g.fillRect (across, start, 5.0f, len);
            }
            g.setColour (Colours::orange);
            if (! vertical) g.fillRect (line - 0.5f, 2.0f, 1.5f, 20.0f);
            else            g.fillRect (2.0f, line - 0.5f, 20.0f, 1.5f);
        }
        else if (kind < 8)
        {
            const bool vertical = kind == 7;
            for (int i = 0; i < 3; ++i)
                if (! vertical) g.fillRect (2.0f + (float) i * 8.0f, 6.0f, 4.0f, 12.0f);
                else            g.fillRect (6.0f, 2.0f + (float) i * 8.0f, 12.0f, 4.0f);
        }
        else
        {
            for (int i = 0; i < 4; ++i)
            {
                g.fillRect (2.0f + (float) i * 6.0f, 2.0f, 1.0f, 20.0f);
                g.fillRect (2.0f, 2.0f + (float) i * 6.0f, 20.0f, 1.0f);
            }
            g.setColour (Colours::orange);
            if (kind == 8)  g.fillRect (13.0f, 13.0f, 8.0f, 8.0f);          // the magnet's block
            else            g.fillEllipse (12.0f, 12.0f, 10.0f, 7.0f);      // the eye
        }
        return image;
    }

    void addToolButtons()
    {
        // The index ties the names, the modes and the pictures of makeToolImage() together, so a
        // tool added or moved here has to be changed in all three.
        const char* names[] = { "Align Left", "Align Center H", "Align Right", "Align Top", "Align Center V", "Align Bottom",
                                "Distribute Horizontally", "Distribute Vertically" };
        const int modes[] = { ItemAlignment::left, ItemAlignment::horizontalCentre, ItemAlignment::right,
                              ItemAlignment::top, ItemAlignment::verticalCentre, ItemAlignment::bottom };

        for (int i = 0; i < 8; ++i)
        {
            auto* b = new ImageButton (names[i]);
            const auto image = makeToolImage (i);
            b->setImages (false, true, true, image, 0.7f, Colours::transparentBlack, image, 1.0f, Colours::transparentBlack,
                          image, 1.0f, Colours::white.withAlpha (0.2f));
            b->setTooltip (names[i]);
            b->setSize (16, 16);
            // A click on a tool then leaves the keyboard focus where it was, and the "h" and "f"
            // keys go on working.
            b->setWantsKeyboardFocus (false);
            b->addListener (this);

            if (i < 6)
            {
                // Copied into a local so that the lambda keeps its own value; the array is gone
                // when the button is clicked.
                const int mode = modes[i];
                this->toolActions.set (b, [this, mode] { this->alignItems (mode); });
            }
            else
            {
                const bool vertical = i == 7;
                this->toolActions.set (b, [this, vertical] { this->distributeItems (vertical); });
            }
            addTool (b);
        }

        // The grid tools edit the manager's own parameters. A manager lacking one of them gets the
        // eight buttons above and no grid tools at all.
        auto* m = this->manager;
        if (m == nullptr || m->snapGridMode == nullptr || m->showSnapGrid == nullptr || m->snapGridSize == nullptr)
            return;

        auto* gridMode = m->snapGridMode->createImageToggle (makeToolImage (8), Image());
        gridMode->setSize (16, 16);
        addTool (gridMode);
        auto* showGrid = m->showSnapGrid->createImageToggle (makeToolImage (9), Image());
        showGrid->setSize (16, 16);
        addTool (showGrid);
        auto* gridSize = m->snapGridSize->createWidget();
        gridSize->setSize (60, 16);
        addTool (gridSize);
    }

    // Takes ownership of c, so a component passed here must not be deleted elsewhere.
    void addTool (Component* c)
    {
        ownedTools.add (c);
        this->toolComponents.add (c);
        this->toolBar.addAndMakeVisible (c);
    }

    JUCE_DECLARE_NON_COPYABLE (BaseManagerViewUI)
};

} // namespace juce
