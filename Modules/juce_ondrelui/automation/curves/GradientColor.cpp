/*
 * Builds a key from its time, colour and interpolation parameters, and maps the time to the x of a
 * view position whose y stays 0. A move is relative to the x kept by storeViewUIPosition, which
 * the undo action later takes as its old value.
 */
namespace juce
{

GradientColor::GradientColor (float t, Colour colour, const String& name)
    : BaseItem (name, false)
{
    dataType = "GradientColor";

    time = new FloatParameter (getUniqueNameForNewMember ("Time"), "Time for the color", 0.0);
    time->defaultUI = FloatParameter::TIME;
    addControllable (time);

    enableItemColor();
    colorParameter->setDefaultColor (Colours::black, true);

    interpolation = new EnumParameter (getUniqueNameForNewMember ("Interpolation"), "Interpolation to the next key");
    interpolation->addOption ("Linear", (int) LINEAR)->addOption ("None", (int) NONE);
    addControllable (interpolation);

    time->setValue (t);
    colorParameter->setDefaultColor (Colours::black, false);
    colorParameter->setColor (colour);
}

GradientColor::~GradientColor() = default;

void GradientColor::storeViewUIPosition()
{
    movePositionReference = { time->floatValue(), 0.0f };
}

void GradientColor::setViewUIPosition (Point<float> p)
{
    time->setValue (p.x);
}

Point<float> GradientColor::getViewUIPosition()
{
    return { time->floatValue(), 0.0f };
}

// Needs storeViewUIPosition to have run before the key moved; a null action is not added.
void GradientColor::addViewUIPositionUndoAction (Array<UndoableAction*>& actions)
{
    if (auto* a = time->setValueUndoable (movePositionReference.x, time->floatValue(), true))
        actions.add (a);
}

} // namespace juce
