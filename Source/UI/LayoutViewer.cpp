/*
 * Draws the chosen layout's paths and lets the pointer select fixtures, edit paths, steer a
 * tracker or drop in new items. Painting goes to the screen and, in parallel, to an off-screen
 * pick image where clickable shapes are filled with colours that encode ids; the mouse handlers
 * read that image to learn what was hit. They therefore depend on the pick tables and the mapping
 * left by the last paint. The project setting, when there is one, decides the layout: choices are
 * written to it, and switchTo follows through its notification or the timer.
 */
#include "LayoutViewer.h"
#include "LVEngine.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/Layout/LayoutManager.h"
#include "Definitions/LVPathPreset/LVPathPreset.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Tracker/Tracker.h"

using namespace juce;

namespace
{
    const Colour layoutViewerPlan (32, 32, 32);
    const Colour layoutViewerLightGrey (211, 211, 211);
    // The argument type selects the scale: this alpha is 63 out of 255, about a quarter, while the
    // halo's 0.3f is a fraction.
    const Colour layoutViewerHover = Colours::white.withAlpha ((uint8) 63);
    const Colour layoutViewerHalo = Colours::white.withAlpha (0.3f);
}

LayoutViewer::LayoutViewer()
    : ShapeShifterContentComponent ("Layout Viewer"),
      engine (dynamic_cast<LVEngine*> (Engine::mainEngine))
{
    layoutSelector.setTextWhenNothingSelected ("Select a Layout");
    layoutSelector.setTextWhenNoChoicesAvailable ("No Layout created");
    layoutSelector.addListener (this);
    addAndMakeVisible (layoutSelector);

    for (Button* b : std::initializer_list<Button*> { &pathsLinesButton, &editModeButton, &mouseCoordsButton, &exportButton })
    {
        b->setWantsKeyboardFocus (false);
        b->addListener (this);
        addAndMakeVisible (b);
    }

    rebuildLayoutSelector();
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        manager->addAsyncManagerListener (this);
    if (engine != nullptr && engine->layoutViewerLayout != nullptr)
    {
        setting = engine->layoutViewerLayout;
        engine->layoutViewerLayout->addParameterListener (this);
        // Every viewer shows the one layout of the project setting.
        switchTo (dynamic_cast<Layout*> (engine->layoutViewerLayout->targetContainer.get()));
    }
    // About 30 ticks a second; timerCallback decides on each whether a repaint is needed.
    startTimer (33);
}

LayoutViewer::~LayoutViewer()
{
    // The timer and the listener registrations are undone here so that none of them calls into a
    // viewer that is being destroyed.
    stopTimer();
    if (auto* s = getSetting())
        s->removeParameterListener (this);
    if (auto* layout = getLayout())
        layout->removeChangeListener (this);
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        manager->removeAsyncManagerListener (this);
}

//==============================================================================
TargetParameter* LayoutViewer::getSetting() const
{
    return dynamic_cast<TargetParameter*> (setting.get());
}

void LayoutViewer::resetSetting()
{
    // Clears just the target. The viewer itself changes when the setting's notification or the
    // next timer tick leads to switchTo.
    if (auto* s = getSetting())
        s->setTargetContainer (nullptr);
}

void LayoutViewer::setLayout (Layout* layout)
{
    // With a setting, writing it is enough, because the switch comes back through the setting.
    // Without one nothing would report the change, so the switch is made directly.
    if (auto* s = getSetting())
        s->setTargetContainer (layout);
    else
        switchTo (layout);
}

void LayoutViewer::switchTo (Layout* layout)
{
    // The old layout must be released before currentLayout is overwritten; afterwards getLayout
    // would no longer return it, and it would keep sending changes to this viewer.
    if (auto* old = getLayout())
        old->removeChangeListener (this);
    currentLayout = layout;
    if (layout != nullptr)
    {
        layout->addChangeListener (this);
        layout->computeData (true);
        if (editModeButton.getToggleState())
            layout->select (false, true);
    }
    repaint();
    // Comes after currentLayout has been set, since the rebuilt list selects the entry of the
    // current layout.
    rebuildLayoutSelector();
}

void LayoutViewer::rebuildLayoutSelector()
{
    // Filling the list sends no notifications: one would reach comboBoxChanged and write a
    // half-built selection back to the setting.
    layoutSelector.clear (dontSendNotification);
    // ComboBox reserves id 0 for "nothing selected", so this entry uses -1 and layouts whose ID is
    // 0 are left out below.
    layoutSelector.addItem ("No Layout selected", -1);
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
    {
        const ScopedLock sl (manager->items.getLock());
        for (auto* l : manager->items)
            if (l->niceName.isNotEmpty() && l->getID() != 0)
                layoutSelector.addItem (l->niceName, l->getID());
    }
    if (auto* layout = getLayout())
        layoutSelector.setSelectedId (layout->getID(), dontSendNotification);
}

void LayoutViewer::comboBoxChanged (ComboBox*)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* chosen = brain != nullptr ? brain->getLayoutById (layoutSelector.getSelectedId()) : nullptr;
    // An id that yields no layout clears the choice, through the setting where there is one and
    // directly otherwise.
    if (chosen != nullptr)
        setLayout (chosen);
    else if (getSetting() != nullptr)
        resetSetting();
    else
        switchTo (nullptr);
}

void LayoutViewer::onParameterValueChanged (Parameter* p)
{
    // The null test comes first because getSetting may be null too, and two nulls would compare
    // equal.
    if (p == nullptr || p != getSetting())
        return;
    switchTo (dynamic_cast<Layout*> (getSetting()->targetContainer.get()));
}

void LayoutViewer::newMessage (const BaseManager<Layout>::ManagerEvent& e)
{
    using Event = BaseManager<Layout>::ManagerEvent;
    if (e.kind == Event::removedOne || e.kind == Event::removedSeveral)
    {
        // The layout may be gone: forget it without touching it.
        currentLayout = nullptr;
        // Runs after currentLayout has been cleared, so a switchTo that follows from this finds no
        // old layout to unregister from.
        resetSetting();
        repaint();
    }
    rebuildLayoutSelector();
}

void LayoutViewer::changeListenerCallback (ChangeBroadcaster*)
{
    repaint();
}

void LayoutViewer::buttonClicked (Button* b)
{
    if (b == &exportButton)
    {
        exportToPNG();
        return;
    }
    // The toggles change what is drawn, and edit mode also changes what the pick image contains,
    // so a repaint is due before the next click can be read correctly.
    repaint();
    if (b == &editModeButton && editModeButton.getToggleState())
        if (auto* layout = getLayout())
            layout->select (false, true);
}

void LayoutViewer::timerCallback()
{
    // The setting's target is resolved after its value notification: follow it here too.
    if (auto* s = getSetting())
    {
        auto* target = dynamic_cast<Layout*> (s->targetContainer.get());
        if (target != getLayout())
            switchTo (target);
    }

    auto* brain = Brain::getInstanceWithoutCreating();
    auto* layout = getLayout();
    // While output is shown the picture is redrawn on each tick, so that it follows the output
    // colours. Otherwise a repaint waits for one of the change flags, which paint resets as it
    // handles them.
    if ((layout != nullptr && layout->viewOutput->boolValue())
        || (brain != nullptr && (brain->layoutFixturesChanged || brain->layoutProgrammerChanged)))
        repaint();
}

