#pragma once

#include <juce_ondrelui/dashboard/DashboardManager.h>
#include <juce_ondrelui/manager/ui/BaseItemMinimalUI.h>
#include <juce_ondrelui/manager/ui/ItemResizerComponent.h>

namespace juce
{

/** The view of one item on a dashboard canvas, and the base of the kinds'
    views. In edit mode (the dashboard manager's "Edit Mode") it is selected,
    dragged and resized by its corner handle, and framed while the mouse is
    over it; in use mode it is a plain control: no selection, drag, frame or
    menu. The arrow keys move it in both modes, one undo step per key. */
class DashboardItemUI : public BaseItemMinimalUI<DashboardItem>,
                        public Parameter::AsyncListener,
                        public SettableTooltipClient
{
public:
    explicit DashboardItemUI (DashboardItem* item);
    ~DashboardItemUI() override;

    ItemResizerComponent resizer;

    /** Lays the content out after a resize; the kinds' views place their controls. */
    virtual void layoutContent() {}
    /** Applies the dashboard manager's "Edit Mode" to the view. */
    virtual void applyEditMode();
    /** The kinds' part of applyEditMode. */
    virtual void applyEditModeInternal (bool /*editMode*/) {}

    static bool isEditMode();

    /** The arrow keys' step: 10 with Shift, 1 with Alt, else 2; nothing for other keys. */
    static Point<float> getArrowKeyMove (const KeyPress& key);

    void mouseEnter (const MouseEvent& e) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    void paint (Graphics& g) override;
    void paintOverChildren (Graphics& g) override;
    bool keyPressed (const KeyPress& key) override;
    void resized() override;

    void newMessage (const Parameter::ParameterEvent& e) override;
    using BaseItemMinimalUI<DashboardItem>::newMessage;

private:
    WeakReference<Controllable> editModeParameter;

    bool isOnResizer (const MouseEvent& e) const    { return e.eventComponent == &resizer; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardItemUI)
};

} // namespace juce
