#include "GradientColorUI.h"

namespace juce
{

namespace
{
    // Brightened by a: each channel c becomes 1 - (1 - c) / (1 + a).
    Colour brightenedBy (Colour c, float amount)
    {
        auto f = [amount] (float v) { return 1.0f - (1.0f - v) / (1.0f + amount); };
        return Colour::fromFloatRGBA (f (c.getFloatRed()), f (c.getFloatGreen()), f (c.getFloatBlue()), c.getFloatAlpha());
    }

    Colour darkenedBy (Colour c, float amount)
    {
        auto f = [amount] (float v) { return jlimit (0.0f, 1.0f, v / (1.0f + amount)); };
        return Colour::fromFloatRGBA (f (c.getFloatRed()), f (c.getFloatGreen()), f (c.getFloatBlue()), jlimit (0.0f, 1.0f, c.getFloatAlpha()));
    }
}

GradientColorUI::GradientColorUI (GradientColor* key)
    : InspectableContentComponent (key),
      itemRef (key),
      item (key),
      bgColor (key->colorParameter->getColor())
{
    // The handle shows its selection through its fill.
    drawSelectionOutline = false;
    addMouseListener (this, true);

    colorUI.reset (new ColorParameterUI (Array<ColorParameter*> { key->colorParameter }));
    colorUI->showMenuOnRightClick = false;
    addAndMakeVisible (colorUI.get());

    key->addAsyncContainerListener (this);
    setSize (12, 16);
}

GradientColorUI::~GradientColorUI()
{
    if (isAlive() && ! item->isBeingDestroyed)
        item->removeAsyncContainerListener (this);
}

Colour GradientColorUI::getFillColour()
{
    if (isAlive() && item->isSelected)
        return Colour ((uint8) 255, (uint8) 146, (uint8) 47);
    if (isAlive() && item->isPreselected)
        return Colour ((uint8) 24, (uint8) 181, (uint8) 239);
    return bgColor;
}

Colour GradientColorUI::getOutlineColour()
{
    const bool marked = isAlive() && (item->isSelected || item->isPreselected);
    return marked ? brightenedBy (getFillColour(), 0.4f) : darkenedBy (getFillColour(), 0.7f);
}

PopupMenu GradientColorUI::createInterpolationMenu()
{
    const int data = isAlive() ? (int) item->interpolation->getValueData() : -1;

    PopupMenu interpolation;
    interpolation.addItem (1, "Linear", true, data == GradientColor::LINEAR);
    interpolation.addItem (2, "None", true, data == GradientColor::NONE);

    PopupMenu menu;
    menu.addSubMenu ("Interpolation", interpolation);
    return menu;
}

void GradientColorUI::handleInterpolationMenuResult (int result)
{
    if (! isAlive() || result < 1 || result > 2)
        return;

    item->interpolation->setValueWithData (result == 1 ? (int) GradientColor::LINEAR : (int) GradientColor::NONE);
}

void GradientColorUI::cycleInterpolation()
{
    // The enum's own step is never an undo step: this one is.
    auto* e = item->interpolation;
    const auto keys = e->getAllKeys();
    if (keys.isEmpty())
        return;

    const String next = keys[(keys.indexOf (e->getValueKey()) + 1) % keys.size()];
    e->setValueUndoable (e->getStoredValue(), next);
}

void GradientColorUI::mouseDown (const MouseEvent& e)
{
    if (! isAlive())
        return;

    InspectableContentComponent::mouseDown (e);

    const bool onSwatch = e.eventComponent != this && isParentOf (e.eventComponent);
    const bool onHandle = e.eventComponent == this;

    if (e.mods.isCommandDown())
    {
        if (onHandle || onSwatch)
            cycleInterpolation();
        return;
    }

    if (e.mods.isRightButtonDown())
    {
        WeakReference<Component> self (this);
        createInterpolationMenu().showMenuAsync (PopupMenu::Options(), [self] (int result)
        {
            if (auto* ui = dynamic_cast<GradientColorUI*> (self.get()))
                ui->handleInterpolationMenuResult (result);
        });
        return;
    }

    // A drag that starts anywhere on the handle, swatch included, moves the key.
    if ((onHandle || onSwatch) && ! item->locked->boolValue())
        item->setMovePositionReference (true);
}

void GradientColorUI::paint (Graphics& g)
{
    g.setColour (getFillColour());
    g.fillPath (handlePath);
    g.setColour (getOutlineColour());
    g.strokePath (handlePath, PathStrokeType (1.0f, PathStrokeType::mitered, PathStrokeType::butt));
}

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

void GradientColorUI::newMessage (const ContainerAsyncEvent& e)
{
    if (! isAlive() || e.type != ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE)
        return;

    if (e.targetControllable.get() == item->colorParameter)
    {
        bgColor = item->colorParameter->getColor();
        repaint();
    }
}

} // namespace juce
