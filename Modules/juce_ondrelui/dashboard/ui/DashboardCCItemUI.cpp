/*
 * Shows a container's own editor inside a scroller. buildEditor puts the editor into the viewport,
 * which owns it from then on, and a changed target replaces it. An empty viewport stands for a
 * missing target, and the tooltip then gives the ghost address.
 */
#include "DashboardCCItemUI.h"

namespace juce
{

DashboardItemUI* DashboardCCItem::createUI()
{
    return new DashboardCCItemUI (this);
}

DashboardCCItemUI::DashboardCCItemUI (DashboardCCItem* i)
    : DashboardInspectableItemUI (i),
      ccItem (i)
{
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollOnDragMode (Viewport::ScrollOnDragMode::never);
    viewport.setScrollBarThickness (scrollBarThickness);
    addAndMakeVisible (viewport);

    buildEditor();
    applyEditMode();

    // Comes after buildEditor, so the item's stored size wins over the one taken from the editor.
    if (i != nullptr)
    {
        const auto size = i->getViewUISize();
        setBounds (getX(), getY(), (int) size.x, (int) size.y);
    }
}

DashboardCCItemUI::~DashboardCCItemUI()
{
    viewport.setViewedComponent (nullptr, true);
}

void DashboardCCItemUI::buildEditor()
{
    auto* cc = isItemAlive() ? ccItem->container.get() : nullptr;
    if (cc == nullptr)
        return;

    auto* editor = cc->getEditor (true, {});
    if (editor == nullptr)
        return;

    if (auto* generic = dynamic_cast<GenericControllableContainerEditor*> (editor))
        generic->setDragEnabled (false);

    viewport.setViewedComponent (editor, true);
    // Only a view without a size takes the editor's; after a change of target the view keeps its
    // own.
    if (getWidth() == 0 || getHeight() == 0)
        setSize (editor->getWidth(), editor->getHeight());
}

void DashboardCCItemUI::onTargetChanged()
{
    // Cleared first, because buildEditor returns early without a container and would leave the old
    // editor showing. The new editor then needs the edit mode applied afresh.
    viewport.setViewedComponent (nullptr, true);
    buildEditor();
    applyEditMode();
}

void DashboardCCItemUI::layoutContent()
{
    viewport.setBounds (getLocalBounds());
    // A view 200 wide gives the editor 190, leaving room for the scroll bar. The height stays the
    // editor's own, which is what makes it scroll.
    if (auto* editor = viewport.getViewedComponent())
        editor->setBounds (0, 0, jmax (0, getWidth() - scrollBarThickness), editor->getHeight());
}

void DashboardCCItemUI::applyEditModeInternal (bool editMode)
{
    auto* editor = viewport.getViewedComponent();
    if (editor == nullptr)
    {
        setTooltip (isItemAlive() ? "### " + ccItem->ghostAddress : String());
        return;
    }

    auto* cc = isItemAlive() ? ccItem->container.get() : nullptr;
    setTooltip (editMode && cc != nullptr ? "Target : " + cc->getControlAddress() : String());
    // Both flags are needed: with the first alone, the editor's child components would still take
    // clicks.
    editor->setInterceptsMouseClicks (! editMode, ! editMode);
}

} // namespace juce
