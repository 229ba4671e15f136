/*
 * Runs a rubber-band selection over a parent component. startSelection stores the views and their
 * objects, lays this component over the parent and listens to the parent's mouse; mouseDrag marks
 * the objects under the band, and mouseUp detaches the band and passes the marked ones to the main
 * selection manager, then to the listeners. Views and objects are matched by index, so both lists
 * must keep the same order and length.
 */
#include "InspectableSelector.h"

namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (InspectableSelector)

InspectableSelector::InspectableSelector()
{
    // It only draws: the panel under it keeps its mouse events.
    setInterceptsMouseClicks (false, false);
}

InspectableSelector::~InspectableSelector()
{
    detachFromParent();
}

void InspectableSelector::startSelection (Component* parent, Array<Component*> views, Array<Inspectable*> objects,
                                          InspectableSelectionManager*, bool clearAtStart)
{
    selectionManager = InspectableSelectionManager::mainSelectionManager;
    // Has to run while selectablesParent still names the former parent, or a lasso started over
    // another one would leave the listener behind.
    detachFromParent();
    selectablesParent = nullptr;
    selectables.clear();
    inspectables.clear();

    if (parent == nullptr || views.isEmpty())
        return;

    selectablesParent = parent;
    for (auto* v : views)
        selectables.add (v);
    // Counts by views: a missing object is read as null by Array's range-checked operator and is
    // skipped later, while surplus objects are ignored.
    for (int i = 0; i < views.size(); ++i)
        inspectables.add (objects[i]);
    clearSelectionAtStart = clearAtStart;

    setVisible (true);
    parent->addAndMakeVisible (this);
    toFront (false);
    // This component takes no clicks, so the drag reaches it through the parent; false leaves out
    // events of the parent's children.
    parent->addMouseListener (this, false);
    setBounds (parent->getLocalBounds());
    // Zero width means no drag yet, so a plain click changes no selection.
    selectionRect.setWidth (0);
}

void InspectableSelector::detachFromParent()
{
    if (auto* p = selectablesParent.getComponent())
    {
        p->removeMouseListener (this);
        p->removeChildComponent (this);
    }
}

void InspectableSelector::mouseDrag (const MouseEvent& e)
{
    // Built from two corners, so any drag direction works: from (50, 40) to (10, 60) gives x 10, y
    // 40, width 40, height 20.
    selectionRect = Rectangle<int> (e.getMouseDownPosition().roundToInt(), e.getPosition());
    repaint();

    auto* parent = selectablesParent.getComponent();
    if (parent == nullptr || e.eventComponent != parent)
        return;

    for (int i = 0; i < selectables.size(); ++i)
    {
        auto* view = selectables.getReference (i).getComponent();
        auto* object = inspectables.getReference (i).get();
        if (view == nullptr || object == nullptr)
            continue;

        const auto bounds = parent->getLocalArea (view, view->getLocalBounds());
        // Written on each drag with true or false, so an object the shrinking band no longer
        // touches loses its mark.
        object->setPreselected (bounds.intersects (selectionRect));
    }
}

void InspectableSelector::mouseUp (const MouseEvent&)
{
    if (selectablesParent == nullptr || selectables.isEmpty())
        return;

    // Done before anyone is told of the result; with the parent reset, a further mouseUp stops at
    // the test above.
    detachFromParent();
    selectablesParent = nullptr;

    if (selectionRect.getWidth() == 0 || selectionRect.getHeight() == 0)
        return;

    Array<Component*> caughtViews;
    Array<Inspectable*> caught;
    for (int i = 0; i < selectables.size(); ++i)
    {
        auto* view = selectables.getReference (i).getComponent();
        auto* object = inspectables.getReference (i).get();
        if (view != nullptr && object != nullptr && object->isPreselected)
        {
            caughtViews.add (view);
            caught.add (object);
        }
    }

    // If nothing was caught the list is empty, and a lasso that clears at start then empties the
    // selection.
    if (selectionManager != nullptr && selectionManager == InspectableSelectionManager::mainSelectionManager)
        selectionManager->selectInspectables (caught, clearSelectionAtStart);

    selectorListeners.call ([&caughtViews] (SelectorListener& l) { l.selectionEnded (caughtViews); });
}

void InspectableSelector::paint (Graphics& g)
{
    if (selectionRect.getWidth() == 0 || selectionRect.getHeight() == 0)
        return;

    g.setColour (bandColour);
    g.fillRect (selectionRect);
    g.setColour (outlineColour);
    g.drawRect (selectionRect.toFloat(), 1.0f);
}

} // namespace juce