void LayoutViewer::resized()
{
    auto toolbar = getLocalBounds().removeFromTop (jmin (getHeight(), LayoutPlanMapping::toolbarHeight));
    for (Component* c : std::initializer_list<Component*> { &layoutSelector, &pathsLinesButton, &editModeButton,
                                                            &mouseCoordsButton, &exportButton })
    {
        // Controls take 80-pixel cells from the left, and in a narrow viewer the later ones shrink
        // down to nothing. An 80 by 20 cell leaves a control of 76 by 16.
        auto cell = toolbar.removeFromLeft (jmin (80, toolbar.getWidth()));
        c->setBounds (cell.reduced (2).withWidth (jmax (0, cell.getWidth() - 4)).withHeight (jmax (0, cell.getHeight() - 4)));
    }
    // Kept for writePNG, which sizes its image from it.
    lastSize = { getWidth(), getHeight() };
    // drawFixtureIcon caches placements fitted to a tile's pixel position, and a new viewer size
    // moves the tiles.
    if (auto* layout = getLayout())
        layout->clearPathCaches();
}

//==============================================================================
void LayoutViewer::resetPickTables()
{
    // Numbering restarts with each paint. Clearing the kinds alone is enough to disable old picks,
    // because pickAt rejects an id that has no kind before it reads the pointer tables.
    pickIdCounter = 0;
    kindByPickId.clear();
}

void LayoutViewer::emptyPickTables()
{
    // Drops the pointers gathered by the previous paint, so that a later click cannot reach a path
    // or fixture through them.
    pathByPickId.clear();
    kindByPickId.clear();
    subFixtureByPickId.clear();
    fixtureByPickId.clear();
}

int LayoutViewer::nextPickId()
{
    // The first id is 5, which leaves 0 free for untouched pixels. The ids in between are in no
    // table, so a blended edge pixel that happens to read as 7 is rejected by pickAt.
    pickIdCounter += 5;
    return pickIdCounter;
}

Colour LayoutViewer::pickColourForPath (LVPath* path, int kind)
{
    // One path can take several ids, one for its body and one per handle; the kind stored with the
    // id tells mouseDown and the drag which part was hit.
    const int id = nextPickId();
    pathByPickId.set (id, path);
    kindByPickId.set (id, kind);
    return LayoutPlanMapping::pickColour (id);
}

Colour LayoutViewer::pickColourForSubFixture (SubFixture* s)
{
    const int id = nextPickId();
    subFixtureByPickId.set (id, s);
    kindByPickId.set (id, selectTarget);
    return LayoutPlanMapping::pickColour (id);
}

Colour LayoutViewer::pickColourForFixture (Fixture* f)
{
    const int id = nextPickId();
    fixtureByPickId.set (id, f);
    kindByPickId.set (id, selectTarget);
    return LayoutPlanMapping::pickColour (id);
}

LayoutViewer::Pick LayoutViewer::pickAt (Point<float> position) const
{
    Pick pick;
    const int id = LayoutPlanMapping::pickIdAt (pickImage, position);
    // An id of 0 is the empty background, and an id without a kind is not in use in this paint.
    if (id == 0 || ! kindByPickId.contains (id))
        return pick;
    pick.kind = kindByPickId[id];
    // HashMap returns a null pointer for an absent key, and an id is entered in one pointer table,
    // so at most one of these three is set.
    pick.path = pathByPickId[id];
    pick.fixture = fixtureByPickId[id];
    pick.subFixture = subFixtureByPickId[id];
    return pick;
}

//==============================================================================
void LayoutViewer::paint (Graphics& g)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* layout = getLayout();
    if (brain != nullptr)
    {
        // The flag is cleared before drawing, so a change that arrives during this paint sets it
        // again and the timer asks for another one.
        brain->layoutProgrammerChanged = false;
        // exchange reads and clears in one step, so a change reported between a test and a
        // separate reset cannot get lost. Without a layout the flag stays set until there is data
        // to recompute.
        if (layout != nullptr && brain->layoutFixturesChanged.exchange (false))
            layout->computeData (true);
    }

    // A fresh transparent image of the component's size, so that a mouse position is also a pixel
    // position in it and old ids vanish. An image needs at least one pixel each way, hence the
    // jmax.
    pickImage = Image (Image::ARGB, jmax (1, getWidth()), jmax (1, getHeight()), true);
    Graphics pg (pickImage);
    g.fillAll (Colours::black);
    resetPickTables();

    if (layout == nullptr)
    {
        drawNoLayout (g);
        return;
    }

    tileScaleX = layout->tilesScale->x;
    tileScaleY = layout->tilesScale->y;
    mapping = LayoutPlanMapping::compute ({ layout->dimensionsX->x, layout->dimensionsX->y },
                                          { layout->dimensionsY->x, layout->dimensionsY->y }, getWidth(), getHeight());
    if (! mapping.valid)
    {
        // With no plan nothing is drawn or clickable, so the old picks are dropped as well.
        emptyPickTables();
        return;
    }

    // The programmer's selection, copied once: the paths' locks are held while drawing.
    selectedSubFixtures.clear();
    selectedFixtures.clear();
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        if (auto* programmer = input->getProgrammer (false))
            if (auto* command = programmer->getCurrentCommand())
            {
                // The lock covers just the copying; the drawing below works from the two sets.
                const ScopedLock sl (CommandSelectionManager::getSelectionLock());
                selectedSubFixtures.insert (command->selection.computedSelectedSubFixtures.begin(),
                                            command->selection.computedSelectedSubFixtures.end());
                selectedFixtures.insert (command->selection.computedSelectedFixtures.begin(),
                                         command->selection.computedSelectedFixtures.end());
            }

    // Both contexts get the same clip and the same whole-pixel origin, so screen and pick image
    // stay aligned. From here on coordinates count from the plan's corner, as toPlan delivers
    // them.
    const Rectangle<int> area ((int) mapping.area.getX(), (int) mapping.area.getY(), (int) mapping.area.getWidth(), (int) mapping.area.getHeight());
    for (auto* graphics : { &g, &pg })
    {
        graphics->saveState();
        graphics->reduceClipRegion (area);
        graphics->setOrigin (area.getPosition());
    }
    g.setColour (layoutViewerPlan);
    g.fillRect (0.0f, 0.0f, mapping.area.getWidth(), mapping.area.getHeight());

    drawBackground (g, *layout);
    drawGrid (g, *layout);
    // Must come before the first path is drawn, as the drawing methods enter new ids while they
    // paint.
    emptyPickTables();

    for (int i = 0;; ++i)
    {
        LVPath* path = nullptr;
        {
            // The list is locked just long enough to fetch one path, not while drawing it. The
            // size is read again on each round, so a list that shrinks in between ends the loop
            // properly.
            const ScopedLock sl (layout->paths.items.getLock());
            if (i >= layout->paths.items.size())
                break;
            path = layout->paths.items[i];
        }
        if (path == nullptr || ! path->enabled->boolValue())
            continue;
        g.setFont ((float) (path->textSize->floatValue() * layout->textScale->floatValue()));
        // Held while the path is drawn, so code that takes the same lock cannot alter its points
        // and positions halfway through.
        const ScopedLock pl (path->pathLock);
        drawPath (g, pg, *layout, *path);
    }

    // The coordinates and the cross are drawn last, so they lie on top of the paths.
    drawMouseCoordinates (g);
    drawTrackerCross (g, *layout);
    for (auto* graphics : { &g, &pg })
        graphics->restoreState();
}

