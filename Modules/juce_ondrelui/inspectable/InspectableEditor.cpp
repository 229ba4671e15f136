/*
 * Shows an editor only while part of it lies inside the inspector above it. A new parent, a move
 * or a resize starts the check, which then passes down through direct children that are editors
 * too.
 */
namespace juce
{

InspectableEditor::InspectableEditor (Array<Inspectable*> list, bool root)
    : inspectable (list.isEmpty() ? nullptr : list.getFirst()), isRoot (root)
{
    for (auto* i : list)
        inspectables.add (i);
    addComponentListener (this);
}

InspectableEditor::~InspectableEditor()
{
    removeComponentListener (this);
}

void InspectableEditor::parentHierarchyChanged()
{
    parentInspector = findParentComponentOfClass<Inspector>();
    inspectorChanged();
}

void InspectableEditor::componentMovedOrResized (Component& c, bool, bool)
{
    if (&c == this)
        inspectorChanged();
}

void InspectableEditor::inspectorChanged()
{
    if (parentInspector == nullptr)
        return;

    const auto r = parentInspector->getLocalArea (this, getLocalBounds());
    // In an inspector 200 high, an editor 50 high at y 180 shows min (230, 200) - 180 = 20 pixels;
    // at y 210 the result is -10 and it is hidden.
    const int visibleWidth = jmin (r.getRight(), parentInspector->getWidth()) - jmax (r.getX(), 0);
    const int visibleHeight = jmin (r.getBottom(), parentInspector->getHeight()) - jmax (r.getY(), 0);
    isInsideInspectorBounds = visibleWidth > 0 && visibleHeight > 0;
    setVisible (isInsideInspectorBounds);

    for (auto* c : getChildren())
        if (auto* e = dynamic_cast<InspectableEditor*> (c))
            e->inspectorChanged();
}

} // namespace juce
