#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** The rubber band of a list panel: started on a press on the panel's empty
    area, it follows the mouse and preselects the objects whose views it
    overlaps; on release the preselected objects become the main selection
    (replacing it, or added to it). A band that only touches a view's edge
    does not catch it. */
class ItemLasso : public Component
{
public:
    ItemLasso();
    ~ItemLasso() override;

    static Colour bandColour()      { return Colour::fromFloatRGBA (104 / 255.0f, 195 / 255.0f, 252 / 255.0f, 0.2f); }

    /** Starts a lasso over parent; components[i] shows inspectables[i]. With
        no selectable nothing starts. */
    void startSelection (Component* parent, const Array<Component*>& components,
                         const Array<Inspectable*>& inspectables, bool clearSelectionAtStart);

    /** Whether a lasso is under way. */
    bool isActive() const noexcept   { return selectablesParent != nullptr; }
    Rectangle<int> getSelectionRect() const noexcept   { return selectionRect; }

    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    void paint (Graphics& g) override;
    bool hitTest (int, int) override  { return false; }

private:
    void stop();

    Component::SafePointer<Component> selectablesParent;
    Array<Component::SafePointer<Component>> selectables;
    Array<WeakReference<Inspectable>> inspectables;
    Rectangle<int> selectionRect;
    bool clearSelectionAtStart = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemLasso)
};

} // namespace juce