void LayoutViewer::drawNoLayout (Graphics& g)
{
    g.setColour (Colours::white.withAlpha (0.8f));
    // The height minus 30, held between 12 and 20: a viewer 45 pixels high gets a size of 15.
    g.setFont ((float) jmin (jmax (getHeight() - 30, 12), 20));
    g.drawText ("No layout selected", getLocalBounds(), Justification::centred, false);
}

void LayoutViewer::drawBackground (Graphics& g, Layout& layout)
{
    if (! layout.backgroundImage.isValid())
        return;
    // Saving and restoring the state confines the image's opacity to this one drawing.
    g.saveState();
    g.setOpacity (layout.backgroundAlpha->floatValue());
    g.drawImage (layout.backgroundImage, { 0.0f, 0.0f, mapping.area.getWidth(), mapping.area.getHeight() },
                 RectanglePlacement::centred);
    g.restoreState();
}

void LayoutViewer::drawGrid (Graphics& g, Layout& layout)
{
    if (! layout.viewGrid->boolValue())
        return;
    g.setColour (layout.gridColor->getColor());
    const float w = mapping.area.getWidth(), h = mapping.area.getHeight();

    const auto lines = [] (float step, float from, float to, const std::function<void (float, float)>& draw)
    {
        // Lines run from 0 outwards in both directions, up to the end that lies farther from 0;
        // the clip region cuts off what falls outside the plan. For a range of -3 to 10 and a step
        // of 4 they are 0, ±4 and ±8.
        const float m = jmax (std::abs (from), std::abs (to));
        // A step of 0.1 or less draws no grid, which keeps the loop from running through a huge
        // number of lines or, at 0, forever.
        if (! (step > 0.1f) || ! (m > 0))
            return;
        for (float s = 0; s == 0 || s < m; s += step)
        {
            draw (s, s == 0 ? 3.0f : 1.0f);
            if (s != 0)
                draw (-s, 1.0f);
        }
    };
    lines (layout.gridSize->x, mapping.x0, mapping.x1, [&] (float s, float thickness)
    {
        const float x = mapping.toPlan ({ s, 0 }).x;
        g.drawLine (x, 0, x, h, thickness);
    });
    lines (layout.gridSize->y, mapping.y0, mapping.y1, [&] (float s, float thickness)
    {
        const float y = mapping.toPlan ({ 0, s }).y;
        g.drawLine (0, y, w, y, thickness);
    });
}

void LayoutViewer::drawMouseCoordinates (Graphics& g)
{
    // Called while the origin is still the plan's corner, so the text appears at the top left of
    // the plan and not of the component.
    if (! mouseInDrawArea || ! mouseCoordsButton.getToggleState())
        return;
    g.setFont (10.0f);
    g.setColour (Colours::white.withAlpha (0.4f));
    g.drawText (String (mousePosition.x, 2) + ", " + String (mousePosition.y, 2), Rectangle<int> (0, 0, getWidth(), 20),
                Justification::centredLeft, true);
}

void LayoutViewer::drawTrackerCross (Graphics& g, Layout& layout)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr || ! layout.controlTracker->boolValue() || layout.trackerId->intValue() <= 0)
        return;
    auto* tracker = brain->getTrackerById (layout.trackerId->intValue());
    if (tracker == nullptr)
        return;
    const auto t = tracker->targetPosition->getVector();
    // The plane names the axes drawn across and upwards: "XZ" puts x across and z up and ignores
    // y. A value other than the three marks the layout's origin.
    const String plane = layout.trackerPlane->getValueDataAsString();
    const Point<float> onPlan = plane == "XY" ? Point<float> (t.x, t.y) : plane == "XZ" ? Point<float> (t.x, t.z)
                              : plane == "YZ" ? Point<float> (t.y, t.z) : Point<float>();
    const auto p = mapping.toPlan (onPlan);
    g.setColour (layoutViewerLightGrey);
    // The arms are 10 pixels in each direction, so the cross keeps its size whatever the plan's
    // scale.
    g.drawLine (p.x - 10, p.y - 10, p.x + 10, p.y + 10, 1.0f);
    g.drawLine (p.x - 10, p.y + 10, p.x + 10, p.y - 10, 1.0f);
}

//==============================================================================
Point<float> LayoutViewer::mapped (Point2DParameter* p) const
{
    return mapping.toPlan ({ p->x, p->y });
}

Point<float> LayoutViewer::mapped (Point<float> layoutPoint) const
{
    return mapping.toPlan (layoutPoint);
}

Rectangle<float> LayoutViewer::tileAt (LVPath& path, Point<float> p) const
{
    // Tile sizes are pixels, not layout units: a size of 20 with a scale of 1.5 is 30 pixels wide
    // at any viewer size. The tile is centred on p.
    const float w = path.tilesSize->x * tileScaleX, h = path.tilesSize->y * tileScaleY;
    return { p.x - w / 2, p.y - h / 2, w, h };
}

Colour LayoutViewer::elementColour (LVPath& path, Fixture* f) const
{
    // The path's own colour takes precedence; without an override and without a fixture the
    // outline is black.
    if (path.overrideStrokeColor->boolValue())
        return path.strokeColor->getColor();
    return f != nullptr ? f->getStrokeColor() : Colours::black;
}

Colour LayoutViewer::stripColour (LVPath& path, Fixture* f, SubFixture* s) const
{
    // The output colour is multiplied by the fill: an output of (0.5, 0, 0) on a fill of (1, 0.8,
    // 0) gives (0.5, 0, 0). s must not be null, nor may f be unless the path overrides the fill.
    const Colour o = s->getOutputColor();
    const Colour c = path.overrideFillColor->boolValue() ? path.fillColor->getColor() : f->getFillColor();
    return Colour::fromFloatRGBA (jlimit (0.0f, 1.0f, o.getFloatRed() * c.getFloatRed()),
                                  jlimit (0.0f, 1.0f, o.getFloatGreen() * c.getFloatGreen()),
                                  jlimit (0.0f, 1.0f, o.getFloatBlue() * c.getFloatBlue()), 1.0f);
}

void LayoutViewer::dot (Graphics& g, Point<float> p)
{
    g.fillEllipse (p.x - 5, p.y - 5, 10, 10);
}

