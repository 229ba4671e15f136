namespace juce
{

IntStepperUI::IntStepperUI (Array<Parameter*> list)
    : FloatStepperUI (list),
      intParam (dynamic_cast<IntParameter*> (parameter.get()))
{
}

IntStepperUI::~IntStepperUI() = default;

void IntStepperUI::refreshStateInternal()
{
    FloatStepperUI::refreshStateInternal();
    if (slider != nullptr)
        slider->setNumDecimalPlacesToDisplay (0);
}

} // namespace juce
