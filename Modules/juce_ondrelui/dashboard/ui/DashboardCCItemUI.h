#pragma once

#include <juce_ondrelui/dashboard/ui/DashboardInspectableItemUI.h>

namespace juce
{

/** A container on the canvas: its inspector editor, live, in a vertical
    scroller. In edit mode the view takes the clicks (it is moved and
    resized); in use mode the editor works. */
class DashboardCCItemUI : public DashboardInspectableItemUI
{
public:
    explicit DashboardCCItemUI (DashboardCCItem* item);
    ~DashboardCCItemUI() override;

    static constexpr int scrollBarThickness = 10;

    DashboardCCItem* ccItem = nullptr;
    Viewport viewport;

    InspectableEditor* getEditor() const        { return dynamic_cast<InspectableEditor*> (viewport.getViewedComponent()); }

    void onTargetChanged() override;
    void layoutContent() override;
    void applyEditModeInternal (bool editMode) override;

private:
    void buildEditor();

    JUCE_DECLARE_NON_COPYABLE (DashboardCCItemUI)
};

} // namespace juce
