/*
 * Tracks a rubber band by listening to the mouse of the panel it is laid over. Starting pairs each
 * view with its object and attaches the band to the parent; a drag recomputes the rectangle and
 * marks the overlapped objects as preselected; the release detaches the band and hands the marked
 * objects to the main selection manager. Parent, views and objects are held weakly, so one of them
 * may be deleted during a drag.
 */
#include "ItemLasso.h"

namespace juce
{

ItemLasso::ItemLasso()
{
    setInterceptsMouseClicks (false, false);
}

ItemLasso::~ItemLasso()
{
    stop();
}

void ItemLasso::startSelection (Component* parent, const Array<Component*>& components,
                                const Array<Inspectable*>& objects, bool clearAtStart)
{
    // Detaching first keeps a second start from leaving this listener registered on the previous
    // parent.
    stop();
    selectables.clear();
    inspectables.clear();
    selectionRect = {};

    if (parent == nullptr || components.isEmpty())
        return;

    for (int i = 0; i < components.size() && i < objects.size(); ++i)
    {
        selectables.add (components.getUnchecked (i));
        inspectables.add (objects.getUnchecked (i));
    }

    selectablesParent = parent;
    clearSelectionAtStart = clearAtStart;
    parent->addAndMakeVisible (this);
    toFront (false);
    // Only the parent's own events: a drag that starts on a child is its own.
    parent->addMouseListener (this, false);
    setBounds (parent->getLocalBounds());
}

void ItemLasso::stop()
{
    // Does nothing when idle or when the parent is already gone, so start, release and destructor
    // can all call it unconditionally.
    if (auto* parent = selectablesParent.getComponent())
    {
        parent->removeMouseListener (this);
        parent->removeChildComponent (this);
    }
    selectablesParent = nullptr;
}

void ItemLasso::mouseDrag (const MouseEvent& e)
{
    auto* parent = selectablesParent.getComponent();
    if (parent == nullptr || e.eventComponent != parent)
        return;

    const auto down = e.getMouseDownPosition();
    const auto now = e.getPosition();
    selectionRect = Rectangle<int> (down, now);
    repaint();

    for (int i = 0; i < selectables.size(); ++i)
    {
        auto* c = selectables.getReference (i).getComponent();
        auto* object = inspectables.getReference (i).get();
        if (c == nullptr || object == nullptr)
            continue;

        // Rectangle::intersects wants an overlap of at least one pixel each way.
        const auto r = parent->getLocalArea (c, c->getLocalBounds());
        // Called for objects outside the band too, so one that the band has left again loses its
        // mark.
        object->setPreselected (! selectionRect.isEmpty() && selectionRect.intersects (r));
    }
}

void ItemLasso::mouseUp (const MouseEvent&)
{
    if (selectablesParent == nullptr || selectables.isEmpty())
        return;

    stop();

    Array<Inspectable*> caught;
    for (auto& ref : inspectables)
        if (auto* object = ref.get())
            if (object->isPreselected)
                caught.add (object);

    // Copied because the member is cleared before the size test. A click without a drag has a
    // zero-size band and leaves the selection as it was.
    const auto band = selectionRect;
    selectionRect = {};

    if (band.getWidth() == 0 || band.getHeight() == 0)
        return;

    for (auto* object : caught)
        object->setPreselected (false);

    if (auto* selection = InspectableSelectionManager::mainSelectionManager)
        selection->selectInspectables (caught, clearSelectionAtStart);
}

void ItemLasso::paint (Graphics& g)
{
    if (selectionRect.getWidth() == 0 || selectionRect.getHeight() == 0)
        return;

    const auto fill = bandColour();
    g.setColour (fill);
    g.fillRect (selectionRect);
    g.setColour (fill.withAlpha (1.0f).darker (0.3f).withAlpha (0.7f));
    g.drawRect (selectionRect.toFloat(), 1.0f);
}

} // namespace juce
