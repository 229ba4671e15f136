#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** The rubber band that selects several objects of a view at once. A panel
    starts it when the left button goes down on its empty area; while the
    button is held the band follows the mouse and preselects the objects
    whose views it overlaps, and on release those become the main selection
    (replacing it, or added to it). One for the whole program. */
class InspectableSelector : public Component
{
public:
    InspectableSelector();
    ~InspectableSelector() override;

    /** Made on first use; null while being made and once deleted with the
        main selection manager. */
    LUMIVAR_DECLARE_SINGLETON (InspectableSelector)

    class SelectorListener
    {
    public:
        virtual ~SelectorListener() = default;
        /** The views whose objects the band caught, on release. */
        virtual void selectionEnded (Array<Component*>) {}
    };

    /** The panel the band is drawn over; null when no lasso is under way. */
    Component::SafePointer<Component> selectablesParent;
    /** The views that can be caught (children of the panel, at any depth),
        and the object each shows. Both are weak: a view or object deleted
        during the lasso is skipped. */
    Array<Component::SafePointer<Component>> selectables;
    Array<WeakReference<Inspectable>> inspectables;
    /** In the panel's coordinates. */
    Rectangle<int> selectionRect;
    InspectableSelectionManager* selectionManager = nullptr;
    bool clearSelectionAtStart = true;

    /** Starts a lasso over parent. The result always goes to the main
        selection manager (the manager argument is not used). Without
        selectables nothing starts. */
    void startSelection (Component* parent, Array<Component*> selectables, Array<Inspectable*> inspectables,
                         InspectableSelectionManager* manager = nullptr, bool clearSelectionAtStart = true);

    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    void paint (Graphics& g) override;

    void addSelectorListener (SelectorListener* l)        { selectorListeners.add (l); }
    void removeSelectorListener (SelectorListener* l)     { selectorListeners.remove (l); }

    static inline const Colour bandColour = Colour::fromFloatRGBA (0.407843f, 0.764706f, 0.988235f, 0.2f);
    static inline const Colour outlineColour = Colour::fromFloatRGBA (0.313725f, 0.588235f, 0.760181f, 0.7f);

private:
    void detachFromParent();

    ListenerList<SelectorListener> selectorListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InspectableSelector)
};

} // namespace juce
