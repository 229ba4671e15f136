/*
 * Draws the pointer handle of one gradient key and turns presses on it into a selection, an
 * interpolation change or the start of a move. A press goes through the base class first, since
 * that selects the key; what follows depends on the modifiers, the button and whether the handle
 * or its colour swatch was hit. The key can go away before its view does, so the colour, menu and
 * mouse code asks isItemAlive() first.
 */
#include "GradientColorUI.h"

namespace juce
{

GradientColorUI::GradientColorUI (GradientColor* key)
    : BaseItemMinimalUI<GradientColor> (key)
{
    // The bar moves keys itself, and the handle shows its selection through its fill.
    dragEnabled = false;
    drawSelectionOutline = false;

    colorUI.reset (new ColorParameterUI (Array<ColorParameter*> { key->colorParameter }));
    colorUI->showMenuOnRightClick = false;
    addAndMakeVisible (colorUI.get());

    // Calls resized() at once, which positions colorUI, so the swatch has to exist by now.
    setSize (12, 16);
}

GradientColorUI::~GradientColorUI() = default;

Colour GradientColorUI::getFillColour()
{
    // Tested first, so a key that is both selected and preselected shows the selected colour.
    if (isItemAlive() && item->isSelected)
        return Colour ((uint8) 255, (uint8) 146, (uint8) 47);
    if (isItemAlive() && item->isPreselected)
        return Colour ((uint8) 24, (uint8) 181, (uint8) 239);
    return backgroundColour;
}

Colour GradientColorUI::getOutlineColour()
{
    const bool marked = isItemAlive() && (item->isSelected || item->isPreselected);
    return marked ? ItemViewHelpers::brighten (getFillColour(), 0.4f) : ItemViewHelpers::darken (getFillColour(), 0.7f);
}

PopupMenu GradientColorUI::createInterpolationMenu()
{
    const int data = isItemAlive() ? (int) item->interpolation->getValueData() : -1;

    PopupMenu interpolation;
    interpolation.addItem (1, "Linear", true, data == GradientColor::LINEAR);
    interpolation.addItem (2, "None", true, data == GradientColor::NONE);

    PopupMenu menu;
    menu.addSubMenu ("Interpolation", interpolation);
    return menu;
}

void GradientColorUI::handleInterpolationMenuResult (int result)
{
    // A dismissed menu reports 0, and the key may have died while the menu was open; both cases
    // end here.
    if (! isItemAlive() || result < 1 || result > 2)
        return;

    item->interpolation->setValueWithData (result == 1 ? (int) GradientColor::LINEAR : (int) GradientColor::NONE);
}

// Needs a live key, which mouseDown() has checked before calling.
void GradientColorUI::cycleInterpolation()
{
    // The enum's own step is never an undo step: this one is.
    auto* e = item->interpolation;
    const auto keys = e->getAllKeys();
    if (keys.isEmpty())
        return;

    // An unknown current key gives indexOf() = -1 and so leads to option 0. With two options,
    // index 1 wraps to (1 + 1) % 2 = 0.
    const String next = keys[(keys.indexOf (e->getValueKey()) + 1) % keys.size()];
    e->setValueUndoable (e->getStoredValue(), next);
}

void GradientColorUI::mouseDown (const MouseEvent& e)
{
    if (! isItemAlive())
        return;

    // Selects the key, and for a press on the handle itself stores the move
    // reference. The selection may delete this view (the Inspector showing the
    // gradient builds its editor again).
    const BailOutChecker checker (this);
    BaseItemMinimalUI<GradientColor>::mouseDown (e);
    if (checker.shouldBailOut() || ! isItemAlive())
        return;

    const bool onSwatch = e.eventComponent != this && isParentOf (e.eventComponent);
    const bool onHandle = e.eventComponent == this;

    // Tested before the right button, so a right press with the command modifier cycles and opens
    // no menu.
    if (e.mods.isCommandDown())
    {
        if (onHandle || onSwatch)
            cycleInterpolation();
        return;
    }

    if (e.mods.isRightButtonDown())
    {
        // The menu call returns at once and the callback runs later. If the view is deleted in
        // between, the weak reference yields null and the result is dropped.
        WeakReference<Component> self (this);
        createInterpolationMenu().showMenuAsync (PopupMenu::Options(), [self] (int result)
        {
            if (auto* ui = dynamic_cast<GradientColorUI*> (self.get()))
                ui->handleInterpolationMenuResult (result);
        });
        return;
    }

    // So that a drag starting on the swatch moves the key as well.
    if (onSwatch && ! ItemViewHelpers::isLocked (item))
        item->setMovePositionReference (true);
}

void GradientColorUI::paint (Graphics& g)
{
    g.setColour (getFillColour());
    g.fillPath (handlePath);
    g.setColour (getOutlineColour());
    g.strokePath (handlePath, PathStrokeType (1.0f, PathStrokeType::mitered, PathStrokeType::butt));
}

// At 12 x 16 the tip is at (6, 0), the shoulders are at y = 4, and the swatch gets x = 2, y = 4
// and a size of 8 x 8.
void GradientColorUI::resized()
{
    const int w = getWidth(), h = getHeight();

    Path p;
    p.startNewSubPath ((float) w / 2.0f, 0.0f);
    p.lineTo ((float) w, 4.0f);
    p.lineTo ((float) w, (float) h);
    p.lineTo (0.0f, (float) h);
    p.lineTo (0.0f, 4.0f);
    p.closeSubPath();
    handlePath = p.createPathWithRoundedCorners (1.0f);

    colorUI->setBounds (2, h / 4, jmax (0, w - 4), jmax (0, h - 2 * (h / 4)));
}

} // namespace juce
