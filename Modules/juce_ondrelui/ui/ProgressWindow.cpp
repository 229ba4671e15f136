/*
 * Shows a notifier's progress in a dimmed overlay: a started task puts its path in the title, and
 * an update writes a value into the parameter that the slider displays. The box painted and the
 * layout inside it both come from getBox, so they stay aligned at any window size.
 */
namespace juce
{

ProgressWindow::ProgressWindow (const String& title, ProgressNotifier* notifier)
    : ProgressNotifier::ProgressListener (notifier)
{
    titleLabel.setName ("title");
    titleLabel.setText (title, dontSendNotification);
    titleLabel.setColour (Label::textColourId, Colour::fromFloatRGBA (0.6f, 0.6f, 0.6f, 1.0f));
    addAndMakeVisible (titleLabel);

    progressUI = std::make_unique<FloatSliderUI> (Array<Parameter*> { &progression });
    addAndMakeVisible (*progressUI);
    setSize (boxWidth, boxHeight);
}

ProgressWindow::~ProgressWindow()
{
    progressUI.reset();   // before the parameter it shows
}

void ProgressWindow::progressStarted (ProgressTask* task)
{
    if (task != nullptr)
        titleLabel.setText (task->getTaskPath().joinIntoString (" / "), dontSendNotification);
}

// The float passed in is ignored: the value comes from the task's own normalized progress.
void ProgressWindow::progressUpdated (ProgressTask* task, float)
{
    if (task != nullptr)
        progression.setValue (task->getNormalizedProgress());
}

Rectangle<int> ProgressWindow::getBox() const
{
    return getLocalBounds().withSizeKeepingCentre (boxWidth, boxHeight);
}

void ProgressWindow::paint (Graphics& g)
{
    g.fillAll (Colours::black.withAlpha (0.5f));
    const auto box = getBox().toFloat();
    g.setColour (Colour::greyLevel (0.267f));
    g.fillRoundedRectangle (box, 2.0f);
    g.setColour (Colour::greyLevel (0.389f));
    g.drawRoundedRectangle (box, 2.0f, 1.0f);
}

void ProgressWindow::resized()
{
    // Measured from the top of the box, the title spans 5 to 20 and the slider 40 to 60.
    auto inside = getBox().reduced (5);
    titleLabel.setBounds (inside.removeFromTop (15));
    inside.removeFromTop (20);
    progressUI->setBounds (inside.removeFromTop (20));
}

} // namespace juce
