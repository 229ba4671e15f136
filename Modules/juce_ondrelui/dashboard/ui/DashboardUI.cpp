/*
 * Draws one dashboard's row and keeps its colour in step with the editing state. The constructor
 * subscribes to the dashboard's notifier, and an EDITING_CHANGED event only asks for a repaint.
 * The state itself is read in getRowColour during paint, so late or merged events still end in the
 * right colour.
 */
#include "DashboardUI.h"

namespace juce
{

DashboardUI::DashboardUI (Dashboard* d)
    : BaseItemUI<Dashboard> (d)
{
    setSize (100, 20);
    if (d != nullptr && ! d->isBeingDestroyed)
        d->dashboardNotifier.addListener (this);
}

DashboardUI::~DashboardUI()
{
    // The dashboard can go before its row, so its notifier is touched only while the dashboard
    // still stands.
    if (isItemAlive() && ! item->isBeingDestroyed)
        item->dashboardNotifier.removeListener (this);
}

Colour DashboardUI::getRowColour() const
{
    // Painting must not bring the manager into being; without one the row is grey.
    if (isItemAlive() && item->isBeingEdited)
        if (auto* manager = DashboardManager::getInstanceWithoutCreating())
            return manager->tabsSelectedBGColor->getColor();
    return Colour::fromFloatRGBA (0.4f, 0.4f, 0.4f, 1.0f);
}

void DashboardUI::paint (Graphics& g)
{
    if (! isItemAlive())
        return;

    // The row stands out in the colour of the web view's selected tab, as it is.
    backgroundColour = getRowColour();
    const auto r = getContentBounds().toFloat();
    g.setColour (isMouseOverOrDragging (true) ? ItemViewHelpers::brighten (backgroundColour, 0.1f) : backgroundColour);
    g.fillRoundedRectangle (r, 4.0f);

    if (dragHovering && dropHighlightShown)
    {
        g.setColour (Colour (ItemViewHelpers::dropHighlight));
        g.drawRoundedRectangle (r, 4.0f, 2.0f);
    }
}

void DashboardUI::newMessage (const Dashboard::DashboardEvent& e)
{
    if (e.type == Dashboard::DashboardEvent::EDITING_CHANGED)
        repaint();
}

void DashboardUI::messagesDropped()
{
    BaseItemUI<Dashboard>::messagesDropped();
    repaint();
}

} // namespace juce
