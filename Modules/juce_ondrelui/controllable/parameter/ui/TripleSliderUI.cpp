/*
 * Binds the three component parameters and widgets of the base class to named members and lays
 * them out in a row.
 */
namespace juce
{

TripleSliderUI::TripleSliderUI (Array<Point3DParameter*> list)
    : PointSlidersUI (asBaseClassArray<Parameter> (list), { "X", "Y", "Z" }),
      point3DParameters (list),
      point3DParameter (list.isEmpty() ? nullptr : list.getFirst()),
      xParam (*componentParams[0]),
      yParam (*componentParams[1]),
      zParam (*componentParams[2]),
      xUI (componentUIs[0]),
      yUI (componentUIs[1]),
      zUI (componentUIs[2])
{
    refreshState();
    resized();
}

void TripleSliderUI::layoutSliders (Rectangle<int> r)
{
    // At width 300, X gets 90, Y 97 and Z the remaining 103, with gaps of 5; Z absorbs the
    // rounding.
    xUI->setBounds (r.removeFromLeft (jmax (0, r.getWidth() / 3 - 10)));
    r.removeFromLeft (jmin (5, r.getWidth()));
    yUI->setBounds (r.removeFromLeft (jmax (0, r.getWidth() / 2 - 5)));
    r.removeFromLeft (jmin (5, r.getWidth()));
    zUI->setBounds (r);
}

} // namespace juce
