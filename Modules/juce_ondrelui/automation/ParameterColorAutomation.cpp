/*
 * Plays a colour gradient into a colour parameter by pointing the base class's links at the
 * gradient's own position, length and current colour, then starting its thread.
 */
namespace juce
{

ParameterColorAutomation::ParameterColorAutomation (ColorParameter* p, bool addDefaultColors)
    : ParameterAutomation (p),
      gradient (1.0f, addDefaultColors),
      colorParam (p)
{
    gradient.allowKeysOutside = true;
    gradient.updateKeyRanges();

    curveContainer = &gradient;
    positionParameter = gradient.position;
    lengthParameter = gradient.length;
    valueParameter = gradient.currentColor;

    attachCurveAndPlay();
}

// Members are destroyed before the base destructor runs, so the base's own stop would come too
// late.
ParameterColorAutomation::~ParameterColorAutomation()
{
    // The thread reads the gradient: it stops before the gradient goes.
    stopPlaying();
}

void ParameterColorAutomation::setLength (float newLength, bool stretch, bool stickToEnd)
{
    gradient.setLength (newLength, stretch, stickToEnd);
}

} // namespace juce