// Expects the caller to hold the path's lock and to have moved both contexts to the plan's corner;
// the drawing methods it chooses between rely on both.
void LayoutViewer::drawPath (Graphics& g, Graphics& pg, Layout&, LVPath& path)
{
    const int type = (int) path.pathType->getValueData();
    switch (type)
    {
        case LVPath::point:  drawPointPath (g, pg, path); break;
        case LVPath::line:
        case LVPath::rod:
        case LVPath::bezier: drawTwoEndedPath (g, pg, path, type); break;
        case LVPath::grid:   drawGridPath (g, pg, path); break;
        case LVPath::circle: drawCirclePath (g, pg, path); break;
        case LVPath::preset: drawPresetPath (g, pg, path); break;
        default: break;
    }
}

void LayoutViewer::drawPointPath (Graphics& g, Graphics& pg, LVPath& path)
{
    const auto p = mapped (path.position);
    const auto box = tileAt (path, p);
    const bool edit = editModeButton.getToggleState(), spread = path.spreadSubFixtures->boolValue();
    const auto& subs = path.selection.computedSelectedSubFixtures;
    const auto& fixtures = path.selection.computedSelectedFixtures;
    const int label = (int) path.labelPosition->getValueData();

    // In edit mode the pick shape is a dot for dragging the path. Otherwise it is the whole tile,
    // so that a click selects what the tile shows.
    if (edit)
    {
        pg.setColour (pickColourForPath (&path, pathBody));
        dot (pg, p);
    }
    else
    {
        // The pick target follows what is drawn below: a tile for one sub-fixture or one fixture
        // selects that element, and a tile for several belongs to the path, whose onTileClicked
        // then handles the click.
        if (spread && subs.size() == 1)
            pg.setColour (pickColourForSubFixture (subs[0]));
        else if (! spread && fixtures.size() == 1 && subs.size() > 0)
            pg.setColour (pickColourForFixture (subs[0]->parentFixture));
        else
            pg.setColour (pickColourForPath (&path, selectTarget));
        pg.fillRect (box);
    }

    if (spread && subs.size() == 1)
        drawSubFixture (g, subs[0], box, elementColour (path, subs[0]->parentFixture), label);
    else if (! spread && fixtures.size() == 1)
        drawFixture (g, fixtures[0], path, box, path.fixturesRotationFrom->floatValue(), elementColour (path, fixtures[0]), label);
    else
    {
        // A tile that stands for several elements, or for none, borrows the colour of the first
        // sub-fixture's fixture and shows the path's custom text.
        const auto colour = elementColour (path, subs.size() > 0 ? subs[0]->parentFixture : nullptr);
        g.setColour (colour);
        g.drawRect (box, 1.0f);
        drawOutlinedLabel (g, path.customText->stringValue(), box, colour, label);
    }

    if (hoveredPath.get() == &path)
    {
        g.setColour (Colours::white);
        dot (g, p);
    }
}

void LayoutViewer::drawTwoEndedPath (Graphics& g, Graphics& pg, LVPath& path, int type)
{
    const bool edit = editModeButton.getToggleState(), lines = pathsLinesButton.getToggleState();
    const bool hovered = hoveredPath.get() == &path;

    Point<float> a, b;
    Path shape;
    // A rod's ends come from its shape points, since dragging its end changes a size and an angle.
    // Lines and curves have their two ends as parameters.
    if (type == LVPath::rod)
    {
        a = mapped (path.shapePoints[0]);
        b = mapped (path.shapePoints[1]);
    }
    else
    {
        a = mapped (path.position);
        b = mapped (path.endPosition);
    }
    shape.startNewSubPath (a);
    if (type == LVPath::bezier)
        shape.cubicTo (mapped (path.firstHandle), mapped (path.secondHandle), b);
    else
        shape.lineTo (b);

    if (lines)
    {
        g.setColour (layoutViewerLightGrey);
        g.strokePath (shape, PathStrokeType (0.5f));
    }
    // Later shapes overwrite earlier ones in the pick image, so the handles follow the body and
    // win where they overlap. The 10-pixel stroke makes a thin line easier to hit. A rod gets its
    // body and end handle outside edit mode too, and has no start handle.
    if (edit || type == LVPath::rod)
    {
        pg.setColour (pickColourForPath (&path, pathBody));
        pg.strokePath (shape, PathStrokeType (10.0f));
        if (type != LVPath::rod)
        {
            pg.setColour (pickColourForPath (&path, startHandle));
            dot (pg, a);
        }
        pg.setColour (pickColourForPath (&path, endHandle));
        dot (pg, b);
        if (type == LVPath::bezier)
        {
            pg.setColour (pickColourForPath (&path, bezierHandle1));
            dot (pg, mapped (path.firstHandle));
            pg.setColour (pickColourForPath (&path, bezierHandle2));
            dot (pg, mapped (path.secondHandle));
        }
    }

    // Comes after the pick shapes, so outside edit mode a tile lying on a rod's line takes the
    // click.
    if (path.spreadSubFixtures->boolValue())
        drawSpreadSubFixtures (g, pg, path, true);
    else
        drawFixturesInOrder (g, pg, path);

    if (hovered)
    {
        g.setColour (layoutViewerHover);
        g.strokePath (shape, PathStrokeType (5.0f));
        g.setColour (Colours::white);
        if (type != LVPath::rod)
            dot (g, a);
        dot (g, b);
        if (type == LVPath::bezier)
        {
            dot (g, mapped (path.firstHandle));
            dot (g, mapped (path.secondHandle));
        }
    }
}

void LayoutViewer::drawGridPath (Graphics& g, Graphics& pg, LVPath& path)
{
    if (pathsLinesButton.getToggleState())
    {
        g.setColour (layoutViewerLightGrey);
        // Starts at 1 because a segment needs the point before it; fewer than two grid points draw
        // no line.
        for (int i = 1; i < path.gridPoints.size(); ++i)
        {
            const auto from = mapped (*path.gridPoints[i - 1]), to = mapped (*path.gridPoints[i]);
            g.drawLine ({ from, to }, 0.5f);
            drawDirectionArrow (g, from, to);
        }
    }

    const Point<float> c[4] { mapped (path.shapePoints[0]), mapped (path.shapePoints[1]), mapped (path.shapePoints[2]),
                              mapped (path.shapePoints[3]) };
    // The rotation handle sits halfway along the side between corners 1 and 3.
    const auto middle = (c[1] + c[3]) / 2.0f;

    if (path.spreadSubFixtures->boolValue())
        drawSpreadSubFixtures (g, pg, path, false);
    else
        drawFixturesByTable (g, pg, path, true);

    if (! editModeButton.getToggleState())
        return;
    Path polygon;
    // The order 0, 1, 3, 2 goes round the outline. Corners 1 and 2 are opposite each other, so
    // taking them in index order would make the shape cross itself.
    polygon.startNewSubPath (c[0]);
    polygon.lineTo (c[1]);
    polygon.lineTo (c[3]);
    polygon.lineTo (c[2]);
    polygon.closeSubPath();
    // The body is painted first and the corners and rotation handle over it; in the reverse order
    // the body would hide them from the pointer.
    pg.setColour (pickColourForPath (&path, pathBody));
    pg.fillPath (polygon);
    for (int i = 0; i < 4; ++i)
    {
        // The kind is the first corner's plus i, and startDrag subtracts it again to find the
        // corner's index.
        pg.setColour (pickColourForPath (&path, gridCorner1 + i));
        dot (pg, c[i]);
    }
    pg.setColour (pickColourForPath (&path, gridRotationHandle));
    dot (pg, middle);

    if (hoveredPath.get() == &path)
    {
        g.setColour (layoutViewerHover);
        g.fillPath (polygon);
        g.setColour (Colours::white);
        for (auto& corner : c)
            dot (g, corner);
        dot (g, middle);
    }
}

