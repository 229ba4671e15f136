/*
 * Repaints the slider directly from valueChanged, provided it has a parameter.
 */
namespace juce
{

IntSliderUI::IntSliderUI (Array<Parameter*> list) : FloatSliderUI (list)
{
}

IntSliderUI::~IntSliderUI() = default;

void IntSliderUI::valueChanged (const var&)
{
    if (parameter != nullptr)
        repaint();
}

} // namespace juce
