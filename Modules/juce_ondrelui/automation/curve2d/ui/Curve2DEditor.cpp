/*
 * Arranges a curve's inspector by cutting the two widgets off the right of the header, leaving the
 * rest to the base class, and giving the content area to the plane.
 */
#include "Curve2DEditor.h"

namespace juce
{

Curve2DEditor::Curve2DEditor (Curve2D* c, bool isRoot)
    : GenericControllableContainerEditor (Array<ControllableContainer*> { c }, isRoot, true),
      curve (c)
{
    focusWidget.reset (curve->focusRange->createWidget());
    focusWidget->customLabel = "Focus";
    addAndMakeVisible (focusWidget.get());

    valueWidget.reset (curve->value->createWidget());
    valueWidget->showLabel = false;
    addAndMakeVisible (valueWidget.get());

    // Without the view, curveView stays null and placeChildEditors leaves no content at all.
    if (curve->showViewInEditor)
    {
        curveView = std::make_unique<Curve2DUI> (curve);
        curveView->backgroundColour = Colour::fromFloatRGBA (0.1333f, 0.1333f, 0.1333f, 1.0f);
        curveView->backgroundTransparent = false;
        addAndMakeVisible (curveView.get());
        setSize (100, 400);
    }
}

Curve2DEditor::~Curve2DEditor()
{
    valueWidget.reset();
    focusWidget.reset();
    curveView.reset();
}

void Curve2DEditor::resizedHeader (Rectangle<int>& r)
{
    if (r.getWidth() == 0 || r.getHeight() == 0)
        return;

    auto inset = [] (Rectangle<int> s) { return Rectangle<int> (s.getX() + 3, s.getY() + 3, jmax (0, s.getWidth() - 6), jmax (0, s.getHeight() - 6)); };

    // Slices come off the right in order: a 400 wide header gives "Value" 300 to 400, a gap of 2,
    // "Focus" 168 to 298, and the base the first 168. Each widget is then inset by 3 on every
    // side.
    if (valueWidget != nullptr)
        valueWidget->setBounds (inset (r.removeFromRight (jmin (r.getWidth(), 100))));
    r.removeFromRight (jmin (r.getWidth(), 2));
    if (focusWidget != nullptr)
        focusWidget->setBounds (inset (r.removeFromRight (jmin (r.getWidth(), 130))));

    GenericControllableContainerEditor::resizedHeader (r);
}

void Curve2DEditor::placeChildEditors (Rectangle<int>& r)
{
    // The plane takes the whole content; the curve's parameters are edited in
    // the header and by the view, so their editors stay out of sight.
    for (auto* e : childEditors)
        if (e != nullptr)
            e->setVisible (false);

    if (curveView != nullptr)
    {
        curveView->setBounds (r.getX(), r.getY(), r.getWidth(), jmax (0, r.getHeight()));
        // The caller's rectangle is changed in place: it ends up below the view with no height
        // left.
        r.setY (r.getY() + curveView->getHeight());
    }
    r.setHeight (0);
}

} // namespace juce