void LayoutViewer::drawCirclePath (Graphics& g, Graphics& pg, LVPath& path)
{
    const auto c = mapped (path.position);
    // One scale serves both axes, because the plan keeps the layout's proportions.
    const float r = path.circleRadius->floatValue() * mapping.pixelsPerUnit();
    const float twoPi = MathConstants<float>::twoPi, halfPi = MathConstants<float>::halfPi;
    Path arc;
    // addCentredArc measures clockwise from the top, so the added quarter turn puts 0 degrees on
    // the right. An arc from 0 to 90 runs from the right to the bottom.
    arc.addCentredArc (c.x, c.y, r, r, 0.0f, twoPi * path.circleFrom->floatValue() / 360.0f + halfPi,
                       twoPi * path.circleTo->floatValue() / 360.0f + halfPi, true);

    if (pathsLinesButton.getToggleState())
    {
        g.setColour (layoutViewerLightGrey);
        g.strokePath (arc, PathStrokeType (0.5f));
    }
    if (editModeButton.getToggleState())
    {
        pg.setColour (pickColourForPath (&path, pathBody));
        pg.strokePath (arc, PathStrokeType (10.0f));
    }
    if (hoveredPath.get() == &path)
    {
        g.setColour (layoutViewerHover);
        g.strokePath (arc, PathStrokeType (10.0f));
    }

    if (path.spreadSubFixtures->boolValue())
        drawSpreadSubFixtures (g, pg, path, false);
    else
        drawFixturesByTable (g, pg, path, false);
}

void LayoutViewer::drawPresetPath (Graphics& g, Graphics& pg, LVPath& path)
{
    const bool lines = pathsLinesButton.getToggleState(), edit = editModeButton.getToggleState();
    const bool hovered = hoveredPath.get() == &path;
    auto* brain = Brain::getInstanceWithoutCreating();
    // The preset's points are needed just for the lines, the pick strokes and the hover highlight,
    // so the lookup is skipped when none of these is drawn. The tiles below use positions already
    // stored in the path.
    auto* preset = (lines || edit || hovered) && brain != nullptr ? brain->getPathPresetById (path.presetId->intValue(), true) : nullptr;
    if (preset != nullptr)
    {
        // The factor is pi / 180, turning degrees into radians.
        const float a = path.presetAngle->floatValue() * 0.017453292f, scale = path.presetScale->floatValue();
        const float cs = std::cos (a), sn = std::sin (a);
        // The first segment starts at the path's own position, not at the preset's first point.
        auto previous = mapped (path.position);
        const ScopedLock sl (preset->points.controllables.getLock());
        for (auto* c : preset->points.controllables)
            if (auto* pt = dynamic_cast<Point2DParameter*> (c))
            {
                const float px = pt->x * scale, py = pt->y * scale;
                // A point is scaled, then rotated, then moved to the path's position. With scale 2
                // and 90 degrees, (1, 0) lands at (0, 2) from that position.
                const auto p = mapped (Point<float> (px * cs - py * sn, px * sn + py * cs) + Point<float> (path.position->x, path.position->y));
                if (lines)
                {
                    g.setColour (layoutViewerLightGrey);
                    g.drawLine ({ previous, p }, 0.5f);
                    drawDirectionArrow (g, previous, p);
                }
                if (edit)
                {
                    pg.setColour (pickColourForPath (&path, pathBody));
                    pg.drawLine ({ previous, p }, 10.0f);
                }
                if (hovered)
                {
                    g.setColour (layoutViewerHover);
                    g.drawLine ({ previous, p }, 5.0f);
                }
                previous = p;
            }
    }

    if (path.spreadSubFixtures->boolValue())
        drawSpreadSubFixtures (g, pg, path, false);
    else
        drawFixturesByTable (g, pg, path, false);
}

//==============================================================================
void LayoutViewer::drawSpreadSubFixtures (Graphics& g, Graphics& pg, LVPath& path, bool arrows)
{
    const bool select = ! editModeButton.getToggleState(), lines = arrows && pathsLinesButton.getToggleState();
    const int label = (int) path.labelPosition->getValueData();
    bool first = true;
    Point<float> previous;
    for (auto* s : path.selection.computedSelectedSubFixtures)
    {
        // A sub-fixture without a stored position is skipped and previous stays on the last one
        // drawn, so the next arrow spans the gap.
        if (s == nullptr || ! path.subFixturePositions.contains (s))
            continue;
        const auto p = mapped (*path.subFixturePositions[s]);
        if (lines && ! first)
        {
            g.setColour (layoutViewerLightGrey);
            drawDirectionArrow (g, previous, p);
        }
        const auto box = tileAt (path, p);
        drawSubFixture (g, s, box, elementColour (path, s->parentFixture), label);
        // Tiles enter the pick image outside edit mode only; in edit mode they would cover the
        // path's handles and body.
        if (select)
        {
            pg.setColour (pickColourForSubFixture (s));
            pg.fillRect (box);
        }
        previous = p;
        first = false;
    }
}

void LayoutViewer::drawFixturesInOrder (Graphics& g, Graphics& pg, LVPath& path)
{
    const bool select = ! editModeButton.getToggleState(), lines = pathsLinesButton.getToggleState();
    const int label = (int) path.labelPosition->getValueData();
    const auto& subs = path.selection.computedSelectedSubFixtures;
    const float from = path.fixturesRotationFrom->floatValue(), to = path.fixturesRotationTo->floatValue();
    std::unordered_set<Fixture*> drawn;
    Point<float> previous;
    for (int i = 0; i < subs.size(); ++i)
    {
        auto* f = subs[i] != nullptr ? subs[i]->parentFixture : nullptr;
        // A fixture is drawn at its first sub-fixture and later ones are skipped. The insert
        // stands last in the condition, so drawn holds just the fixtures that have a position,
        // which the arrow test below relies on.
        if (f == nullptr || ! path.fixturePositions.contains (f) || ! drawn.insert (f).second)
            continue;
        const auto p = mapped (*path.fixturePositions[f]);
        if (lines && drawn.size() > 1)
        {
            g.setColour (layoutViewerLightGrey);
            drawDirectionArrow (g, previous, p);
        }
        const auto box = tileAt (path, p);
        // The angle follows the index of the sub-fixture, not of the fixture. From 0 to 90 degrees
        // with two fixtures of three sub-fixtures each, i is 0 and 3 of 6, giving 0 and 45
        // degrees.
        drawFixture (g, f, path, box, from + (float) i * (to - from) / (float) subs.size(), elementColour (path, f), label);
        if (select)
        {
            pg.setColour (pickColourForFixture (f));
            pg.fillRect (box);
        }
        previous = p;
    }
}

