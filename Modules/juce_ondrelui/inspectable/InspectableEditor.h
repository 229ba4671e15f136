#pragma once

namespace juce
{

class Inspector;

/** The base of every inspector editor. Inside an Inspector it hides itself
    while it lies outside the visible part, and so do its nested editors. */
class InspectableEditor : public Component,
                          public ComponentListener
{
public:
    InspectableEditor (Array<Inspectable*> inspectables, bool isRoot);
    ~InspectableEditor() override;

    Array<WeakReference<Inspectable>> inspectables;
    WeakReference<Inspectable> inspectable;
    Inspector* parentInspector = nullptr;
    bool fitToParent = false;
    const bool isRoot;
    bool isInsideInspectorBounds = false;

    void parentHierarchyChanged() override;
    void componentMovedOrResized (Component& c, bool wasMoved, bool wasResized) override;
    virtual void inspectorChanged();

private:
    JUCE_DECLARE_NON_COPYABLE (InspectableEditor)
};

} // namespace juce
