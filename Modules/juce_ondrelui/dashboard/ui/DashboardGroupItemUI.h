#pragma once

#include <juce_ondrelui/dashboard/ui/DashboardItemManagerUI.h>

namespace juce
{

/** A group on the canvas: a frame holding a canvas of its own items, without
    pan, zoom or checkerboard. The group decides what of the mouse reaches
    that inner canvas: a right click (or Shift) opens its menu, a plain press
    on its empty area moves the group, the nested views work as usual. */
class DashboardGroupItemUI : public DashboardItemUI
{
public:
    explicit DashboardGroupItemUI (DashboardGroupItem* item);
    ~DashboardGroupItemUI() override;

    /** The canvas of the group's items, whose own mouse handlers run only when the group passes a press on.
        Between a plain press on its empty area and the release it hits only on its item views. */
    class InnerCanvas : public DashboardItemManagerUI
    {
    public:
        explicit InnerCanvas (DashboardItemManager* manager);

        /** The canvas's own press handling (its add menu on a right click). */
        void pressFromGroup (const MouseEvent& e)       { DashboardItemManagerUI::mouseDown (e); }

        void mouseEnter (const MouseEvent&) override {}
        void mouseExit (const MouseEvent&) override {}
        void mouseMove (const MouseEvent&) override {}
        void mouseDown (const MouseEvent&) override {}
        void mouseDrag (const MouseEvent&) override {}
        void mouseUp (const MouseEvent&) override {}
        void mouseDoubleClick (const MouseEvent&) override {}
        void mouseWheelMove (const MouseEvent&, const MouseWheelDetails&) override {}
        void mouseMagnify (const MouseEvent&, float) override {}

    private:
        JUCE_DECLARE_NON_COPYABLE (InnerCanvas)
    };

    static constexpr int innerMargin = 4;

    DashboardGroupItem* groupItem = nullptr;
    std::unique_ptr<InnerCanvas> innerCanvas;

    void itemParameterChanged (Controllable* c) override;
    void layoutContent() override;
    void applyEditModeInternal (bool editMode) override;
    void paint (Graphics& g) override;

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    bool isInterestedInDrag (const MouseEvent& e) override;

private:
    /** On the inner canvas or its own parts, but on none of its item views. */
    bool isOnInnerArea (const MouseEvent& e) const;
    /** Presses on the views nested in the group are theirs alone. */
    bool isOnNestedView (const MouseEvent& e) const;

    JUCE_DECLARE_NON_COPYABLE (DashboardGroupItemUI)
};

} // namespace juce