void LayoutViewer::drawFixturesByTable (Graphics& g, Graphics& pg, LVPath& path, bool countFromOne)
{
    const bool select = ! editModeButton.getToggleState();
    const int label = (int) path.labelPosition->getValueData();
    const float from = path.fixturesRotationFrom->floatValue(), to = path.fixturesRotationTo->floatValue();
    const auto& fixtures = path.selection.computedSelectedFixtures;
    // Grids count the fixtures drawn against the sub-fixtures, circles and presets index the fixtures.
    const float n = (float) (countFromOne ? path.selection.computedSelectedSubFixtures.size() : fixtures.size());
    int k = 0;
    for (HashMap<Fixture*, LVPath::SharedPoint>::Iterator it (path.fixturePositions); it.next();)
    {
        auto* f = it.getKey();
        // With single-cell fixtures and a range of 0 to 90 degrees, three on a grid get 30, 60 and
        // 90, counted in the table's iteration order; three on a circle get 0, 30 and 60 by their
        // place in the selection.
        const float index = countFromOne ? (float) ++k : (float) fixtures.indexOf (f);
        // Without elements to count there is nothing to divide by, and the starting angle is used.
        const float angle = n > 0 ? from + index * (to - from) / n : from;
        const auto box = tileAt (path, mapped (*it.getValue()));
        drawFixture (g, f, path, box, angle, elementColour (path, f), label);
        if (select)
        {
            pg.setColour (pickColourForFixture (f));
            pg.fillRect (box);
        }
    }
}

void LayoutViewer::drawSubFixture (Graphics& g, SubFixture* s, Rectangle<float> box, Colour colour, int labelPosition)
{
    auto* layout = getLayout();
    if (layout == nullptr || s == nullptr)
        return;
    // The halo goes first: its 5-pixel frame reaches into the tile, and the fill and border then
    // cover that part.
    if (selectedSubFixtures.count (s) > 0)
    {
        g.setColour (layoutViewerHalo);
        g.drawRect (box.expanded (2), 5.0f);
    }
    if (layout->viewOutput->boolValue())
    {
        g.setColour (s->getOutputColor());
        g.fillRect (box);
    }
    g.setColour (colour);
    g.drawRect (box, 1.0f);
    drawOutlinedLabel (g, s->name, box, colour, labelPosition);
}

void LayoutViewer::drawFixture (Graphics& g, Fixture* f, LVPath& path, Rectangle<float> box, float angle, Colour colour,
                                int labelPosition)
{
    auto* layout = getLayout();
    if (layout == nullptr || f == nullptr)
        return;
    const bool selected = selectedFixtures.count (f) > 0;
    const bool viewOutput = layout->viewOutput->boolValue();
    const int n = f->subFixtureList.size();
    auto* type = f->getFixtureType();

    // The icon needs its ready flag and both masks; until then the fixture appears as a plain
    // tile.
    if (type != nullptr && type->layoutIconReady && type->layoutIconRedMask.isValid() && type->layoutIconGreenMask.isValid())
    {
        drawFixtureIcon (g, f, path, box, angle, colour, selected, viewOutput);
    }
    else
    {
        if (selected)
        {
            g.setColour (layoutViewerHalo);
            g.drawRect (box.expanded (2), 5.0f);
        }
        if (viewOutput)
        {
            if (n == 0)
                return;
            // Sub-fixtures share the tile as equal strips from left to right: four in a 40-pixel
            // tile are 10 pixels each.
            const float w = box.getWidth() / (float) n;
            for (int i = 0; i < n; ++i)
            {
                g.setColour (stripColour (path, f, f->subFixtureList[i]));
                g.fillRect (box.getX() + (float) i * w, box.getY(), w, box.getHeight());
            }
        }
        g.setColour (colour);
        g.drawRect (box, 1.0f);
    }
    drawOutlinedLabel (g, f->id->stringValue(), box, colour, labelPosition);
}

void LayoutViewer::drawFixtureIcon (Graphics& g, Fixture* f, LVPath& path, Rectangle<float> box, float angle, Colour colour,
                                    bool selected, bool viewOutput)
{
    // Called by drawFixture after it has found a type with both masks, so neither is tested again
    // here.
    auto* type = f->getFixtureType();
    const Image& strokeMask = type->layoutIconRedMask;
    const Image& fillMask = type->layoutIconGreenMask;
    const int iw = strokeMask.getWidth(), ih = strokeMask.getHeight();
    // The side of the working square is the icon's diagonal, so no angle cuts off a corner: a 30
    // by 40 icon needs 50.
    const int d = jmax (1, (int) std::sqrt ((double) (iw * iw + ih * ih)));
    // The icon's middle is moved to the origin, turned there and moved to the middle of the
    // square. Rotating without the first step would swing the icon round its corner.
    const auto turn = AffineTransform::translation ((float) -(iw / 2), (float) -(ih / 2))
                          .rotated (angle * MathConstants<float>::pi / 180.0f)
                          .translated ((float) (d / 2), (float) (d / 2));

    auto& caches = path.viewerCaches;
    // The four caches are filled together, so testing one is enough. Angle, outline colour and
    // tile box are built into them on first use, so a change to one of these shows only after the
    // path's caches have been cleared.
    if (! caches.strokeImages.contains (f))
    {
        Image fill (Image::ARGB, d, d, true);
        {
            Graphics fg (fill);
            fg.drawImageTransformed (fillMask, turn);
        }
        caches.fillMasks.set (f, fill);

        Image stroke (Image::ARGB, d, d, true);
        {
            Graphics sg (stroke);
            // The mask becomes the clip region, so filling the whole square colours just the
            // icon's outline.
            sg.reduceClipRegion (strokeMask, turn);
            sg.setColour (colour);
            sg.fillAll();
        }
        caches.strokeImages.set (f, stroke);

        Image halo (Image::ARGB, d, d, true);
        {
            Graphics hg (halo);
            // Four faint copies of the outline, each shifted 2 pixels diagonally, overlap into a
            // soft glow. It is cached for unselected fixtures too and drawn when one is selected.
            for (auto shift : { Point<float> (-2, -2), Point<float> (-2, 2), Point<float> (2, -2), Point<float> (2, 2) })
            {
                hg.saveState();
                hg.reduceClipRegion (strokeMask, turn.translated (shift));
                hg.setColour (layoutViewerHalo);
                hg.fillAll();
                hg.restoreState();
            }
        }
        caches.selectionHalos.set (f, halo);
        // Fits the square, not the bare icon, into the tile, keeping proportions. The icon thus
        // has the same scale at any angle, but can look smaller than its tile.
        caches.placements.set (f, RectanglePlacement (RectanglePlacement::centred)
                                      .getTransformToFit (stroke.getBounds().toFloat(), box));
    }

    const auto placement = caches.placements[f];
    if (selected)
        g.drawImageTransformed (caches.selectionHalos[f], placement);

    const int n = f->subFixtureList.size();
    if (viewOutput && n > 0)
    {
        const Image& fill = caches.fillMasks.getReference (f);
        // The strips are built anew on each paint because the output colours change. They are
        // clipped to the turned fill mask but stay upright themselves, whatever the icon's angle.
        Image strips (Image::ARGB, fill.getWidth(), fill.getHeight(), true);
        {
            Graphics sg (strips);
            sg.reduceClipRegion (fill, {});
            const float w = (float) fill.getWidth() / (float) n;
            for (int i = 0; i < n; ++i)
            {
                sg.setColour (stripColour (path, f, f->subFixtureList[i]));
                sg.fillRect ((float) i * w, 0.0f, w, (float) fill.getHeight());
            }
        }
        g.drawImageTransformed (strips, placement);
    }
    // Drawn last, so the outline stays sharp on top of the halo and the strips.
    g.drawImageTransformed (caches.strokeImages[f], placement);
}

