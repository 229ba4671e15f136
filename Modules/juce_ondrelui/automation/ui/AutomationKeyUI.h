#pragma once

#include "AutomationKeyHandle.h"
#include "EasingUI.h"

namespace juce
{

/** The view of one automation key in the timeline: a full-height strip holding
    the key's round handle (frontmost) and the view of its easing (backmost),
    which draws the segment to the next key.

    It takes a click only on its handle or on its easing's hit area, so the
    rest of the strip falls through to the timeline behind. It handles the
    presses that select and move the key, the call-out that edits it and the
    changes of its easing type; the timeline's key area handles the drags. */
class AutomationKeyUI : public InspectableContentComponent,
                        public ControllableContainer::AsyncContainerListener
{
public:
    explicit AutomationKeyUI (AutomationKey* key);
    ~AutomationKeyUI() override;

    AutomationKey* item;
    AutomationKeyHandle handle;
    /** Absent while the key has no easing. */
    std::unique_ptr<EasingUI> easingUI;
    Rectangle<float> valueBounds;

    //==============================================================================
    class KeyUIListener
    {
    public:
        virtual ~KeyUIListener() = default;
        /** An anchor of the key's Bezier easing changed; syncNeighbour is the
            easing view's sync mark. */
        virtual void easingAnchorChanged (AutomationKeyUI* keyUI, bool syncNeighbour, bool isFirstAnchor) = 0;
        /** The selection of the key or of its easing changed. */
        virtual void keySelectionChanged (AutomationKeyUI*) {}
    };

    void addKeyUIListener (KeyUIListener* l)        { keyUIListeners.add (l); }
    void removeKeyUIListener (KeyUIListener* l)     { keyUIListeners.remove (l); }

    /** Edits a key's "Position" and "Value" in a call-out. */
    class KeyEditCalloutComponent : public Component
    {
    public:
        explicit KeyEditCalloutComponent (AutomationKey* key);
        ~KeyEditCalloutComponent() override;

        std::unique_ptr<InspectableEditor> positionEditor, valueEditor;

        void resized() override;

    private:
        JUCE_DECLARE_NON_COPYABLE (KeyEditCalloutComponent)
    };

    //==============================================================================
    AutomationKey* getKey() const   { return inspectable.get() != nullptr ? item : nullptr; }

    void setValueBounds (Rectangle<float> bounds);
    void setShowEasingHandles (bool showFirst, bool showLast);
    void rebuildEasingUI();

    /** Called for every value change of a parameter of the key or of its easing. */
    virtual void itemParameterChanged (Controllable* c);

    /** The easing type names, ids 1 to 9, the current one ticked. */
    PopupMenu createEasingMenu();
    /** Sets the easing type to menu entry id as one undo step and selects the new easing; 0 does nothing. */
    void handleEasingMenuResult (int id);
    /** Steps the easing type to the next one (looping) as one undo step and selects the new easing. */
    void cycleEasingType();
    void showKeyEditCallout();

    void paint (Graphics&) override {}
    void paintOverChildren (Graphics&) override {}
    void resized() override;
    bool hitTest (int x, int y) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    void mouseDoubleClick (const MouseEvent& e) override;

    void newMessage (const ContainerAsyncEvent& e) override;
    void newMessage (const Inspectable::InspectableEvent& e) override;

private:
    void selectEasing();
    void setEasingTypeUndoable (const String& key);
    void listenToEasing (bool listen);

    WeakReference<Inspectable> listenedEasing;
    SafeListenerList<KeyUIListener> keyUIListeners;

    JUCE_DECLARE_NON_COPYABLE (AutomationKeyUI)
};

} // namespace juce
