/*
 * Shows a bool parameter as one of two pictures and flips it with the mouse. The pictures are
 * either given at construction and then kept, or taken from AssetManager each time the editable
 * state is refreshed. A press is handled in mouseDownInternal; mouseUpInternal acts only for the
 * temporary flip.
 */
namespace juce
{

BoolToggleUI::BoolToggleUI (Array<BoolParameter*> list, Image on, Image off)
    : ParameterUI (asBaseClassArray<Parameter> (list), 0),
      useCustomImages (on.isValid())
{
    if (useCustomImages)
    {
        setImages (on, off);
        showLabel = false;
    }
    else
    {
        refreshState();
    }

    showEditWindowOnDoubleClick = false;
    setSize (200, UISizes::rowHeight());
}

BoolToggleUI::~BoolToggleUI() = default;

void BoolToggleUI::setImages (Image on, Image off)
{
    onImage = on;
    offImage = off;
    // With no off picture given, a grey one is made from the on picture. Image objects share their
    // pixels when copied, so without createCopy the desaturation would grey the on picture too.
    if (onImage.isValid() && ! offImage.isValid())
    {
        offImage = onImage.createCopy();
        if (offImage.getFormat() == Image::RGB || offImage.getFormat() == Image::ARGB)
            offImage.desaturate();
    }
}

void BoolToggleUI::refreshStateInternal()
{
    if (useCustomImages)
        return;

    auto* assets = AssetManager::getInstance();
    if (assets == nullptr)
        return;

    if (canBeEdited (true))
    {
        setImages (assets->checkboxOnImage, assets->checkboxOffImage);
        setRepaintsOnMouseActivity (true);
    }
    else
    {
        setImages (assets->checkboxOnReadOnlyImage, assets->checkboxOffReadOnlyImage);
    }
}

void BoolToggleUI::paint (Graphics& g)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    // At 200 x 20 with a label, s is 20: the text gets 178 pixels, the picture starts at x = 180,
    // and the automatic font height (20 - 16 = 4) is raised to 12.
    const int w = getWidth(), h = getHeight(), s = jmin (w, h);
    const Image& picture = p->boolValue() ? onImage : offImage;
    Rectangle<int> pictureArea (0, 0, s, h);

    if (showLabel)
    {
        const float fh = customTextSize > 0 ? (float) customTextSize : jlimit (12.0f, 40.0f, (float) (jmin (w, h) - 16));
        g.setFont (Font (fh));
        g.setColour (useCustomTextColor ? customTextColor : (canBeEdited (true) ? Colour (0xFFCCCCCC) : Colour (0xFF18B5EF)));
        g.drawFittedText (getLabelText(), Rectangle<int> (0, 0, jmax (0, w - s - 2), h), Justification::centredLeft, 1);
        pictureArea = { w - s, 0, s, h };
    }

    if (picture.isValid())
    {
        g.setOpacity (isMouseOver() ? 1.0f : 0.8f);
        g.drawImage (picture, pictureArea.toFloat(), RectanglePlacement::stretchToFit);
    }
}

void BoolToggleUI::mouseDownInternal (const MouseEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr || ! canBeEdited (true) || ! e.mods.isLeftButtonDown())
        return;

    const bool current = p->boolValue();
    // The temporary flip bypasses undo because the release reverses it.
    if (e.mods.isAltDown() || momentaryMode)
        p->setValueOnSelection (! current);
    else
        p->setUndoableValueOnSelection (current, ! current);
}

void BoolToggleUI::mouseUpInternal (const MouseEvent& e)
{
    auto* p = parameter.get();
    // In a mouse-up event the modifiers still include the button being released, so this test
    // matches the left button.
    if (p == nullptr || ! canBeEdited (true) || ! e.mods.isLeftButtonDown() || ! (e.mods.isAltDown() || momentaryMode))
        return;

    p->setValueOnSelection (! p->boolValue());
    p->resetLastValueOnSelection();
}

} // namespace juce