void LayoutViewer::drawOutlinedLabel (Graphics& g, const String& text, Rectangle<float> tile, Colour colour, int position)
{
    Justification justification (Justification::centred);
    const auto box = LayoutPlanMapping::labelBox (tile, position, justification);
    // An empty box means a hidden label, or a tile without area.
    if (box.isEmpty())
        return;
    const auto at = [&] (float dx, float dy)
    {
        g.drawText (text, Rectangle<int> ((int) (box.getX() + dx), (int) (box.getY() + dy), (int) box.getWidth(), (int) box.getHeight()),
                    justification, true);
    };
    // Four black copies, each one pixel off diagonally, form an outline that keeps the text
    // readable on light and dark fills; the coloured text goes on top.
    g.setColour (Colours::black);
    at (-1, -1);
    at (-1, 1);
    at (1, -1);
    at (1, 1);
    g.setColour (colour);
    at (0, 0);
}

void LayoutViewer::drawDirectionArrow (Graphics& g, Point<float> from, Point<float> to)
{
    const auto half = (to - from) / 2.0f;
    const float length = half.getDistanceFromOrigin();
    if (length <= 0)
        return;   // no direction to show
    // The tip lies 4 pixels past the middle, which centres the 8-pixel head on it. From 0 to 20,
    // half is 10 and k is 1.4, so the head covers 6 to 14.
    const float k = (length + 4) / length;
    Path arrow;
    arrow.addArrow ({ from, from + half * k }, 0.0f, 6.0f, 8.0f);
    g.fillPath (arrow);
}

//==============================================================================
void LayoutViewer::mouseMove (const MouseEvent& e)
{
    if (getLayout() == nullptr)
        return;
    if (draggedPath.get() == nullptr)
    {
        // Outside edit mode the candidate is null, so a highlight left from editing disappears
        // with the next move.
        auto* candidate = editModeButton.getToggleState() ? pickAt (e.position).path : nullptr;
        if (candidate != dynamic_cast<LVPath*> (hoveredPath.get()))
        {
            hoveredPath = candidate;
            repaint();
        }
    }
    mousePosition = mapping.toLayout (e.position);
    // The mapping must be valid here, because toLayout returns the origin for an invalid one and
    // the coordinate display would show it as a real position.
    mouseInDrawArea = mapping.valid && e.position.x >= mapping.area.getX() && e.position.x <= mapping.area.getRight()
                      && e.position.y >= mapping.area.getY() && e.position.y <= mapping.area.getBottom();
    repaint();
}

void LayoutViewer::mouseDown (const MouseEvent& e)
{
    if (getLayout() == nullptr)
        return;
    const auto position = e.getPosition().toFloat();
    const auto pick = pickAt (position);
    // A press that hits nothing clickable goes to the tracker, which moves there if the layout
    // allows it.
    if (pick.kind == none)
    {
        controlTracker (e.position);
        return;
    }

    if (pick.kind == selectTarget)
    {
        auto* input = UserInputManager::getInstance();
        if (pick.fixture != nullptr && input != nullptr)
        {
            input->gridViewButtonPressed ("fixture", pick.fixture->getID());
        }
        else if (pick.subFixture != nullptr && input != nullptr && pick.subFixture->parentFixture != nullptr)
        {
            // The selection is entered as if typed: first the fixture, then the word "subfixture"
            // and its number. The order matters, and a fixture with a single sub-fixture needs no
            // number.
            input->gridViewButtonPressed ("fixture", pick.subFixture->parentFixture->getID());
            if (pick.subFixture->parentFixture->subFixtureList.size() >= 2)
            {
                input->processInput ("subfixture");
                input->processInput (String (pick.subFixture->subId));
            }
        }
        else if (pick.path != nullptr)
        {
            pick.path->onTileClicked();
        }
    }

    // Only a hit on a path can start a drag. Fixture and sub-fixture hits have no path and end
    // with the selection above.
    if (pick.path != nullptr)
    {
        startDrag (pick, e);
        if (e.getNumberOfClicks() == 2 && editModeButton.getToggleState())
            pick.path->select (false, true);
    }
}

void LayoutViewer::startDrag (const Pick& pick, const MouseEvent& e)
{
    dragKind = pick.kind;
    draggedPath = pick.path;
    const auto m = mapping.toLayout (e.getPosition().toFloat());
    // The distance from the pointer to the path's position, so that the path does not jump when
    // grabbed off centre. A path at (5, 5) grabbed at (6, 4) gives (-1, 1).
    dragOffset = { pick.path->position->x - m.x, pick.path->position->y - m.y };
    if (pick.kind >= gridCorner1 && pick.kind <= gridCorner4)
    {
        const ScopedLock sl (pick.path->pathLock);
        // The corner opposite the grabbed one: index 1 is anchored at index 2. It is copied at the
        // press, so the resize measures from a fixed point while the grid's own corners move.
        gridAnchor = pick.path->shapePoints[3 - (pick.kind - gridCorner1)];
    }
}

void LayoutViewer::mouseDrag (const MouseEvent& e)
{
    auto* layout = getLayout();
    if (layout == nullptr)
        return;
    // With no path in hand the drag steers the tracker, continuing what a press on an empty spot
    // began.
    if (draggedPath.get() == nullptr)
    {
        controlTracker (e.position);
        return;
    }
    auto point = mapping.toLayout (e.getPosition().toFloat());
    const float g = layout->gridSnapSize->floatValue();
    if (g > 0)
    {
        // With snapping on, the offset is dropped: added to a snapped point, it would push the
        // path off the grid again.
        dragOffset = {};
        point = { LayoutPlanMapping::snap (point.x, g), LayoutPlanMapping::snap (point.y, g) };
    }
    dragPathTo (point);
}

