/*
 * Adds a hexadecimal mode to the number box. The mode is kept on the parameter, not here: the menu
 * choice flips it there, and updateHexMode then gives the slider the matching text conversions.
 * The constructor does the same for a parameter already in hex mode.
 */
namespace juce
{

IntStepperUI::IntStepperUI (Array<Parameter*> list)
    : FloatStepperUI (list),
      intParam (dynamic_cast<IntParameter*> (parameter.get()))
{
    if (intParam != nullptr && intParam->hexMode)
        updateHexMode();
}

IntStepperUI::~IntStepperUI() = default;

void IntStepperUI::refreshStateInternal()
{
    FloatStepperUI::refreshStateInternal();
    if (slider != nullptr)
        slider->setNumDecimalPlacesToDisplay (0);
}

void IntStepperUI::updateHexMode()
{
    if (slider == nullptr || intParam == nullptr)
        return;

    // The two conversions are switched as a pair, as a box that prints "0x1F" must also read it
    // back as 31.
    if (intParam->hexMode)
    {
        slider->textFromValueFunction = [] (double v) { return HexText::format (v); };
        slider->valueFromTextFunction = [] (const String& text) { return (double) HexText::parse (text); };
    }
    else
    {
        slider->textFromValueFunction = nullptr;
        slider->valueFromTextFunction = nullptr;
    }

    // Setting the decimals again rewrites the text with the new conversion.
    slider->setNumDecimalPlacesToDisplay (0);
}

void IntStepperUI::addPopupMenuItems (PopupMenu* menu)
{
    if (intParam != nullptr)
        menu->addItem (hexModeId, "Hex Mode", true, intParam->hexMode);
}

void IntStepperUI::handleMenuChoice (int id)
{
    FloatStepperUI::handleMenuChoice (id);

    if (id == hexModeId && intParam != nullptr)
    {
        intParam->hexMode = ! intParam->hexMode;
        intParam->noteSavedFormChanged();
        updateHexMode();
    }
}

} // namespace juce
