/*
 * Fills the dashboard strip and reserves its right end for two toggles tied to the manager's
 * parameters. Without a manager the toggles are not made, and placeViewport skips them.
 */
#include "DashboardManagerUI.h"

namespace juce
{

DashboardManagerUI::DashboardManagerUI (DashboardManager* m)
    : BaseManagerUI<DashboardManager, Dashboard, DashboardUI> ("Dashboards", m)
{
    arrangement = HORIZONTAL;
    viewport.setScrollBarsShown (false, true, false, false);
    viewport.setScrollOnDragMode (Viewport::ScrollOnDragMode::never);
    backgroundColour = darkenedBackground (backgroundColour);

    if (m != nullptr)
    {
        editModeUI.reset (m->editMode->createImageToggle (Image(), Image()));
        snappingUI.reset (m->snapping->createImageToggle (Image(), Image()));
        for (auto* t : { editModeUI.get(), snappingUI.get() })
        {
            t->showLabel = true;
            addAndMakeVisible (t);
        }
    }

    // Runs here because createItemUI reaches this class's override only after the base has been
    // constructed.
    addExistingItemUIs();
}

DashboardManagerUI::~DashboardManagerUI() = default;

Colour DashboardManagerUI::darkenedBackground (Colour base)
{
    // 0.71428573 is 1 / 1.4, so a component of 0.7 becomes 0.5; alpha is not scaled.
    auto f = [] (float c) { return jlimit (0.0f, 1.0f, c * 0.71428573f); };
    return Colour::fromFloatRGBA (f (base.getFloatRed()), f (base.getFloatGreen()), f (base.getFloatBlue()),
                                  jlimit (0.0f, 1.0f, base.getFloatAlpha()));
}

void DashboardManagerUI::placeViewport (Rectangle<int>& area)
{
    // removeFromRight also shrinks area, so the base lays its viewport out in what is left. For
    // 300 by 40 the base gets 200, and each toggle ends up 90 by 14.
    auto switches = area.removeFromRight (jmin (area.getWidth(), 100)).reduced (4);
    auto upper = switches.removeFromTop (switches.getHeight() / 2);
    auto fit = [] (Rectangle<int> r) { r = r.reduced (1); return r.withSize (jmax (0, r.getWidth()), jmax (0, r.getHeight())); };
    if (editModeUI != nullptr)
        editModeUI->setBounds (fit (upper));
    if (snappingUI != nullptr)
        snappingUI->setBounds (fit (switches));

    BaseManagerUI<DashboardManager, Dashboard, DashboardUI>::placeViewport (area);
}

} // namespace juce