void LayoutViewer::dragPathTo (Point<float> p)
{
    auto* path = dynamic_cast<LVPath*> (draggedPath.get());
    if (path == nullptr)
        return;
    const int type = (int) path->pathType->getValueData();
    const Point<float> moved = p + dragOffset;
    // Copied before a parameter changes, so that related points move by the same amount. When the
    // position goes from (1, 1) to (3, 2), an end at (5, 5) goes to (7, 6).
    const Point<float> oldPosition (path->position->x, path->position->y);
    const auto shift = [&] (Point2DParameter* param)
    {
        param->setPoint (param->x - oldPosition.x + moved.x, param->y - oldPosition.y + moved.y);
    };

    if (dragKind == pathBody)
    {
        // The end point and handles of lines and curves are separate parameters and must be moved
        // along, or the shape would be stretched. Other types have just their position moved.
        if (type == LVPath::line || type == LVPath::bezier)
            shift (path->endPosition);
        if (type == LVPath::bezier)
        {
            shift (path->firstHandle);
            shift (path->secondHandle);
        }
        path->position->setPoint (moved.x, moved.y);
        return;
    }

    // Handles go to the pointer itself, without the offset, which was measured from the path's
    // position.
    if ((type == LVPath::line || type == LVPath::bezier) && (dragKind == startHandle || dragKind == endHandle))
        (dragKind == startHandle ? path->position : path->endPosition)->setPoint (p.x, p.y);
    else if (type == LVPath::bezier && (dragKind == bezierHandle1 || dragKind == bezierHandle2))
        (dragKind == bezierHandle1 ? path->firstHandle : path->secondHandle)->setPoint (p.x, p.y);
    else if (type == LVPath::rod && dragKind == endHandle)
    {
        const auto v = p - oldPosition;
        // The position is the rod's middle, so the pointer's distance is half the length: a
        // pointer at (3, 4) from it gives a size of 10. The factor below is 180 / pi, for degrees.
        path->rodSize->setValue (2.0f * v.getDistanceFromOrigin());
        path->rodAngle->setValue (LVPath::vectorAngle (v) * 57.295776f);
    }
    else if (type == LVPath::grid && dragKind >= gridCorner1 && dragKind <= gridCorner4)
    {
        // v is the grid's diagonal, and its projections on the two turned axes are the new width
        // and height; abs allows dragging past the anchor. Unturned, with the anchor at (0, 0) and
        // the pointer at (6, -4), the size is 6 by 4 and the centre (3, -2).
        const auto v = p - gridAnchor;
        Point<float> u (1, 0), w (0, 1);
        LVPath::rotatePoint (u, path->gridAngle->floatValue());
        LVPath::rotatePoint (w, path->gridAngle->floatValue());
        path->gridSize->setPoint (std::abs (v.getDotProduct (u)), std::abs (v.getDotProduct (w)));
        const auto centre = gridAnchor + v / 2.0f;
        path->position->setPoint (centre.x, centre.y);
    }
    else if (type == LVPath::grid && dragKind == gridRotationHandle)
    {
        path->gridAngle->setValue (LVPath::vectorAngle (p - oldPosition) * 57.295776f);
    }
}

void LayoutViewer::mouseUp (const MouseEvent&)
{
    dragKind = none;
    draggedPath = nullptr;
}

void LayoutViewer::mouseExit (const MouseEvent&)
{
    dragKind = none;
    draggedPath = nullptr;
    hoveredPath = nullptr;
    mouseInDrawArea = false;
    repaint();
}

void LayoutViewer::controlTracker (Point<float> position)
{
    auto* layout = getLayout();
    auto* brain = Brain::getInstanceWithoutCreating();
    if (layout == nullptr || brain == nullptr || ! layout->controlTracker->boolValue() || ! mapping.valid)
        return;
    auto* tracker = brain->getTrackerById (layout->trackerId->intValue());
    if (tracker == nullptr)
        return;

    const auto p = mapping.toLayout (position);
    const auto current = tracker->targetPosition->getVector();
    // The pointer supplies two axes. The third takes the layout's fixed value if that is enabled,
    // otherwise it stays as it is. In "XZ", a pointer at (2, 3) with a fixed 1.5 gives (2, 1.5,
    // 3).
    const bool third = layout->trackerThirdValue->enabled;
    const float t = layout->trackerThirdValue->floatValue();
    const String plane = layout->trackerPlane->getValueDataAsString();
    if (plane == "XY")
        tracker->targetPosition->setVector (p.x, p.y, third ? t : current.z);
    else if (plane == "XZ")
        tracker->targetPosition->setVector (p.x, third ? t : current.y, p.y);
    else if (plane == "YZ")
        tracker->targetPosition->setVector (third ? t : current.x, p.x, p.y);
}

//==============================================================================
bool LayoutViewer::isInterestedInDragSource (const SourceDetails& details)
{
    const auto& d = details.description;
    const String target = d.getProperty ("targetType", var()).toString();
    // Grid view buttons for fixtures and groups are the only sources accepted here.
    return d.getProperty ("type", var()).toString() == "GridViewButton" && (target == "Fixture" || target == "Group");
}

void LayoutViewer::itemDropped (const SourceDetails& details)
{
    addPathFromDrop (details.description, getMouseXYRelative());
}

LVPath* LayoutViewer::addPathFromDrop (const var& description, Point<int> position)
{
    auto* layout = getLayout();
    // Tested again here because a caller may pass a description that never went through
    // isInterestedInDragSource.
    if (layout == nullptr || description.getProperty ("type", var()).toString() != "GridViewButton")
        return nullptr;
    const String targetType = description.getProperty ("targetType", var()).toString();
    const int id = (int) description.getProperty ("id", 0);

    auto* path = layout->paths.addItem (nullptr, var(), true);
    if (path == nullptr)
        return nullptr;
    auto* line = path->selection.addItem (nullptr, var(), true);
    path->setNiceName (targetType + " " + String (id));
    if (line != nullptr)
    {
        // The number alone is enough for a fixture, since the line's target type is changed for
        // groups only.
        line->valueFrom->setValue (id);
        if (targetType == "Group")
            line->targetType->setValueWithKey ("Group");
    }
    // Uses the mapping of the last paint; if that had no plan, the path starts at the origin.
    const auto at = mapping.toLayout (position.toFloat());
    path->position->setPoint (at.x, at.y);
    path->select (false, true);
    return path;
}

//==============================================================================
bool LayoutViewer::writePNG (const File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;

    Image image (Image::RGB, jmax (1, lastSize.x), jmax (1, lastSize.y), true);
    {
        // The export runs through paint itself, so it shows the same picture as the screen. The
        // inner scope ends the Graphics object before the image is encoded.
        Graphics g (image);
        paint (g);
    }

    // A failed write leaves what was there, never half an image.
    MemoryOutputStream png;
    // The replacement is attempted only after the encoding into memory has succeeded.
    const bool written = PNGImageFormat().writeImageToStream (image, png)
                         && FileReplacer::replaceWithBytes (file, png.getData(), png.getDataSize());
    if (! written)
        LOGERROR ("Layout export: cannot write " + file.getFullPathName());
    return written;
}

void LayoutViewer::exportToPNG()
{
    // Kept in a member, because the dialog runs on after this method returns and closes if its
    // chooser is deleted.
    chooser = std::make_unique<FileChooser> ("Save Layout as PNG", File::getCurrentWorkingDirectory(), "*.png", true);
    chooser->launchAsync (FileBrowserComponent::saveMode | FileBrowserComponent::canSelectFiles
                              | FileBrowserComponent::warnAboutOverwriting,
                          [safe = Component::SafePointer<LayoutViewer> (this)] (const FileChooser& fc)
                          {
                              // The viewer may have been closed while the dialog was open, which
                              // the guarded pointer shows as null. An empty result means the user
                              // cancelled.
                              if (safe == nullptr || fc.getResults().isEmpty())
                                  return;
                              safe->writePNG (fc.getResult());
                          });
}
